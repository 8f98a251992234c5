#include "platform/tasks/WhenAll.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <tuple>
#include <vector>

#include "platform/engine/testing/Harness.h"
#include "platform/tasks/FrameAwaitables.h"
#include "platform/engine/testing/LogCapture.h"

namespace tasks {
namespace {

using engine::testing::Harness;

Task<int> ValueAfter(int value, int frames) {
    co_await DelayFrame(frames);
    co_return value;
}

Task<> FailAfter(int frames) {
    co_await DelayFrame(frames);
    throw std::runtime_error("failed");
}

TEST(WhenAll, WaitsForEveryTaskAndKeepsTheOrder) {
    Harness h;
    std::vector<Task<int>> list;
    list.push_back(ValueAfter(1, 3));
    list.push_back(ValueAfter(2, 1));
    list.push_back(ValueAfter(3, 2));
    Task<std::vector<int>> all = WhenAll(std::move(list));
    h.Step(2);
    EXPECT_FALSE(all.IsCompleted());
    h.Step();
    ASSERT_TRUE(all.IsCompleted());
    EXPECT_EQ(all.GetResult(), (std::vector<int>{1, 2, 3}));

    Task<std::tuple<int, int>> pair = WhenAll(ValueAfter(4, 1), ValueAfter(5, 2));
    Task<> voids = WhenAll(DelayFrame(1), DelayFrame(2));
    h.Step(2);
    EXPECT_EQ(pair.GetResult(), std::make_tuple(4, 5));
    EXPECT_TRUE(voids.IsCompletedSuccessfully());
    EXPECT_TRUE(WhenAll(std::vector<Task<>>{}).IsCompleted());
}

TEST(WhenAll, FailsWithAFailedTask) {
    Harness h;
    Task<> all = WhenAll(DelayFrame(1), FailAfter(2), DelayFrame(3));
    h.Step(2);
    EXPECT_TRUE(all.IsFaulted());
    EXPECT_THROW(all.GetResult(), std::runtime_error);
    CancellationTokenSource cts;
    Task<> cancelled = WhenAll(DelayFrame(5, ePlayerLoopTiming::Update, cts.Token()), DelayFrame(1));
    cts.Cancel();
    h.Step();
    EXPECT_TRUE(cancelled.IsCanceled());
}

TEST(WhenAny, GivesTheFirstToEnd) {
    struct Case {
        const char* name;
        int framesA, framesB;
        int winner;
    };
    for (const Case c : {Case{"first wins", 1, 3, 0}, Case{"second wins", 4, 2, 1}}) {
        SCOPED_TRACE(c.name);
        Harness h;
        Task<int> any = WhenAny(DelayFrame(c.framesA), DelayFrame(c.framesB));
        h.Step(std::min(c.framesA, c.framesB) - 1);
        EXPECT_FALSE(any.IsCompleted());
        h.Step();
        ASSERT_TRUE(any.IsCompleted());
        EXPECT_EQ(any.GetResult(), c.winner);
    }
    Harness h;
    // A wait that holds already wins at once; the loser goes on alone.
    std::vector<Task<>> list;
    list.push_back(Delay(1000));
    list.push_back(WaitUntil([] { return true; }));
    Task<int> any = WhenAny(std::move(list));
    EXPECT_EQ(any.GetResult(), 1);
    // The winner's failure is the result's failure.
    Task<int> failed = WhenAny(FailAfter(1), DelayFrame(5));
    h.Step();
    EXPECT_TRUE(failed.IsFaulted());
    EXPECT_THROW(failed.GetResult(), std::runtime_error);
    Task<int> none = WhenAny(std::vector<Task<>>{});
    EXPECT_THROW(none.GetResult(), std::invalid_argument);
    // A loser that fails later has nobody to read its failure: it is logged.
    engine::testing::LogCapture log;
    Task<int> early = WhenAny(DelayFrame(1), FailAfter(2));
    h.Step(2);
    EXPECT_EQ(early.GetResult(), 0);
    EXPECT_EQ(log.Count(engine::LogType::Exception), 1);
}

TEST(WhenAny, AwaitedByATaskResumesIt) {
    Harness h;
    int seen = -1;
    auto body = [&]() -> Task<> { seen = co_await WhenAny(Delay(2000), WaitUntil([&] { return seen == -2; })); };
    Task<> task = body();
    h.Step(5);
    EXPECT_EQ(seen, -1);
    seen = -2;
    h.Step();
    EXPECT_EQ(seen, 1);
    EXPECT_TRUE(task.IsCompleted());
}

}  // namespace
}  // namespace tasks
