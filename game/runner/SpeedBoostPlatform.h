// A trigger area on the track: while the squad stands on it the runner speed is multiplied by
// its factor through the player controller's boost-platform set.
#pragma once
#include <memory>

#include "platform/engine/Behaviour.h"
#include "platform/engine/Cloneable.h"
#include "platform/engine/Ref.h"

namespace engine {
class BoxCollider;
class Collider;
}  // namespace engine

namespace Vexa::Game::Components::SpeedBoost {

class SpeedBoostPlatform final : public engine::Cloneable<SpeedBoostPlatform> {
public:
    static constexpr const char* PhysicsLayerName = "Collectible";

    // The factor while on the platform; 1 for a non-positive setting.
    float SpeedMultiplier() const { return speedMultiplier > 0.f ? speedMultiplier : 1.f; }

    void Awake() override;
    void OnTriggerEnter(engine::Collider* other) override;
    void OnTriggerExit(engine::Collider* other) override;
    bool operator==(const SpeedBoostPlatform&) const = default;

    float speedMultiplier = 1.5f;
    engine::Ref<engine::BoxCollider> triggerCollider;

private:
    bool IsPlayerCollider(engine::Collider* other) const;
};

}  // namespace Vexa::Game::Components::SpeedBoost
