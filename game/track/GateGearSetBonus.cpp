// The gear set bonus shown on a gate before it is passed: the Alien set's extra weapons on a
// weapon gate, the Robot set's extra Water on a water gate. Paid with the gate's value.
#include <algorithm>

#include "game/meta/gear/GearManager.h"
#include "game/track/GateController.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Transform.h"

namespace Vexa::Game::Components::Gates {

using Managers::GearManager;

void GateController::ApplyGearSetBonusPreClaim() {
    const GearManager* gear = GearManager::GetOrCreate();
    if (!gear) return;
    const int extra = isWeaponGate ? gear->GetCraftGateExtraWeapons() : isWaterGate ? gear->GetWoodGateExtraFill() : 0;
    if (extra < 1) return;
    // Only the part not yet added counts: a bonus of 3 with 2 already applied adds 1, and a
    // repeated event adds nothing.
    const int n = extra - appliedSetBonusPreClaim;
    if (n < 1) return;
    // Stores the whole bonus, not the step just added, so that one revert takes all of it back.
    appliedSetBonusPreClaim = extra;
    currentValue += static_cast<float>(n);
    ShowValue();
    if (isWeaponGate)
        for (int i = 0; i < n; ++i) SpawnWeaponIcon();
}

void GateController::RevertGearSetBonusPreClaim() {
    if (appliedSetBonusPreClaim < 1) return;
    const int r = appliedSetBonusPreClaim;
    appliedSetBonusPreClaim = 0;
    // The value may have dropped below the bonus in the meantime, so it stops at zero.
    currentValue = std::max(0.f, currentValue - static_cast<float>(r));
    ShowValue();
    engine::Transform* icons = iconContainer.get();
    if (!isWeaponGate || !icons) return;
    // Immediate destruction lowers childCount on each pass; a deferred one would leave the same
    // last child to be picked again.
    for (int i = 0; i < r && icons->childCount() > 0; ++i)
        engine::DestroyImmediate(icons->GetChild(icons->childCount() - 1)->gameObject());
}

void GateController::HandleGearSetBonusChanged(eGearSet _set, bool _isActive) {
    // After the player has passed, a set change no longer alters the gate's value or icons.
    if (isPlayerPassed) return;
    const bool mine = (_set == eGearSet::Alien && isWeaponGate) || (_set == eGearSet::Robot && isWaterGate);
    if (!mine) return;
    if (_isActive) ApplyGearSetBonusPreClaim();
    else RevertGearSetBonusPreClaim();
}

void GateController::SubscribeGearSetBonusEvents() {
    GearManager* gear = GearManager::GetOrCreate();
    if (!gear) return;
    // The callback captures this gate, so the subscription is kept in a member that
    // UnsubscribeGearSetBonusEvents can release.
    setBonusSubscription =
        gear->ActionSetBonusChanged.SubscribeScoped([this](eGearSet s, bool a) { HandleGearSetBonusChanged(s, a); });
}

void GateController::UnsubscribeGearSetBonusEvents() { setBonusSubscription.Reset(); }

}  // namespace Vexa::Game::Components::Gates
