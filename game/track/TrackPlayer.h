// The squad as the track's objects reach it: the player controller when one is in the scene,
// found without logging when there is none (a level object may run without a squad).
#pragma once
#include "game/runner/PlayerController.h"
#include "platform/engine/SceneManager.h"

namespace Vexa::Game::Components::Track {

inline Player::PlayerController* CurrentPlayer() {
    return engine::SceneManager::FindFirstObjectByType<Player::PlayerController>();
}

}  // namespace Vexa::Game::Components::Track
