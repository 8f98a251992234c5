// Component base that owns one cancellation source per activation: a fresh one on every enable,
// cancelled and released on disable and destroy, so no task outlives its object's activation.
// Start token-bound work only while enabled (typically from OnEnable, after the base).
#pragma once
#include <optional>

#include "platform/engine/Behaviour.h"
#include "platform/engine/Cloneable.h"
#include "platform/tasks/CancellationToken.h"

namespace Vexa::Core::Utilities {

class MonoBehaviourAsync : public engine::Behaviour {
public:
    bool operator==(const MonoBehaviourAsync&) const = default;

protected:
    // Derived classes that override these call the base.
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

    // The source of the current activation; empty before the first enable.
    engine::Transient<std::optional<tasks::CancellationTokenSource>> cts;
};

}  // namespace Vexa::Core::Utilities
