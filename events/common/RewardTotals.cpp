#include "events/common/RewardTotals.h"

namespace Vexa::Game::LiveOps {

void AddRewardTotal(RewardTotals& totals, DB_Currency* currency, std::int64_t amount) {
    if (currency == nullptr || amount <= 0) return;
    for (auto& [known, total] : totals)
        if (known == currency) {
            total += amount;
            return;
        }
    totals.emplace_back(currency, amount);
}

}  // namespace Vexa::Game::LiveOps
