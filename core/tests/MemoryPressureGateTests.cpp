/*
 * Checks the memory gate and the cleanup helper against a simulated engine. The gate is called
 * through static methods: one call feeds it the ad flags, others ask what those flags block, and
 * mesh combine reports feed a per-minute rate, a log line and a breadcrumb callback. The harness
 * moves time by hand, so rates and frame waits come out as exact numbers. The fixture starts each
 * test on a device above the low-memory limit, and tests that need a small device lower the size
 * themselves.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/MemoryCleanupUtility.h"
#include "core/MemoryPressureGate.h"
#include "platform/engine/testing/LogCapture.h"
#include "platform/engine/Debug.h"
#include "platform/engine/Resources.h"
#include "platform/engine/SystemInfo.h"
#include "platform/engine/testing/Harness.h"

using Vexa::Core::Managers::MemoryCleanupUtility;
using Vexa::Core::Managers::MemoryPressureGate;

namespace {

// A large-memory device; the engine lines written during the test are kept.
class MemoryPressureGateTest : public testing::Test {
protected:
    // The members are built before this body runs, so the size is set with the harness already in
    // place. 8000 lies above the 3000 limit, so a test sees low-memory behaviour only after it
    // sets a smaller size.
    MemoryPressureGateTest() { engine::SystemInfo::SetSystemMemorySize(8000); }
    engine::testing::Harness harness;
    engine::testing::LogCapture log;
};

TEST_F(MemoryPressureGateTest, LowRamIsOneTo2999Megabytes) {
    const struct {
        int megabytes;
        bool low;
    } cases[] = {{0, false}, {1, true}, {2999, true}, {3000, false}, {8000, false}};
    // Zero counts as not low, so the range has a lower bound as well as an upper one.
    for (const auto& c : cases) {
        engine::SystemInfo::SetSystemMemorySize(c.megabytes);
        EXPECT_EQ(MemoryPressureGate::IsLowRamDevice(), c.low) << c.megabytes;
    }
}

TEST_F(MemoryPressureGateTest, AdFlagsBlockWorkAndTransitions) {
    struct Case {
        // The order matches the parameters of UpdateAdState, which takes the five values by
        // position.
        bool flags[5];  // fullscreen, inter load, rewarded load, inter show, rewarded show
        bool heavy, transition;
    };
    // A running load blocks heavy work but still lets a level change through, while an ad on
    // screen blocks both. The first row shows that clear flags block neither.
    const Case cases[] = {
        {{false, false, false, false, false}, false, false}, {{true, false, false, false, false}, true, true},
        {{false, true, false, false, false}, true, false},   {{false, false, true, false, false}, true, false},
        {{false, false, false, true, false}, true, true},    {{false, false, false, false, true}, true, true}};
    for (const Case& c : cases) {
        // Each call passes the full set of flags, so a row replaces the state left by the row
        // before it.
        MemoryPressureGate::UpdateAdState(c.flags[0], c.flags[1], c.flags[2], c.flags[3], c.flags[4]);
        EXPECT_EQ(MemoryPressureGate::BlocksHeavyMemoryWork(), c.heavy);
        EXPECT_EQ(MemoryPressureGate::BlocksLevelTransition(), c.transition);
    }
}

TEST_F(MemoryPressureGateTest, UnblockedIsRaisedOnlyWhenTheLastFlagClears) {
    int raised = 0;
    const auto id = MemoryPressureGate::OnHeavyWorkUnblocked().Subscribe([&] { ++raised; });
    // Two flags are set here so that clearing one leaves the gate blocked. The event belongs to
    // the step from blocked to clear, not to each flag that falls.
    MemoryPressureGate::UpdateAdState(true, true, false, false, false);
    MemoryPressureGate::UpdateAdState(false, true, false, false, false);  // the ad closed, a load goes on
    EXPECT_EQ(raised, 0);
    EXPECT_TRUE(MemoryPressureGate::BlocksHeavyMemoryWork());
    MemoryPressureGate::UpdateAdState(false, false, false, false, false);
    EXPECT_EQ(raised, 1);
    MemoryPressureGate::UpdateAdState(false, false, false, false, false);  // already clear
    EXPECT_EQ(raised, 1);
    // The handler refers to the local counter, so it is removed before that counter goes out of
    // scope.
    MemoryPressureGate::OnHeavyWorkUnblocked().Unsubscribe(id);
}

TEST_F(MemoryPressureGateTest, CombineRateCountsAMinuteWindow) {
    // The five reports fall at 1, 3, 5, 7 and 9 s. Within the first minute the rate is the plain
    // count, 5, and is not scaled up from the 8 s that have passed.
    harness.StepSeconds(1.f);
    for (int i = 0; i < 5; ++i) {
        MemoryPressureGate::ReportMeshCombineDiagnostics("Road", 10, 1);
        harness.StepSeconds(2.f);
    }
    EXPECT_EQ(MemoryPressureGate::LastCombinePerMinute(), 5);
    harness.StepSeconds(61.f);  // about 70 s after the first combine
    // This report still counts in the old window, which is 71 s long by now, and then closes it.
    // The next report therefore starts again at 1.
    MemoryPressureGate::ReportMeshCombineDiagnostics("Road", 10, 1);
    EXPECT_EQ(MemoryPressureGate::LastCombinePerMinute(), 5);  // 6 x 60 / 71 = 5.07
    MemoryPressureGate::ReportMeshCombineDiagnostics("Road", 10, 1);
    EXPECT_EQ(MemoryPressureGate::LastCombinePerMinute(), 1);  // a fresh window
    EXPECT_TRUE(log.lines.empty());                            // small combines on a large device are not logged
}

TEST_F(MemoryPressureGateTest, LargeCombinesAndLowRamDevicesLeaveALineAndABreadcrumb) {
    std::vector<std::string> crumbs;
    MemoryPressureGate::SetMeshCombineBreadcrumb(
        [&](const std::string& name, std::int64_t vertices, int children, int rate) {
            crumbs.push_back(name + " " + std::to_string(vertices) + " " + std::to_string(children) + " " +
                             std::to_string(rate));
        });
    harness.Step();
    // A combine one vertex short of 50000 leaves no line but still counts towards the rate, which
    // is why the next one reports perMin=2.
    MemoryPressureGate::ReportMeshCombineDiagnostics("Small", 49999, 2);
    MemoryPressureGate::ReportMeshCombineDiagnostics("Big", 50000, 3);
    engine::SystemInfo::SetSystemMemorySize(2999);
    // On a low-memory device even 10 vertices are logged, so size matters only above the memory
    // limit.
    MemoryPressureGate::ReportMeshCombineDiagnostics("Tiny", 10, 1);
    EXPECT_EQ(log.Texts(),
              (std::vector<std::string>{
                  "[MemoryPressureGate] Mesh combine: \"Big\" vertices=50000 children=3 lowRam=False perMin=2",
                  "[MemoryPressureGate] Mesh combine: \"Tiny\" vertices=10 children=1 lowRam=True perMin=3"}));
    EXPECT_EQ(crumbs, (std::vector<std::string>{"Big 50000 3 2", "Tiny 10 1 3"}));
}

TEST_F(MemoryPressureGateTest, CleanupUnloadsThenEndsAFrameLater) {
    const int before = engine::Resources::unloadUnusedAssetsCalls();
    engine::Routine routine = MemoryCleanupUtility::CleanupCoroutine();
    EXPECT_TRUE(routine.MoveNext());
    EXPECT_EQ(engine::Resources::unloadUnusedAssetsCalls(), before + 1);
    EXPECT_FALSE(routine.MoveNext());

    // The async form asks for the unload before it returns, so the count rises without a frame
    // step. Its completion needs one frame.
    tasks::Task<> task = MemoryCleanupUtility::CleanupAsync();
    EXPECT_EQ(engine::Resources::unloadUnusedAssetsCalls(), before + 2);
    EXPECT_FALSE(task.IsCompleted());
    harness.Step();
    EXPECT_TRUE(task.IsCompleted());
}

}  // namespace
