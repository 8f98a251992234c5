// The carrier of a delayed action: owns a cancellation source per activation (as every
// MonoBehaviourAsync does), waits the delay in scaled game time, runs the callback and destroys
// its own object. Disabling or destroying it first cancels the action quietly.
#pragma once
#include <functional>

#include "core/MonoBehaviourAsync.h"
#include "platform/tasks/Task.h"

namespace Vexa::Core::Utilities {

class AsyncTaskStarter final : public MonoBehaviourAsync {
public:
    // Fire and forget.
    tasks::Task<> DODelayedAction(std::function<void()> _callback, float _delay);
};

}  // namespace Vexa::Core::Utilities
