// The fixed step's trigger contacts: which pairs raise them, their enter / stay / exit order on
// both objects, and what happens when colliders are disabled, destroyed or handlers fail.
#include "platform/physics/PhysicsWorld.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <random>
#include <stdexcept>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "platform/engine/Behaviour.h"
#include "platform/engine/Debug.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Ref.h"
#include "platform/engine/Transform.h"
#include "platform/engine/testing/Harness.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/LayerMask.h"
#include "platform/physics/Physics.h"
#include "platform/physics/Rigidbody.h"
#include "platform/physics/SphereCollider.h"
#include "platform/physics/tests/RunOnce.h"

namespace engine {
namespace {

constexpr float kFixed = 0.02f;  // one frame of this length runs exactly one fixed step

using Journal = std::vector<std::string>;

// Notes "object:Enter(other)" and the like.
class ContactRecorder : public Behaviour {
public:
    explicit ContactRecorder(Journal* journal) : _journal(journal) {}
    void OnTriggerEnter(Collider* other) override { Note("Enter", other); }
    void OnTriggerStay(Collider* other) override { Note("Stay", other); }
    void OnTriggerExit(Collider* other) override { Note("Exit", other); }
    std::function<void(Collider*)> onEnter;

private:
    void Note(const char* what, Collider* other) {
        _journal->push_back(gameObject()->name() + ":" + what + "(" + other->name() + ")");
        if (onEnter && std::string(what) == "Enter") onEnter(other);
    }
    Journal* _journal;
};

// Moves its object along +Z by a fixed amount every fixed step.
class Mover : public Behaviour {
public:
    explicit Mover(float step) : _step(step) {}
    void FixedUpdate() override { transform()->SetPosition(transform()->position() + glm::vec3(0, 0, _step)); }

private:
    float _step;
};

int Count(const Journal& journal, const std::string& entry) {
    return static_cast<int>(std::count(journal.begin(), journal.end(), entry));
}

struct Scene {
    Journal journal;
    GameObject* mover = nullptr;
    GameObject* still = nullptr;
};

// A unit box moving 0.5 m a step from z = -3 through a unit box at the origin: the boxes touch
// while |z| <= 1, in 5 fixed steps.
struct PairCase {
    const char* label;
    bool moverTrigger, moverBody, stillTrigger, stillBody;
    bool ignoreLayers;
    bool raises;
};

TEST(PhysicsWorld, AKinematicBodyThroughATriggerRaisesEnterStayExitOnBothObjects) {
    const PairCase cases[] = {
        {"body into a static trigger", false, true, true, false, false, true},
        {"trigger body into a static collider", true, true, false, false, false, true},
        {"trigger without body into a still body", true, false, false, true, false, true},
        {"two triggers, one body", true, true, true, false, false, true},
        {"no body on either side", false, false, true, false, false, false},
        {"two solid bodies", false, true, false, true, false, false},
        {"layers ignored in the matrix", false, true, true, false, true, false},
    };
    for (const PairCase& c : cases) {
        SCOPED_TRACE(c.label);
        testing::Harness h;
        Journal journal;
        GameObject* mover = GameObject::Create("Mover");
        mover->transform()->SetPosition({0, 0, -3});
        mover->SetLayer(LayerMask::NameToLayer("Character"));
        mover->AddComponent<BoxCollider>()->SetIsTrigger(c.moverTrigger);
        if (c.moverBody) mover->AddComponent<Rigidbody>()->SetIsKinematic(true);
        mover->AddComponent<Mover>(0.5f);
        mover->AddComponent<ContactRecorder>(&journal);
        GameObject* still = GameObject::Create("Still");
        still->SetLayer(LayerMask::NameToLayer("Collectible"));
        still->AddComponent<BoxCollider>()->SetIsTrigger(c.stillTrigger);
        if (c.stillBody) still->AddComponent<Rigidbody>()->SetIsKinematic(true);
        still->AddComponent<ContactRecorder>(&journal);
        if (c.ignoreLayers)
            Physics::IgnoreLayerCollision(LayerMask::NameToLayer("Character"), LayerMask::NameToLayer("Collectible"));

        h.Step(14, kFixed);
        if (!c.raises) {
            EXPECT_TRUE(journal.empty());
            continue;
        }
        EXPECT_EQ(journal, (Journal{
                               "Mover:Enter(Still)",
                               "Still:Enter(Mover)",
                               "Mover:Stay(Still)",
                               "Still:Stay(Mover)",
                               "Mover:Stay(Still)",
                               "Still:Stay(Mover)",
                               "Mover:Stay(Still)",
                               "Still:Stay(Mover)",
                               "Mover:Stay(Still)",
                               "Still:Stay(Mover)",
                               "Mover:Exit(Still)",
                               "Still:Exit(Mover)",
                           }));
    }
}

// Notes only its enters: its class has the empty stay and exit hooks.
class EnterRecorder : public Behaviour {
public:
    explicit EnterRecorder(Journal* journal) : _journal(journal) {}
    void OnTriggerEnter(Collider* other) override { _journal->push_back(gameObject()->name() + ":Enter"); }

private:
    Journal* _journal;
};

// Notes only its stays.
class StayRecorder : public Behaviour {
public:
    explicit StayRecorder(Journal* journal) : _journal(journal) {}
    void OnTriggerStay(Collider* other) override { _journal->push_back(gameObject()->name() + ":Stay"); }

private:
    Journal* _journal;
};

// Contacts pass by the classes whose hook is the empty one; a part with its own hook added to
// such an object during a contact gets it from the next step, and so does another object.
TEST(PhysicsWorld, APartWithItsOwnContactHookAddedDuringAContactGetsItFromTheNextStep) {
    testing::Harness h;
    Journal journal;
    GameObject* mover = GameObject::Create("Mover");
    mover->transform()->SetPosition({0, 0, -3});
    mover->AddComponent<BoxCollider>();
    mover->AddComponent<Rigidbody>()->SetIsKinematic(true);
    mover->AddComponent<Mover>(0.25f);
    mover->AddComponent<EnterRecorder>(&journal);
    GameObject* still = GameObject::Create("Still");
    still->AddComponent<BoxCollider>()->SetIsTrigger(true);
    still->AddComponent<EnterRecorder>(&journal);
    // The mover starts after the first step and moves 0.25 m a step: in touch (|z| <= 1) from
    // the 9th step to the 17th, apart from the 18th.
    h.Step(10, kFixed);
    EXPECT_EQ(journal, (Journal{"Mover:Enter", "Still:Enter"}));
    journal.clear();
    still->AddComponent<StayRecorder>(&journal);
    h.Step(1, kFixed);
    EXPECT_EQ(journal, (Journal{"Still:Stay"}));
    mover->AddComponent<ContactRecorder>(&journal);
    journal.clear();
    h.Step(1, kFixed);
    EXPECT_EQ(journal, (Journal{"Mover:Stay(Still)", "Still:Stay"}));
    journal.clear();
    h.Step(10, kFixed);
    EXPECT_EQ(Count(journal, "Still:Stay"), 5);
    EXPECT_EQ(Count(journal, "Mover:Stay(Still)"), 5);
    EXPECT_EQ(Count(journal, "Mover:Exit(Still)"), 1);
    EXPECT_EQ(Count(journal, "Mover:Enter"), 0);
}

// The trigger flag and the body of a collider already taking part count from the next step,
// whichever side the pairs are looked for from (far-away triggers or bodies tip it).
TEST(PhysicsWorld, ATriggerFlagOrABodyGivenToATakingPartColliderCountsFromTheNextStep) {
    for (const bool manyTriggers : {false, true}) {
        SCOPED_TRACE(manyTriggers ? "looked for from the bodies" : "looked for from the triggers");
        testing::Harness h;
        Journal journal;
        for (int i = 0; i < 3; ++i) {
            GameObject* far = GameObject::Create("Far" + std::to_string(i));
            far->transform()->SetPosition({0, 0, 100.f + 10.f * float(i)});
            auto* box = far->AddComponent<BoxCollider>();
            if (manyTriggers) box->SetIsTrigger(true);
            else far->AddComponent<Rigidbody>()->SetIsKinematic(true);
        }
        GameObject* zone = GameObject::Create("Zone");
        auto* zoneBox = zone->AddComponent<BoxCollider>();
        zone->AddComponent<ContactRecorder>(&journal);
        GameObject* hand = GameObject::Create("Hand");
        hand->AddComponent<SphereCollider>();
        hand->AddComponent<ContactRecorder>(&journal);

        auto* handBody = hand->AddComponent<Rigidbody>();
        handBody->SetIsKinematic(true);
        h.Step(2, kFixed);
        EXPECT_TRUE(journal.empty()) << "a body and no trigger: no pair";
        zoneBox->SetIsTrigger(true);
        h.Step(1, kFixed);
        EXPECT_EQ(journal, (Journal{"Zone:Enter(Hand)", "Hand:Enter(Zone)"}));
        journal.clear();
        zoneBox->SetIsTrigger(false);
        h.Step(1, kFixed);
        EXPECT_EQ(journal, (Journal{"Zone:Exit(Hand)", "Hand:Exit(Zone)"}));
        journal.clear();
        zoneBox->SetIsTrigger(true);
        DestroyImmediate(handBody);
        h.Step(1, kFixed);
        EXPECT_TRUE(journal.empty()) << "a trigger and no body: no pair";
        hand->AddComponent<Rigidbody>()->SetIsKinematic(true);
        h.Step(1, kFixed);
        EXPECT_EQ(journal, (Journal{"Zone:Enter(Hand)", "Hand:Enter(Zone)"}));
    }
}

TEST(PhysicsWorld, CollidersOnAChildOfABodyAlsoReachTheBodysObject) {
    testing::Harness h;
    Journal journal;
    GameObject* troop = GameObject::Create("Troop");
    troop->AddComponent<Rigidbody>()->SetIsKinematic(true);
    troop->AddComponent<ContactRecorder>(&journal);
    GameObject* pickup = GameObject::Create("Pickup", troop->transform());
    pickup->AddComponent<BoxCollider>()->SetIsTrigger(true);
    pickup->AddComponent<ContactRecorder>(&journal);
    GameObject* hand = GameObject::Create("Hand");
    hand->AddComponent<SphereCollider>();
    hand->AddComponent<ContactRecorder>(&journal);
    // A second collider on the same body never touches the first.
    GameObject* body = GameObject::Create("Body", troop->transform());
    body->AddComponent<BoxCollider>();

    h.Step(1, kFixed);
    EXPECT_EQ(Count(journal, "Pickup:Enter(Hand)"), 1);
    EXPECT_EQ(Count(journal, "Troop:Enter(Hand)"), 1) << "the body's object hears its child colliders";
    EXPECT_EQ(Count(journal, "Hand:Enter(Pickup)"), 1);
    EXPECT_EQ(Count(journal, "Troop:Enter(Body)") + Count(journal, "Pickup:Enter(Body)"), 0);
    EXPECT_EQ(journal.size(), 3u);
}

TEST(PhysicsWorld, AMovingCollidersContactsFollowItsNearestBodyAsBodiesAndParentsChange) {
    testing::Harness h;
    Journal journal;
    GameObject* squad = GameObject::Create("Squad");
    squad->AddComponent<Rigidbody>()->SetIsKinematic(true);
    squad->AddComponent<ContactRecorder>(&journal);
    GameObject* troop = GameObject::Create("Troop", squad->transform());
    troop->AddComponent<ContactRecorder>(&journal);
    auto* troopBody = troop->AddComponent<Rigidbody>();
    troopBody->SetIsKinematic(true);
    GameObject* other = GameObject::Create("Other");  // gets its body later
    other->AddComponent<ContactRecorder>(&journal);
    GameObject* pickup = GameObject::Create("Pickup", troop->transform());
    pickup->AddComponent<BoxCollider>()->SetIsTrigger(true);
    pickup->AddComponent<Mover>(0.001f);  // moves every step, never out of the hand
    GameObject* hand = GameObject::Create("Hand");
    hand->AddComponent<SphereCollider>();

    // Which body objects hear the contact over a few steps.
    auto heard = [&] {
        journal.clear();
        h.Step(3, kFixed);
        std::vector<std::string> who;
        for (const char* name : {"Squad", "Troop", "Other"})
            if (Count(journal, std::string(name) + ":Stay(Hand)") > 0) who.push_back(name);
        return who;
    };
    EXPECT_EQ(heard(), std::vector<std::string>{"Troop"});
    DestroyImmediate(troopBody);  // the next body up is the squad's
    EXPECT_EQ(heard(), std::vector<std::string>{"Squad"});
    troop->AddComponent<Rigidbody>()->SetIsKinematic(true);
    EXPECT_EQ(heard(), std::vector<std::string>{"Troop"});
    other->AddComponent<Rigidbody>()->SetIsKinematic(true);
    pickup->transform()->SetParent(other->transform());
    EXPECT_EQ(heard(), std::vector<std::string>{"Other"});
}

// A collider that never moves follows its nearest body when an ancestor is moved under one and
// back, however deep below it sits.
TEST(PhysicsWorld, AStillCollidersBodyFollowsAnAncestorMovedUnderABodyAndBack) {
    for (int depth : {1, 6}) {
        testing::Harness h;
        Journal journal;
        GameObject* carrier = GameObject::Create("Carrier");
        carrier->AddComponent<Rigidbody>()->SetIsKinematic(true);
        carrier->AddComponent<ContactRecorder>(&journal);
        std::vector<GameObject*> links;
        for (int i = 0; i < depth; ++i)
            links.push_back(GameObject::Create("Link" + std::to_string(i), i ? links.back()->transform() : nullptr));
        GameObject* pickup = GameObject::Create("Pickup", links.back()->transform());
        pickup->AddComponent<SphereCollider>()->SetIsTrigger(true);
        GameObject* hand = GameObject::Create("Hand");
        hand->AddComponent<SphereCollider>();
        auto carrierHears = [&] {
            journal.clear();
            h.Step(3, kFixed);
            return Count(journal, "Carrier:Stay(Hand)") > 0;
        };
        EXPECT_FALSE(carrierHears()) << depth;
        links.front()->transform()->SetParent(carrier->transform());
        EXPECT_TRUE(carrierHears()) << depth;
        links.front()->transform()->SetParent(nullptr);
        EXPECT_FALSE(carrierHears()) << depth;
    }
}

// The same when the move under a body or away from it is followed by a query in the same phase
// (the query takes the move up before the step does), in each way a collider comes to a new parent.
TEST(PhysicsWorld, AColliderMovedUnderABodyReachesItThoughAQueryFollowedTheMove) {
    struct Way {
        const char* name;
        // Moves the pickup (or the link above it) under the carrier, or back to the root.
        std::function<void(GameObject* link, GameObject* pickup, GameObject* carrier, bool under)> move;
    };
    const Way ways[] = {
        {"its parent moves", [](GameObject* link, GameObject*, GameObject* carrier,
                                bool under) { link->transform()->SetParent(under ? carrier->transform() : nullptr); }},
        {"it moves", [](GameObject*, GameObject* pickup, GameObject* carrier,
                        bool under) { pickup->transform()->SetParent(under ? carrier->transform() : nullptr); }},
        {"it moves while disabled and is enabled again",
         [](GameObject*, GameObject* pickup, GameObject* carrier, bool under) {
             auto* sphere = pickup->GetComponent<SphereCollider>();
             sphere->SetEnabled(false);
             Physics::OverlapSphere({0, 0, 0}, 1.f);
             pickup->transform()->SetParent(under ? carrier->transform() : nullptr);
             sphere->SetEnabled(true);
         }},
        {"it moves while inactive and is activated again",
         [](GameObject*, GameObject* pickup, GameObject* carrier, bool under) {
             pickup->SetActive(false);
             Physics::OverlapSphere({0, 0, 0}, 1.f);
             pickup->transform()->SetParent(under ? carrier->transform() : nullptr);
             pickup->SetActive(true);
         }},
    };
    for (const Way& way : ways)
        for (const bool inUpdate : {false, true}) {
            SCOPED_TRACE(std::string(way.name) + (inUpdate ? " in Update" : " in FixedUpdate"));
            testing::Harness h;
            Journal journal;
            GameObject* carrier = GameObject::Create("Carrier");
            carrier->AddComponent<Rigidbody>()->SetIsKinematic(true);
            carrier->AddComponent<ContactRecorder>(&journal);
            GameObject* link = GameObject::Create("Link");
            GameObject* pickup = GameObject::Create("Pickup", link->transform());
            pickup->AddComponent<SphereCollider>()->SetIsTrigger(true);
            GameObject* hand = GameObject::Create("Hand");
            hand->AddComponent<SphereCollider>();
            auto* runner = GameObject::Create("Runner")->AddComponent<testing::RunOnce>();
            auto carrierHears = [&](bool under) {
                auto job = [&, under] {
                    Physics::OverlapSphere({0, 0, 0}, 1.f);
                    way.move(link, pickup, carrier, under);
                    EXPECT_EQ(Physics::OverlapSphere({0, 0, 0}, 1.f).size(), 2u);
                };
                if (inUpdate) runner->inUpdate = job;
                else runner->inFixedUpdate = job;
                h.Step(1, kFixed);  // runs the job
                journal.clear();
                h.Step(3, kFixed);
                return Count(journal, "Carrier:Stay(Hand)") > 0;
            };
            h.Step(1, kFixed);
            EXPECT_TRUE(carrierHears(true));
            EXPECT_FALSE(carrierHears(false));
            EXPECT_TRUE(carrierHears(true));
        }
}

// Colliders and bodies of inactive objects (templates, pooled objects) are left out of the steps
// and take part again once their object is active, by itself or through a parent.
TEST(PhysicsWorld, PartsOfInactiveObjectsTakePartAgainOnceActive) {
    for (bool throughParent : {false, true}) {
        testing::Harness h;
        Journal journal;
        GameObject* holder = GameObject::Create("Holder");
        GameObject* pickup = GameObject::Create("Pickup", holder->transform());
        pickup->AddComponent<SphereCollider>()->SetIsTrigger(true);
        pickup->AddComponent<ContactRecorder>(&journal);
        GameObject* faller = GameObject::Create("Faller", pickup->transform());
        faller->transform()->SetPosition({10, 0, 0});
        faller->AddComponent<Rigidbody>();
        GameObject* hand = GameObject::Create("Hand");
        hand->AddComponent<SphereCollider>();
        hand->AddComponent<Rigidbody>()->SetIsKinematic(true);
        GameObject* off = throughParent ? holder : pickup;
        for (int round = 1; round <= 2; ++round) {
            off->SetActive(false);
            h.Step(3, kFixed);
            EXPECT_EQ(Count(journal, "Pickup:Enter(Hand)"), round - 1) << throughParent;
            const float y = faller->transform()->position().y;
            off->SetActive(true);
            h.Step(1, kFixed);
            EXPECT_EQ(Count(journal, "Pickup:Enter(Hand)"), round) << throughParent;
            EXPECT_LT(faller->transform()->position().y, y) << throughParent;
        }
    }
}

// A collider that takes no part is not followed as it moves; once it takes part again (its flag,
// its object or a parent) it is where it stands then, for contacts and queries alike, and a
// collider beside it on the object that took part all along followed every move.
TEST(PhysicsWorld, ACollidersMovesWhileOutCountOnceItIsBack) {
    enum class Off { Collider, Object, Parent };
    for (const Off off : {Off::Collider, Off::Object, Off::Parent})
        for (const bool moveParent : {false, true}) {
            SCOPED_TRACE(std::to_string(static_cast<int>(off)) + (moveParent ? " parent moved" : " moved"));
            testing::Harness h;
            Journal journal;
            for (float z : {0.f, 50.f, 80.f}) {
                GameObject* zone = GameObject::Create("Zone" + std::to_string(static_cast<int>(z)));
                zone->transform()->SetPosition({0, 0, z});
                zone->AddComponent<SphereCollider>()->SetIsTrigger(true);
                zone->AddComponent<ContactRecorder>(&journal);
            }
            GameObject* holder = GameObject::Create("Holder");
            GameObject* runner = GameObject::Create("Runner", holder->transform());
            auto* sphere = runner->AddComponent<SphereCollider>();
            runner->AddComponent<Rigidbody>()->SetIsKinematic(true);
            // Stays in all along on the object, unless the object or its parent goes out.
            GameObject* side = GameObject::Create("Side", holder->transform());
            side->AddComponent<SphereCollider>();
            side->AddComponent<Rigidbody>()->SetIsKinematic(true);
            h.Step(1, kFixed);
            ASSERT_EQ(Count(journal, "Zone0:Enter(Runner)"), 1);
            const auto setOut = [&](bool out) {
                if (off == Off::Collider) sphere->SetEnabled(!out);
                else if (off == Off::Object) runner->SetActive(!out);
                else holder->SetActive(!out);
            };
            setOut(true);
            h.Step(2, kFixed);
            EXPECT_EQ(Count(journal, "Zone0:Exit(Runner)"), 1);
            for (float z : {30.f, 50.f}) {
                (moveParent ? holder : runner)->transform()->SetPosition({0, 0, z});
                h.Step(1, kFixed);
            }
            EXPECT_EQ(Count(journal, "Zone50:Enter(Runner)"), 0);
            const std::vector<Collider*> farBefore = Physics::OverlapSphere({0, 0, 50}, 0.1f);
            EXPECT_EQ(std::count(farBefore.begin(), farBefore.end(), sphere), 0);
            setOut(false);
            h.Step(1, kFixed);
            const std::vector<Collider*> farAfter = Physics::OverlapSphere({0, 0, 50}, 0.1f);
            EXPECT_EQ(std::count(farAfter.begin(), farAfter.end(), sphere), 1);
            EXPECT_EQ(Count(journal, "Zone50:Enter(Runner)"), 1);
            EXPECT_EQ(Count(journal, "Zone0:Enter(Runner)"), 1);
            // The side collider, under the same parent, is where the parent stands.
            EXPECT_EQ(Count(journal, "Zone50:Enter(Side)"), moveParent ? 1 : 0);
            // Moves after it is back are followed again.
            (moveParent ? holder : runner)->transform()->SetPosition({0, 0, 80});
            h.Step(1, kFixed);
            EXPECT_EQ(Count(journal, "Zone80:Enter(Runner)"), 1);
            EXPECT_EQ(Count(journal, "Zone50:Exit(Runner)"), 1);
        }
}

// Two colliders on one object: while one is out, the other is still followed as the object moves,
// and either one, once back in, is where the object stands.
TEST(PhysicsWorld, ACollidersMovesAreFollowedWhileAnotherOnItsObjectTakesPart) {
    testing::Harness h;
    GameObject* go = GameObject::Create("Twin");
    auto* first = go->AddComponent<SphereCollider>();
    auto* second = go->AddComponent<BoxCollider>();
    const auto foundAt = [](float z, Collider* c) {
        const std::vector<Collider*> found = Physics::OverlapSphere({0, 0, z}, 0.1f);
        return std::count(found.begin(), found.end(), c) == 1;
    };
    h.Step(1, kFixed);
    float z = 0.f;
    for (Collider* out :
         {static_cast<Collider*>(first), static_cast<Collider*>(second), static_cast<Collider*>(first)}) {
        Collider* in = out == first ? static_cast<Collider*>(second) : static_cast<Collider*>(first);
        out->SetEnabled(false);
        h.Step(1, kFixed);
        for (int i = 0; i < 3; ++i) {
            z += 20.f;
            go->transform()->SetPosition({0, 0, z});
            h.Step(1, kFixed);
            EXPECT_TRUE(foundAt(z, in)) << z;
            EXPECT_FALSE(foundAt(z, out)) << z;
        }
        out->SetEnabled(true);
        EXPECT_TRUE(foundAt(z, out)) << z;
        EXPECT_TRUE(foundAt(z, in)) << z;
    }
}

// Two colliders that stand still keep their verdict only while nothing about them changes: each
// change of one of them (none of them a move) or of a neighbour is taken up in the next step,
// whichever side the pairs are looked for from, across a cell border as within a cell.
TEST(PhysicsWorld, StillCollidersFollowEveryChangeThatIsNotAMove) {
    const int character = LayerMask::NameToLayer("Character");
    const int collectible = LayerMask::NameToLayer("Collectible");
    for (const bool manyTriggers : {false, true})
        for (const float z : {1.f, 3.9f}) {  // within a cell, and the troop across the border
            SCOPED_TRACE(std::string(manyTriggers ? "many triggers " : "many bodies ") + std::to_string(z));
            testing::Harness h;
            Journal journal;
            // Far colliders of one kind make the other kind the side that looks.
            for (int i = 0; i < 4; ++i) {
                GameObject* far = GameObject::Create("Far");
                far->transform()->SetPosition({0, 0, 500.f + 10.f * i});
                far->AddComponent<SphereCollider>()->SetIsTrigger(manyTriggers);
                if (!manyTriggers) far->AddComponent<Rigidbody>()->SetIsKinematic(true);
            }
            GameObject* zone = GameObject::Create("Zone");
            zone->transform()->SetPosition({0, 0, z - 0.6f});
            auto* zoneSphere = zone->AddComponent<SphereCollider>();
            zoneSphere->SetRadius(0.5f);
            zoneSphere->SetIsTrigger(true);
            zone->AddComponent<ContactRecorder>(&journal);
            GameObject* troop = GameObject::Create("Troop");
            troop->transform()->SetPosition({0, 0, z + 0.6f});
            auto* troopSphere = troop->AddComponent<SphereCollider>();
            troopSphere->SetRadius(0.05f);
            troop->AddComponent<Rigidbody>()->SetIsKinematic(true);
            GameObject* walker = GameObject::Create("Walker");
            walker->transform()->SetPosition({0, 0, z + 20.f});
            walker->AddComponent<SphereCollider>()->SetRadius(0.1f);
            walker->AddComponent<Rigidbody>()->SetIsKinematic(true);
            struct Change {
                const char* what;
                std::function<void()> apply;
                int troopIn, walkerIn;  // touching the zone after it
            };
            const Change changes[] = {
                {"nothing", [] {}, 0, 0},
                {"troop grows", [&] { troopSphere->SetRadius(0.8f); }, 1, 0},
                {"a walker comes near",
                 [&] {
                     walker->transform()->SetPosition({0, 0, z - 0.6f});
                 },
                 1, 1},
                {"troop's layer ignores the zone's",
                 [&] {
                     Physics::IgnoreLayerCollision(character, collectible);
                     zone->SetLayer(collectible);
                     troop->SetLayer(character);
                 },
                 0, 1},
                {"the layers meet again", [&] { Physics::IgnoreLayerCollision(character, collectible, false); }, 1, 1},
                {"zone is no trigger", [&] { zoneSphere->SetIsTrigger(false); }, 0, 0},
                {"zone is a trigger again", [&] { zoneSphere->SetIsTrigger(true); }, 1, 1},
                {"troop's body goes", [&] { DestroyImmediate(troop->GetComponent<Rigidbody>()); }, 0, 1},
                {"troop has a body again", [&] { troop->AddComponent<Rigidbody>()->SetIsKinematic(true); }, 1, 1},
                {"walker leaves",
                 [&] {
                     walker->transform()->SetPosition({0, 0, z + 20.f});
                 },
                 1, 0},
                {"troop shrinks", [&] { troopSphere->SetRadius(0.05f); }, 0, 0},
            };
            h.Step(2, kFixed);
            for (const Change& c : changes) {
                SCOPED_TRACE(c.what);
                journal.clear();
                c.apply();
                for (int i = 0; i < 3; ++i) h.Step(1, kFixed);
                const int troopStays = Count(journal, "Zone:Stay(Troop)"),
                          walkerStays = Count(journal, "Zone:Stay(Walker)");
                EXPECT_EQ(Count(journal, "Zone:Enter(Troop)") + troopStays, c.troopIn ? 3 : 0);
                EXPECT_EQ(Count(journal, "Zone:Enter(Walker)") + walkerStays, c.walkerIn ? 3 : 0);
            }
            Physics::IgnoreLayerCollision(character, collectible, false);
        }
}

TEST(PhysicsWorld, ContactsAreFoundAlongTheWholeTrack) {
    testing::Harness h;
    Journal journal;
    // A zone longer than the broad phase's cells, and small triggers in cells of their own.
    GameObject* zone = GameObject::Create("Zone");
    auto* box = zone->AddComponent<BoxCollider>();
    box->SetIsTrigger(true);
    box->SetCenter({0, 0, 100});
    box->SetSize({4, 4, 200});
    zone->AddComponent<ContactRecorder>(&journal);
    for (float z : {-3.f, 5.f, 150.f, 199.f, 250.f, 1e5f}) {
        GameObject* troop = GameObject::Create("Troop" + std::to_string(static_cast<int>(z)));
        troop->transform()->SetPosition({0, 0, z});
        troop->AddComponent<SphereCollider>();
        troop->AddComponent<Rigidbody>()->SetIsKinematic(true);
        GameObject* pickup = GameObject::Create("Pickup" + std::to_string(static_cast<int>(z)));
        pickup->transform()->SetPosition({0.8f, 0, z});
        pickup->AddComponent<SphereCollider>()->SetIsTrigger(true);
        pickup->AddComponent<ContactRecorder>(&journal);
    }
    h.Step(1, kFixed);
    std::sort(journal.begin(), journal.end());
    EXPECT_EQ(journal, (Journal{
                           "Pickup-3:Enter(Troop-3)",
                           "Pickup100000:Enter(Troop100000)",
                           "Pickup150:Enter(Troop150)",
                           "Pickup199:Enter(Troop199)",
                           "Pickup250:Enter(Troop250)",
                           "Pickup5:Enter(Troop5)",
                           "Zone:Enter(Troop150)",
                           "Zone:Enter(Troop199)",
                           "Zone:Enter(Troop5)",
                       }));
}

TEST(PhysicsWorld, DisablingEndsAContactWithExitAndDestroyingEndsItSilently) {
    struct Case {
        const char* label;
        std::function<void(GameObject* trigger, GameObject* body)> change;
        Journal expected;
    };
    const Case cases[] = {
        {"trigger collider disabled",
         [](GameObject* t, GameObject*) { t->GetComponent<Collider>()->SetEnabled(false); },
         {"Trigger:Exit(Body)", "Body:Exit(Trigger)"}},
        {"body object deactivated", [](GameObject*, GameObject* b) { b->SetActive(false); }, {"Trigger:Exit(Body)"}},
        {"body removed",
         [](GameObject*, GameObject* b) { DestroyImmediate(b->GetComponent<Rigidbody>()); },
         {"Trigger:Exit(Body)", "Body:Exit(Trigger)"}},
        // Destroy takes effect at the end of the frame: that frame's step still sees the body.
        {"body object destroyed",
         [](GameObject*, GameObject* b) { Destroy(b); },
         {"Trigger:Stay(Body)", "Body:Stay(Trigger)"}},
        {"trigger destroyed at once", [](GameObject* t, GameObject*) { DestroyImmediate(t); }, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        testing::Harness h;
        Journal journal;
        GameObject* trigger = GameObject::Create("Trigger");
        trigger->AddComponent<BoxCollider>()->SetIsTrigger(true);
        trigger->AddComponent<ContactRecorder>(&journal);
        GameObject* body = GameObject::Create("Body");
        body->AddComponent<SphereCollider>();
        body->AddComponent<Rigidbody>()->SetIsKinematic(true);
        body->AddComponent<ContactRecorder>(&journal);
        h.Step(2, kFixed);
        ASSERT_EQ(journal.size(), 4u);
        journal.clear();

        c.change(trigger, body);
        h.Step(3, kFixed);
        EXPECT_EQ(journal, c.expected);
    }
}

TEST(PhysicsWorld, HandlersThatFailOrDestroyDoNotStopTheOthers) {
    testing::Harness h;
    Debug::SetEchoToStderr(false);
    Journal journal;
    int exceptions = 0;
    auto sub = Debug::logMessageReceived().Subscribe([&](const std::string&, const std::string&, LogType type) {
        if (type == LogType::Exception) ++exceptions;
    });
    GameObject* trigger = GameObject::Create("Trigger");
    trigger->AddComponent<BoxCollider>()->SetIsTrigger(true);
    trigger->AddComponent<ContactRecorder>(&journal)->onEnter = [](Collider*) {
        throw std::runtime_error("broken handler");
    };
    trigger->AddComponent<ContactRecorder>(&journal);
    auto* quiet = trigger->AddComponent<ContactRecorder>(&journal);
    quiet->SetEnabled(false);
    // Two bodies in the trigger; the first to enter destroys the second.
    GameObject* first = GameObject::Create("First");
    first->AddComponent<SphereCollider>();
    first->AddComponent<Rigidbody>()->SetIsKinematic(true);
    auto* firstRecorder = first->AddComponent<ContactRecorder>(&journal);
    GameObject* second = GameObject::Create("Second");
    second->AddComponent<SphereCollider>();
    second->AddComponent<Rigidbody>()->SetIsKinematic(true);
    second->AddComponent<ContactRecorder>(&journal);
    firstRecorder->onEnter = [second](Collider*) { DestroyImmediate(second); };

    h.Step(2, kFixed);
    Debug::logMessageReceived().Unsubscribe(sub);
    Debug::SetEchoToStderr(true);
    EXPECT_EQ(exceptions, 1) << "the throwing handler is logged";
    EXPECT_EQ(Count(journal, "Trigger:Enter(First)"), 2) << "both enabled recorders heard it, the disabled one did not";
    EXPECT_EQ(Count(journal, "First:Enter(Trigger)"), 1);
    EXPECT_EQ(Count(journal, "Trigger:Enter(Second)") + Count(journal, "Second:Enter(Trigger)"), 0)
        << "nothing reaches or mentions a destroyed collider";
    EXPECT_EQ(Count(journal, "Trigger:Stay(First)"), 2);
}

}  // namespace
}  // namespace engine

namespace engine {
namespace {

// The broad phase takes up only what changed: after every frame of random moves (of a collider
// or a parent far above it), reparenting, activation, enabling, resizing, creation and
// destruction, a query finds exactly the colliders that take part and overlap it, each once,
// checked against every collider directly.
TEST(PhysicsWorld, QueriesFindExactlyWhatOverlapsWhateverChangedSinceTheLastStep) {
    testing::Harness h;
    std::mt19937 rng(54);
    auto pick = [&](int n) { return std::uniform_int_distribution<int>(0, n - 1)(rng); };
    auto along = [&] { return std::uniform_real_distribution<float>(-60.f, 60.f)(rng); };
    std::vector<GameObject*> holders;
    for (int i = 0; i < 4; ++i) {
        holders.push_back(GameObject::Create("Holder" + std::to_string(i)));
        GameObject* link = GameObject::Create("Link", holders.back()->transform());  // a level between
        holders.push_back(link);
    }
    std::vector<Ref<SphereCollider>> spheres;
    auto create = [&] {
        GameObject* go = GameObject::Create("Sphere", holders[pick(static_cast<int>(holders.size()))]->transform());
        go->transform()->SetLocalPosition({0.f, 0.f, along()});
        spheres.emplace_back(go->AddComponent<SphereCollider>());
    };
    for (int i = 0; i < 40; ++i) create();
    h.Step(1, kFixed);

    for (int frame = 0; frame < 300; ++frame) {
        for (int change = 0; change < 4; ++change) {
            SphereCollider* s = spheres[pick(static_cast<int>(spheres.size()))].get();
            GameObject* holder = holders[pick(static_cast<int>(holders.size()))];
            switch (pick(9)) {
                case 0: holder->transform()->SetPosition({0.f, 0.f, along()}); break;
                case 1: holder->SetActive(!holder->activeSelf()); break;
                case 2:
                    if (s) s->transform()->SetLocalPosition({0.f, 0.f, along()});
                    break;
                case 3:
                    if (s) s->gameObject()->SetActive(!s->gameObject()->activeSelf());
                    break;
                case 4:
                    if (s) s->SetEnabled(!s->enabled());
                    break;
                case 5:
                    if (s) s->SetRadius(s->radius() > 1.f ? 0.5f : 9.f);
                    break;
                case 6:
                    if (s) s->transform()->SetParent(holder->transform(), pick(2) == 0);
                    break;
                case 7:
                    if (s && pick(2)) DestroyImmediate(s->gameObject());
                    else if (s) Destroy(s->gameObject());
                    break;
                case 8: create(); break;
            }
        }
        h.Step(1, kFixed);
        std::erase_if(spheres, [](const Ref<SphereCollider>& s) { return !s; });
        for (float z = -70.f; z <= 70.f; z += 17.5f) {
            const glm::vec3 centre(0.f, 0.f, z);
            std::vector<Collider*> found = Physics::OverlapSphere(centre, 6.f);
            std::vector<Collider*> expected;
            for (const Ref<SphereCollider>& s : spheres)
                if (s->enabled() && s->gameObject()->activeInHierarchy() &&
                    physics::OverlapSphere(s->CurrentShape(), centre, 6.f))
                    expected.push_back(s.get());
            std::sort(found.begin(), found.end());
            std::sort(expected.begin(), expected.end());
            ASSERT_EQ(found, expected) << "frame " << frame << " at z " << z;
        }
    }
}

// Boxes on the world's axes and turned ones, just touching, just apart and overlapping on each
// axis: a step raises a contact exactly where the shapes' bounds meet and the shapes overlap.
TEST(PhysicsWorld, BoxContactsAreRaisedExactlyWhereTheBoxesOverlap) {
    testing::Harness h;
    Journal journal;
    std::mt19937 random(7);
    std::uniform_real_distribution<float> size(0.1f, 6.f);
    std::uniform_int_distribution<int> nudge(-2, 2);
    struct Pair {
        std::string name;
        BoxCollider* zone;
        BoxCollider* hand;
    };
    std::vector<Pair> pairs;
    for (int i = 0; i < 240; ++i) {
        const glm::vec3 zoneSize(size(random), size(random), size(random));
        const glm::vec3 handSize(size(random), size(random), size(random));
        // Along one axis the boxes sit a few float steps from touching; on the others they overlap.
        const int axis = i % 3;
        glm::vec3 offset = (zoneSize - handSize) * 0.1f;
        float touch = (zoneSize[axis] + handSize[axis]) * 0.5f;
        for (int n = nudge(random); n != 0; n += n > 0 ? -1 : 1) touch = std::nextafter(touch, n > 0 ? 1e9f : 0.f);
        offset[axis] = (i / 3) % 2 ? touch : -touch;
        const glm::vec3 at(100.f * float(i), 0.f, 0.f);
        GameObject* zone = GameObject::Create("Zone" + std::to_string(i));
        zone->transform()->SetPosition(at);
        auto* zoneBox = zone->AddComponent<BoxCollider>();
        zoneBox->SetIsTrigger(true);
        zoneBox->SetSize(zoneSize);
        zone->AddComponent<ContactRecorder>(&journal);
        GameObject* hand = GameObject::Create("Hand" + std::to_string(i));
        hand->transform()->SetPosition(at + offset);
        if (i % 4 == 3) hand->transform()->SetEulerAngles({0.f, 30.f, 10.f});
        auto* handBox = hand->AddComponent<BoxCollider>();
        handBox->SetSize(handSize);
        hand->AddComponent<Rigidbody>()->SetIsKinematic(true);
        pairs.push_back({zone->name(), zoneBox, handBox});
    }
    h.Step(1, kFixed);
    int touching = 0, apart = 0;
    for (const Pair& p : pairs) {
        const physics::Shape a = p.zone->CurrentShape(), b = p.hand->CurrentShape();
        const bool overlap = a.bounds().Intersects(b.bounds()) && physics::Overlap(a, b);
        (overlap ? touching : apart)++;
        EXPECT_EQ(Count(journal, p.name + ":Enter(" + p.hand->name() + ")"), overlap ? 1 : 0) << p.name;
    }
    EXPECT_GT(touching, 40);
    EXPECT_GT(apart, 40);
}

// Bodies stepping along Z across the broad phase's cell borders past triggers that start or end
// on a border, in a cell of their own or longer than the cells: after every step the touching
// pairs are those whose boxes overlap. Midway the first trigger goes, so the last one made takes
// its place in the world's lists, and its contacts still follow.
TEST(PhysicsWorld, ContactsFollowBodiesAcrossCellBordersEveryStep) {
    testing::Harness h;
    Journal journal;
    constexpr float cell = PhysicsWorld::kCellSize;
    struct Zone {
        float z0, z1;  // the trigger's extent along Z
    };
    const Zone zones[] = {
        {cell, 2 * cell},                 // exactly one cell, borders at both ends
        {3 * cell - 0.25f, 3 * cell},     // ends on a border
        {5 * cell, 5 * cell + 0.25f},     // starts on a border
        {cell, 41 * cell},                // longer than a collider's cells: the wide list
        {6 * cell + 1.f, 6 * cell + 2.f}  // inside a cell
    };
    struct Pair {
        BoxCollider* zone;
        BoxCollider* hand;
        bool touching = false;
    };
    std::vector<Pair> pairs;
    int made = 0;
    for (const float step : {0.25f, 1.f, 2.5f}) {
        for (const Zone& zone : zones) {
            const float x = 100.f * float(made++);
            GameObject* z = GameObject::Create("Zone" + std::to_string(made));
            z->transform()->SetPosition({x, 0.f, (zone.z0 + zone.z1) * 0.5f});
            auto* zoneBox = z->AddComponent<BoxCollider>();
            zoneBox->SetIsTrigger(true);
            zoneBox->SetSize({1.f, 1.f, zone.z1 - zone.z0});
            z->AddComponent<ContactRecorder>(&journal);
            GameObject* hand = GameObject::Create("Hand" + std::to_string(made));
            hand->transform()->SetPosition({x, 0.f, -1.f});
            auto* handBox = hand->AddComponent<BoxCollider>();
            handBox->SetSize({1.f, 1.f, 1.f});
            hand->AddComponent<Rigidbody>()->SetIsKinematic(true);
            hand->AddComponent<Mover>(step);
            pairs.push_back({zoneBox, handBox});
        }
    }
    int touches = 0;
    for (int frame = 0; frame < 120; ++frame) {
        if (frame == 30) {
            DestroyImmediate(pairs.front().zone->gameObject());
            pairs.erase(pairs.begin());
        }
        journal.clear();
        h.Step(1, kFixed);
        for (Pair& p : pairs) {
            const std::string name = p.zone->gameObject()->name(), hand = p.hand->gameObject()->name();
            if (Count(journal, name + ":Enter(" + hand + ")") == 1) p.touching = true;
            if (Count(journal, name + ":Exit(" + hand + ")") == 1) p.touching = false;
            const physics::Shape a = p.zone->CurrentShape(), b = p.hand->CurrentShape();
            const bool overlap = a.bounds().Intersects(b.bounds()) && physics::Overlap(a, b);
            EXPECT_EQ(p.touching, overlap) << name << " at frame " << frame;
            touches += overlap;
        }
    }
    EXPECT_GT(touches, 200);
}

}  // namespace
}  // namespace engine
