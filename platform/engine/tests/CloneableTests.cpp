// Components copied through their copy constructor: designer values and references follow the
// copy (references into the copied hierarchy turned to the copy's parts), runtime state starts
// fresh, and the copy check tells a faithful copy from a dropped or changed one.
#include <algorithm>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "platform/engine/Cloneable.h"
#include "platform/engine/Debug.h"
#include "platform/engine/Event.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Instantiate.h"
#include "platform/engine/Transform.h"
#include "platform/engine/testing/CopyCheck.h"
#include "platform/engine/testing/Harness.h"

namespace engine::test {
namespace {

struct Tuning {
    float speed = 1.f;
    std::vector<int> steps;
    bool operator==(const Tuning&) const = default;
};

class Turret : public Cloneable<Turret> {
public:
    Turret() { serial = ++s_made; }  // a constructor's side effect, as a registry slot
    inline static int s_made = 0;
    Transient<int> serial;
    int damage = 5;
    std::string label = "turret";
    Tuning tuning;
    Ref<Transform> muzzle;   // inside the copied hierarchy
    Ref<GameObject> target;  // outside it
    std::vector<Ref<Turret>> linked;
    Transient<Event<>> Reloaded;
    Transient<int> shotsFired;
    Transient<std::function<void()>> onDone;
    Transient<Turret*> leader{nullptr};

