/*
 * Keeps one moment of simulated time for the process and answers UtcNow from it, or from the
 * system clock while the real flag is set. Calls that read or change the state run Install first,
 * which hooks the frame loop and the harness reset. JumpDays and MoveBack both go through Advance.
 */
#include "platform/engine/Clock.h"

#include <chrono>

#include "platform/engine/App.h"
#include "platform/engine/HookSlot.h"
#include "platform/engine/ProcessState.h"
#include "platform/engine/Time.h"

namespace engine {

namespace {

struct ClockState {
    DateTime simulatedUtc = Clock::DefaultStart();
    bool real = false;
};

// The reference is looked up once and kept, so a reset must assign into the same object and not
// replace it.
ClockState& State() {
    static ClockState& state = engine::ProcessState::Make<ClockState>();
    return state;
}

// Join the frame loop at start-up, so frames stepped before the first read still count.
VEXA_LINKED_HOOK const bool kInstalledAtStartup = (Clock::Install(), true);

}  // namespace

DateTime Clock::DefaultStart() { return DateTime(2026, 1, 5, 9, 0, 0, DateTimeKind::Utc); }

void Clock::Install() {
    // The static's initializer runs once however often Install is called; a second frame hook
    // would advance the clock twice a frame.
    static const bool installed = [] {
        App::AddHook(ePhase::FrameBegin, [] {
            ClockState& s = State();
            s.simulatedUtc = s.simulatedUtc.Add(TimeSpan::FromSeconds(Time::unscaledDeltaTime()));
        });
        App::AddResetHook([] {
            State() = ClockState{};
            DateTime::ClearLocalOffset();
        });
        return true;
    }();
    (void)installed;
}

DateTime Clock::UtcNow() {
    Install();
    if (!State().real) return State().simulatedUtc;
    const auto since = std::chrono::system_clock::now().time_since_epoch();
    // One tick is a ten-millionth of a second, so 1.5 s becomes 15,000,000 ticks and anything
    // finer is cut off.
    const auto ticks =
        std::chrono::duration_cast<std::chrono::duration<std::int64_t, std::ratio<1, 10'000'000>>>(since);
    return DateTime(DateTime::UnixEpochTicks + ticks.count(), DateTimeKind::Utc);
}

void Clock::Set(DateTime moment) {
    Install();
    // The stored moment stays of kind Utc, because UtcNow returns it as it is and Add keeps the
    // kind.
    State().simulatedUtc = moment.Kind() == DateTimeKind::Utc ? moment : moment.ToUniversalTime();
}

void Clock::Advance(TimeSpan span) {
    Install();
    State().simulatedUtc = State().simulatedUtc.Add(span);
}

void Clock::JumpDays(int days) { Advance(TimeSpan(days, 0, 0, 0)); }

void Clock::MoveBack(TimeSpan span) { Advance(-span); }

void Clock::UseRealClock(bool real) {
    Install();
    State().real = real;
}

bool Clock::IsReal() {
    Install();
    return State().real;
}

}  // namespace engine
