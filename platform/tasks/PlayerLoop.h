// The frame-loop side of tasks: every wait a task makes is an item polled once per pass of its
// timing, from the App phase hooks. Nothing resumes a task except these passes.
#pragma once
#include <cstddef>

namespace tasks {

// Where in the frame a waiting task resumes; each maps onto one App phase (see FrameOrder.md):
// FixedUpdate -> FixedBegin, Update -> Update, LateUpdate -> LateUpdate, EndOfFrame -> EndOfFrame.
enum class ePlayerLoopTiming { FixedUpdate, Update, LateUpdate, EndOfFrame };

// Which clock a delay counts: scaled game time, unscaled frame time, or the real clock.
enum class DelayType { DeltaTime, UnscaledDeltaTime, Realtime };

namespace detail {

// A pending wait. The loop owns it from Schedule until it calls Complete or Drop, and never
// touches it afterwards (the item usually lives in the coroutine frame it resumes).
class LoopItem {
public:
    virtual ~LoopItem() = default;
    // Polled once per pass of the item's timing; true when the wait is over.
    virtual bool Tick() = 0;
    // The wait is over: resume the waiting coroutine (or fire the timer).
    virtual void Complete() = 0;
    // The loop is being reset: release without resuming.
    virtual void Drop() = 0;

    // Polled and not over, it goes behind the items scheduled so far in the pass, as a waiter
    // resumed there that waits again at once would (else it keeps its place).
    bool movesBack = false;
};

// Items scheduled during a pass of the same timing are first polled in its next pass.
void Schedule(ePlayerLoopTiming timing, LoopItem* item);

}  // namespace detail

class PlayerLoop {
public:
    // Waits not yet over, over every timing.
    static std::size_t PendingCount();
    // Drops every pending wait without resuming it (the frames of the waiting tasks are freed).
    // App::ResetAll calls this through the reset hook.
    static void Reset();
};

}  // namespace tasks
