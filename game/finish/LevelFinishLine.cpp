/*
 * Passes a troop's touch on to the player controller while the line is enabled. A missing detector
 * or player is logged and the touch goes no further.
 */
#include "game/finish/LevelFinishLine.h"

#include "game/combat/InteractionDetector.h"
#include "game/runner/PlayerController.h"
#include "platform/engine/Debug.h"

namespace Vexa::Game::Components::LevelEnd {

void LevelFinishLine::OnEnable() {
    Detectors::PlayerInteractionDetector* detector = playerInteractionDetector.get();
    if (!detector) {
        engine::Debug::LogError(
            "LevelFinishLine: PlayerInteractionDetector is not assigned; the finish line cannot fire.", this);
        // Without a detector there is nothing to subscribe to, and going on would dereference
        // null.
        return;
    }
    interactionSubscription = detector->ActionOnInteraction.SubscribeScoped(
        [this](Weapons::WeaponInteraction* troop) { OnPlayerInteraction(troop); });
}

// Ends the subscription whose handler captures this line.
void LevelFinishLine::OnDisable() { interactionSubscription.Reset(); }

void LevelFinishLine::OnPlayerInteraction(Weapons::WeaponInteraction*) {
    Player::PlayerController* player = Player::PlayerController::TryGetInstance();
    if (!player) {
        engine::Debug::LogError("LevelFinishLine: no PlayerController; the finish line is not reported.", this);
        return;
    }
    player->OnReachedFinishLine();
}

}  // namespace Vexa::Game::Components::LevelEnd
