// The debug panel's hero, pet and VIP options: the hero system and roster's state, hero
// currencies, unlocking the next hero and equipping the first owned one, the premium slot,
// granting a pet for a number of days and the VIP offer.
#pragma once
#include <vector>

#include "platform/sdk/DebugPanel.h"

namespace Vexa::Game::Components::Hero {

std::vector<sdk::DebugOption> BuildHeroPetVipDebugOptions();

}  // namespace Vexa::Game::Components::Hero
