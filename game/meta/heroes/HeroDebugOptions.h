// The debug panel's hero, pet and VIP options: the hero roster's state, hero currencies,
// unlocking and equipping the next hero, granting a pet for a number of days and the VIP offer.
#pragma once
#include <vector>

#include "platform/sdk/DebugPanel.h"

namespace Vexa::Game::Components::Hero {

std::vector<sdk::DebugOption> BuildHeroPetVipDebugOptions();

}  // namespace Vexa::Game::Components::Hero
