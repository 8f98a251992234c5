/*
 * Takes giants through damage, troop drops, pickup, injury, defeat, walking and hunt health. Hits
 * enter through the damage detector; the controller lowers its health and compares the fractions
 * before and after with its drop thresholds. A crossed threshold releases a hand troop, which
 * falls for dropFallDuration and only then gets its pickup component. Falling, dying and walking
 * take frames, so the tests advance time through the fixture's harness before they check the
 * outcome. Unless a hunt sets another maximum, the damage numbers count from 500 health.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "data/weapons/DB_Anvil.h"
#include "data/weapons/DB_WeaponList.h"
#include "data/weapons/DB_Weapons.h"
#include "game/combat/DamageDetector.h"
#include "game/combat/WeaponInteraction.h"
#include "game/track/GiantController.h"
#include "game/track/GiantDroppedTroopPickup.h"
#include "events/common/LiveOpsHooks.h"
#include "platform/engine/Debug.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/LayerMask.h"
#include "platform/physics/Rigidbody.h"
#include "platform/render/animator/Animator.h"
#include "platform/render/animator/AnimatorController.h"
#include "game/track/tests/TrackFixture.h"
#include "platform/engine/Transform.h"

using Vexa::Game::Components::Giant::GiantController;
using Vexa::Game::Components::Giant::GiantDroppedTroopPickup;
using Vexa::Game::Data::Local::DamageData;

namespace {

class GiantTest : public TrackFixture {
protected:
    // Each socket gets one hand troop, so the socket count also limits how many can drop. Tests
    // about health or movement alone pass 0.
    GiantController* MakeGiant(int sockets, float injureThreshold = 100.f) {
        // The template sleeps under an inactive holder; its copies are active.
        engine::GameObject* holder = engine::GameObject::Create("Templates");
        holder->SetActive(false);
        characterTemplate = engine::GameObject::Create("Troop", holder->transform());
        engine::GameObject* root = engine::GameObject::Create("Giant");
        // The root sleeps while its fields are wired, so that the giant wakes at SetActive(true)
        // with its detector, prefab and sockets in place.
        root->SetActive(false);
        auto* giant = root->AddComponent<GiantController>();
        giant->damageDetector = engine::GameObject::Create("Hit", root->transform())
                                    ->AddComponent<Vexa::Game::Components::Detectors::DamageDetector>();
        giant->characterPrefab = characterTemplate;
        giant->injureThreshold = injureThreshold;
        for (int i = 0; i < sockets; ++i)
            giant->handSockets.emplace_back(
                engine::GameObject::Create("Hand" + std::to_string(i), root->transform())->transform());
        root->transform()->SetPosition(glm::vec3(0.f, 0.f, 10.f));
        root->SetActive(true);
        // Null means no level parameters. Tests that later change the index or the animator call
        // this again so that the giant starts over from the new values.
        giant->DeserializeParameters(nullptr);
        return giant;
    }
    // Goes through the detector instead of calling the controller, so the link between the two is
    // exercised as well.
    static void Hit(GiantController* giant, float damage) {
        DamageData data;
        data.Damage = damage;
        giant->damageDetector->ApplyDamage(data);
    }
    // Null until MakeGiant runs, and replaced by each further call.
    engine::GameObject* characterTemplate = nullptr;
};

}  // namespace

TEST(GiantRules, EachThresholdCrossedDropsOneTroop) {
    const std::vector<float> t = {0.75f, 0.5f, 0.25f};
    // The starting index tells how many thresholds are already used up; the health values are
    // fractions of the maximum.
    struct Case {
        int from;
        float previous, current;
        int drops;
    };
    // A threshold counts when the previous value lies above it and the current one at or below it.
    // From 1 to 0.2 passes 0.75, 0.5 and 0.25; landing exactly on 0.75 counts too. Starting at
    // index 1 skips the first, and index 3 is past the end of the list.
    const std::vector<Case> cases = {
        {0, 1.f, 0.2f, 3}, {0, 1.f, 0.8f, 0}, {0, 1.f, 0.75f, 1},  {1, 0.7f, 0.4f, 1},
        {1, 0.7f, 0.f, 2}, {3, 0.2f, 0.f, 0}, {0, 0.6f, 0.55f, 0},  // already below 0.75: no crossing
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.previous) + " -> " + std::to_string(c.current));
        EXPECT_EQ(GiantController::CrossedDropThresholds(t, c.from, c.previous, c.current), c.drops);
    }
}

TEST_F(GiantTest, OneBigHitDropsEveryHandTroopInARowBehind) {
    GiantController* giant = MakeGiant(3);
    ASSERT_EQ(giant->HandTroops().size(), 3u);
    Hit(giant, 400.f);  // 500 -> 100, 20 %
    EXPECT_EQ(giant->NextDropIndex(), 3);
    ASSERT_EQ(giant->DroppedTroops().size(), 3u);
    // They fall over dropFallDuration, then lie as pickups.
    EXPECT_EQ(giant->DroppedTroops()[0]->GetComponent<GiantDroppedTroopPickup>(), nullptr);
    // The extra tenth of a second makes sure the fall has ended, since time advances in whole
    // frames.
    h.StepSeconds(giant->dropFallDuration + 0.1f);
    // Three troops lie 1.2 apart, centred on the giant's x of 0. Giants walk toward positive z, so
    // z 8 is two units behind the one at z 10.
    const std::vector<float> xs = {-1.2f, 0.f, 1.2f};
    for (std::size_t i = 0; i < 3; ++i) {
        engine::GameObject* troop = giant->DroppedTroops()[i].get();
        const glm::vec3 p = troop->transform()->position();
        EXPECT_NEAR(p.x, xs[i], 1e-5f);
        EXPECT_FLOAT_EQ(p.z, 8.f);
        // Without a parent the troop stays where it fell while the giant moves on.
        EXPECT_EQ(troop->transform()->parent(), nullptr);
        auto* pickup = troop->GetComponent<GiantDroppedTroopPickup>();
        ASSERT_NE(pickup, nullptr);
        EXPECT_EQ(pickup->DropSlot(), static_cast<int>(i));
        EXPECT_EQ(pickup->Owner(), giant);
        // The trigger box sits on a child found by its name, while the layer is set on the troop
        // itself.
        engine::Transform* box = troop->transform()->Find(GiantController::PickupColliderName);
        ASSERT_NE(box, nullptr);
        EXPECT_TRUE(box->gameObject()->GetComponent<engine::BoxCollider>()->isTrigger());
        EXPECT_EQ(troop->layer(), engine::LayerMask::NameToLayer("Collectible"));
    }
}

TEST_F(GiantTest, ATroopTouchingAFallenOneWithoutASquadLeavesItTouchable) {
    GiantController* giant = MakeGiant(1);
    // From 500 to 300 is 60 %, past the 0.75 threshold but not the 0.5 one, so one troop falls.
    Hit(giant, 200.f);
    h.StepSeconds(giant->dropFallDuration + 0.1f);
    ASSERT_EQ(giant->DroppedTroops().size(), 1u);
    engine::GameObject* fallen = giant->DroppedTroops()[0].get();
    auto* pickup = fallen->GetComponent<GiantDroppedTroopPickup>();
    ASSERT_NE(pickup, nullptr);
    std::vector<std::string> logs;
    // The hook writes to a local vector and must be unsubscribed before that vector dies. No
    // ASSERT may stand between here and Unsubscribe, as it would return from the test early and
    // leave the hook in place.
    auto hook = engine::Debug::logMessageReceived().Subscribe(
        [&](const std::string& m, const std::string&, engine::LogType) { logs.push_back(m); });
    // A squad troop's interaction box walks onto the pickup through physics.
    engine::GameObject* troop = engine::GameObject::Create("Squad Troop");
    troop->transform()->SetPosition(fallen->transform()->position() + glm::vec3(0.f, 1.f, -3.f));
    auto* body = troop->AddComponent<engine::Rigidbody>();
    // Kinematic, so that only the positions set below move the body, not gravity or contacts.
    body->SetIsKinematic(true);
    troop->AddComponent<engine::BoxCollider>()->SetIsTrigger(true);
    troop->AddComponent<Vexa::Game::Components::Weapons::WeaponInteraction>();
    auto warnedOnce = [&] {
        return std::any_of(logs.begin(), logs.end(), [](const std::string& m) {
            return m == "[GiantController] Pickup failed: PlayerWeaponSpawner unavailable.";
        });
    };
    // The troop starts 3 units before the fallen one. Sixty frames of 0.1 cover 6 units, enough to
    // pass right through it, and the walk stops at the first warning.
    for (int i = 0; i < 60 && !warnedOnce(); ++i) {
        troop->transform()->SetPosition(troop->transform()->position() + glm::vec3(0.f, 0.f, 0.1f));
        h.Step();
    }
    engine::Debug::logMessageReceived().Unsubscribe(hook);
    EXPECT_TRUE(warnedOnce());
    // The touch and its result are logged as the game's other diagnostic lines are.
    for (const std::string& line :
         {"[GiantController] Dropped troop #0 touched by 'Squad Troop'. Weapon=null, clone=" + fallen->name(),
          std::string("[GiantController] Pickup result added=False, tempTroops=0")}) {
        // Whole lines are compared, so a change to the wording of either message also fails here.
        EXPECT_NE(std::find(logs.begin(), logs.end(), line), logs.end()) << line;
    }
    EXPECT_FALSE(pickup->IsCollected()) << "a failed adoption leaves the troop touchable";
    EXPECT_EQ(giant->DroppedTroops().size(), 1u);

    // The Ref turns false once its object is destroyed, which the raw pointer cannot tell.
    const engine::Ref<engine::GameObject> fallenRef(fallen);
    GiantController::DestroyAllDroppedTroops();
    // Gives the destruction a frame to take effect before the list and the Ref are read.
    h.Step();
    EXPECT_TRUE(giant->DroppedTroops().empty());
    EXPECT_FALSE(fallenRef);
}

TEST_F(GiantTest, WithAnAnimatorTheGiantLeavesOnceItsDieStateHasPlayed) {
    // Every clip lasts 1 s, so the giant must still be there after 0.5 s of dying and be gone
    // after 2 s.
    auto controller = std::make_shared<engine::AnimatorController>();
    engine::AnimatorControllerLayer layer;
    layer.name = "Base";
    for (const char* state : {"Idle", "Walking", "Injured", "Die"}) {
        engine::AnimatorState s;
        s.name = state;
        s.clip.name = state;
        s.clip.length = 1.f;
        layer.states.push_back(s);
    }
    controller->layers.push_back(layer);
    // Disabling the component during the wait cancels the pending departure, and enabling it again
    // does not bring it back, so that giant is still active at the end.
    struct Case {
        bool disableDuringTheWait;
        bool activeAtTheEnd;
    };
    for (const Case& c : {Case{false, false}, Case{true, true}}) {
        SCOPED_TRACE(c.disableDuringTheWait);
        GiantController* giant = MakeGiant(0);
        // MakeGiant has already woken the giant without an animator. It is put to sleep, given one
        // and woken again, so that it starts with the animator in place.
        giant->gameObject()->SetActive(false);
        auto* animator = engine::GameObject::Create("Model", giant->transform())->AddComponent<engine::Animator>();
        animator->SetRuntimeAnimatorController(controller);
        giant->animator = animator;
        giant->gameObject()->SetActive(true);
        giant->DeserializeParameters(nullptr);
        Hit(giant, 1000.f);
        EXPECT_TRUE(giant->IsDefeated());
        h.StepSeconds(0.5f);
        EXPECT_TRUE(giant->gameObject()->activeSelf()) << "still dying";
        if (c.disableDuringTheWait) {
            giant->SetEnabled(false);
            giant->SetEnabled(true);
        }
        h.StepSeconds(1.5f);
        EXPECT_EQ(giant->gameObject()->activeSelf(), c.activeAtTheEnd);
        // Removes the giant at once, before the next case builds its own.
        engine::DestroyImmediate(giant->gameObject());
    }
}

TEST_F(GiantTest, HandTroopsWithoutASetWeaponCarryTheErasStartingWeapon) {
    // The era's weapon list names no weapon in its first row: its first recipe's weapon counts.
    DB_Weapons* crafted = DB_Weapons::NewEntity([](DB_Weapons* r) { r->Setname("Crafted"); });
    // A decoy: a fallback that searched further down the weapon list, instead of going to the
    // recipe, would pick this one.
    DB_Weapons* listedLater = DB_Weapons::NewEntity([](DB_Weapons* r) { r->Setname("Listed later"); });
    // The row without a weapon has to be created first, since the first row is the one that
    // counts.
    DB_WeaponList::NewEntity(era);
    DB_WeaponList::NewEntity(era)->SetweaponData(listedLater);
    DB_Anvil::NewEntity(era)->SetWeapon(crafted);
    GiantController* giant = MakeGiant(2);
    ASSERT_EQ(giant->HandTroops().size(), 2u);
    for (const auto& troop : giant->HandTroops()) EXPECT_EQ(troop.Weapon, crafted);
    // Leaves 10 of 500 health, which empties both hands in one hit.
    Hit(giant, 490.f);
    h.StepSeconds(giant->dropFallDuration + 0.1f);
    ASSERT_EQ(giant->DroppedTroops().size(), 2u);
    for (const auto& fallen : giant->DroppedTroops()) {
        auto* pickup = fallen.get()->GetComponent<GiantDroppedTroopPickup>();
        ASSERT_NE(pickup, nullptr);
        // The weapon has to survive the change from hand troop to pickup.
        EXPECT_EQ(pickup->Weapon(), crafted);
    }
}

TEST_F(GiantTest, AFallingTroopFollowsTheGiantsFallEase) {
    struct Case {
        tween::Ease ease;
        // At half time InQuad has covered 0.5 * 0.5 = 0.25 of the 2 units, so z is 10 - 0.5 = 9.5;
        // Linear has covered half, so z is 9.
        float zAtHalfTime;  // from the hand at z 10 to the landing point at z 8
    };
    for (const Case& c : {Case{tween::Ease::InQuad, 9.5f}, Case{tween::Ease::Linear, 9.f}}) {
        SCOPED_TRACE(static_cast<int>(c.ease));
        GiantController* giant = MakeGiant(1);
        // Ease and duration are set before the hit, because the hit starts the fall.
        giant->dropFallEase = c.ease;
        giant->dropFallDuration = 0.5f;
        Hit(giant, 200.f);
        ASSERT_EQ(giant->DroppedTroops().size(), 1u);
        engine::GameObject* troop = giant->DroppedTroops()[0].get();
        h.StepSeconds(0.25f);
        // The tolerance allows for the sample falling a frame early or late. After 0.6 s in all
        // the fall of 0.5 s is over, so the landing point below is compared closely.
        EXPECT_NEAR(troop->transform()->position().z, c.zAtHalfTime, 0.1f);
        h.StepSeconds(0.35f);
        EXPECT_FLOAT_EQ(troop->transform()->position().z, 8.f);
        // Fallen troops have left the giant's hierarchy; destroying only the giant would leave
        // them in the scene for the next case.
        GiantController::DestroyAllDroppedTroops();
        engine::DestroyImmediate(giant->gameObject());
        h.Step();
    }
}

TEST_F(GiantTest, TwoSocketsDropOnlyTwoTroops) {
    GiantController* giant = MakeGiant(2);
    // Health drops to 2 %, past all three of 75, 50 and 25 %, but there are only two troops to
    // give.
    Hit(giant, 490.f);
    EXPECT_EQ(giant->DroppedTroops().size(), 2u);
}

TEST_F(GiantTest, InjuryFollowsTheThresholdPercent) {
    // A giant counts as injured below the given percentage of its maximum. At 100 a single point
    // of damage is enough; at 50, 300 left is 60 % and not injured, while 249 left is 49.8 % and
    // injured.
    struct Case {
        float threshold;
        float damage;
        bool injured;
    };
    for (const Case& c : std::vector<Case>{{100.f, 1.f, true}, {50.f, 200.f, false}, {50.f, 251.f, true}}) {
        SCOPED_TRACE(c.threshold);
        GiantController* giant = MakeGiant(0, c.threshold);
        Hit(giant, c.damage);
        EXPECT_EQ(giant->IsInjured(), c.injured);
        engine::DestroyImmediate(giant->gameObject());
    }
}

TEST_F(GiantTest, DeathWithoutAnimatorHidesTheGiantAndLaterHitsDoNothing) {
    GiantController* giant = MakeGiant(0);
    // The hit exceeds the 500 health by 100, and health stops at 0 instead of going negative. No
    // frame runs before the checks: with no die state to wait for, the giant hides within the hit
    // itself.
    Hit(giant, 600.f);
    EXPECT_TRUE(giant->IsDefeated());
    EXPECT_FLOAT_EQ(giant->CurrentHealth(), 0.f);
    EXPECT_FALSE(giant->gameObject()->activeSelf());
    EXPECT_FALSE(giant->damageDetector->IsActive());
}

TEST_F(GiantTest, TheRunStartSetsItWalkingAndWeavingByIndex) {
    for (int index : {0, 1, 2}) {
        SCOPED_TRACE(index);
        GiantController* giant = MakeGiant(0);
        giant->giantIndex = index;
        // Walking starts with this event. The giant of the previous pass is already destroyed, so
        // it does not take part again.
        Vexa::Core::Managers::EventManager::TriggerEvent(DB_EventBus::E_OnLevelStart());
        EXPECT_TRUE(giant->CanMove());
        // Odd indices start toward negative x and even ones toward positive x, so giants with
        // neighbouring numbers weave in opposite directions.
        EXPECT_EQ(giant->ZigzagDirection(), index % 2 ? -1 : 1);
        EXPECT_FLOAT_EQ(giant->moveSpeed, GiantController::DefaultMoveSpeed) << "no runner settings row";
        h.Step(60);  // one second: 8 units forward, weaving within the amplitude
        const glm::vec3 p = giant->transform()->position();
        // From z 10 at 8 units a second, one second leads to 18.
        EXPECT_NEAR(p.z, 18.f, 0.2f);
        EXPECT_LE(std::abs(p.x), 1.f + 1e-4f);
        engine::DestroyImmediate(giant->gameObject());
    }
}

// The hunt's health follows the number set on the giant, not the order the giants woke in.
TEST_F(GiantTest, AGiantHuntGivesEachGiantTheHealthOfItsOwnNumberAndAFullBar) {
    using Vexa::Game::LiveOps::LiveOpsHooks;
    std::vector<int> asked;
    LiveOpsHooks::IsGiantHuntActive = [] { return true; };
    LiveOpsHooks::TryGetGiantMaxHp = [&asked](int index, float& hp) {
        asked.push_back(index);
        // The answer depends on the index, so a giant asking with the wrong number would show the
        // wrong maximum: index 2 gives 300.
        hp = 100.f * static_cast<float>(index + 1);
        return true;
    };
    GiantController* third = MakeGiant(0);
    third->giantIndex = 2;
    // MakeGiant deserialized before the number was set, so the giant has to do it again. For the
    // same reason only the last recorded question is checked.
    third->DeserializeParameters(nullptr);
    EXPECT_EQ(asked.back(), 2);
    EXPECT_FLOAT_EQ(third->maxHealth, 300.f);
    EXPECT_FLOAT_EQ(third->CurrentHealth(), 300.f);

    // A refused answer keeps the giant's own maximum; the bar is refilled either way.
    LiveOpsHooks::TryGetGiantMaxHp = [](int, float& hp) {
        // The refusal comes with a 0 on purpose: a giant that used the value without looking at
        // the result would end up with no health.
        hp = 0.f;
        return false;
    };
    // Brings health down to 250, so that the refill to 300 can be seen.
    Hit(third, 50.f);
    GiantController::RefreshAllGiantHuntHealth();
    EXPECT_FLOAT_EQ(third->maxHealth, 300.f);
    EXPECT_FLOAT_EQ(third->CurrentHealth(), 300.f);
    // The hooks are static and outlive the test; left set, they would put the giants of later
    // tests into a hunt.
    LiveOpsHooks::IsGiantHuntActive = nullptr;
    LiveOpsHooks::TryGetGiantMaxHp = nullptr;
}
