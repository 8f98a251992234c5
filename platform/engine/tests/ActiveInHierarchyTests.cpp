// The active-in-hierarchy flag an object keeps must always equal a walk over its own and its
// ancestors' active flags, whatever mix of activations, moves, copies and destroys led there.
#include <random>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "platform/engine/ActivityWatch.h"
#include "platform/engine/Behaviour.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Instantiate.h"
#include "platform/engine/Object.h"
#include "platform/engine/Ref.h"
#include "platform/engine/Transform.h"
#include "platform/engine/testing/Harness.h"

namespace engine::test {
namespace {

// The slow reference answer: it climbs from the object to its root and reads only each activeSelf
// flag, never the kept hierarchy flag under test. A destroyed object counts as inactive, whatever
// its own flags say.
bool WalkedActive(const GameObject* go) {
    if (!IsLive(go)) return false;
    for (const Transform* t = go->transform(); t; t = t->parent())
        if (!t->gameObject()->activeSelf()) return false;
    return true;
}

// Turns its own object off while it is being disabled.
class OffInOnDisable : public Behaviour {
public:
    void OnDisable() override {
        // The flag is read before SetActive, so it shows what the hierarchy looked like on entry
        // to the callback.
        seenActive = gameObject()->activeInHierarchy();
        gameObject()->SetActive(false);
    }
    std::unique_ptr<Component> Clone() const override { return std::make_unique<OffInOnDisable>(); }
    // Starts true so that the test's EXPECT_FALSE also fails if OnDisable never ran.
    bool seenActive = true;
};

// Moves a child out from under the object that is being turned off, and back on.
class MovesChildOnDisable : public Behaviour {
public:
    // The pointers are plain and not owned; both objects must be live when OnDisable runs.
    explicit MovesChildOnDisable(Transform* child, Transform* to) : _child(child), _to(to) {}
    void OnDisable() override { _child->SetParent(_to, false); }
    std::unique_ptr<Component> Clone() const override { return nullptr; }

private:
    Transform* _child;
    Transform* _to;
};

// Makes up to 600 random changes to a small forest and, after each one, compares the kept flag of
// every live object with WalkedActive.
TEST(ActiveInHierarchy, MatchesTheParentWalkOverRandomChanges) {
    testing::Harness h;
    // The fixed seed makes each run repeat the same sequence, so the step number in a failure
    // message can be reached again.
    std::mt19937 random(7);
    std::vector<Ref<GameObject>> objects;
    for (int i = 0; i < 12; ++i) {
        // A parent is picked from the objects made so far, so the starting tree has no cycles and
        // o0 is its root.
        Transform* parent = i > 0 ? objects[random() % objects.size()]->transform() : nullptr;
        objects.emplace_back(GameObject::Create("o" + std::to_string(i), parent));
    }
    // Destroyed objects leave empty references in the list, so it draws again, up to 20 times.
    // Null means that no live object turned up, and the main loop then ends early.
    auto pick = [&]() -> GameObject* {
        for (int tries = 0; tries < 20; ++tries)
            if (GameObject* go = objects[random() % objects.size()].get()) return go;
        return nullptr;
    };
    for (int step = 0; step < 600; ++step) {
        GameObject* a = pick();
        GameObject* b = pick();
        if (!a || !b) break;
        switch (random() % 6) {
            case 0:
            case 1: a->SetActive(!a->activeSelf()); break;
            case 2: a->transform()->SetParent(b->transform(), random() % 2 == 0); break;  // refused for a cycle
            case 3: a->transform()->SetParent(nullptr); break;
            case 4:
                // The list keeps its dead entries, so this caps all objects ever made at 40, not
                // just the live ones.
                if (objects.size() < 40) {
                    // A copy goes under b only when b is not below a, which keeps a copy from
                    // being placed inside the tree it is copied from.
                    const bool under = random() % 2 == 0 && !b->transform()->IsChildOf(a->transform());
                    objects.emplace_back(Instantiate(a, under ? b->transform() : nullptr));
                }
                break;
            case 5:
                if (objects.size() > 6) DestroyImmediate(a);
                break;
        }
        // Checks every object, not just a and b, because one change can alter the flag of a whole
        // subtree.
        for (const auto& ref : objects) {
            const GameObject* go = ref.get();
            if (!go) continue;
            ASSERT_EQ(go->activeInHierarchy(), WalkedActive(go)) << "step " << step << ", object " << go->name();
        }
    }
}

// Turning root off makes middle clear its own flag too, so turning root on again must not bring
// middle or leaf back. Only middle's own SetActive(true) does, and leaf, whose own flag was never
// cleared, follows it.
TEST(ActiveInHierarchy, AnObjectTurnedOffInItsOwnOnDisableStaysOffWithItsChildren) {
    testing::Harness h;
    GameObject* root = GameObject::Create("root");
    GameObject* middle = GameObject::Create("middle", root->transform());
    GameObject* leaf = GameObject::Create("leaf", middle->transform());
    auto* hook = middle->AddComponent<OffInOnDisable>();

    root->SetActive(false);
    EXPECT_FALSE(hook->seenActive);  // already off in the hierarchy when its OnDisable runs
    EXPECT_FALSE(middle->activeSelf());
    root->SetActive(true);
    EXPECT_TRUE(root->activeInHierarchy());
    EXPECT_FALSE(middle->activeInHierarchy());
    EXPECT_FALSE(leaf->activeInHierarchy());
    middle->SetActive(true);
    EXPECT_TRUE(leaf->activeInHierarchy());
}

// The hierarchy changes while the deactivation is under way. The moved child must take its flag
// from shelf, which is active, and not from the object being turned off.
TEST(ActiveInHierarchy, AChildMovedAwayDuringOnDisableKeepsItsOwnParentsFlag) {
    testing::Harness h;
    GameObject* off = GameObject::Create("off");
    GameObject* shelf = GameObject::Create("shelf");
    GameObject* child = GameObject::Create("child", off->transform());
    GameObject* grandchild = GameObject::Create("grandchild", child->transform());
    off->AddComponent<MovesChildOnDisable>(child->transform(), shelf->transform());

    off->SetActive(false);
    EXPECT_EQ(child->transform()->parent(), shelf->transform());
    EXPECT_TRUE(child->activeInHierarchy());
    EXPECT_TRUE(grandchild->activeInHierarchy());
    // Turning shelf off shows that the moved subtree now follows its new parent, down to the
    // grandchild.
    shelf->SetActive(false);
    EXPECT_FALSE(grandchild->activeInHierarchy());
}

TEST(ActiveInHierarchy, ACopyOfAnInactiveChildIsInactiveUnderAnyParent) {
    testing::Harness h;
    GameObject* root = GameObject::Create("root");
    GameObject* child = GameObject::Create("child", root->transform());
    GameObject::Create("grandchild", child->transform());
    child->SetActive(false);

    // The copy keeps the original's own inactive flag, so it is off although root is active.
    GameObject* copy = Instantiate(child, root->transform());
    ASSERT_NE(copy, nullptr);
    EXPECT_FALSE(copy->activeInHierarchy());
    EXPECT_FALSE(copy->transform()->GetChild(0)->gameObject()->activeInHierarchy());
    // The copied grandchild's own flag stayed on, so it becomes active as soon as its parent does.
    copy->SetActive(true);
    EXPECT_TRUE(copy->transform()->GetChild(0)->gameObject()->activeInHierarchy());
    DestroyImmediate(copy);
    EXPECT_FALSE(copy->activeInHierarchy());  // the memory stays until the frame ends
}

// Global because the watchers are plain functions that take no state of their own.
std::vector<std::string> g_activityHeard;
void HearActivity(GameObject* go) {
    // The suffix is read from the flag at the time of the call, so the expected list also checks
    // that the flag already holds its new value when the watcher runs.
    g_activityHeard.push_back(go->name() + (go->activeInHierarchy() ? " on" : " off"));
}
void HearDeath(Component* c) { g_activityHeard.push_back(c->gameObject()->name() + " died"); }

// A watched object's watcher hears of each change of its activeInHierarchy, either way and
// through any parent, and the death watcher of each component that dies, alone or with its object.
TEST(ActiveInHierarchy, WatchersHearActivationDeactivationAndDeath) {
    testing::Harness h;
    SetActivityWatcher(&HearActivity);
    SetDeathWatcher(&HearDeath);
    GameObject* parent = GameObject::Create("parent");
    GameObject* watched = GameObject::Create("watched", parent->transform());
    GameObject* unwatched = GameObject::Create("unwatched", parent->transform());
    WatchActivity(watched);
    Behaviour* part = watched->AddComponent<Behaviour>();
    unwatched->AddComponent<Behaviour>();

    // Only watched was passed to WatchActivity, so parent and unwatched change here without adding
    // a line.
    parent->SetActive(false);
    watched->SetActive(false);  // already off in the hierarchy: nothing to tell
    // Adds no line: watched still has its own flag off, so its state in the hierarchy does not
    // change until the next call.
    parent->SetActive(true);
    watched->SetActive(true);
    DestroyImmediate(part);
    DestroyImmediate(parent);
    // The first "watched died" is the Behaviour destroyed alone. Destroying parent then reports
    // one death for each remaining component, Transforms included: one for parent, one for
    // watched, and two for unwatched, which still has its Behaviour.
    const std::vector<std::string> expected = {"watched off",  "watched on",     "watched died",  "parent died",
                                               "watched died", "unwatched died", "unwatched died"};
    EXPECT_EQ(g_activityHeard, expected);
    // Unset both, so that objects in later tests do not report to these functions.
    SetActivityWatcher(nullptr);
    SetDeathWatcher(nullptr);
}

}  // namespace
}  // namespace engine::test
