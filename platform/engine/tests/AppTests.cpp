/*
 * Tests the frame loop: phase order, hook removal, the fixed and scaled clocks, resets, and the
 * Harness helpers built on them. Tests that add a hook with references to their locals remove it
 * before those locals go away. The phase-order test instead uses hooks that stay for the whole run
 * and write through g_journal, which JournalScope points at the current test's list. Each Harness
 * starts the engine from a reset state, so expected times and frame counts begin at zero.
 */
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "platform/engine/App.h"
#include "platform/engine/Behaviour.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Time.h"
#include "platform/engine/testing/Harness.h"

namespace engine::test {
namespace {

// Phase hooks are permanent, so the ones these tests add write to whichever journal is current.
std::vector<std::string>* g_journal = nullptr;

// Drops the text when no journal is current, as the lasting hooks also run during other tests'
// frames.
void Note(const std::string& what) {
    if (g_journal) g_journal->push_back(what);
}

void AddPhaseHooksOnce() {
    // The static initialiser runs once per process, so a second call does not add the hooks twice
    // and double the lines.
    static const bool added = [] {
        const std::pair<ePhase, const char*> phases[] = {
            {ePhase::FrameBegin, "FrameBegin"},     {ePhase::FixedBegin, "FixedBegin"},
            {ePhase::FixedPhysics, "FixedPhysics"}, {ePhase::Update, "UpdateHook"},
            {ePhase::Routines, "Routines"},         {ePhase::Tweens, "Tweens"},
            {ePhase::LateUpdate, "LateHook"},       {ePhase::EndOfFrame, "EndOfFrame"},
        };
        for (auto [phase, label] : phases) App::AddHook(phase, [label = std::string(label)] { Note(label); });
        return true;
    }();
    (void)added;
}

class PhaseProbe : public Behaviour {
public:
    void Start() override { Note("Start"); }
    void FixedUpdate() override { Note("FixedUpdate"); }
    void Update() override { Note("Update"); }
    void LateUpdate() override { Note("LateUpdate"); }
    void OnDestroy() override { Note("Destroyed"); }
};

// Must not outlive the test's use of the journal: the destructor clears the pointer, so later
// hooks do not write to a list that is gone.
struct JournalScope {
    std::vector<std::string> lines;
    JournalScope() { g_journal = &lines; }
    ~JournalScope() { g_journal = nullptr; }
};

TEST(App, StepRunsThePhasesInFrameOrder) {
    testing::Harness h;
    AddPhaseHooksOnce();
    // Declared after the harness and so destroyed before it; callbacks during the harness's final
    // reset find no journal.
    JournalScope j;
    GameObject* go = GameObject::Create("probe");
    go->AddComponent<PhaseProbe>();
    h.Step(1, 0.f);  // no fixed step yet; Start runs
    j.lines.clear();
    // Destroy only marks the object: it still gets all its callbacks in the next frame, and
    // "Destroyed" comes after EndOfFrame.
    Destroy(go);
    // The frame is as long as one fixed step, so the fixed phases appear exactly once. The
    // expected list also fixes that Update hooks run before the behaviours' Update, but LateUpdate
    // hooks after their LateUpdate.
    h.Step(1, 0.02f);
    EXPECT_EQ(j.lines, (std::vector<std::string>{"FrameBegin", "FixedBegin", "FixedUpdate", "FixedPhysics",
                                                 "UpdateHook", "Update", "Routines", "Tweens", "LateUpdate", "LateHook",
                                                 "EndOfFrame", "Destroyed"}));
}

TEST(App, RemovedHooksStopRunning) {
    testing::Harness h;
    int calls = 0;
    const HookId id = App::AddHook(ePhase::Update, [&] { ++calls; });
    h.Step(2);
    App::RemoveHook(id);
    h.Step(2);
    EXPECT_EQ(calls, 2);
}

// A hook may remove itself, or one still to come in its phase, while it runs: the state it
// holds lives on to the end of its call, and the removed ones do not run again.
TEST(App, AHookRemovingItselfOrALaterOneDuringTheFrameRunsOnSafely) {
    testing::Harness h;
    std::vector<std::string> calls;
    // Captured by reference below, because the ids are known only after AddHook returns, while the
    // hook reads them when it runs.
    HookId self = 0, later = 0;
    auto note = std::make_shared<std::string>("self");
    self = App::AddHook(ePhase::Update, [&calls, &self, &later, note] {
        App::RemoveHook(self);
        App::RemoveHook(later);
        calls.push_back(*note);  // the capture is still there after its own removal
    });
    later = App::AddHook(ePhase::Update, [&calls] { calls.push_back("later"); });
    const HookId other = App::AddHook(ePhase::Update, [&calls] { calls.push_back("other"); });
    // Leaves the hook's own capture as the owner of the string, so reading it after RemoveHook
    // tests that the capture is still alive.
    note.reset();
    h.Step(3);
    App::RemoveHook(other);
    h.Step(1);
    // "self" runs once, "later" is removed before its turn, and "other" runs in the three frames
    // before its removal.
    EXPECT_EQ(calls, (std::vector<std::string>{"self", "other", "other", "other"}));
}

TEST(App, FixedStepsFollowTheTimeScale) {
    struct Row {
        float timeScale;
        int expectedSteps;
    };
    // Sixty frames make one unscaled second; at scale 2 that is two seconds of game time, and 2 /
    // 0.02 = 100 fixed steps. The unscaled and realtime clocks must read 1 in each row, even at
    // scale 0.
    for (const Row& row : {Row{0.f, 0}, Row{1.f, 50}, Row{2.f, 100}, Row{0.5f, 25}}) {
        testing::Harness h;
        int steps = 0;
        const HookId id = App::AddHook(ePhase::FixedBegin, [&] { ++steps; });
        Time::SetTimeScale(row.timeScale);
        h.Step(60);  // one second of 1/60 s frames
        App::RemoveHook(id);
        EXPECT_EQ(steps, row.expectedSteps) << "time scale " << row.timeScale;
        EXPECT_NEAR(Time::time(), row.timeScale, 1e-4f);
        EXPECT_NEAR(Time::unscaledTime(), 1.f, 1e-4f);
        EXPECT_NEAR(Time::realtimeSinceStartup(), 1.f, 1e-4f);
        EXPECT_NEAR(Time::fixedTime(), 0.02f * row.expectedSteps, 1e-4f);
        EXPECT_EQ(Time::frameCount(), 60);
    }
}

TEST(App, TimeInsideAFixedStepIsTheFixedClock) {
    testing::Harness h;
    float seenDelta = 0.f;
    bool seenInFixed = false;
    const HookId id = App::AddHook(ePhase::FixedBegin, [&] {
        seenDelta = Time::deltaTime();
        seenInFixed = Time::inFixedTimeStep();
    });
    // The frame is longer than a fixed step, so the hook runs within it. Inside, deltaTime reads
    // 0.02; after the frame it must read the frame's own 0.05 again.
    h.Step(1, 0.05f);
    App::RemoveHook(id);
    EXPECT_FLOAT_EQ(seenDelta, 0.02f);
    EXPECT_TRUE(seenInFixed);
    EXPECT_FALSE(Time::inFixedTimeStep());
    EXPECT_FLOAT_EQ(Time::deltaTime(), 0.05f);
}

TEST(App, BadTimeValuesAreRefused) {
    testing::Harness h;
    Time::SetTimeScale(-1.f);
    Time::SetFixedDeltaTime(0.f);
    EXPECT_EQ(Time::timeScale(), 1.f);
    EXPECT_EQ(Time::fixedDeltaTime(), 0.02f);
    // A negative frame still counts as a frame but must not move time backwards.
    h.Step(1, -5.f);
    EXPECT_EQ(Time::time(), 0.f);
    EXPECT_EQ(Time::frameCount(), 1);
}

TEST(App, ResetAllRunsResetHooksAndClearsTheLoop) {
    int resets = 0;
    // The reset hook stays registered after this test, so it reaches the local counter through a
    // static pointer that is cleared at the end, rather than by capturing the local.
    static int* counter = nullptr;
    counter = &resets;
    static const bool added = [] {
        App::AddResetHook([] {
            if (counter) ++*counter;
        });
        return true;
    }();
    (void)added;
    {
        testing::Harness h;
        Time::SetTimeScale(3.f);
        h.Step(5);
        // The harness's constructor causes the first reset and its destructor the second; stepping
        // frames causes none.
        EXPECT_EQ(resets, 1);
    }
    EXPECT_EQ(resets, 2);
    EXPECT_EQ(Time::frameCount(), 0);
    EXPECT_EQ(Time::timeScale(), 1.f);
    counter = nullptr;
}

TEST(Harness, StepHelpersAndTheDataFolder) {
    std::filesystem::path folder;
    {
        testing::Harness h;
        folder = h.dataFolder();
        EXPECT_TRUE(std::filesystem::is_directory(folder));
        EXPECT_EQ(h.StepSeconds(0.5f), 30);
        int frames = 0;
        // The condition turns true on its fourth check. Checks come before frames, so three frames
        // have run by then, which gives the 3 in the sum below.
        EXPECT_TRUE(h.StepUntil([&] { return ++frames > 3; }, 10));
        EXPECT_FALSE(h.StepUntil([] { return false; }, 5));
        EXPECT_EQ(Time::frameCount(), 30 + 3 + 5);
        GameObject::Create("gone");
        h.Restart();
        EXPECT_EQ(Time::frameCount(), 0);
        EXPECT_EQ(h.dataFolder(), folder);
        EXPECT_TRUE(std::filesystem::is_directory(folder));
    }
    // Restart keeps the temporary folder; only the harness's destruction removes it.
    EXPECT_FALSE(std::filesystem::exists(folder));
}

}  // namespace
}  // namespace engine::test
