// Reward amounts summed per currency, in the order each currency was first met: what a claim of
// several tiers pays, one credit a currency.
#pragma once
#include <cstdint>
#include <utility>
#include <vector>

class DB_Currency;

namespace Vexa::Game::LiveOps {

using RewardTotals = std::vector<std::pair<DB_Currency*, std::int64_t>>;

// Adds the amount to its currency's total; nothing without a currency or for an amount not above 0.
void AddRewardTotal(RewardTotals& totals, DB_Currency* currency, std::int64_t amount);

}  // namespace Vexa::Game::LiveOps
