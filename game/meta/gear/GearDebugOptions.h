// The debug panel's gear options: chest keys, opening chests with them, equipping a whole set
// and the quick merge, each logging what it did.
#pragma once
#include <vector>

#include "platform/sdk/DebugPanel.h"

namespace Vexa::Game::Components::Gear {

std::vector<sdk::DebugOption> BuildGearDebugOptions();

}  // namespace Vexa::Game::Components::Gear
