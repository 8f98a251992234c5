// A process-wide value that the engine's reset (between tests, and on a simulated restart) puts
// back to its empty state. One value per (T, Tag).
#pragma once
#include "platform/engine/App.h"
#include "platform/engine/ProcessState.h"

namespace Qd {

template <typename T, typename Tag = T>
T& QdResettableStatic() {
    static T& value = engine::ProcessState::Make<T>();
    static const bool resetRegistered = [] {
        engine::App::AddResetHook([] { value = T{}; });
        return true;
    }();
    (void)resetRegistered;
    return value;
}

}  // namespace Qd
