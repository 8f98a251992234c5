// Reward amounts summed per currency, in the order each currency was first met: what a claim of
// several tiers pays, one credit a currency.
#pragma once
#include <cstdint>
#include <string_view>
#include <utility>
#include <vector>

class DB_Currency;

namespace engine {
class GameObject;
}

namespace Vexa::Game::Managers {
class WalletManager;
}

namespace Vexa::Game::LiveOps {

using RewardTotals = std::vector<std::pair<DB_Currency*, std::int64_t>>;

// Adds the amount to its currency's total; nothing without a currency or for an amount not above 0.
void AddRewardTotal(RewardTotals& totals, DB_Currency* currency, std::int64_t amount);

// Whether the wallet can credit every currency of the totals. A currency without a balance row is
// logged as an error under the tag, and the claim that asked pays and marks nothing, so nothing is
// lost and nothing is paid twice.
bool CanPayRewardTotals(const RewardTotals& totals, std::string_view logKey);
// The first currency of the totals that the wallet cannot credit, logged as above; none when it
// can credit them all. Without a wallet, the first currency, unlogged.
DB_Currency* FirstUnpayableCurrency(const RewardTotals& totals, std::string_view logKey);

// The same for one grant of any amount; no currency at all is logged as a missing row too.
bool CanPayReward(DB_Currency* currency, std::int64_t amount, std::string_view logKey);

// Credits one grant when the wallet can (checked and logged as above) and tells whether it paid;
// no wallet pays nothing, unlogged.
bool TryPayReward(Managers::WalletManager* wallet, DB_Currency* currency, std::int64_t amount, std::string_view logKey,
                  std::string_view source, engine::GameObject* sender, int particles, bool showUI);

}  // namespace Vexa::Game::LiveOps
