/*
 * Decides whether the double reward at the level end can be watched for free, has to be paid for
 * or is not limited at all. One settings row holds the limits, the used count and the end of the
 * cooldown. The first free watch starts the cooldown; once the free watches are used up, further
 * ones cost the row's price until it ends, and then the count restarts at 0. Most queries refresh
 * that state first, so asking a question can reset the row and write the save file. With gating
 * off, watching is open and the paid path is closed.
 */
#include "game/meta/rewards/LevelEndDoubleRewardGate.h"

#include <algorithm>
#include <fmt/format.h>

#include "data/core/DB_Currency.h"
#include "data/core/DB_CurrencyBalance.h"
#include "data/shop/DB_DoubleRewardSettings.h"
#include "game/boot/PlayerDataSo.h"
#include "game/boot/WalletManager.h"
#include "platform/engine/DateTime.h"
#include "services/analytics/AnalyticManager.h"

namespace Vexa::Game::Managers {

namespace {

DB_DoubleRewardSettings* Row() { return DB_DoubleRewardSettings::E_Default(); }

// A true result also proves that the row exists, so methods that passed this check use Row()
// without testing it again.
bool GatingActive(const DB_DoubleRewardSettings* row) {
    return row != nullptr && row->Enabled() && row->FreeAdsBeforeCooldown() > 0;
}

// The row must not be null. With 3 free ads, counts 0 to 2 leave quota and 3 does not.
bool QuotaLeft(const DB_DoubleRewardSettings* row) { return row->FreeAdsUsed() < row->FreeAdsBeforeCooldown(); }

}  // namespace

void LevelEndDoubleRewardGate::RefreshCooldownIfExpired() {
    DB_DoubleRewardSettings* row = Row();
    if (row == nullptr) return;
    const engine::DateTime end = row->CoolDownEndTime();
    // MinValue means that no cooldown was started, so it must not count as one that has ended.
    const bool windowEnded = end > engine::DateTime::MinValue && end <= engine::DateTime::Now();
    if (!windowEnded) {
        if (!row->Enabled()) return;
        // Without an ended cooldown the count is reset in one more case: the quota is used up but
        // no cooldown is running. Otherwise the row would offer neither a free nor a paid watch.
        if (row->FreeAdsBeforeCooldown() < 1 || QuotaLeft(row)) return;
        if (IsCooldownActive(row)) return;
    }
    row->SetFreeAdsUsed(0);
    row->SetCoolDownEndTime(engine::DateTime::MinValue);
    SaveProgress();
}

bool LevelEndDoubleRewardGate::IsGatingActive() { return GatingActive(Row()); }

bool LevelEndDoubleRewardGate::ShouldDisplayDoubleRewardWatchButton() {
    RefreshCooldownIfExpired();
    const DB_DoubleRewardSettings* row = Row();
    if (!GatingActive(row)) return true;
    return QuotaLeft(row) || IsCooldownActive(row);
}

bool LevelEndDoubleRewardGate::NextDoubleRewardWatchRequiresRewardedAd() {
    RefreshCooldownIfExpired();
    if (!IsGatingActive()) return true;
    // While gated, a free watch is the one that needs the ad; with the quota used up the answer is
    // false.
    return CanWatchForFree();
}

bool LevelEndDoubleRewardGate::CanWatchForFree() {
    if (!IsGatingActive()) return true;
    RefreshCooldownIfExpired();
    return CanWatchForFree(Row());
}

bool LevelEndDoubleRewardGate::CanWatchForFree(const DB_DoubleRewardSettings* row) {
    return row != nullptr && QuotaLeft(row);
}

bool LevelEndDoubleRewardGate::CanInteractDoubleRewardWatchButton() {
    if (!IsGatingActive()) return true;
    RefreshCooldownIfExpired();
    const DB_DoubleRewardSettings* row = Row();
    if (QuotaLeft(row)) return true;
    std::string reason;
    return CanWatchWithPaid(row, reason);
}

bool LevelEndDoubleRewardGate::CanShowWatchAdButton() { return CanInteractDoubleRewardWatchButton(); }

bool LevelEndDoubleRewardGate::IsDoubleRewardInPaidCooldownPhase() {
    if (!IsGatingActive()) return false;
    RefreshCooldownIfExpired();
    const DB_DoubleRewardSettings* row = Row();
    return IsCooldownActive(row) && !QuotaLeft(row);
}

bool LevelEndDoubleRewardGate::CanWatchWithPaid(std::string& reason) {
    reason.clear();
    if (!IsGatingActive()) return false;
    RefreshCooldownIfExpired();
    return CanWatchWithPaid(Row(), reason);
}

// The first failed check sets the reason, so their order decides what is reported. The null check
// must stay first because the later ones read the row, and an empty reason means the watch can be
// paid for.
bool LevelEndDoubleRewardGate::CanWatchWithPaid(const DB_DoubleRewardSettings* row, std::string& reason) {
    reason.clear();
    if (row == nullptr) reason = "settings_null";
    else if (!IsCooldownActive(row)) reason = "not_in_cooldown";
    else if (QuotaLeft(row)) reason = "still_has_free_quota";
    else if (row->PriceCurrency() == nullptr || row->Price() <= 0) reason = "paid_not_configured";
    else if (WalletManager::Instance() == nullptr) reason = "wallet_null";
    else {
        const DB_CurrencyBalance* balance = WalletManager::Instance()->GetBalance(row->PriceCurrency());
        if (balance == nullptr || balance->Amount() < static_cast<std::int64_t>(row->Price()))
            reason = "not_enough_currency";
    }
    return reason.empty();
}

bool LevelEndDoubleRewardGate::TrySpendForPaidWatch() {
    DB_DoubleRewardSettings* row = Row();
    if (!GatingActive(row)) return false;
    // Refreshed before the check, so a cooldown that has just ended gives the free quota back and
    // nothing is charged.
    RefreshCooldownIfExpired();
    std::string reason;
    WalletManager* wallet = WalletManager::Instance();
    if (!CanWatchWithPaid(row, reason) || wallet == nullptr) return false;
    DB_Currency* currency = row->PriceCurrency();
    wallet->SpendBalance(currency, row->Price(), SpendSource, SpendGaItemType, nullptr);
    if (AnalyticManager* analytics = AnalyticManager::Instance())
        analytics->GoldCurrencySpent(std::string(SpendSource), currency ? currency->name() : std::string(),
                                     row->Price());
    SaveProgress();
    return true;
}

void LevelEndDoubleRewardGate::OnSuccessfulRewardedWatch(bool usedPaidPath) {
    DB_DoubleRewardSettings* row = Row();
    if (!GatingActive(row) || usedPaidPath) return;
    RefreshCooldownIfExpired();
    row->SetFreeAdsUsed(row->FreeAdsUsed() + 1);
    // The cooldown runs from the first free watch, not from the last. A negative length counts as
    // 0, which ends the cooldown at once, and the next refresh clears the count.
    if (row->FreeAdsUsed() == 1)
        row->SetCoolDownEndTime(engine::DateTime::Now().AddHours(std::max(row->CooldownHours(), 0.f)));
    SaveProgress();
}

std::optional<engine::TimeSpan> LevelEndDoubleRewardGate::GetRemainingCooldown() {
    const DB_DoubleRewardSettings* row = Row();
    if (row == nullptr || !IsCooldownActive(row)) return std::nullopt;
    const engine::TimeSpan left = row->CoolDownEndTime() - engine::DateTime::Now();
    // The clock is read again after the check above, so the cooldown can end in between; the
    // result then is zero, not negative.
    return left > engine::TimeSpan::Zero ? left : engine::TimeSpan::Zero;
}

std::string LevelEndDoubleRewardGate::BuildWatchAdHintText() {
    if (!IsGatingActive()) return {};
    RefreshCooldownIfExpired();
    const DB_DoubleRewardSettings* row = Row();
    if (!IsCooldownActive(row) || QuotaLeft(row)) return {};
    const std::optional<engine::TimeSpan> remaining = GetRemainingCooldown();
    if (!remaining) return {};
    const DB_Currency* currency = row->PriceCurrency();
    return fmt::format("Free in {} \u2014 {} {}", FormatTimeSpan(*remaining), row->Price(),
                       currency ? currency->name() : std::string("?"));
}

std::string LevelEndDoubleRewardGate::FormatTimeSpan(engine::TimeSpan duration) {
    const std::int64_t ticks = duration.Ticks();
    // Hours come from the total ticks, so 25 hours show as 25h and do not wrap at a day. 3725 s
    // gives "1h 02m", 125 s "2m 05s" and 45 s "45s".
    if (ticks >= engine::TimeSpan::TicksPerHour)
        return fmt::format("{}h {:02}m", ticks / engine::TimeSpan::TicksPerHour, duration.Minutes());
    if (ticks >= engine::TimeSpan::TicksPerMinute)
        return fmt::format("{}m {:02}s", duration.Minutes(), duration.Seconds());
    return fmt::format("{}s", duration.Seconds());
}

bool LevelEndDoubleRewardGate::IsCooldownActive(const DB_DoubleRewardSettings* row) {
    return row != nullptr && row->CoolDownEndTime() > engine::DateTime::Now();
}

void LevelEndDoubleRewardGate::SaveProgress() { Vexa::Core::Data::PlayerDataSo::SaveToFile(); }

}  // namespace Vexa::Game::Managers
