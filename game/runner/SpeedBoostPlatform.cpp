/*
 * Tells the player controller which boost platforms the squad touches. Awake prepares the object's
 * layer, trigger collider and multiplier; the enter and exit callbacks then run the same collider
 * test and add or remove this platform at the controller. No speed is changed here.
 */
#include "game/runner/SpeedBoostPlatform.h"

#include <fmt/format.h>

#include "game/combat/WeaponInteraction.h"
#include "game/runner/PlayerController.h"
#include "platform/engine/Debug.h"
#include "platform/engine/GameObject.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/LayerMask.h"

namespace Vexa::Game::Components::SpeedBoost {

void SpeedBoostPlatform::Awake() {
    const int layer = engine::LayerMask::NameToLayer(PhysicsLayerName);
    // A negative index means the project has no such layer; the object then stays on the layer it
    // had.
    if (layer < 0)
        engine::Debug::LogWarning(
            "SpeedBoostPlatform: Layer 'Collectible' was not found. Character triggers will not fire.", gameObject());
    else gameObject()->SetLayer(layer);

    // A collider set in the scene wins over the one found here. It is made a trigger either way,
    // because the enter and exit callbacks depend on it.
    if (!triggerCollider) triggerCollider = GetComponent<engine::BoxCollider>();
    if (engine::BoxCollider* collider = triggerCollider.get()) collider->SetIsTrigger(true);
    else
        engine::Debug::LogWarning("SpeedBoostPlatform: No BoxCollider assigned or found on this object.", gameObject());

    if (speedMultiplier <= 0.f) {
        engine::Debug::LogWarning(
            fmt::format("SpeedBoostPlatform: speedMultiplier must be > 0 on {}. Using 1.", gameObject()->name()),
            gameObject());
        // A setting of 0 or -2 becomes 1, which leaves the speed unchanged. SpeedMultiplier
        // repeats the test for values written after Awake.
        speedMultiplier = 1.f;
    }
}

// A troop's interaction trigger (the squad's WeaponInteraction) is what counts as the player: on
// the "Character" layer while a player controller exists, elsewhere while its interaction is on.
bool SpeedBoostPlatform::IsPlayerCollider(engine::Collider* other) const {
    if (other == nullptr) return false;
    auto* interaction = other->GetComponentInParent<Weapons::WeaponInteraction>();
    if (interaction == nullptr) return false;
    static int characterLayer = -1;
    // The index is kept for all platforms once found. While the layer is unknown the lookup
    // repeats on each call, and the interaction's own state decides.
    if (characterLayer < 0) characterLayer = engine::LayerMask::NameToLayer("Character");
    if (characterLayer >= 0 && other->gameObject()->layer() == characterLayer)
        return Player::PlayerController::TryGetInstance() != nullptr;
    return interaction->IsInteractionActive();
}

void SpeedBoostPlatform::OnTriggerEnter(engine::Collider* other) {
    if (!IsPlayerCollider(other)) return;
    if (auto* player = Player::PlayerController::Instance()) player->RegisterActiveSpeedBoostPlatform(this);
}

void SpeedBoostPlatform::OnTriggerExit(engine::Collider* other) {
    if (!IsPlayerCollider(other)) return;
    if (auto* player = Player::PlayerController::Instance()) player->UnregisterActiveSpeedBoostPlatform(this);
}

}  // namespace Vexa::Game::Components::SpeedBoost
