/*
 * Checks how cancellation travels from a source to its tokens, callbacks and linked sources, and
 * how disposal and timed cancellation affect it. Tokens are taken before their source is cancelled
 * or disposed, so reading them afterwards shows the state they share with it. The timed test also
 * needs a Harness, because its delays run out as frames are stepped.
 */
#include "platform/tasks/CancellationToken.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <vector>

#include "platform/engine/Time.h"
#include "platform/engine/testing/Harness.h"
#include "platform/engine/testing/LogCapture.h"

namespace tasks {
namespace {

using engine::testing::Harness;

TEST(CancellationToken, NoneIsNeverCancelled) {
    CancellationToken none = CancellationToken::None();
    EXPECT_FALSE(none.CanBeCanceled());
    EXPECT_FALSE(none.IsCancellationRequested());
    EXPECT_NO_THROW(none.ThrowIfCancellationRequested());
    bool called = false;
    // Registering on a token that cannot be cancelled still returns a registration that can be
    // disposed, and the callback is not run.
    none.Register([&] { called = true; }).Dispose();
    EXPECT_FALSE(called);
}

TEST(CancellationToken, CallbacksRunOnceInOrderAndMayBeUnregistered) {
    engine::testing::LogCapture log;
    CancellationTokenSource cts;
    CancellationToken token = cts.Token();
    std::vector<int> order;
    // The returned registration is discarded and callback 1 still runs later, so letting go of a
    // registration does not unregister its callback.
    token.Register([&] { order.push_back(1); });
    CancellationTokenRegistration removed = token.Register([&] { order.push_back(2); });
    // Placed ahead of callback 3, so the 3 in the expected order proves that a throw does not cut
    // the run short.
    token.Register([&] { throw std::runtime_error("callback broke"); });
    token.Register([&] { order.push_back(3); });
    removed.Dispose();
    removed.Dispose();  // twice is harmless
    cts.Cancel();
    // A second run of the callbacks would make the order {1, 3, 1, 3}.
    cts.Cancel();
    EXPECT_EQ(order, (std::vector<int>{1, 3}));
    EXPECT_TRUE(log.Contains("callback broke"));  // logged, and the rest still ran
    EXPECT_TRUE(token.IsCancellationRequested());
    EXPECT_THROW(token.ThrowIfCancellationRequested(), OperationCanceled);
    // Registering on a cancelled token runs the callback at once.
    bool late = false;
    token.Register([&] { late = true; });
    EXPECT_TRUE(late);
}

TEST(CancellationToken, DisposeKeepsWhatTheTokenRead) {
    struct Case {
        const char* name;
        bool cancelFirst;
        bool expectCancelled;
    };
    for (const Case c : {Case{"dispose only", false, false}, Case{"cancel then dispose", true, true}}) {
        SCOPED_TRACE(c.name);
        CancellationTokenSource cts;
        CancellationToken token = cts.Token();
        bool called = false;
        token.Register([&] { called = true; });
        if (c.cancelFirst) cts.Cancel();
        cts.Dispose();
        // In the "dispose only" case this is the sole Cancel, so the token must stay uncancelled
        // and the callback unrun; in the other case the token keeps reading cancelled.
        cts.Cancel();  // after dispose: nothing
        EXPECT_EQ(token.IsCancellationRequested(), c.expectCancelled);
        EXPECT_EQ(called, c.expectCancelled);
    }
}

TEST(CancellationToken, LinkedSourceFollowsEachParent) {
    struct Case {
        const char* name;
        int cancel;  // 0: a, 1: b, 2: the linked source itself
        bool parentACancelled;
    };
    for (const Case c : {Case{"first parent", 0, true}, Case{"second parent", 1, false}, Case{"itself", 2, false}}) {
        SCOPED_TRACE(c.name);
        CancellationTokenSource a, b;
        CancellationTokenSource linked = CancellationTokenSource::CreateLinkedTokenSource(a.Token(), b.Token());
        EXPECT_FALSE(linked.IsCancellationRequested());
        if (c.cancel == 0) a.Cancel();
        if (c.cancel == 1) b.Cancel();
        if (c.cancel == 2) linked.Cancel();
        EXPECT_TRUE(linked.IsCancellationRequested());
        // Cancellation passes from parent to linked source, not back or across: cancelling b or
        // the linked source leaves a untouched.
        EXPECT_EQ(a.IsCancellationRequested(), c.parentACancelled);
    }
    // Linked to a cancelled token: cancelled from the start.
    CancellationTokenSource done;
    done.Cancel();
    EXPECT_TRUE(CancellationTokenSource::CreateLinkedTokenSource(done.Token(), {}).IsCancellationRequested());
    // A disposed linked source no longer follows its parent.
    CancellationTokenSource parent;
    CancellationTokenSource child = CancellationTokenSource::CreateLinkedTokenSource(parent.Token(), {});
    child.Dispose();
    parent.Cancel();
    EXPECT_FALSE(child.IsCancellationRequested());
}

TEST(CancellationToken, CancelAfterCountsItsClock) {
    struct Case {
        DelayType type;
        float timeScale;
        bool cancelledAfterASecond;
    };
    // At time scale 0 scaled time stands still, so the DeltaTime delay does not run out, while the
    // unscaled and real clocks still reach 500 ms.
    for (const Case c : {Case{DelayType::DeltaTime, 0.f, false}, Case{DelayType::DeltaTime, 1.f, true},
                         Case{DelayType::UnscaledDeltaTime, 0.f, true}, Case{DelayType::Realtime, 0.f, true}}) {
        SCOPED_TRACE(static_cast<int>(c.type));
        Harness h;
        engine::Time::SetTimeScale(c.timeScale);
        CancellationTokenSource cts;
        cts.CancelAfter(500, c.type);
        // With 60 steps to a second, 20 steps are about 333 ms, short of the 500 ms delay; the
        // next 40 bring the total to 1000 ms.
        h.Step(20);
        EXPECT_FALSE(cts.IsCancellationRequested());
        h.Step(40);
        EXPECT_EQ(cts.IsCancellationRequested(), c.cancelledAfterASecond);
    }
    // A later call replaces the pending one.
    Harness h;
    CancellationTokenSource cts;
    cts.CancelAfter(100);
    cts.CancelAfter(1000);
    // About 500 ms, well past the first delay of 100 ms, so a source still uncancelled here shows
    // that timer was replaced; 61 steps in total pass the 1000 ms.
    h.Step(30);
    EXPECT_FALSE(cts.IsCancellationRequested());
    h.Step(31);
    EXPECT_TRUE(cts.IsCancellationRequested());
}

}  // namespace
}  // namespace tasks
