// Frame-stepped routines: a coroutine that co_yields a wait instruction and is resumed by the
// frame loop while its host behaviour's object is active and the behaviour is alive.
//
//   engine::Routine Blink(Light* light) {
//       for (;;) { light->Toggle(); co_yield engine::WaitForSeconds(0.5f); }
//   }
//   Coroutine c = behaviour->StartCoroutine(Blink(light));
//
// Instructions: nullptr or WaitOneFrame, WaitForSeconds, WaitForSecondsRealtime,
// WaitForEndOfFrame, WaitUntil, WaitWhile, and another Routine, which runs to its end first
// (its first step at once, and the parent goes on in the frame it ends). tasks::WaitForTask
// waits on a task.
#pragma once
#include <coroutine>
#include <cstddef>
#include <cstdint>
#include <exception>
#include <memory>

#include "platform/engine/RoutineInstructions.h"

namespace engine {

class Behaviour;
class Routine;

// One yielded instruction, as Current() shows it. WaitWhile reads as Until with the predicate
// negated; Nested holds the routine to run.
struct RoutineInstruction {
    enum class eKind { NextFrame, Seconds, SecondsRealtime, EndOfFrame, Until, Nested };
    eKind kind = eKind::NextFrame;
    float seconds = 0;
    std::function<bool()> predicate;
    std::unique_ptr<Routine> nested;
};

// The coroutine return type. Nothing runs until the first MoveNext (StartCoroutine does it).
class Routine {
public:
    struct promise_type {
        RoutineInstruction current;
        std::exception_ptr error;

        Routine get_return_object() { return Routine(std::coroutine_handle<promise_type>::from_promise(*this)); }
        std::suspend_always initial_suspend() noexcept { return {}; }
        std::suspend_always final_suspend() noexcept { return {}; }
        void return_void() {}
        void unhandled_exception() { error = std::current_exception(); }

        std::suspend_always yield_value(std::nullptr_t) { return Set(RoutineInstruction::eKind::NextFrame); }
        std::suspend_always yield_value(WaitOneFrame) { return Set(RoutineInstruction::eKind::NextFrame); }
        std::suspend_always yield_value(WaitForSeconds w) { return Set(RoutineInstruction::eKind::Seconds, w.seconds); }
        std::suspend_always yield_value(WaitForSecondsRealtime w) {
            return Set(RoutineInstruction::eKind::SecondsRealtime, w.seconds);
        }
        std::suspend_always yield_value(WaitForEndOfFrame) { return Set(RoutineInstruction::eKind::EndOfFrame); }
        std::suspend_always yield_value(WaitUntil w);
        std::suspend_always yield_value(WaitWhile w);
        std::suspend_always yield_value(Routine&& nested);

    private:
        std::suspend_always Set(RoutineInstruction::eKind kind, float seconds = 0);
    };

    Routine() = default;
    Routine(Routine&& other) noexcept;
    Routine& operator=(Routine&& other) noexcept;
    Routine(const Routine&) = delete;
    Routine& operator=(const Routine&) = delete;
    ~Routine();

    // Runs to the next yield; false once the body has ended. Rethrows what the body threw.
    bool MoveNext();
    // The instruction of the last yield.
    const RoutineInstruction& Current() const;
    RoutineInstruction& Current();
    bool valid() const { return static_cast<bool>(_handle); }
    bool done() const { return !_handle || _handle.done(); }

private:
    explicit Routine(std::coroutine_handle<promise_type> handle) : _handle(handle) {}
    std::coroutine_handle<promise_type> _handle;
};

// A started routine, as returned by Behaviour::StartCoroutine; 0 is "none".
struct Coroutine {
    std::uint64_t id = 0;
    explicit operator bool() const { return id != 0; }
};

// Behaviour::StartCoroutine / StopCoroutine / StopAllCoroutines forward here; the object model
// calls StopAll when a host is deactivated in the hierarchy or destroyed. Disabling the
// behaviour alone does not stop its routines. Stopping frees the routine's frame at once, or
// right after its current step when it stops itself.
class RoutineScheduler {
public:
    // Runs the first step now. Refused, with a logged error and an empty Coroutine, for a null,
    // destroyed or inactive host or an empty routine. A step that throws is logged with the host
    // as context and ends that routine.
    static Coroutine Start(Behaviour* host, Routine&& routine);
    static void Stop(Behaviour* host, Coroutine coroutine);
    static void StopAll(Behaviour* host);

    // Started and neither ended nor stopped.
    static bool IsRunning(Coroutine coroutine);
    static std::size_t RunningCount();
    // Drops every routine without running it further; App::ResetAll calls it.
    static void Reset();
};

}  // namespace engine
