// What a frame routine can yield. Stepped in the Routines phase, except WaitForEndOfFrame, which
// resumes in the EndOfFrame phase of the same frame (see FrameOrder.md).
#pragma once
#include <functional>
#include <utility>

namespace engine {

// The next frame; `co_yield nullptr` means the same.
struct WaitOneFrame {};

// Seconds of scaled game time, counted from the next frame on; stands still at time scale 0.
struct WaitForSeconds {
    explicit WaitForSeconds(float s) : seconds(s) {}
    float seconds;
};

// Seconds of Time::realtimeSinceStartup.
struct WaitForSecondsRealtime {
    explicit WaitForSecondsRealtime(float s) : seconds(s) {}
    float seconds;
};

// The end of this frame, after LateUpdate; yielded at the end of a frame, the end of the next.
struct WaitForEndOfFrame {};

// Checked when yielded, then once a frame; an exception from the predicate stops the routine.
struct WaitUntil {
    explicit WaitUntil(std::function<bool()> p) : predicate(std::move(p)) {}
    std::function<bool()> predicate;
};
struct WaitWhile {
    explicit WaitWhile(std::function<bool()> p) : predicate(std::move(p)) {}
    std::function<bool()> predicate;
};

}  // namespace engine
