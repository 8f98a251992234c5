#include "platform/tasks/Task.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <stdexcept>
#include <functional>
#include <string>
#include <vector>

#include "platform/engine/App.h"
#include "platform/engine/testing/Harness.h"
#include "platform/tasks/CompletionSource.h"
#include "platform/tasks/FrameAwaitables.h"
#include "platform/tasks/PlayerLoop.h"
#include "platform/engine/testing/LogCapture.h"

namespace tasks {
namespace {

using engine::testing::Harness;
using engine::testing::LogCapture;

// Counts live instances, to see that coroutine frames (and what they hold) are freed.
struct Tracked {
    explicit Tracked(int& counter) : live(&counter) { ++counter; }
    Tracked(const Tracked&) = delete;
    ~Tracked() { --*live; }
    int* live;
};

Task<int> AddLater(int a, int b, int frames) {
    co_await DelayFrame(frames);
    co_return a + b;
}

Task<int> Twice(int frames) {
    const int x = co_await AddLater(1, 2, frames);
    co_return x * 2;
}

Task<> Fail(int frames, std::string message) {
    co_await DelayFrame(frames);
    throw std::runtime_error(message);
}

Task<> CancelOwn(int frames) {
    co_await DelayFrame(frames);
    throw OperationCanceled();
}

Task<> AwaitSource(Task<> task, int& live, bool& resumed) {
    Tracked t(live);
    co_await std::move(task);
    resumed = true;
}

TEST(Task, StartsAtOnceAndFinishesOnTheFrameLoop) {
    Harness h;
    int steps = 0;
    auto body = [&]() -> Task<> {
        ++steps;
        co_await NextFrame();
        ++steps;
    };
    Task<> task = body();
    EXPECT_EQ(steps, 1);  // ran up to its first wait inside the call
    EXPECT_FALSE(task.IsCompleted());
    h.Step();
    EXPECT_EQ(steps, 2);
    EXPECT_TRUE(task.IsCompleted());
    EXPECT_TRUE(task.IsCompletedSuccessfully());
}

TEST(Task, AwaitingATaskPassesItsResultUp) {
    Harness h;
    Task<int> task = Twice(3);
    h.Step(2);
    EXPECT_FALSE(task.IsCompleted());
    EXPECT_THROW(task.GetResult(), std::logic_error);  // not finished yet
    h.Step();
    ASSERT_TRUE(task.IsCompleted());
    EXPECT_EQ(task.GetResult(), 6);
    // Finished synchronously when nothing waits.
    EXPECT_EQ(FromResult(5).GetResult(), 5);
    EXPECT_TRUE(CompletedTask().IsCompleted());
    EXPECT_TRUE(Task<int>().IsCompleted());  // an empty handle reads as done
    EXPECT_EQ(Task<int>().GetResult(), 0);
}

TEST(Task, FailureAndCancellationAreTold) {
    Harness h;
    Task<> failed = Fail(1, "boom");
    Task<> cancelled = CancelOwn(1);
    h.Step();
    EXPECT_TRUE(failed.IsFaulted());
    EXPECT_FALSE(failed.IsCanceled());
    EXPECT_TRUE(cancelled.IsCanceled());
    EXPECT_FALSE(cancelled.IsFaulted());
    EXPECT_THROW(cancelled.GetResult(), OperationCanceled);
    try {
        failed.GetResult();
        FAIL() << "GetResult should rethrow";
    } catch (const std::runtime_error& e) {
        EXPECT_STREQ(e.what(), "boom");
    }
    // A failure travels through an awaiting task.
    auto outer = [](Task<> inner) -> Task<> { co_await std::move(inner); };
    Task<> chained = outer(Fail(1, "deep"));
    h.Step();
    EXPECT_TRUE(chained.IsFaulted());
    EXPECT_THROW(chained.GetResult(), std::runtime_error);
}

TEST(Task, CancelledWaitThrowsOperationCanceled) {
    Harness h;
    CancellationTokenSource cts;
    bool caught = false;
    auto body = [&](CancellationToken token) -> Task<> {
        try {
            co_await Delay(1000, DelayType::DeltaTime, ePlayerLoopTiming::Update, token);
        } catch (const OperationCanceled&) {
            caught = true;
            throw;
        }
    };
    Task<> task = body(cts.Token());
    h.Step(10);
    cts.Cancel();
    EXPECT_FALSE(task.IsCompleted());  // seen at the next pass, not inside Cancel
    h.Step();
    EXPECT_TRUE(caught);
    EXPECT_TRUE(task.IsCanceled());
}

TEST(Task, ForgetLogsAnEscapedErrorOnceAndIgnoresCancellation) {
    struct Case {
        const char* name;
        bool failBeforeForget;
    };
    for (const Case c : {Case{"fails later", false}, Case{"already failed", true}}) {
        SCOPED_TRACE(c.name);
        Harness h;
        LogCapture log;
        Task<> task = Fail(1, "lost error");
        if (c.failBeforeForget) h.Step();
        task.Forget();
        h.Step(3);
        EXPECT_EQ(log.Count(engine::LogType::Exception), 1);
        EXPECT_TRUE(log.Contains("lost error"));
    }
    Harness h;
    LogCapture log;
    CancelOwn(1).Forget();
    h.Step(2);
    EXPECT_TRUE(log.lines.empty());
}

TEST(Task, UnreadFailureIsLoggedWhenTheLastHandleGoes) {
    struct Case {
        const char* name;
        std::function<void(Harness&)> run;
        int expectedLines;
    };
    const std::vector<Case> cases = {
        {"dropped while running",
         [](Harness& h) {
             (void)Fail(1, "unread");
             h.Step();
         },
         1},
        {"dropped after failing",
         [](Harness& h) {
             {
                 Task<> t = Fail(1, "unread");
                 h.Step();
             }
         },
         1},
        {"read with GetResult",
         [](Harness& h) {
             Task<> t = Fail(1, "read");
             h.Step();
             EXPECT_THROW(t.GetResult(), std::runtime_error);
             t.Forget();  // already read: not logged again
         },
         0},
        {"awaited by another task",
         [](Harness& h) {
             auto outer = [](Task<> inner) -> Task<> {
                 try {
                     co_await std::move(inner);
                 } catch (const std::runtime_error&) {}
             };
             Task<> t = outer(Fail(1, "handled"));
             h.Step();
             EXPECT_TRUE(t.IsCompletedSuccessfully());
         },
         0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Harness h;
        LogCapture log;
        c.run(h);
        EXPECT_EQ(log.Count(engine::LogType::Exception), c.expectedLines);
    }
}

TEST(Task, CompletionSourceResumesItsAwaiter) {
    Harness h;
    CompletionSource<int> source;
    auto body = [](Task<int> t) -> Task<int> { co_return (co_await std::move(t)) + 1; };
    Task<int> task = body(source.Task());
    EXPECT_FALSE(task.IsCompleted());
    EXPECT_TRUE(source.TrySetResult(41));
    EXPECT_TRUE(task.IsCompleted());  // resumed inside TrySetResult
    EXPECT_EQ(task.GetResult(), 42);
    EXPECT_FALSE(source.TrySetResult(1));
    EXPECT_FALSE(source.TrySetCanceled());

    CompletionSource<> failing;
    Task<> failed = failing.Task();
    EXPECT_TRUE(failing.TrySetException(std::make_exception_ptr(std::runtime_error("x"))));
    EXPECT_TRUE(failed.IsFaulted());
    EXPECT_THROW(failed.GetResult(), std::runtime_error);
    CompletionSource<> cancelled;
    Task<> cancelledTask = cancelled.Task();
    EXPECT_TRUE(cancelled.TrySetException(std::make_exception_ptr(OperationCanceled())));
    EXPECT_TRUE(cancelledTask.IsCanceled());
}

TEST(Task, AbandonedWaitsFreeEveryFrameWithoutResuming) {
    // A completion source released unset: the awaiting frame is freed, not resumed.
    {
        Harness h;
        int live = 0;
        bool resumed = false;
        Task<> task;
        {
            CompletionSource<> source;
            task = AwaitSource(source.Task(), live, resumed);
            EXPECT_EQ(live, 1);
        }
        EXPECT_EQ(live, 0);
        EXPECT_FALSE(resumed);
        EXPECT_FALSE(task.IsCompleted());
    }
    // A reset drops pending waits, and with them the chain of tasks awaiting them.
    Harness h;
    int live = 0;
    auto leaf = [&live]() -> Task<> {
        Tracked t(live);
        co_await Delay(10000);
    };
    auto middle = [&live, &leaf]() -> Task<> {
        Tracked t(live);
        co_await leaf();
    };
    middle().Forget();
    Task<> kept = middle();
    EXPECT_EQ(live, 4);
    EXPECT_EQ(PlayerLoop::PendingCount(), 2u);
    engine::App::ResetAll();
    EXPECT_EQ(live, 0);
    EXPECT_EQ(PlayerLoop::PendingCount(), 0u);
    EXPECT_FALSE(kept.IsCompleted());
    // Awaiting an abandoned task frees the awaiter too.
    auto awaiter = [&live](Task<> t) -> Task<> {
        Tracked tr(live);
        co_await std::move(t);
    };
    Task<> late = awaiter(std::move(kept));
    EXPECT_EQ(live, 0);
    EXPECT_FALSE(late.IsCompleted());
}

TEST(Task, SecondConcurrentAwaiterIsRefused) {
    Harness h;
    CompletionSource<> source;
    Task<> shared = source.Task();
    auto waiter = [](const Task<>& t) -> Task<> { co_await t; };
    Task<> first = waiter(shared);
    Task<> second = waiter(shared);
    EXPECT_TRUE(second.IsFaulted());
    EXPECT_THROW(second.GetResult(), std::logic_error);
    source.TrySetResult();
    EXPECT_TRUE(first.IsCompletedSuccessfully());
}

// Blocks for frames and states: live ones never share a byte, whatever their sizes; a freed one
// of a reused size is handed out again for the next block of its size.
TEST(Task, FrameBlocksNeverOverlapAndAreReused) {
    const std::size_t sizes[] = {1, 15, 16, 17, 100, 255, 1024, 1025, 5000};
    struct Block {
        unsigned char* bytes;
        std::size_t size;
    };
    std::vector<Block> live;
    for (int round = 0; round < 3; ++round)
        for (const std::size_t size : sizes)
            live.push_back({static_cast<unsigned char*>(detail::AllocateBlock(size)), size});
    for (std::size_t i = 0; i < live.size(); ++i)
        std::fill_n(live[i].bytes, live[i].size, static_cast<unsigned char>(i));
    for (std::size_t i = 0; i < live.size(); ++i)
        for (std::size_t at = 0; at < live[i].size; ++at)
            ASSERT_EQ(live[i].bytes[at], static_cast<unsigned char>(i)) << "block " << i << " byte " << at;

    std::vector<void*> freed;
    for (const Block& b : live) {
        detail::FreeBlock(b.bytes, b.size);
        if (b.size == 100) freed.push_back(b.bytes);
    }
    void* again = detail::AllocateBlock(97);  // the same size class as 100
#if !defined(__SANITIZE_ADDRESS__)
    EXPECT_NE(std::find(freed.begin(), freed.end(), again), freed.end());
#endif
    detail::FreeBlock(again, 97);
}

}  // namespace
}  // namespace tasks
