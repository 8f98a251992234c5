#include "game/runner/SpeedBoostPlatform.h"

#include <fmt/format.h>

#include "game/runner/PlayerController.h"
#include "platform/engine/Debug.h"
#include "platform/engine/GameObject.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/LayerMask.h"

namespace Vexa::Game::Components::SpeedBoost {

void SpeedBoostPlatform::Awake() {
    const int layer = engine::LayerMask::NameToLayer(PhysicsLayerName);
    if (layer < 0)
        engine::Debug::LogWarning(
            "SpeedBoostPlatform: Layer 'Collectible' was not found. Character triggers will not fire.", gameObject());
    else
        gameObject()->SetLayer(layer);

    if (!triggerCollider) triggerCollider = GetComponent<engine::BoxCollider>();
    if (engine::BoxCollider* collider = triggerCollider.get()) collider->SetIsTrigger(true);
    else engine::Debug::LogWarning("SpeedBoostPlatform: No BoxCollider assigned or found on this object.", gameObject());

    if (speedMultiplier <= 0.f) {
        engine::Debug::LogWarning(
            fmt::format("SpeedBoostPlatform: speedMultiplier must be > 0 on {}. Using 1.", gameObject()->name()),
            gameObject());
        speedMultiplier = 1.f;
    }
}

// A troop's interaction trigger (the squad's WeaponInteraction) is what counts as the player;
// the check joins here once the squad's components are in the game.
bool SpeedBoostPlatform::IsPlayerCollider(engine::Collider*) const { return false; }

void SpeedBoostPlatform::OnTriggerEnter(engine::Collider* other) {
    if (!IsPlayerCollider(other)) return;
    if (auto* player = Player::PlayerController::Instance()) player->RegisterActiveSpeedBoostPlatform(this);
}

void SpeedBoostPlatform::OnTriggerExit(engine::Collider* other) {
    if (!IsPlayerCollider(other)) return;
    if (auto* player = Player::PlayerController::Instance()) player->UnregisterActiveSpeedBoostPlatform(this);
}

std::unique_ptr<engine::Component> SpeedBoostPlatform::Clone() const {
    auto copy = std::make_unique<SpeedBoostPlatform>();
    copy->speedMultiplier = speedMultiplier;
    return copy;
}

}  // namespace Vexa::Game::Components::SpeedBoost
