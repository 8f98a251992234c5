// One shared host for frame routines started by code without a component of its own; routines
// are grouped by an owner so that one owner's routines can be stopped together.
#pragma once
#include <functional>
#include <map>
#include <vector>

#include "platform/engine/Behaviour.h"
#include "platform/engine/Routine.h"

namespace Qd {

// Names one started routine and the owner it was started for.
class Qd_CoroutineHandle {
public:
    Qd_CoroutineHandle() = default;
    Qd_CoroutineHandle(engine::Coroutine coroutine, const void* target) : _target(target), _coroutine(coroutine) {}

    // Stops exactly this routine through the manager; a default handle does nothing.
    void Stop() const;

    const void* Target() const { return _target; }
    engine::Coroutine Coroutine() const { return _coroutine; }

private:
    const void* _target = nullptr;
    engine::Coroutine _coroutine;
};

class Qd_CoroutineManager : public engine::Behaviour {
public:
    static constexpr const char* kObjectName = "Qd_CoroutineManager";

    // Found in the loaded scenes or created (not kept across scene loads).
    static Qd_CoroutineManager* Instance();

    // enumerator makes a fresh routine; target is the owner it is filed under (required).
    static Qd_CoroutineHandle StartCoroutine(const void* target, const std::function<engine::Routine()>& enumerator);
    // Only a token filed under target is stopped.
    static void StopCoroutine(const void* target, engine::Coroutine coroutine);
    // Stops every routine of target; its list stays, empty.
    static void StopCoroutines(const void* target);

    // The tokens filed under target, in start order (finished ones stay until stopped).
    std::vector<engine::Coroutine> CoroutinesOf(const void* target) const;

private:
    std::map<const void*, std::vector<engine::Coroutine>> _coroutines;
};

}  // namespace Qd
