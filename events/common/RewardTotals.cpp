#include "events/common/RewardTotals.h"

#include <string>

#include "core/LogSystem.h"
#include "data/core/DB_Currency.h"
#include "game/boot/WalletManager.h"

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

bool CanPayRewardTotals(const RewardTotals& totals, std::string_view logKey) {
    return Managers::WalletManager::TryGetInstance() != nullptr && FirstUnpayableCurrency(totals, logKey) == nullptr;
}

DB_Currency* FirstUnpayableCurrency(const RewardTotals& totals, std::string_view logKey) {
    const Managers::WalletManager* wallet = Managers::WalletManager::TryGetInstance();
    for (const auto& [currency, total] : totals) {
        if (wallet == nullptr) return currency;
        if (wallet->GetBalance(currency) != nullptr) continue;
        Core::Utilities::LogSystem::LogError(logKey, "No wallet row for " + currency->name() + "; the claim of " +
                                                         std::to_string(total) + " is left unclaimed.");
        return currency;
    }
    return nullptr;
}

bool CanPayReward(DB_Currency* currency, std::int64_t amount, std::string_view logKey) {
    if (currency != nullptr) return CanPayRewardTotals({{currency, amount}}, logKey);
    Core::Utilities::LogSystem::LogError(
        logKey, "No wallet row for a currency; the claim of " + std::to_string(amount) + " is left unclaimed.");
    return false;
}

}  // namespace Vexa::Game::LiveOps
