/*
 * Checks how long a handler stays on an Event when a ScopedSubscription holds it. The handle takes
 * its handler off when it is destroyed, reset or assigned over; a move passes that duty on and a
 * copy of the handle gets none of it. Handlers add to a counter, so each Invoke shows which ones
 * are still there.
 */
#include "platform/engine/Event.h"

#include <gtest/gtest.h>

#include <memory>
#include <utility>

using engine::Event;
using engine::ScopedSubscription;

TEST(ScopedSubscription, UnsubscribesWhenItGoesOrIsReset) {
    Event<int> event;
    int sum = 0;
    {
        ScopedSubscription held = event.SubscribeScoped([&](int v) { sum += v; });
        EXPECT_TRUE(held.Active());
        event.Invoke(2);
    }
    event.Invoke(5);
    EXPECT_EQ(sum, 2) << "the handler went with its subscription";
    EXPECT_TRUE(event.Empty());

    ScopedSubscription held = event.SubscribeScoped([&](int v) { sum += v; });
    ScopedSubscription other = event.SubscribeScoped([&](int v) { sum += 10 * v; });
    held.Reset();
    EXPECT_FALSE(held.Active());
    event.Invoke(1);
    // 2 from before plus 10 * 1 from the other handler; the reset one would have made it 13.
    EXPECT_EQ(sum, 12) << "a reset removes only its own handler";
    // A second reset does nothing, so the other handler still counts.
    held.Reset();
    EXPECT_EQ(event.Count(), 1u);
}

TEST(ScopedSubscription, MovesTakeItAndCopiesHoldNothing) {
    Event<> event;
    int calls = 0;
    ScopedSubscription first = event.SubscribeScoped([&] { ++calls; });
    ScopedSubscription moved = std::move(first);
    first.Reset();
    event.Invoke();
    EXPECT_EQ(calls, 1) << "the moved-from one no longer unsubscribes";

    ScopedSubscription copy = moved;
    EXPECT_FALSE(copy.Active());
    copy.Reset();
    event.Invoke();
    EXPECT_EQ(calls, 2) << "a copy's reset leaves the original's handler";

    moved = event.SubscribeScoped([&] { calls += 100; });
    event.Invoke();
    // 2 + 100; had the old handler stayed, it would be 103.
    EXPECT_EQ(calls, 102) << "assigning a new subscription drops the old one";
    EXPECT_EQ(event.Count(), 1u);
}

TEST(ScopedSubscription, OutlivingItsEventIsHarmless) {
    ScopedSubscription held;
    {
        auto event = std::make_unique<Event<>>();
        held = event->SubscribeScoped([] {});
        Event<> copy = *event;
        EXPECT_EQ(copy.Count(), 1u);
    }
    // The event was destroyed with the block, so the handle reports inactive and the reset below
    // has nothing to remove.
    EXPECT_FALSE(held.Active());
    held.Reset();
}

TEST(ScopedSubscription, ACopiedEventKeepsItsHandlers) {
    Event<> event;
    int calls = 0;
    ScopedSubscription held = event.SubscribeScoped([&] { ++calls; });
    Event<> copy = event;
    held.Reset();
    event.Invoke();
    copy.Invoke();
    // The one call comes from the copy, which has its own list of handlers.
    EXPECT_EQ(calls, 1) << "the reset reaches the event it was made on, not the copy";
}
