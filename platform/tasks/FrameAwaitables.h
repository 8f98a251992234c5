// Waits on the frame loop. Each returns a running Task<> to co_await (or to hand to WhenAll /
// WhenAny); it resumes in a pass of the given timing. A token already cancelled ends the wait at
// once, one cancelled later ends it at the next pass of its timing; either way the await throws
// OperationCanceled.
#pragma once
#include <functional>

#include "platform/tasks/CancellationToken.h"
#include "platform/tasks/PlayerLoop.h"
#include "platform/tasks/Task.h"

namespace tasks {

// The next pass of timing in a later frame than this one.
Task<> NextFrame(CancellationToken token = {}, ePlayerLoopTiming timing = ePlayerLoopTiming::Update);
// The next pass of timing, which may still come in this frame.
Task<> Yield(ePlayerLoopTiming timing = ePlayerLoopTiming::Update, CancellationToken token = {});

// Counts the clock from the next frame on (the frame that asked adds nothing): DeltaTime is
// scaled game time and stands still at time scale 0, UnscaledDeltaTime is the unscaled frame
// time, Realtime the real clock. A delay of 0 ms ends at the first pass of a later frame; a
// negative one is logged and treated as 0.
Task<> Delay(int milliseconds, DelayType delayType = DelayType::DeltaTime,
             ePlayerLoopTiming timing = ePlayerLoopTiming::Update, CancellationToken token = {});
// Ends after frames passes of timing in later frames; 0 ends at once, a negative count is logged
// and treated as 0.
Task<> DelayFrame(int frames, ePlayerLoopTiming timing = ePlayerLoopTiming::Update, CancellationToken token = {});

// Checks predicate now, then once per pass of timing, and ends when it holds (WaitUntil) or no
// longer holds (WaitWhile). An exception from predicate ends the wait with that exception.
Task<> WaitUntil(std::function<bool()> predicate, ePlayerLoopTiming timing = ePlayerLoopTiming::Update,
                 CancellationToken token = {});
Task<> WaitWhile(std::function<bool()> predicate, ePlayerLoopTiming timing = ePlayerLoopTiming::Update,
                 CancellationToken token = {});
// Ends at the first pass of timing in a later frame in which predicate holds: what a loop of
// NextFrame awaits checking predicate after each does, in the same place of each pass among the
// other waits, without resuming the waiter each frame. Not checked now; an exception from
// predicate ends the wait with that exception.
Task<> NextFrameUntil(std::function<bool()> predicate, CancellationToken token = {},
                      ePlayerLoopTiming timing = ePlayerLoopTiming::Update);

}  // namespace tasks
