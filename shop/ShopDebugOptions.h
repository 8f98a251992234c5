// The debug panel's shop options: the shop page's items with their prices and states, the offer
// popup schedule switch, and emptying the purchase log.
#pragma once
#include <vector>

#include "platform/sdk/DebugPanel.h"

namespace Vexa::Game::Components::Shop {

std::vector<sdk::DebugOption> BuildShopDebugOptions();

}  // namespace Vexa::Game::Components::Shop
