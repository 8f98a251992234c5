/*
 * Checks that Instantiate copies a GameObject with its children and components, and that
 * references inside the copy lead to the copy's own parts. The small behaviours below supply
 * something to copy: a plain value, a component without Clone, and references of several shapes.
 * WiredTemplate builds the hierarchy most reference tests start from; a test sets references on
 * its wiring, copies the root or a part, then compares what the copied wiring reads with the
 * objects found by path under the copy. References to objects outside the copied part must stay as
 * they were.
 */
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "platform/engine/GameObject.h"
#include "platform/engine/Instantiate.h"
#include "platform/engine/Transform.h"
#include "platform/engine/testing/Harness.h"
#include "platform/engine/tests/HookRecorder.h"

namespace engine::test {
namespace {

// Clone carries hp over by hand; a field added here and not copied there would start at its
// default in the copy.
class Health : public Behaviour {
public:
    int hp = 10;
    std::unique_ptr<Component> Clone() const override {
        auto copy = std::make_unique<Health>();
        copy->hp = hp;
        return copy;
    }
};

// Has no Clone of its own, so Instantiate leaves it out of the copy while the other components
// still come along.
class NotCloneable : public Behaviour {};

// Holds references of every shape a designer wires: to objects, transforms and components,
// single and in a list, inside and outside the copied hierarchy.
class Wiring : public Behaviour {
public:
    Ref<GameObject> object;
    Ref<Transform> transform;
    Ref<Health> health;
    Ref<Behaviour> base;  // a component seen through its base class
    std::vector<Ref<Transform>> list;
    // Hands the references over as they stand, with no knowledge of the copied hierarchy. Turning
    // them to the copy's parts happens outside this method.
    std::unique_ptr<Component> Clone() const override {
        auto copy = std::make_unique<Wiring>();
        copy->object = object;
        copy->transform = transform;
        copy->health = health;
        copy->base = base;
        for (const Ref<Transform>& t : list) copy->list.push_back(t);  // grows, so entries move
        return copy;
    }
};

// A root with a child "Part" (with Health) and a grandchild "Part/Tip"; the wiring sits on the
// root. Everything outside lives in a separate object "World" (with Health).
struct WiredTemplate {
    // Members are initialised in the order they are declared, so each parent must stand above its
    // children and each object above the components added to it.
    GameObject* root = GameObject::Create("Root");
    GameObject* part = GameObject::Create("Part", root->transform());
    GameObject* tip = GameObject::Create("Tip", part->transform());
    GameObject* world = GameObject::Create("World");
    Health* partHealth = part->AddComponent<Health>();
    Health* worldHealth = world->AddComponent<Health>();
    Wiring* wiring = root->AddComponent<Wiring>();
};

TEST(Instantiate, CopiesTheHierarchyAndWakesItOnceComplete) {
    testing::Harness h;
    Journal j;
    GameObject* original = GameObject::Create("Enemy");
    original->SetTag("Enemy");
    original->SetLayer(3);
    original->transform()->SetPosition({1, 2, 3});
    original->AddComponent<Health>()->hp = 42;
    original->AddComponent<NotCloneable>();
    GameObject* gun = GameObject::Create("Gun", original->transform());
    gun->AddComponent<HookRecorder>(&j, "gun");
    GameObject::Create("Off", original->transform())->SetActive(false);
    // Drops the hooks the original gun noted while it was being set up, so the journal checked at
    // the end holds those of the copy alone.
    j.clear();

    GameObject* copy = Instantiate(original);
    ASSERT_NE(copy, nullptr);
    // The suffix goes on the root alone; the child is still found as "Gun" below.
    EXPECT_EQ(copy->name(), "Enemy(Clone)");
    EXPECT_EQ(copy->tag(), "Enemy");
    EXPECT_EQ(copy->layer(), 3);
    EXPECT_EQ(copy->transform()->position(), glm::vec3(1, 2, 3));
    EXPECT_EQ(copy->GetComponent<Health>()->hp, 42);
    EXPECT_EQ(copy->GetComponent<NotCloneable>(), nullptr);
    Transform* copiedGun = copy->transform()->Find("Gun");
    ASSERT_NE(copiedGun, nullptr);
    EXPECT_NE(copiedGun, gun->transform());
    // An inactive child is copied too, can be found by path, and stays inactive.
    EXPECT_FALSE(copy->transform()->Find("Off")->gameObject()->activeSelf());
    // Awake and OnEnable have run by the time Instantiate returns, once each and in that order;
    // Start has not.
    EXPECT_EQ(j, (Journal{"gun':Awake", "gun':OnEnable"}));
}

// A copy placed inside its own original (under the original itself or one of its parts) copies
// the original as it was, once, without copying the copy.
TEST(Instantiate, ACopyPlacedInsideItsOriginalCopiesTheOriginalAsItWas) {
    testing::Harness h;
    for (const char* under : {"", "Part", "Part/Tip"}) {
        SCOPED_TRACE(under);
        WiredTemplate t;
        // An empty path stands for the root itself, so Find is called just for the two parts.
        Transform* parent = *under ? t.root->transform()->Find(under) : t.root->transform();
        ASSERT_NE(parent, nullptr);
        GameObject* copy = Instantiate(t.root, parent);
        ASSERT_NE(copy, nullptr);
        EXPECT_EQ(copy->transform()->parent(), parent);
        // The original root had one child, "Part". With the copy placed under that root, a walk
        // that also met the new object would make this 2.
        EXPECT_EQ(copy->transform()->childCount(), 1);
        Transform* tip = copy->transform()->Find("Part/Tip");
        ASSERT_NE(tip, nullptr);
        EXPECT_EQ(tip->childCount(), 0) << "the copy holds no copy of itself";
        // The same check one level down: with the copy placed beside "Tip" under "Part", the
        // copied "Part" must still hold "Tip" alone.
        EXPECT_EQ(copy->transform()->Find("Part")->childCount(), 1);
    }
}

TEST(Instantiate, PrefabsByName) {
    testing::Harness h;
    // The function registered under the name builds the object, and is handed the parent to build
    // it under.
    Prefabs::Register("Coin", [](Transform* parent) {
        GameObject* coin = GameObject::Create("Coin", parent);
        coin->AddComponent<Health>()->hp = 1;
        return coin;
    });
    GameObject* holder = GameObject::Create("holder");
    GameObject* coin = Instantiate("Coin", holder->transform());
    ASSERT_NE(coin, nullptr);
    EXPECT_EQ(coin->transform()->parent(), holder->transform());
    // An unknown name gives null and not an empty object, so callers can test the result.
    EXPECT_EQ(Instantiate("Missing"), nullptr);
    // The cast picks the overload that takes an object, since there is also one that takes a name.
    EXPECT_EQ(Instantiate(static_cast<GameObject*>(nullptr)), nullptr);
}

// Each case sets one reference on the original's wiring and reads the same field from the copy.
// The read functions return Object pointers, so references to objects, transforms and components
// can share one table.
TEST(Instantiate, ReferencesIntoTheCopyAreTurnedToItsParts) {
    struct Case {
        const char* name;
        std::function<void(WiredTemplate&)> wire;
        // Where the copy's reference should read: a path below the copy ("" the copy itself),
        // or nullptr for the original's target unchanged.
        const char* expectedPathInCopy;
        std::function<Object*(const Wiring&)> read;
    };
    const auto readObject = [](const Wiring& w) -> Object* { return w.object.get(); };
    const auto readTransform = [](const Wiring& w) -> Object* { return w.transform.get(); };
    const auto readHealth = [](const Wiring& w) -> Object* { return w.health.get(); };
    const auto readBase = [](const Wiring& w) -> Object* { return w.base.get(); };
    const Case cases[] = {
        {"object of a child", [](WiredTemplate& t) { t.wiring->object = t.part; }, "Part", readObject},
        {"the root object itself", [](WiredTemplate& t) { t.wiring->object = t.root; }, "", readObject},
        {"transform of a grandchild", [](WiredTemplate& t) { t.wiring->transform = t.tip->transform(); }, "Part/Tip",
         readTransform},
        {"component of a child", [](WiredTemplate& t) { t.wiring->health = t.partHealth; }, "Part", readHealth},
        {"component through its base", [](WiredTemplate& t) { t.wiring->base = t.partHealth; }, "Part", readBase},
        {"the wiring component itself", [](WiredTemplate& t) { t.wiring->base = t.wiring; }, "", readBase},
        {"object outside", [](WiredTemplate& t) { t.wiring->object = t.world; }, nullptr, readObject},
        {"component outside", [](WiredTemplate& t) { t.wiring->health = t.worldHealth; }, nullptr, readHealth},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A new harness and template for each case, since a case may end by destroying part of
        // what it made.
        testing::Harness h;
        WiredTemplate t;
        c.wire(t);
        // Read before the copy is made, to have the original's target for comparison.
        Object* originalTarget = c.read(*t.wiring);
        GameObject* copy = Instantiate(t.root);
        ASSERT_NE(copy, nullptr);
        const Wiring* copied = copy->GetComponent<Wiring>();
        ASSERT_NE(copied, nullptr);
        Object* got = c.read(*copied);
        // A target outside the copied hierarchy has no counterpart in the copy, so the reference
        // must still lead to the very same object.
        if (c.expectedPathInCopy == nullptr) {
            EXPECT_EQ(got, originalTarget);
            continue;
        }
        Transform* at = std::string(c.expectedPathInCopy).empty() ? copy->transform()
                                                                  : copy->transform()->Find(c.expectedPathInCopy);
        ASSERT_NE(at, nullptr);
        ASSERT_NE(got, nullptr);
        EXPECT_NE(got, originalTarget);
        // The target may be a component or a GameObject. Both are brought to a GameObject, so a
        // reference to the Health on "Part" is compared with the "Part" found in the copy. A
        // failed cast to Component gives null, which selects the second form.
        const auto* gotComponent = dynamic_cast<const Component*>(got);
        const GameObject* gotObject = gotComponent ? gotComponent->gameObject() : dynamic_cast<const GameObject*>(got);
        EXPECT_EQ(gotObject, at->gameObject());
        // The copy's reference behaves as its own: it reads absent once the copy's part is gone.
        DestroyImmediate(at->gameObject());
        EXPECT_EQ(c.read(*copied), nullptr);
    }
}

TEST(Instantiate, ReferenceListsAreTurnedEntryByEntry) {
    testing::Harness h;
    WiredTemplate t;
    // Mixes targets inside the copy, one outside and a null, so a list handled as a whole instead
    // of entry by entry would fail.
    t.wiring->list = {t.part->transform(), t.world->transform(), t.tip->transform(), nullptr};
    GameObject* copy = Instantiate(t.root);
    const Wiring* copied = copy->GetComponent<Wiring>();
    // The null entry keeps its place; dropping it would leave 3 and shift whatever came after it.
    ASSERT_EQ(copied->list.size(), 4u);
    EXPECT_EQ(copied->list[0].get(), copy->transform()->Find("Part"));
    EXPECT_EQ(copied->list[1].get(), t.world->transform());
    EXPECT_EQ(copied->list[2].get(), copy->transform()->Find("Part/Tip"));
    EXPECT_EQ(copied->list[3].get(), nullptr);
    // The original keeps pointing at its own parts.
    EXPECT_EQ(t.wiring->list[0].get(), t.part->transform());
}

TEST(Instantiate, CopyingAPartCopiesOnlyReferencesBelowIt) {
    testing::Harness h;
    WiredTemplate t;
    // The wiring sits on the child this time; its reference to the root lies outside the copy.
    Wiring* onPart = t.part->AddComponent<Wiring>();
    onPart->object = t.root;
    onPart->transform = t.tip->transform();
    // The copy starts at "Part", so "Root" above it counts as outside although it belongs to the
    // same hierarchy, while "Tip" is inside.
    GameObject* copy = Instantiate(t.part, t.world->transform());
    const Wiring* copied = copy->GetComponent<Wiring>();
    EXPECT_EQ(copied->object.get(), t.root);
    // The path is "Tip" and not "Part/Tip", because the copy itself takes the place of "Part".
    EXPECT_EQ(copied->transform.get(), copy->transform()->Find("Tip"));
    EXPECT_EQ(copy->transform()->parent(), t.world->transform());
}

TEST(Instantiate, AwakeOfTheCopySeesItsOwnParts) {
    testing::Harness h;
    // Notes what the reference read during Awake. Looking at the reference after Instantiate
    // returned could not tell whether it was turned before Awake or later.
    struct Checker : public Behaviour {
        Ref<Transform> target;
        Transform* seenInAwake = nullptr;
        void Awake() override { seenInAwake = target.get(); }
        std::unique_ptr<Component> Clone() const override {
            auto copy = std::make_unique<Checker>();
            // Leaves seenInAwake at null in the copy, so the value checked at the end can only
            // come from the copy's own Awake.
            copy->target = target;
            return copy;
        }
    };
    GameObject* root = GameObject::Create("Root");
    GameObject* child = GameObject::Create("Child", root->transform());
    root->AddComponent<Checker>()->target = child->transform();
    GameObject* copy = Instantiate(root);
    EXPECT_EQ(copy->GetComponent<Checker>()->seenInAwake, copy->transform()->Find("Child"));
}

}  // namespace
}  // namespace engine::test
