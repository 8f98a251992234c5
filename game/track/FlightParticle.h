// What the pooled particles flying to the run screen share: their pool id, the flight animation,
// the model put back at rest on reuse, and the hooks that land a particle when its flight ends
// or is cut short (the animation stopped, the particle disabled or destroyed on the way).
#pragma once
#include <string>

#include "core/IPoolable.h"
#include "platform/engine/Behaviour.h"
#include "platform/engine/Cloneable.h"
#include "platform/engine/Event.h"
#include "platform/engine/Ref.h"

namespace engine {
class Transform;
}
namespace Qd::Zelvo::Runtime {
class ZelvoPlayer;
}

namespace Vexa::Game::Components::Collectibles {

class FlightParticle : public engine::Behaviour, public Pooling::IPoolable {
public:
    const std::string& PoolId() const override { return poolId; }
    void SetPoolId(std::string _poolId) override { poolId = std::move(_poolId); }
    void OnReturnToPool() override { RemoveArrivalHook(); }
    bool operator==(const FlightParticle&) const = default;

    // Scene values.
    std::string poolId;
    engine::Ref<Qd::Zelvo::Runtime::ZelvoPlayer> fbShow;
    engine::Ref<engine::Transform> model;

protected:
    // A flight cut short lands at once, so what the particle carries is not lost.
    void OnDisable() override { Arrive(); }
    void OnDestroy() override { Arrive(); }

    // Re-aims the flight at its run-screen widget, then plays it and lands when it ends or is
    // stopped. A particle without its animation lands at once, so what it carries is not lost.
    void Fly();
    // The flight's first "Position2" position-update clip ends at target (none: as authored).
    void SetTarget(engine::Transform* target);
    // The run-screen widget the flight ends at; none keeps the authored end.
    virtual engine::Transform* FlightTarget() const = 0;
    virtual void Land() = 0;
    void RemoveArrivalHook();
    // Scale 1, and the model at rest under it.
    void ResetPose();

private:
    // Lands a particle in flight once; nothing for one that has landed or never flew.
    void Arrive();

    engine::ScopedSubscription arrivalHook, stopHook;
    engine::Transient<bool> inFlight{false};
};

}  // namespace Vexa::Game::Components::Collectibles
