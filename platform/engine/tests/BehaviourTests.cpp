#include <algorithm>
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
    ::testing::Values(LifecycleCase{"AddedToActiveObject",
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
                                    {"a:Awake", "a:OnEnable", "a:Start", "a:Update", "a:LateUpdate", "--",
                                     "a:OnDisable", "a:OnEnable", "a:Update", "a:LateUpdate"}},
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
                                    {"a:Awake", "a:OnEnable", "a:Start", "a:Update", "a:LateUpdate", "--", "queued",
                                     "a:Update", "a:LateUpdate", "a:OnDisable", "a:OnDestroy"}},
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
                      LifecycleCase{
                          "ChildrenFollowTheirParent",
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

// Switches the objects in targets on as it starts.
class StartSwitcher : public HookRecorder {
public:
    explicit StartSwitcher(Journal* j) : HookRecorder(j, "switcher") {}
    void Start() override {
        HookRecorder::Start();
        for (GameObject* t : targets) t->SetActive(true);
    }
    std::vector<GameObject*> targets;
};

// Starts come in the order behaviours were added, whatever order their objects were switched on
// in; one switched on by a Start starts in the same pass when it comes after that behaviour, at
// the next frame's when it comes before.
TEST(Behaviour, StartsFollowTheOrderOfAddingAndOneSwitchedOnBeforeWaitsAFrame) {
    testing::Harness h;
    Journal j;
    GameObject* a = WithRecorder(j, "a", false);
    WithRecorder(j, "b");
    GameObject* c = WithRecorder(j, "c", false);
    GameObject* switcher = GameObject::Create("switcher");
    switcher->SetActive(false);
    auto* switching = switcher->AddComponent<StartSwitcher>(&j);
    GameObject* d = WithRecorder(j, "d", false);
    WithRecorder(j, "e");
    switching->targets = {a, d};
    const auto starts = [&j] {
        Journal only;
        for (const std::string& line : j)
            if (line.ends_with(":Start")) only.push_back(line);
        j.clear();
        return only;
    };
    App::Step(kShortFrame);
    EXPECT_EQ(starts(), (Journal{"b:Start", "e:Start"}));
    App::Step(kShortFrame);
    EXPECT_EQ(starts(), Journal{});
    switcher->SetActive(true);
    c->SetActive(true);
    App::Step(kShortFrame);
    EXPECT_EQ(starts(), (Journal{"c:Start", "switcher:Start", "d:Start"}));
    App::Step(kShortFrame);
    EXPECT_EQ(starts(), (Journal{"a:Start"}));
    App::Step(kShortFrame);
    EXPECT_EQ(starts(), Journal{});
}

// On its second frame, switches the objects it was given on or off during its Update.
class Switcher : public Behaviour {
public:
    Switcher(std::vector<GameObject*> targets, bool on) : _targets(std::move(targets)), _on(on) {}
    void Update() override {
        if (++_frames == 2)
            for (GameObject* t : _targets) t->SetActive(_on);
    }

private:
    std::vector<GameObject*> _targets;
    bool _on;
    int _frames = 0;
};

// The loop visits only what runs, yet keeps the order behaviours were added in: one switched on
// during a pass runs in its own place, from the behaviour being visited on; one switched off is
// skipped.
TEST(Behaviour, SwitchedDuringAPassRunsInItsOwnPlace) {
    struct Case {
        const char* name;
        bool switchOn;
        Journal secondFrame;
    };
    const Case cases[] = {
        {"switched on", true, {"a:OnEnable", "b:OnEnable", "b:Update", "a:LateUpdate", "b:LateUpdate"}},
        {"switched off", false, {"a:Update", "a:OnDisable", "b:OnDisable"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        testing::Harness h;
        Journal j;
        GameObject* a = WithRecorder(j, "a");
        GameObject::Create("idle")->AddComponent<Switcher>(std::vector<GameObject*>{}, true);
        GameObject* b = GameObject::Create("b");
        GameObject::Create("switcher")->AddComponent<Switcher>(std::vector<GameObject*>{a, b}, c.switchOn);
        b->AddComponent<HookRecorder>(&j, "b");  // added after the switcher: visited after it
        App::Step(kShortFrame);                  // everything started
        if (c.switchOn) {
            a->SetActive(false);
            b->SetActive(false);
        }
        j.clear();
        App::Step(kShortFrame);
        EXPECT_EQ(j, c.secondFrame);
        // From then on both run in the order they were added, or not at all.
        j.clear();
        App::Step(kShortFrame);
        EXPECT_EQ(j, c.switchOn ? (Journal{"a:Update", "b:Update", "a:LateUpdate", "b:LateUpdate"}) : Journal{});
    }
}

// Once the lists are closed up, behaviours switched on during a pass are put back among the
// others: those before the one being visited wait for the next pass, those after it run in
// their place in this one, and the pass goes on from where it was.
TEST(Behaviour, SwitchedOnIntoAClosedUpListDuringAPassKeepsThePassInPlace) {
    class SwitchOnAtThirdFrame : public Behaviour {
    public:
        explicit SwitchOnAtThirdFrame(const std::vector<GameObject*>* targets) : _targets(targets) {}
        void Update() override {
            if (++_frames == 3)
                for (GameObject* t : *_targets) t->SetActive(true);
        }

    private:
        const std::vector<GameObject*>* _targets;
        int _frames = 0;
    };
    testing::Harness h;
    Journal j;
    std::vector<GameObject*> r;
    std::vector<GameObject*> off;
    for (int i = 0; i < 4; ++i) r.push_back(WithRecorder(j, std::to_string(i)));
    GameObject::Create("switcher")->AddComponent<SwitchOnAtThirdFrame>(&off);
    for (int i = 4; i < 8; ++i) r.push_back(WithRecorder(j, std::to_string(i)));
    off = {r[7], r[0], r[6], r[1]};
    App::Step(kShortFrame);  // everything started
    for (GameObject* go : off) go->SetActive(false);
    App::Step(kShortFrame);  // half of the lists are holes: closed up as the frame ends
    j.clear();
    App::Step(kShortFrame);
    EXPECT_EQ(j, (Journal{"2:Update", "3:Update", "7:OnEnable", "0:OnEnable", "6:OnEnable", "1:OnEnable", "4:Update",
                          "5:Update", "6:Update", "7:Update", "0:LateUpdate", "1:LateUpdate", "2:LateUpdate",
                          "3:LateUpdate", "4:LateUpdate", "5:LateUpdate", "6:LateUpdate", "7:LateUpdate"}));
}

// Switched off and on again, a behaviour goes back to its place in the order, not to the end.
TEST(Behaviour, SwitchedOffAndOnKeepsItsPlace) {
    testing::Harness h;
    Journal j;
    GameObject* a = WithRecorder(j, "a");
    WithRecorder(j, "b");
    App::Step(kShortFrame);
    a->SetActive(false);
    App::Step(kShortFrame);
    a->SetActive(true);
    j.clear();
    App::Step(kShortFrame);
    EXPECT_EQ(j, (Journal{"a:Update", "b:Update", "a:LateUpdate", "b:LateUpdate"}));
}

// Switched-off behaviours leave holes in the pass lists, closed up only once there are many:
// whether a behaviour comes back into its hole or into a closed-up list, the passes keep the
// order of adding, frame after frame.
TEST(Behaviour, SwitchingManyOffAndOnKeepsTheOrderOfAdding) {
    struct Case {
        const char* label;
        std::vector<int> off;        // switched off for a frame, then on again in this order
        std::vector<int> destroyed;  // destroyed while the others are off
    };
    const Case cases[] = {
        {"one of twelve: holes kept", {5}, {}},
        {"two of twelve, back in reverse", {9, 2}, {}},
        {"eight of twelve: closed up", {11, 0, 7, 3, 5, 9, 1, 6}, {}},
        {"with destroys among them", {4, 8, 2}, {10, 6, 1}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        testing::Harness h;
        Journal j;
        std::vector<GameObject*> objects;
        for (int i = 0; i < 12; ++i) objects.push_back(WithRecorder(j, std::to_string(i)));
        App::Step(kShortFrame);
        for (int round = 0; round < 3; ++round) {
            for (int i : c.off) objects[i]->SetActive(false);
            App::Step(kShortFrame);
            for (int i : c.off) objects[i]->SetActive(true);
            App::Step(kShortFrame);
        }
        for (int i : c.destroyed) DestroyImmediate(objects[i]);
        App::Step(kShortFrame);
        j.clear();
        App::Step(kShortFrame);
        Journal expected;
        for (const char* hook : {"Update", "LateUpdate"})
            for (int i = 0; i < 12; ++i)
                if (std::find(c.destroyed.begin(), c.destroyed.end(), i) == c.destroyed.end())
                    expected.push_back(std::to_string(i) + ":" + hook);
        EXPECT_EQ(j, expected);
    }
}

// Behaviours made hidden and shown later, many between two frames and in any order (an object
// shown with its children, a pool's objects taken out): each starts, pauses and updates in the
// order of adding; one hidden or destroyed again before the frame takes no part.
TEST(Behaviour, ManyShownBetweenFramesKeepTheOrderOfAdding) {
    struct Case {
        const char* label;
        std::vector<int> shown;   // shown in this order between two frames
        std::vector<int> hidden;  // hidden again, then destroyed, before the frame
        std::vector<int> destroyed;
    };
    const Case cases[] = {
        {"one", {4}, {}, {}},
        {"all, last first", {7, 6, 5, 4, 3, 2, 1, 0}, {}, {}},
        {"mixed, some hidden or destroyed again", {5, 0, 7, 2, 3}, {7, 0}, {3}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        testing::Harness h;
        Journal j;
        // Running ones between the hidden, so those shown join a list in the middle.
        std::vector<GameObject*> hiddenOnes;
        for (int i = 0; i < 8; ++i) {
            hiddenOnes.push_back(WithRecorder(j, std::to_string(i), false));
            WithRecorder(j, "r" + std::to_string(i));
        }
        App::Step(kShortFrame);
        for (int i : c.shown) hiddenOnes[std::size_t(i)]->SetActive(true);
        for (int i : c.hidden) hiddenOnes[std::size_t(i)]->SetActive(false);
        for (int i : c.destroyed) DestroyImmediate(hiddenOnes[std::size_t(i)]);
        const auto taking = [&](int i) {
            return std::find(c.shown.begin(), c.shown.end(), i) != c.shown.end() &&
                   std::find(c.hidden.begin(), c.hidden.end(), i) == c.hidden.end() &&
                   std::find(c.destroyed.begin(), c.destroyed.end(), i) == c.destroyed.end();
        };
        j.clear();
        App::SendApplicationPause(true);
        Journal expected;
        for (int i = 0; i < 8; ++i) {
            if (taking(i)) expected.push_back(std::to_string(i) + ":Pause");
            expected.push_back("r" + std::to_string(i) + ":Pause");
        }
        EXPECT_EQ(j, expected);
        App::SendApplicationPause(false);
        j.clear();
        App::Step(kShortFrame);
        expected.clear();
        for (const char* hook : {"Start", "Update", "LateUpdate"})
            for (int i = 0; i < 8; ++i) {
                if (taking(i)) expected.push_back(std::to_string(i) + ":" + hook);
                if (std::string(hook) != "Start") expected.push_back("r" + std::to_string(i) + ":" + hook);
            }
        EXPECT_EQ(j, expected);
    }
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

// The update passes leave out a class that has no hook of its own for them, and only that class:
// its subclasses with a hook, and the subclasses without one of a class with one, still run.
class OnlyUpdate : public Behaviour {
public:
    OnlyUpdate(Journal* journal, std::string label) : _journal(journal), _label(std::move(label)) {}
    void Update() override { Note("Update"); }

protected:
    void Note(const char* hook) { _journal->push_back(_label + ":" + hook); }

private:
    Journal* _journal;
    std::string _label;
};
class InheritsUpdate : public OnlyUpdate {
    using OnlyUpdate::OnlyUpdate;
};
class AddsLateUpdate : public OnlyUpdate {
public:
    using OnlyUpdate::OnlyUpdate;
    void LateUpdate() override { Note("LateUpdate"); }
};
class Idle : public Behaviour {};
class IdleWithFixedUpdate : public Idle {
public:
    explicit IdleWithFixedUpdate(Journal* journal) : _journal(journal) {}
    void FixedUpdate() override { _journal->push_back("f:FixedUpdate"); }

private:
    Journal* _journal;
};

TEST(Behaviour, PassesLeaveOutOnlyTheClassesWithoutAHook) {
    testing::Harness h;
    Journal j;
    GameObject* only = GameObject::Create("o");
    only->AddComponent<OnlyUpdate>(&j, "o");
    GameObject* idle = GameObject::Create("idle");
    idle->AddComponent<Idle>();
    App::Step(kShortFrame);
    App::Step(kShortFrame);  // by now the loop has met Behaviour's empty hooks of both classes
    GameObject::Create("i")->AddComponent<InheritsUpdate>(&j, "i");
    GameObject::Create("l")->AddComponent<AddsLateUpdate>(&j, "l");
    GameObject::Create("f")->AddComponent<IdleWithFixedUpdate>(&j);
    // Switched off and on, both keep what the loop learnt of them and their place.
    only->SetActive(false);
    idle->SetActive(false);
    App::Step(kShortFrame);
    only->SetActive(true);
    idle->SetActive(true);
    App::Step(kShortFrame);
    j.clear();
    App::Step(kShortFrame);
    App::Step(kShortFrame);
    std::erase(j, "f:FixedUpdate");  // the short frames may add up to a fixed step
    EXPECT_EQ(j, (Journal{"o:Update", "i:Update", "l:Update", "l:LateUpdate", "o:Update", "i:Update", "l:Update",
                          "l:LateUpdate"}));
    // A frame long enough for fixed steps runs them for the subclass of the class without one.
    j.clear();
    App::Step(0.1f);
    EXPECT_GE(std::count(j.begin(), j.end(), "f:FixedUpdate"), 1);
    EXPECT_EQ(std::count(j.begin(), j.end(), "o:Update"), 1);
}

// Updates only while it has work; rests from the Update pass otherwise, as an idle player does.
class Napper : public Behaviour {
public:
    Napper(Journal* j, std::string name) : _j(j), _name(std::move(name)) {}
    void Give(int frames) {
        _work = frames;
        WakeForUpdate();
    }
    void Update() override {
        if (_work == 0) return RestFromUpdate();
        --_work;
        _j->push_back(_name + ":Update");
    }
    void LateUpdate() override { _j->push_back(_name + ":LateUpdate"); }

private:
    Journal* _j;
    std::string _name;
    int _work = 0;
};

// Gives the napper work during its own Update.
class WorkGiver : public Behaviour {
public:
    WorkGiver(Journal* j, std::string name) : _j(j), _name(std::move(name)) {}
    Napper* napper = nullptr;
    void Update() override {
        _j->push_back(_name + ":Update");
        if (napper != nullptr) napper->Give(1), napper = nullptr;
    }

private:
    Journal* _j;
    std::string _name;
};

// A resting behaviour costs the Update pass nothing and keeps its other passes and its place;
// woken during the pass, it updates this frame if its turn is still to come, else from the next.
TEST(Behaviour, ARestingBehaviourIsWokenIntoItsOwnPlace) {
    testing::Harness h;
    Journal j;
    auto* before = GameObject::Create("before")->AddComponent<WorkGiver>(&j, "before");
    auto* napper = GameObject::Create("n")->AddComponent<Napper>(&j, "n");
    auto* after = GameObject::Create("after")->AddComponent<WorkGiver>(&j, "after");
    App::Step(kShortFrame);  // started; the napper, with nothing to do, rests
    j.clear();
    App::Step(kShortFrame);
    EXPECT_EQ(j, (Journal{"before:Update", "after:Update", "n:LateUpdate"})) << "its LateUpdate still runs";

    before->napper = napper;  // woken before its turn: updates this frame, in its place
    j.clear();
    App::Step(kShortFrame);
    EXPECT_EQ(j, (Journal{"before:Update", "n:Update", "after:Update", "n:LateUpdate"}));

    after->napper = napper;  // woken after its turn: from the next frame on
    j.clear();
    App::Step(kShortFrame);
    EXPECT_EQ(j, (Journal{"before:Update", "after:Update", "n:LateUpdate"}));
    j.clear();
    App::Step(kShortFrame);
    EXPECT_EQ(j, (Journal{"before:Update", "n:Update", "after:Update", "n:LateUpdate"}));

    // Switched off while resting and on again, it is in the pass as any other.
    napper->Give(0);
    App::Step(kShortFrame);
    napper->gameObject()->SetActive(false);
    napper->gameObject()->SetActive(true);
    napper->Give(2);
    j.clear();
    App::Step(kShortFrame);
    App::Step(kShortFrame);
    App::Step(kShortFrame);
    EXPECT_EQ(std::count(j.begin(), j.end(), "n:Update"), 2);
    EXPECT_EQ(std::count(j.begin(), j.end(), "n:LateUpdate"), 3);
}

// Late-updates only while told to; rests from the LateUpdate pass otherwise.
class LateNapper : public Behaviour {
public:
    explicit LateNapper(Journal* j) : _j(j) {}
    bool on = false;
    int lateCalls = 0;
    void Wake() { on = true, WakeForLateUpdate(); }
    void Update() override { _j->push_back("Update"); }
    void LateUpdate() override {
        ++lateCalls;
        if (!on) return RestFromLateUpdate();
        _j->push_back("LateUpdate");
    }

private:
    Journal* _j;
};

TEST(Behaviour, ARestingBehaviourLeavesOnlyTheLateUpdatePass) {
    testing::Harness h;
    Journal j;
    auto* napper = GameObject::Create("n")->AddComponent<LateNapper>(&j);
    App::Step(kShortFrame);  // rests from its first LateUpdate on
    j.clear();
    App::Step(kShortFrame);
    EXPECT_EQ(j, (Journal{"Update"}));
    EXPECT_EQ(napper->lateCalls, 1) << "the pass no longer calls it";
    napper->Wake();
    j.clear();
    App::Step(kShortFrame);
    EXPECT_EQ(j, (Journal{"Update", "LateUpdate"}));
    // Resting again, then switched off and on: in the pass as any other until it rests.
    napper->on = false;
    App::Step(kShortFrame);
    napper->gameObject()->SetActive(false);
    napper->gameObject()->SetActive(true);
    napper->on = true;
    j.clear();
    App::Step(kShortFrame);
    EXPECT_EQ(j, (Journal{"Update", "LateUpdate"}));
}

}  // namespace
}  // namespace engine::test
