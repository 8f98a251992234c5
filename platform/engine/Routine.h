// Frame-stepped routines: a coroutine that co_yields a wait instruction and is resumed by the
// frame loop while its host behaviour is active and alive.
#pragma once
#include <cstdint>

namespace engine {

class Behaviour;
class Routine;  // the coroutine return type: Routine MyRoutine() { co_yield WaitForSeconds{1}; }

// A started routine, as returned by Behaviour::StartCoroutine; 0 is "none".
struct Coroutine {
    std::uint64_t id = 0;
    explicit operator bool() const { return id != 0; }
};

// Behaviour::StartCoroutine / StopCoroutine / StopAllCoroutines forward here; the object model
// calls StopAll when a host is deactivated in the hierarchy or destroyed.
class RoutineScheduler {
public:
    static Coroutine Start(Behaviour* host, Routine&& routine);
    static void Stop(Behaviour* host, Coroutine coroutine);
    static void StopAll(Behaviour* host);
};

}  // namespace engine
