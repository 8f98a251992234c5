// A widget that redraws on any add to or spend from the wallet's balances: both subscriptions,
// held until they go or are reset; none while there is no wallet.
#pragma once
#include <functional>

#include "game/boot/WalletManager.h"
#include "platform/engine/Event.h"

namespace Vexa::Game::UI::Bonuses {

inline void WatchWalletAddAndSpend(engine::ScopedSubscription& add, engine::ScopedSubscription& spend,
                                   const std::function<void()>& onChange) {
    ::Vexa::Game::Managers::WalletManager* wallet = ::Vexa::Game::Managers::WalletManager::Instance();
    if (wallet == nullptr) return;
    add = wallet->ActionBalanceAdd.SubscribeScoped(
        [onChange](DB_CurrencyBalance*, engine::GameObject*, int, bool) { onChange(); });
    spend = wallet->ActionBalanceSpend.SubscribeScoped([onChange](DB_CurrencyBalance*) { onChange(); });
}

}  // namespace Vexa::Game::UI::Bonuses
