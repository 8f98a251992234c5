/*
 * Answers the "OnShoot" event of a troop's shooting clip by firing weapons at once. The first
 * event looks for a CharacterManager on the model or above it: with one, that character fires;
 * without one, the player's weapon points fire as a volley. Static frame stamps, shared between
 * the helpers, drop repeated events within a frame.
 */
#include "game/runner/ShootHelper.h"

#include "game/combat/PlayerWeaponSpawner.h"
#include "game/combat/WeaponController.h"
#include "game/runner/CharacterManager.h"
#include "game/runner/PlayerController.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Time.h"

namespace Vexa::Game::Components::Characters {

bool ShootHelper::OnAnimationEvent(std::string_view functionName, const engine::AnimationEvent&) {
    if (functionName != "OnShoot") return false;
    OnShoot();
    return true;
}

void ShootHelper::OnShoot() {
    // A null result is remembered too, so a model outside a character searches its parents once.
    if (!hasCheckedForCharacterManager) {
        cachedCharacterManager = GetComponentInParent<CharacterManager>();
        hasCheckedForCharacterManager = true;
    }
    const int frame = engine::Time::frameCount();
    if (CharacterManager* character = cachedCharacterManager.get()) {
        if (lastPerCharacterShootFrame == frame && lastPerCharacterShootManager.get() == character) return;
        lastPerCharacterShootFrame = frame;
        lastPerCharacterShootManager = character;
        character->FireWeapon();
        return;
    }
    // The loop below covers the whole squad: when five such models raise the event in one frame,
    // the first fires the volley and the other four return here.
    if (lastShootFrame == frame) return;
    lastShootFrame = frame;
    Player::PlayerController* player = Player::PlayerController::Instance();
    Player::PlayerWeaponSpawner* spawner = player != nullptr ? player->GetPlayerWeaponSpawner() : nullptr;
    if (spawner == nullptr) return;
    for (const auto& point : spawner->WeaponPoints())
        if (point && point->weaponController) point->weaponController->FireFromAnimation();
}

}  // namespace Vexa::Game::Components::Characters
