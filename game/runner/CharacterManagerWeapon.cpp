// The character operations bound to the weapon it carries.
#include "game/runner/CharacterManager.h"

#include "animation/ZelvoPlayer.h"
#include "game/combat/WeaponController.h"
#include "platform/engine/GameObject.h"

namespace Vexa::Game::Components::Characters {

namespace {
int FireModeOf(const Weapons::WeaponController* weapon) { return static_cast<int>(weapon->FireMode()); }
}  // namespace

// Keeps the outgoing controller in previousWeaponController before the new one replaces it.
// Passing the controller already held makes both fields point to the same one.
void CharacterManager::SetWeaponController(Weapons::WeaponController* weaponController) {
    Weapons::WeaponController* current = cachedWeaponController.get();
    previousWeaponController = current;
    cachedWeaponController = weaponController;
    // Needs an earlier weapon and a real change: the first assignment and a repeated one stay
    // silent, while going from a weapon to null still plays.
    if (current != nullptr && weaponController != current && fbOnLevelUp) fbOnLevelUp->PlayAnimation();
}

// Looks the weapon up among the children on first use and keeps it. This path bypasses
// SetWeaponController, so it plays no animation and leaves previousWeaponController alone.
Weapons::WeaponController* CharacterManager::GetWeaponController() {
    if (!cachedWeaponController) cachedWeaponController = GetComponentInChildren<Weapons::WeaponController>();
    return cachedWeaponController.get();
}

// Uses only the cached controller and never searches for one, so an animation event that arrives
// before a weapon is cached does nothing.
void CharacterManager::FireWeapon() {
    if (Weapons::WeaponController* weapon = cachedWeaponController.get()) weapon->FireFromAnimation();
}

void CharacterManager::UpdateAnimatorSpeedFromWeapon(Weapons::WeaponController* weaponController) {
    if (weaponController == nullptr) return;
    SetAnimatorSpeed(weaponController->GetFireRate());
}

void CharacterManager::EnableWeaponLayer(Weapons::WeaponController* weaponController) {
    if (weaponController == nullptr) return;
    EnableWeaponLayerForFireMode(FireModeOf(weaponController));
}

void CharacterManager::EnableWeaponLayerImmediate(Weapons::WeaponController* weaponController) {
    if (weaponController == nullptr) return;
    EnableWeaponLayerImmediateForFireMode(FireModeOf(weaponController));
}

void CharacterManager::ReleaseGiantHandFallingAnimation(float crossFadeDuration) {
    Weapons::WeaponController* weapon = GetWeaponController();
    // Without a weapon there is no fire mode to map to a layer, and -1 is passed instead.
    ReleaseGiantHandFallingAnimationForLayer(weapon != nullptr ? GetTargetLayerIndex(FireModeOf(weapon)) : -1,
                                             crossFadeDuration);
}

}  // namespace Vexa::Game::Components::Characters
