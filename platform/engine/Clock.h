// The wall clock behind DateTime::Now() and UtcNow(). Simulated by default: it starts at
// DefaultStart, advances with each frame's unscaled time and can be set, jumped or moved back.
// The real clock (the system's) is chosen with UseRealClock(true).
#pragma once
#include "platform/engine/DateTime.h"
#include "platform/engine/TimeSpan.h"

namespace engine {

class Clock {
public:
    // Where the simulated clock starts, and returns to on reset: 2026-01-05 09:00:00 UTC (a Monday).
    static DateTime DefaultStart();

    static DateTime UtcNow();

    // Simulated clock controls; they keep working while the real clock is in use and are seen
    // once the simulated clock is chosen again.
    static void Set(DateTime moment);  // a local or unspecified moment is taken to UTC first
    static void Advance(TimeSpan span);
    static void JumpDays(int days);
    static void MoveBack(TimeSpan span);

    static void UseRealClock(bool real);
    static bool IsReal();

    // Joins the frame loop (advance by unscaled dt at ePhase::FrameBegin) and the harness reset.
    // Idempotent; every other call here does it too, and the program calls it once at start.
    static void Install();
};

}  // namespace engine
