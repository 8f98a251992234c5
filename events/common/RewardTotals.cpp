/*
 * Sums rewards per currency and credits them through the wallet, testing for a balance row before
 * any payment. A claim of several tiers builds its totals first and then asks whether all of them
 * can be paid; a single grant is tested and paid in one call.
 */
#include "events/common/RewardTotals.h"

#include <string>

#include "core/LogSystem.h"
#include "data/core/DB_Currency.h"
#include "game/boot/WalletManager.h"

namespace Vexa::Game::LiveOps {

void AddRewardTotal(RewardTotals& totals, DB_Currency* currency, std::int64_t amount) {
    if (currency == nullptr || amount <= 0) return;
    // A linear search keeps the order in which currencies were first met; 50 and then 25 of one
    // currency leave a single entry of 75.
    for (auto& [known, total] : totals)
        if (known == currency) {
            total += amount;
            return;
        }
    totals.emplace_back(currency, amount);
}

bool CanPayRewardTotals(const RewardTotals& totals, std::string_view logKey) {
    // The wallet is tested separately because empty totals give a null currency even without one.
    return Managers::WalletManager::TryGetInstance() != nullptr && FirstUnpayableCurrency(totals, logKey) == nullptr;
}

namespace {

void LogMissingRow(std::string_view logKey, const std::string& currencyName, std::int64_t amount) {
    Core::Utilities::LogSystem::LogError(logKey, "No wallet row for " + currencyName + "; the claim of " +
                                                     std::to_string(amount) + " is left unclaimed.");
}

}  // namespace

DB_Currency* FirstUnpayableCurrency(const RewardTotals& totals, std::string_view logKey) {
    const Managers::WalletManager* wallet = Managers::WalletManager::TryGetInstance();
    if (wallet == nullptr) return totals.empty() ? nullptr : totals.front().first;
    for (const auto& [currency, total] : totals) {
        if (wallet->GetBalance(currency) != nullptr) continue;
        // The search ends at the first missing row, so one call logs at most one error.
        LogMissingRow(logKey, currency->name(), total);
        return currency;
    }
    return nullptr;
}

bool CanPayReward(DB_Currency* currency, std::int64_t amount, std::string_view logKey) {
    if (currency == nullptr) {
        LogMissingRow(logKey, "a currency", amount);
        return false;
    }
    const Managers::WalletManager* wallet = Managers::WalletManager::TryGetInstance();
    if (wallet == nullptr) return false;
    if (wallet->GetBalance(currency) != nullptr) return true;
    LogMissingRow(logKey, currency->name(), amount);
    return false;
}

bool TryPayReward(Managers::WalletManager* wallet, DB_Currency* currency, std::int64_t amount, std::string_view logKey,
                  std::string_view source, engine::GameObject* sender, int particles, bool showUI) {
    // The check comes before the credit, so a refused grant leaves the balance untouched.
    if (wallet == nullptr || !CanPayReward(currency, amount, logKey)) return false;
    wallet->AddBalance(currency, amount, source, source, sender, particles, showUI);
    return true;
}

}  // namespace Vexa::Game::LiveOps
