// The shop's part of the start-up chain's local step, after the store: the shop (level-load
// listener and repurchase loop), the timed offers (their loop starts here) and the offer popups.
#pragma once
#include <functional>

#include "platform/engine/Routine.h"

namespace Vexa::Game::Components::Shop {

// markShopStep is called as the shop step begins, for the chain's state.
engine::Routine DOShopStartup(std::function<void()> markShopStep);

}  // namespace Vexa::Game::Components::Shop
