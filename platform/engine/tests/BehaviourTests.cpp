#include <functional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "platform/engine/App.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Ref.h"
#include "platform/engine/Transform.h"
#include "platform/engine/testing/Harness.h"
#include "platform/engine/tests/HookRecorder.h"

namespace engine::test {
namespace {

// Short enough that the few frames of a case run no fixed step (one per 0.02 s).
constexpr float kShortFrame = 0.004f;

struct LifecycleCase {
    const char* name;
    std::function<void(Journal&)> act;  // runs with the harness fresh; may step frames
    Journal expected;
};

void PrintTo(const LifecycleCase& c, std::ostream* os) { *os << c.name; }

class HookOrder : public ::testing::TestWithParam<LifecycleCase> {};

TEST_P(HookOrder, MatchesTheEngineOrder) {
    testing::Harness h;
    Journal journal;
    GetParam().act(journal);
    EXPECT_EQ(journal, GetParam().expected);
}

GameObject* WithRecorder(Journal& j, const std::string& label, bool active = true) {
    GameObject* go = GameObject::Create(label);
    go->SetActive(active);
    go->AddComponent<HookRecorder>(&j, label);
    return go;
}

INSTANTIATE_TEST_SUITE_P(
    Lifecycle, HookOrder,
    ::testing::Values(
        LifecycleCase{"AddedToActiveObject",
                      [](Journal& j) {
                          WithRecorder(j, "a");
                          j.push_back("--");
                          App::Step(kShortFrame);
                          App::Step(kShortFrame);
                      },
                      {"a:Awake", "a:OnEnable", "--", "a:Start", "a:Update", "a:LateUpdate", "a:Update",
                       "a:LateUpdate"}},
        LifecycleCase{"AddedToInactiveObjectWaitsForActivation",
                      [](Journal& j) {
                          GameObject* go = WithRecorder(j, "a", false);
                          App::Step(kShortFrame);
                          j.push_back("--");
                          go->SetActive(true);
                          App::Step(kShortFrame);
                      },
                      {"--", "a:Awake", "a:OnEnable", "a:Start", "a:Update", "a:LateUpdate"}},
        LifecycleCase{"DisabledBehaviourIsAwokenButNotEnabled",
                      [](Journal& j) {
                          GameObject* go = GameObject::Create("a", nullptr);
                          go->SetActive(false);
                          auto* r = go->AddComponent<HookRecorder>(&j, "a");
                          r->SetEnabled(false);
                          go->SetActive(true);
                          App::Step(kShortFrame);
                          j.push_back("--");
                          r->SetEnabled(true);
                          App::Step(kShortFrame);
                      },
                      {"a:Awake", "--", "a:OnEnable", "a:Start", "a:Update", "a:LateUpdate"}},
        LifecycleCase{"DisableAndEnableAgain",
                      [](Journal& j) {
                          auto* r = WithRecorder(j, "a")->GetComponent<HookRecorder>();
                          App::Step(kShortFrame);
                          j.push_back("--");
                          r->SetEnabled(false);
                          r->SetEnabled(false);
                          App::Step(kShortFrame);
                          r->SetEnabled(true);
                          App::Step(kShortFrame);
                      },
                      {"a:Awake", "a:OnEnable", "a:Start", "a:Update", "a:LateUpdate", "--", "a:OnDisable",
                       "a:OnEnable", "a:Update", "a:LateUpdate"}},
        LifecycleCase{"DestroyWaitsForTheEndOfTheFrame",
                      [](Journal& j) {
                          GameObject* go = WithRecorder(j, "a");
                          App::Step(kShortFrame);
                          j.push_back("--");
                          Destroy(go);
                          j.push_back("queued");
                          App::Step(kShortFrame);
                          App::Step(kShortFrame);
                      },
                      {"a:Awake", "a:OnEnable", "a:Start", "a:Update", "a:LateUpdate", "--", "queued", "a:Update",
                       "a:LateUpdate", "a:OnDisable", "a:OnDestroy"}},
        LifecycleCase{"DestroyOfAnInactiveObjectSkipsOnDisable",
                      [](Journal& j) {
                          GameObject* go = WithRecorder(j, "a");
                          go->SetActive(false);
                          DestroyImmediate(go);
                      },
                      {"a:Awake", "a:OnEnable", "a:OnDisable", "a:OnDestroy"}},
        LifecycleCase{"NeverActiveObjectGetsNoHooksOnDestroy",
                      [](Journal& j) {
                          DestroyImmediate(WithRecorder(j, "a", false));
                          App::Step(kShortFrame);
                      },
                      {}},
        LifecycleCase{"DestroyedImmediatelyBeforeItsFirstFrameNeverStarts",
                      [](Journal& j) {
                          DestroyImmediate(WithRecorder(j, "a")->GetComponent<HookRecorder>());
                          App::Step(kShortFrame);
                      },
                      {"a:Awake", "a:OnEnable", "a:OnDisable", "a:OnDestroy"}},
        LifecycleCase{"ChildrenFollowTheirParent",
                      [](Journal& j) {
                          GameObject* parent = WithRecorder(j, "p", false);
                          GameObject* child = GameObject::Create("c", parent->transform());
                          child->AddComponent<HookRecorder>(&j, "c");
                          GameObject* off = GameObject::Create("off", parent->transform());
                          off->SetActive(false);
                          off->AddComponent<HookRecorder>(&j, "off");
                          parent->SetActive(true);
                          parent->SetActive(false);
                          j.push_back("--");
                          parent->SetActive(true);
                          DestroyImmediate(parent);
                      },
                      {"p:Awake", "p:OnEnable", "c:Awake", "c:OnEnable", "p:OnDisable", "c:OnDisable", "--",
                       "p:OnEnable", "c:OnEnable", "p:OnDisable", "c:OnDisable", "p:OnDestroy", "c:OnDestroy"}},
        LifecycleCase{"ReparentingUnderAnInactiveParentDisables",
                      [](Journal& j) {
                          GameObject* hidden = GameObject::Create("hidden");
                          hidden->SetActive(false);
                          GameObject* a = WithRecorder(j, "a");
                          a->transform()->SetParent(hidden->transform());
                          a->transform()->SetParent(nullptr);
                      },
                      {"a:Awake", "a:OnEnable", "a:OnDisable", "a:OnEnable"}},
        LifecycleCase{"ApplicationMessagesReachActiveBehavioursOnly",
                      [](Journal& j) {
                          WithRecorder(j, "on");
                          WithRecorder(j, "off")->GetComponent<HookRecorder>()->SetEnabled(false);
                          WithRecorder(j, "hidden", false);
                          j.clear();
                          App::SendApplicationPause(true);
                          App::SendApplicationFocus(false);
                          App::SendApplicationQuit();
                      },
                      {"on:Pause", "on:Blur", "on:Quit"}}),
    [](const ::testing::TestParamInfo<LifecycleCase>& paramInfo) { return std::string(paramInfo.param.name); });

// Adds a recorder to a new object the first time it updates.
class Spawner : public Behaviour {
public:
    explicit Spawner(Journal* j) : _journal(j) {}
    void Update() override {
        _journal->push_back("spawner:Update");
        if (!_spawned) {
            _spawned = true;
            GameObject::Create("late")->AddComponent<HookRecorder>(_journal, "late");
        }
    }

private:
    Journal* _journal;
    bool _spawned = false;
};

TEST(Behaviour, AddedDuringUpdateStartsNextFrame) {
    testing::Harness h;
    Journal j;
    GameObject::Create("s")->AddComponent<Spawner>(&j);
    App::Step(kShortFrame);
    App::Step(kShortFrame);
    EXPECT_EQ(j, (Journal{"spawner:Update", "late:Awake", "late:OnEnable", "late:Start", "spawner:Update",
                          "late:Update", "late:LateUpdate"}));
}

class SelfDestroyer : public Behaviour {
public:
    void Update() override {
        DestroyImmediate(gameObject());
        survivedOwnDestroy = !IsLive(this) && name() == "self";
    }
    bool survivedOwnDestroy = false;
};

TEST(Behaviour, CanDestroyItsOwnObjectImmediately) {
    testing::Harness h;
    Journal j;
    auto* self = GameObject::Create("self")->AddComponent<SelfDestroyer>();
    Ref<SelfDestroyer> ref(self);
    WithRecorder(j, "next");
    App::Step(kShortFrame);
    EXPECT_FALSE(ref);
    // The one after it in the loop still ran.
    EXPECT_EQ(j, (Journal{"next:Awake", "next:OnEnable", "next:Start", "next:Update", "next:LateUpdate"}));
}

class Thrower : public Behaviour {
public:
    void Update() override { throw std::runtime_error("broken update"); }
};

TEST(Behaviour, AThrowingHookIsLoggedAndTheFrameGoesOn) {
    testing::Harness h;
    Journal j;
    GameObject::Create("t")->AddComponent<Thrower>();
    WithRecorder(j, "after");
    App::Step(kShortFrame);
    EXPECT_EQ(j.back(), "after:LateUpdate");
}

}  // namespace
}  // namespace engine::test
