/*
 * Runs routines frame by frame and uses plain counters to show how far each one got. The manager
 * files each started routine under an owner, so that it can be stopped alone through its handle or
 * together with the owner's others. The later tests cover the helpers between routines and tasks:
 * a routine awaited as a task, a task run as a routine, and a wait in game time. Time moves only
 * when a test steps the harness, so the order of starts, steps and stops fixes every expected
 * count.
 */
#include "core/shared/Qd_CoroutineManager.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "core/shared/Qd_CoroutineExtensions.h"
#include "platform/engine/testing/LogCapture.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Time.h"
#include "platform/engine/testing/Harness.h"
#include "platform/tasks/FrameAwaitables.h"

namespace Qd {
namespace {

// Never ends by itself. Each step adds one before yielding, so the counter equals the number of
// steps taken. It is held by reference and must outlive the routine.
engine::Routine Count(int& counter) {
    for (;;) {
        ++counter;
        co_yield nullptr;
    }
}

class RoutineFixture : public ::testing::Test {
protected:
    engine::testing::Harness h;
    int ownerA = 0, ownerB = 0;  // addresses serve as owners
};

TEST_F(RoutineFixture, StopCoroutinesStopsAllOfAnOwnerAndKeepsItsList) {
    int first = 0, second = 0, third = 0;
    Qd_CoroutineManager::StartCoroutine(&ownerA, [&] { return Count(first); });
    Qd_CoroutineManager::StartCoroutine(&ownerA, [&] { return Count(second); });
    ASSERT_NE(Qd_CoroutineManager::Instance(), nullptr);
    EXPECT_EQ(Qd_CoroutineManager::Instance()->gameObject()->name(), "Qd_CoroutineManager");
    h.Step(2);
    Qd_CoroutineManager::StopCoroutines(&ownerA);
    const int firstStopped = first, secondStopped = second;
    // Stopping empties the owner's list but does not bar the owner: the next start files a routine
    // under it as usual.
    EXPECT_TRUE(Qd_CoroutineManager::Instance()->CoroutinesOf(&ownerA).empty());
    Qd_CoroutineManager::StartCoroutine(&ownerA, [&] { return Count(third); });
    h.Step(2);
    EXPECT_EQ(first, firstStopped);
    EXPECT_EQ(second, secondStopped);
    EXPECT_EQ(third, 3);  // first step at once, then two frames
    EXPECT_EQ(Qd_CoroutineManager::Instance()->CoroutinesOf(&ownerA).size(), 1u);
}

TEST_F(RoutineFixture, StopsReachOnlyTheirOwnRoutine) {
    int a = 0, b = 0, c = 0;
    const Qd_CoroutineHandle ha = Qd_CoroutineManager::StartCoroutine(&ownerA, [&] { return Count(a); });
    Qd_CoroutineManager::StartCoroutine(&ownerA, [&] { return Count(b); });
    const Qd_CoroutineHandle hc = Qd_CoroutineManager::StartCoroutine(&ownerB, [&] { return Count(c); });

    Qd_CoroutineManager::StopCoroutine(&ownerA, hc.Coroutine());  // filed under B: nothing
    h.Step();
    EXPECT_EQ(c, 2);
    ha.Stop();
    // A default handle refers to no routine, and stopping it does nothing.
    Qd_CoroutineHandle().Stop();
    h.Step();
    // Each routine steps once when started and once per frame. a was stopped after one frame,
    // giving 1 + 1 = 2, while b and c ran for both frames, giving 3.
    EXPECT_EQ(a, 2);
    EXPECT_EQ(b, 3);
    EXPECT_EQ(c, 3);
}

engine::Routine Frames(int frames, int& steps) {
    for (int i = 0; i < frames; ++i) {
        ++steps;
        co_yield nullptr;
    }
}

TEST_F(RoutineFixture, MakeAsyncCompletesAtTheEndOrCancelsWhenStopped) {
    auto* runner = engine::GameObject::Create("Runner")->AddComponent<engine::Behaviour>();
    int steps = 0;
    engine::Coroutine started;
    // The coroutine comes back through the last argument, because the task alone offers the caller
    // no way to stop the routine.
    tasks::Task<bool> done = Qd_CoroutineExtensions::MakeAsync(Frames(2, steps), runner, started);
    EXPECT_TRUE(started);
    EXPECT_FALSE(done.IsCompleted());
    // Two yields need a further move before the routine runs off its end, and three frames cover
    // that.
    h.Step(3);
    ASSERT_TRUE(done.IsCompleted());
    EXPECT_TRUE(done.GetResult());

    engine::Coroutine second;
    tasks::Task<bool> stopped = Qd_CoroutineExtensions::MakeAsync(Frames(100, steps), runner, second);
    h.Step();
    runner->StopCoroutine(second);
    h.Step();
    // A stopped routine cancels its task. It does not complete it with false, so code awaiting the
    // task has to expect cancellation.
    EXPECT_TRUE(stopped.IsCanceled());
}

TEST_F(RoutineFixture, RunAsyncEndsAtOnceForAFinishedTaskAndLogsFailures) {
    engine::Routine quick = Qd_CoroutineExtensions::RunAsync([] { return tasks::CompletedTask(); });
    EXPECT_FALSE(quick.MoveNext());  // ended in its first step

    engine::testing::LogCapture log;
    auto* runner = engine::GameObject::Create("Runner")->AddComponent<engine::Behaviour>();
    Qd_CoroutineExtensions::FireAndForget(runner, []() -> tasks::Task<> {
        // The yield moves the throw to a later frame, when the caller of FireAndForget has already
        // returned. The failure can then only surface in the log, where exactly one entry is
        // expected.
        co_await tasks::Yield();
        throw std::runtime_error("boom");
    });
    h.Step(3);
    const auto errors = log.Problems();
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_NE(errors[0].find("boom"), std::string::npos);
}

TEST_F(RoutineFixture, WaitForSecondsAsyncFollowsScaledTime) {
    tasks::Task<> now = Qd_CoroutineExtensions::WaitForSecondsAsync(0.f);
    EXPECT_TRUE(now.IsCompleted());

    engine::Time::SetTimeScale(0.f);
    tasks::Task<> wait = Qd_CoroutineExtensions::WaitForSecondsAsync(1.f);
    // At time scale 0 these three seconds add nothing to the wait. It resumes with its full second
    // still to go once the scale is back at 1.
    h.StepSeconds(3.f);
    EXPECT_FALSE(wait.IsCompleted());
    engine::Time::SetTimeScale(1.f);
    h.StepSeconds(1.1f);
    EXPECT_TRUE(wait.IsCompleted());
}

}  // namespace
}  // namespace Qd
