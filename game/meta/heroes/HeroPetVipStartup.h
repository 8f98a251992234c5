// The start-up chain's part for heroes, the pet and the VIP offer: the expiry checks of the two
// timed entitlements, every hero's progress row; and the same checks after a cloud copy.
#pragma once
#include "platform/engine/Routine.h"

namespace Vexa::Game::Meta {

// Runs in the local start-up step with the other expiry checks, after the wallet has started.
engine::Routine DOPetVipExpiryChecks();

// Runs in the local start-up step after the gear: one progress row per roster hero.
void BootstrapHeroRows();

// Runs when a cloud copy of the save was applied in the main menu. The copy replaced the hero
// rows, so the equipped heroes' node bonuses are summed again at their next read.
void OnHeroPetVipCloudCopyApplied();

}  // namespace Vexa::Game::Meta
