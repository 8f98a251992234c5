#include "platform/tasks/RoutineTasks.h"

#include <gtest/gtest.h>

#include "platform/engine/Behaviour.h"
#include "platform/engine/Event.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/testing/Harness.h"
#include "platform/tasks/CompletionSource.h"
#include "platform/tasks/WaitForEvent.h"
#include "platform/engine/testing/LogCapture.h"

namespace tasks {
namespace {

using engine::testing::Harness;

class Host : public engine::Behaviour {};

engine::Routine WaitThenMark(Task<int>& task, bool& done) {
    co_yield WaitForTask(task);
    done = true;
}

TEST(WaitForTask, RoutineWaitsUntilTheTaskEnds) {
    Harness h;
    Host* host = engine::GameObject::Create("Host")->AddComponent<Host>();
    CompletionSource<int> source;
    Task<int> task = source.Task();
    bool done = false;
    host->StartCoroutine(WaitThenMark(task, done));
    h.Step(3);
    EXPECT_FALSE(done);
    source.TrySetResult(7);
    h.Step();
    EXPECT_TRUE(done);
    EXPECT_EQ(task.GetResult(), 7);

    // The rvalue form keeps a task that fails; the routine still goes on, and the failure nobody
    // read is logged once the routine lets go of the task.
    engine::testing::LogCapture log;
    bool after = false;
    auto routine = [&after](Task<> failing) -> engine::Routine {
        co_yield WaitForTask(std::move(failing));
        after = true;
    };
    {
        CompletionSource<> failing;
        host->StartCoroutine(routine(failing.Task()));
        failing.TrySetException(std::make_exception_ptr(std::runtime_error("unread failure")));
    }
    EXPECT_FALSE(log.Contains("unread failure"));
    h.Step();
    EXPECT_TRUE(after);
    EXPECT_TRUE(log.Contains("unread failure"));
}

TEST(WaitForEvent, EndsAfterTheEventAndSurvivesItsDestruction) {
    Harness h;
    engine::Event<int> event;
    Task<> wait = WaitForEvent(event);
    h.Step(2);
    EXPECT_FALSE(wait.IsCompleted());
    event.Invoke(3);
    EXPECT_EQ(event.Count(), 0u);  // unsubscribed itself
    h.Step();
    EXPECT_TRUE(wait.IsCompletedSuccessfully());

    // An event destroyed mid-wait: the wait can still be cancelled safely.
    CancellationTokenSource cts;
    Task<> orphan;
    {
        engine::Event<> shortLived;
        orphan = WaitForEvent(shortLived, cts.Token());
    }
    h.Step();
    cts.Cancel();
    h.Step();
    EXPECT_TRUE(orphan.IsCanceled());

    // A wait cancelled before the event came leaves nothing on the event.
    engine::Event<> later;
    CancellationTokenSource cancelled;
    Task<> given = WaitForEvent(later, cancelled.Token());
    h.Step();
    EXPECT_EQ(later.Count(), 1u);
    cancelled.Cancel();
    h.Step();
    EXPECT_TRUE(given.IsCanceled());
    EXPECT_EQ(later.Count(), 0u);
    later.Invoke();  // nobody is left to hear it
}

}  // namespace
}  // namespace tasks