    bool operator==(const Turret&) const = default;
};

class Plain : public Behaviour {
public:
    int value = 1;
    std::unique_ptr<Component> Clone() const override {
        auto copy = std::make_unique<Plain>();
        copy->value = value;
        return copy;
    }
};

// A subclass of a Cloneable component that is not on Cloneable itself, with and without a hand
// Clone.
class Sentry : public Turret {
public:
    int range = 3;
};
class HandSentry : public Turret {
public:
    int range = 3;
    std::unique_ptr<Component> Clone() const override {
        auto copy = std::make_unique<HandSentry>();
        copy->range = range;
        return copy;
    }
};

class CloneableTest : public ::testing::Test {
protected:
    testing::Harness h;
};

TEST_F(CloneableTest, CopyKeepsEveryValueAndTurnsInnerReferencesToTheCopy) {
    GameObject* world = GameObject::Create("World");
    GameObject* root = GameObject::Create("Root");
    GameObject* barrel = GameObject::Create("Barrel", root->transform());
    barrel->transform()->SetLocalPosition({1.f, 2.f, 3.f});
    auto* turret = root->AddComponent<Turret>();
    turret->damage = 9;
    turret->label = "big";
    turret->tuning = {2.5f, {1, 2, 3}};
    turret->muzzle = barrel->transform();
    turret->target = world;
    turret->linked = {turret};
    turret->SetEnabled(false);
    turret->Reloaded.Subscribe([] {});
    turret->shotsFired = 4;
    turret->onDone = [] {};
    turret->leader = turret;

    GameObject* copy = Instantiate(root);
    auto* copied = copy->GetComponent<Turret>();
    ASSERT_NE(copied, nullptr);
    EXPECT_EQ(copied->damage, 9);
    EXPECT_EQ(copied->label, "big");
    EXPECT_EQ(copied->tuning, turret->tuning);
    EXPECT_FALSE(copied->enabled());
    EXPECT_EQ(copied->muzzle.get(), copy->transform()->GetChild(0));
    EXPECT_EQ(copied->target.get(), world);
    ASSERT_EQ(copied->linked.size(), 1u);
    EXPECT_EQ(copied->linked[0].get(), copied);
    EXPECT_EQ(copied->Reloaded.Count(), 0u);
    EXPECT_EQ(static_cast<int>(copied->shotsFired), 0);
    EXPECT_FALSE(copied->onDone);
    EXPECT_EQ(static_cast<Turret*>(copied->leader), nullptr);
    EXPECT_EQ(copied->gameObject(), copy);
    EXPECT_EQ(static_cast<int>(copied->serial), Turret::s_made);
    EXPECT_NE(static_cast<int>(copied->serial), static_cast<int>(turret->serial));
    EXPECT_NE(copied->GetInstanceID(), turret->GetInstanceID());

    EXPECT_TRUE(engine::testing::CopyDifferences(root, copy).empty());
    // Outside a copy comparison, the copy's inner reference is another object's.
    EXPECT_FALSE(*turret->SameSceneValues(*copied));
}

TEST_F(CloneableTest, CopyCheckNamesAChangedValueAHandCloneAndAMissingPart) {
    GameObject* root = GameObject::Create("Root");
    GameObject* part = GameObject::Create("Part", root->transform());
    auto* turret = part->AddComponent<Turret>();
    part->AddComponent<Plain>();
    GameObject* copy = Instantiate(root);
    GameObject* copiedPart = copy->transform()->GetChild(0)->gameObject();

    copiedPart->GetComponent<Turret>()->tuning.steps.push_back(7);
    copiedPart->transform()->SetLocalScale({2.f, 2.f, 2.f});
    GameObject::Create("Extra", copy->transform());
    turret->shotsFired = 3;  // runtime state is not compared

    const std::vector<std::string> diffs = engine::testing::CopyDifferences(root, copy);
    const auto has = [&](const std::string& text) {
        for (const std::string& d : diffs)
            if (d.find(text) != std::string::npos) return true;
        return false;
    };
    EXPECT_EQ(diffs.size(), 4u);
    EXPECT_TRUE(has("Root/Part: ") && has("Turret") && has("differs from the original"));
    EXPECT_TRUE(has("Transform differs from the original"));
    EXPECT_TRUE(has("Plain has a hand-written Clone"));
    EXPECT_TRUE(has("Root: 2 children, the original has 1"));
}

TEST_F(CloneableTest, ASubclassNotOnCloneableIsNotCopiedAsItsBase) {
    GameObject* root = GameObject::Create("Root");
    root->AddComponent<Sentry>()->range = 9;
    root->AddComponent<HandSentry>()->range = 8;
    std::vector<std::string> warned;
    const auto id = Debug::logMessageReceived().Subscribe(
        [&](const std::string& m, const std::string&, LogType) { warned.push_back(m); });
    GameObject* copy = Instantiate(root);
    Debug::logMessageReceived().Unsubscribe(id);
    // The warning names the component's type readably, not by the compiler's mangled name.
    const auto named = std::count_if(warned.begin(), warned.end(), [](const std::string& m) {
        return m.find("a component of 'Root' (engine::test::(anonymous namespace)::Sentry) has no Clone") !=
               std::string::npos;
    });
    EXPECT_EQ(named, 1) << (warned.empty() ? "" : warned.front());
    // Left out (and named missing) rather than copied as a plain Turret.
    EXPECT_EQ(copy->GetComponent<Sentry>(), nullptr);
    EXPECT_EQ(copy->GetComponents<Turret>().size(), 1u);
    ASSERT_NE(copy->GetComponent<HandSentry>(), nullptr);
    EXPECT_EQ(copy->GetComponent<HandSentry>()->range, 8);
    const std::vector<std::string> diffs = engine::testing::CopyDifferences(root, copy);
    bool missingNamed = false;
    for (const std::string& d : diffs) missingNamed = missingNamed || d.find("the original has 3") != std::string::npos;
    EXPECT_TRUE(missingNamed);
    // Alone, the hand-copied subclass is named as such, not compared as a Turret.
    GameObject* hand = GameObject::Create("Hand");
    hand->AddComponent<HandSentry>();
    GameObject* handCopy = Instantiate(hand);
    const std::vector<std::string> handDiffs = engine::testing::CopyDifferences(hand, handCopy);
    ASSERT_EQ(handDiffs.size(), 1u);
    EXPECT_NE(handDiffs[0].find("HandSentry has a hand-written Clone"), std::string::npos) << handDiffs[0];
}

TEST_F(CloneableTest, OutsideACopyATransientReadsAsThePlainValue) {
    Transient<int> count;
    count = 2;
    count += 3;
    ++count;
    EXPECT_EQ(count, 6);
    Transient<int> other{9};
    count = other;  // outside a component copy an assignment is an assignment
    EXPECT_EQ(count, 9);
    Transient<std::vector<int>> list;
    list.push_back(1);
    Transient<std::vector<int>> copy = list;
    EXPECT_EQ(copy.size(), 1u);
    EXPECT_TRUE(copy == list);
    copy.push_back(2);
    EXPECT_FALSE(copy == list);
    Transient<int*> a{nullptr}, b{&count.get()};
    EXPECT_FALSE(a == b);  // outside a component comparison, values compare
}

}  // namespace
}  // namespace engine::test
