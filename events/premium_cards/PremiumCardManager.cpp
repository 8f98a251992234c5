/*
 * Sells timed cards whose effects last until the end time in their row. A purchase sets or extends
 * that time and applies the card's benefits; the expiry check undoes them and clears it. Prestige,
 * Diamond and income effects are computed on demand from the active card, whereas Energy and Raid
 * cards overwrite regeneration rows, so the earlier values are stored first and put back on
 * expiry. The rest of the game reaches this code through the LiveOps hooks set in OnEnable.
 * RunExpiryAndReapply must run at startup and level load so that the rows match the cards.
 */
#include "events/premium_cards/PremiumCardManager.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <cmath>
#include <limits>
#include <string>

#include <fmt/format.h>

#include "core/LogSystem.h"
#include "data/core/DB_Currency.h"
#include "data/core/DB_CurrencyBalance.h"
#include "data/core/DB_CurrencyRegeneration.h"
#include "data/core/DB_PlayerProgress.h"
#include "data/events/DB_GameEvent.h"
#include "data/events/DB_PremiumCardDiamondConfig.h"
#include "data/events/DB_PremiumCardEnergyConfig.h"
#include "data/events/DB_PremiumCardEventOverride.h"
#include "data/events/DB_PremiumCardPrestigeConfig.h"
#include "data/events/DB_PremiumCardRaidConfig.h"
#include "data/events/DB_PremiumCardRaidIncomeBonus.h"
#include "data/shop/DB_ShopItem.h"
#include "events/blessings/BlessingsManager.h"
#include "events/common/LiveOpsHooks.h"
#include "game/boot/PlayerDataSo.h"
#include "game/boot/WalletManager.h"
#include "platform/engine/DateTime.h"
#include "platform/engine/HookSlot.h"
#include "platform/engine/PlayerPrefs.h"
#include "ui/framework/FrameworkHooks.h"

namespace Vexa::Game::Managers::PremiumCard {

using Core::Utilities::LogSystem;
using engine::DateTime;

namespace {

// Configs are read from lists of related rows; the first one counts and an empty list gives null.
template <typename T>
T* First(const std::vector<T*>& list) {
    return list.empty() ? nullptr : list.front();
}

// MinValue in an end time means the card is not running. DeactivateCard writes it back for that
// reason.
bool IsUnset(const DateTime& time) { return time == DateTime::MinValue; }

std::string_view TypeName(ePremiumCardType type) {
    switch (type) {
        case ePremiumCardType::Prestige: return "Prestige";
        case ePremiumCardType::Diamond: return "Diamond";
        case ePremiumCardType::Energy: return "Energy";
        case ePremiumCardType::Raid: return "Raid";
        case ePremiumCardType::Blessings: return "Blessings";
    }
    return "Unknown";
}

// The position of the event in its table, or -1 for an event that is not found there.
int EventRowIndex(const DB_GameEvent* gameEvent) {
    const auto events = DB_GameEvent::FindEntities();
    const auto it = std::find(events.begin(), events.end(), gameEvent);
    return it == events.end() ? -1 : static_cast<int>(it - events.begin());
}

// The key is built from the row's position, so the order of the game event table must not change
// while an original maximum is stored, or the value would be read for another event.
std::string RaidPrefsKey(const DB_GameEvent* gameEvent) {
    return std::string(PremiumCardManager::RAID_ORIGINAL_MAX_PREFS_PREFIX) + std::to_string(EventRowIndex(gameEvent));
}

WalletManager* Wallet() { return WalletManager::Instance(); }

// The framework's Energy bar follows the cards' change of its maximum.
VEXA_LINKED_HOOK const bool kEnergyMaxHook = (
    ::Vexa::UI::Core::FrameworkHooks::SubscribeEnergyMaxChanged() =
        [](std::function<void()> changed) {
            // The instance is looked up when a listener subscribes. If there is none at that time,
            // the listener gets an empty subscription and hears nothing.
            PremiumCardManager* cards = PremiumCardManager::TryGetInstance();
            return cards != nullptr ? cards->OnEnergyCardMaxBalanceChanged.SubscribeScoped(std::move(changed))
                                    : engine::ScopedSubscription();
        },
    true);

}  // namespace

void PremiumCardManager::OnEnable() {
    SingletonManager::OnEnable();
    using LiveOps::LiveOpsHooks;
    LiveOpsHooks::MigrateLegacyEnergyBoost = [] { return MigrateLegacyEnergyBoost(); };
    // The hooks look up the instance when called instead of capturing this one, so they do nothing
    // when no manager exists.
    LiveOpsHooks::StartupCardChecks = [] {
        if (auto* cards = PremiumCardManager::TryGetInstance()) cards->RunExpiryAndReapply();
    };
    // This copies the hook's present value, so it must come after StartupCardChecks is set.
    LiveOpsHooks::LevelLoadCardChecks = LiveOpsHooks::StartupCardChecks;
    LiveOpsHooks::ApplyIncomeBonus = [](std::int64_t amount, DB_Currency* currency) {
        return ApplyIncomeBonus(amount, currency);
    };
    LiveOpsHooks::ApplyIncomeBonusValue = [](float value, DB_Currency* currency) {
        return ApplyIncomeBonus(value, currency);
    };
    LiveOpsHooks::PrestigeWalletBonusMultiplier = [] { return GetPrestigeWalletBonusMultiplier(); };
    LiveOpsHooks::LevelStartCardRewards = [] { TryGrantLevelStartDiamond(); };
    LiveOpsHooks::EraStartCardRewards = [] { TryGrantEraStartDiamond(); };
    LiveOpsHooks::PostPrestigeCardRewards = [] { TryGrantPostPrestigeCardRewards(); };
    LiveOpsHooks::ActivatePremiumCard = [](DB_PremiumCard* card) {
        if (auto* cards = PremiumCardManager::TryGetInstance()) cards->ActivateFromPurchase(card);
    };
    LiveOpsHooks::CanActivatePremiumCard = [](const DB_PremiumCard* card, std::string& reason) {
        return CanActivateFromPurchase(card, reason);
    };
}

void PremiumCardManager::OnDisable() {
    using LiveOps::LiveOpsHooks;
    // The hooks are shared by the whole game. A second instance being disabled must not clear them
    // while another one is live.
    if (TryGetInstance() == this || TryGetInstance() == nullptr) {
        LiveOpsHooks::StartupCardChecks = nullptr;
        LiveOpsHooks::LevelLoadCardChecks = nullptr;
        LiveOpsHooks::ApplyIncomeBonus = nullptr;
        LiveOpsHooks::ApplyIncomeBonusValue = nullptr;
        LiveOpsHooks::PrestigeWalletBonusMultiplier = nullptr;
        LiveOpsHooks::LevelStartCardRewards = nullptr;
        LiveOpsHooks::EraStartCardRewards = nullptr;
        LiveOpsHooks::PostPrestigeCardRewards = nullptr;
        LiveOpsHooks::ActivatePremiumCard = nullptr;
        LiveOpsHooks::CanActivatePremiumCard = nullptr;
        // The migration works on rows alone and stays reachable.
    }
    SingletonManager::OnDisable();
}

// Life cycle.

DB_PremiumCard* PremiumCardManager::GetCard(ePremiumCardType type) {
    // Disabled cards are skipped, so a card that is switched off in its table has no effects even
    // if time is left on it. Of several enabled cards of one type, the first found provides the
    // effects.
    return DB_PremiumCard::FindEntity([type](DB_PremiumCard* c) { return c->Enabled() && c->CardType() == type; });
}

bool PremiumCardManager::IsActive(ePremiumCardType type) { return IsActive(GetCard(type)); }

bool PremiumCardManager::IsActive(const DB_PremiumCard* card) {
    // The end moment itself no longer counts as active, which matches the expiry check's now >=
    // EndTime: at any moment a dated, enabled card is either active or due for expiry.
    return card != nullptr && card->Enabled() && !IsUnset(card->EndTime()) && DateTime::Now() < card->EndTime();
}

engine::TimeSpan PremiumCardManager::GetRemainingTime(ePremiumCardType type) {
    const DB_PremiumCard* card = GetCard(type);
    if (card == nullptr || IsUnset(card->EndTime())) return engine::TimeSpan::Zero;
    const engine::TimeSpan left = card->EndTime() - DateTime::Now();
    return left > engine::TimeSpan::Zero ? left : engine::TimeSpan::Zero;
}

bool PremiumCardManager::IsPremiumCardShopItem(const DB_ShopItem* item) {
    // The item decides by the kind of row it points to, not by a flag of its own.
    return item != nullptr && dynamic_cast<const DB_PremiumCard*>(item->Item()) != nullptr;
}

void PremiumCardManager::ActivateFromPurchase(const DB_ShopItem* item) {
    if (item == nullptr) return;
    if (auto* card = dynamic_cast<DB_PremiumCard*>(item->Item())) ActivateFromPurchase(card);
}

// Used for first purchases and renewals alike. The end time is set before the benefits are applied
// and before the event is raised, so listeners that ask whether the card is active get true.
// Saving comes last, so row changes made by those listeners are in the save too.
void PremiumCardManager::ActivateFromPurchase(DB_PremiumCard* card) {
    if (card == nullptr || !card->Enabled()) {
        LogSystem::LogWarning(LOG_KEY, "Cannot activate premium card - card is null or disabled.");
        return;
    }
    // A duration below one day falls back to 30 days.
    const int days = card->DurationDays() >= 1 ? card->DurationDays() : 30;
    // Renewing adds to the time left: a 30-day card with 5 days remaining ends 35 days from now. A
    // card that has lapsed starts again from now.
    const DateTime base = IsActive(card) ? card->EndTime() : DateTime::Now();
    card->SetEndTime(base.AddDays(days));
    switch (card->CardType()) {
        case ePremiumCardType::Blessings: break;
        case ePremiumCardType::Raid: ApplyRaidCardBenefits(card); break;
        case ePremiumCardType::Energy: ApplyEnergyCardBenefits(card, true); break;
        default:
            // A card with another type can still be recognised as the blessings card. Its type is
            // corrected here, and the type is read again after the switch so that the blessings
            // end time is synced on this same purchase.
            if (Blessings::BlessingsManager::IsBlessingsPremiumCard(card))
                card->SetCardType(ePremiumCardType::Blessings);
            break;
    }
    // The blessings card's own end time follows the premium row's.
    if (card->CardType() == ePremiumCardType::Blessings)
        if (auto* blessings = Blessings::BlessingsManager::TryGetInstance())
            blessings->SyncCardEndTimeFromPremium(card->EndTime());
    LogSystem::Log(LOG_KEY,
                   fmt::format("Activated {} card until {}", TypeName(card->CardType()), card->EndTime().ToString()));
    OnPremiumCardActivated.Invoke(card->CardType());
    SaveProgress();
}

// Lets a shop refuse before payment. Beyond being enabled, the card needs a wallet row for its
// activation reward, if it has one, because GrantCardReward would skip a currency without a row.
// The reason is left untouched on success.
bool PremiumCardManager::CanActivateFromPurchase(const DB_PremiumCard* card, std::string& reason) {
    if (card == nullptr || !card->Enabled()) {
        reason = "The premium card " + (card != nullptr ? card->name() : std::string("none")) + " is disabled";
        return false;
    }
    DB_Currency* grant = ActivationRewardCurrency(card);
    if (grant == nullptr || (Wallet() != nullptr && Wallet()->GetBalance(grant) != nullptr)) return true;
    reason = "No wallet row for " + grant->name();
    return false;
}

// Null means that activation pays nothing. Both the purchase check and the grant take the currency
// from here, so the balance row checked is the one that gets paid.
DB_Currency* PremiumCardManager::ActivationRewardCurrency(const DB_PremiumCard* card) {
    if (card == nullptr || card->CardType() != ePremiumCardType::Energy) return nullptr;
    const DB_PremiumCardEnergyConfig* config = First(card->PremiumCardEnergyConfig());
    if (config == nullptr || config->ActivationEnergyReward() <= 0) return nullptr;
    // A config without a target balance, or with one that names no currency, pays Energy.
    return config->TargetBalance() != nullptr && config->TargetBalance()->Currency() != nullptr
               ? config->TargetBalance()->Currency()
               : DB_Currency::E_Energy();
}

// One clock value serves the whole pass, so cards ending together are treated alike. Cards without
// an end time are skipped, which keeps an expired card from being deactivated a second time.
void PremiumCardManager::CheckAndDeactivateExpiredCards() {
    const DateTime now = DateTime::Now();
    for (DB_PremiumCard* card : DB_PremiumCard::FindEntities())
        if (card->Enabled() && !IsUnset(card->EndTime()) && now >= card->EndTime()) DeactivateCard(card);
}

// Undoes the card's lasting changes, then clears the end time. Prestige and Diamond cards need no
// undoing, because their effects are read from the active card and stop with it. Listeners run
// after the row is cleared and before the save.
void PremiumCardManager::DeactivateCard(DB_PremiumCard* card) {
    if (card == nullptr) return;
    switch (card->CardType()) {
        case ePremiumCardType::Raid: RestoreRaidRegen(card); break;
        case ePremiumCardType::Energy: RestoreEnergyRegen(card); break;
        case ePremiumCardType::Blessings:
            if (auto* blessings = Blessings::BlessingsManager::TryGetInstance())
                blessings->SyncCardEndTimeFromPremium(DateTime::MinValue);
            break;
        default: break;
    }
    card->SetEndTime(DateTime::MinValue);
    LogSystem::Log(LOG_KEY, fmt::format("{} card expired.", TypeName(card->CardType())));
    OnPremiumCardExpired.Invoke(card->CardType());
    SaveProgress();
}

void PremiumCardManager::ReapplyActiveEnergyRegenIfNeeded() {
    DB_PremiumCard* card = GetCard(ePremiumCardType::Energy);
    // The false keeps the activation reward tied to purchases; this runs at every startup and
    // level load and would otherwise pay it each time.
    if (IsActive(card)) ApplyEnergyCardBenefits(card, false);
}

void PremiumCardManager::ReapplyActiveRaidRegenIfNeeded() {
    DB_PremiumCard* card = GetCard(ePremiumCardType::Raid);
    if (IsActive(card)) ApplyRaidCardBenefits(card);
}

// Expired cards are undone first, then the overrides of cards still running are written again. The
// reverse order could let a restore overwrite a value that had just been reapplied.
void PremiumCardManager::RunExpiryAndReapply() {
    CheckAndDeactivateExpiredCards();
    ReapplyActiveEnergyRegenIfNeeded();
    ReapplyActiveRaidRegenIfNeeded();
}

engine::Routine PremiumCardManager::DOInitialization() {
    RunExpiryAndReapply();
    co_yield nullptr;
}

// Moves the older boost fields from the player progress onto the Energy card. Clearing those
// fields at the end makes it a one-time step: the next call finds no end time and returns false.
// It does not save; true tells the caller that rows have changed. It is static and also works when
// no manager instance exists.
bool PremiumCardManager::MigrateLegacyEnergyBoost() {
    DB_PlayerProgress* progress = DB_PlayerProgress::E_Default();
    if (progress == nullptr || IsUnset(progress->EnergyBoostEndTime())) return false;
    DB_PremiumCard* card = GetCard(ePremiumCardType::Energy);
    // Without an enabled Energy card the old fields are kept, so a later call can still move them.
    if (card == nullptr) {
        LogSystem::LogWarning(LOG_KEY, "Legacy energy boost found but Energy premium card row is missing.");
        return false;
    }
    DB_PremiumCardEnergyConfig* config = First(card->PremiumCardEnergyConfig());
    // An end time already on the card wins over the old one. A boost that has run out is moved as
    // well, and the next expiry check then restores the original values.
    if (IsUnset(card->EndTime())) card->SetEndTime(progress->EnergyBoostEndTime());
    if (config != nullptr) {
        // The stored originals must be in the config before ApplyEnergyOverride runs. It takes the
        // regeneration row's current values as originals when the config has none, and under a
        // running boost those may be the raised ones.
        if (progress->OriginalMaxBalance() > 0 && config->OriginalMaxBalance() <= 0)
            config->SetOriginalMaxBalance(progress->OriginalMaxBalance());
        if (progress->OriginalCycleDuration() > 0.f && config->OriginalCycleDuration() <= 0.f)
            config->SetOriginalCycleDuration(progress->OriginalCycleDuration());
    }
    progress->SetEnergyBoostEndTime(DateTime::MinValue);
    progress->SetOriginalMaxBalance(0);
    progress->SetOriginalCycleDuration(0.f);
    // Without an instance the event is skipped, but the regeneration row is still updated.
    if (IsActive(card)) ApplyEnergyOverride(card, TryGetInstance(), false);
    LogSystem::Log(LOG_KEY, "Migrated legacy EnergyBoostEndTime to PremiumCard Energy row.");
    return true;
}

void PremiumCardManager::SaveProgress() {
    if (Core::Data::PlayerDataSo::Instance() != nullptr) Core::Data::PlayerDataSo::SaveToFile();
}

// Effects.

DB_PremiumCardPrestigeConfig* PremiumCardManager::GetActivePrestigeConfig() {
    DB_PremiumCard* card = GetCard(ePremiumCardType::Prestige);
    return IsActive(card) ? First(card->PremiumCardPrestigeConfig()) : nullptr;
}

DB_PremiumCardDiamondConfig* PremiumCardManager::GetActiveDiamondConfig() {
    DB_PremiumCard* card = GetCard(ePremiumCardType::Diamond);
    return IsActive(card) ? First(card->PremiumCardDiamondConfig()) : nullptr;
}

DB_PremiumCardEnergyConfig* PremiumCardManager::GetActiveEnergyConfig() {
    DB_PremiumCard* card = GetCard(ePremiumCardType::Energy);
    return IsActive(card) ? First(card->PremiumCardEnergyConfig()) : nullptr;
}

DB_PremiumCardRaidConfig* PremiumCardManager::GetActiveRaidConfig() {
    DB_PremiumCard* card = GetCard(ePremiumCardType::Raid);
    return IsActive(card) ? First(card->PremiumCardRaidConfig()) : nullptr;
}

float PremiumCardManager::GetPrestigeWalletBonusMultiplier() {
    const DB_PremiumCardPrestigeConfig* config = GetActivePrestigeConfig();
    // A bonus of 25 gives 1.25; no active card, or a bonus of zero or less, gives the neutral 1.
    if (config == nullptr || config->PrestigeWalletBonusPercent() <= 0.f) return 1.f;
    return 1.f + config->PrestigeWalletBonusPercent() / 100.f;
}

// Percentages are added, not compounded: 10 from the Prestige card and 15 from the Raid card make
// 25, so 1000 becomes 1250 and not 1265. The Raid card may list one currency more than once, and
// each matching row counts.
double PremiumCardManager::GetIncomeBonusPercent(const DB_Currency* currency) {
    if (currency == nullptr) return 0.0;
    double percent = 0.0;
    if (const DB_PremiumCardPrestigeConfig* prestige = GetActivePrestigeConfig();
        prestige != nullptr && prestige->IncomeBonusCurrency() == currency)
        percent += prestige->IncomeBonusPercent();
    if (const DB_PremiumCardRaidConfig* raid = GetActiveRaidConfig())
        for (const DB_PremiumCardRaidIncomeBonus* bonus : raid->PremiumCardRaidIncomeBonus())
            if (bonus != nullptr && bonus->Currency() != nullptr && bonus->Currency() == currency)
                percent += bonus->BonusPercent();
    return percent;
}

float PremiumCardManager::ApplyIncomeBonus(float amount, const DB_Currency* currency) {
    const double percent = GetIncomeBonusPercent(currency);
    // Sums of zero or below leave the amount as it is, so a negative percent in a table never
    // lowers income.
    if (percent <= 0.0) return amount;
    return amount * static_cast<float>(percent / 100.0 + 1.0);
}

// Whole amounts take the exact integer path, since a float cannot hold every large 64-bit value.
std::int64_t PremiumCardManager::ApplyIncomeBonus(std::int64_t amount, const DB_Currency* currency) {
    return ApplyIncomeBonusPercent(amount, GetIncomeBonusPercent(currency));
}

namespace {

// A percent as the decimal it was written as: a table's single-precision value (or a sum of them
// that is still one) by its shortest float digits, so 33.3 is 333 x 10^-1 and not 33.2999992;
// any other value by its shortest double digits. False for a value that is not finite.
bool PercentDecimal(double percent, __int128& mantissa, int& exponent) {
    // An infinite percent has no digits to read; the caller turns this false into a saturated
    // result.
    if (!std::isfinite(percent)) return false;
    char text[64];
    const float single = static_cast<float>(percent);
    const std::to_chars_result written = std::isfinite(single) && static_cast<double>(single) == percent
                                             ? std::to_chars(text, text + sizeof text, single)
                                             : std::to_chars(text, text + sizeof text, percent);
    mantissa = 0;
    exponent = 0;
    bool fraction = false;
    // Digits build the mantissa, and each one after the point lowers the exponent. 1.5e-07 gives
    // 15 with -1, and the written exponent -7 makes it -8. Signs are not read here, so the percent
    // must be positive, which the caller ensures.
    for (const char* c = text; c != written.ptr; ++c) {
        if (*c == '.') {
            fraction = true;
        } else if (*c >= '0' && *c <= '9') {
            mantissa = mantissa * 10 + (*c - '0');
            if (fraction) --exponent;
        } else if (*c == 'e') {
            int shift = 0;
            // from_chars does not accept a leading plus, so the one in a text such as 1e+20 is
            // stepped over.
            std::from_chars(c + 1 + (c[1] == '+' ? 1 : 0), written.ptr, shift);
            exponent += shift;
            break;
        }
    }
    return true;
}

// The exponent must stay at 38 or below, as 10^38 is the largest power of ten a signed 128-bit
// integer holds. The caller checks this before each call.
__int128 PowerOfTen(int n) {
    __int128 p = 1;
    while (n-- > 0) p *= 10;
    return p;
}

}  // namespace

std::int64_t PremiumCardManager::ApplyIncomeBonusPercent(std::int64_t amount, double percent) {
    // The negated test also sends a NaN percent back with the amount unchanged. Zero leaves here
    // too, so the sign of the amount picks the right limit below.
    if (!(percent > 0.0) || amount == 0) return amount;
    // amount x (1 + percent / 100) worked exactly on the percent's decimal digits, halves to the
    // even neighbour; only a result beyond the 64-bit range saturates.
    constexpr std::int64_t maxValue = std::numeric_limits<std::int64_t>::max();
    constexpr std::int64_t minValue = std::numeric_limits<std::int64_t>::min();
    const std::int64_t saturated = amount > 0 ? maxValue : minValue;
    __int128 mantissa = 0;
    int exponent = 0;
    if (!PercentDecimal(percent, mantissa, exponent)) return saturated;
    // A percent written out in whole digits (1.2345678901234568e20 as 21 digits) times a large
    // amount is beyond even 128 bits: that too saturates.
    __int128 bonus = 0;  // x 10^(exponent - 2)
    if (__builtin_mul_overflow(static_cast<__int128>(amount), mantissa, &bonus)) return saturated;
    // The two extra places are the division by 100 in percent. For 10 at 33.3 the bonus is 10 x
    // 333 = 3330 with scale -3, that is 3.33, and the result is 13.
    const int scale = exponent - 2;
    __int128 total = 0;
    if (scale >= 0) {
        __int128 scaled = 0;
        // A scale of zero or more leaves no fraction, so nothing is rounded. A percent of 100000
        // is written 1e+05: mantissa 1, scale 3, and an amount of 7 becomes 7 + 7000 = 7007. The
        // size test stands before PowerOfTen because its product could not be held beyond 38.
        if (scale > 38 || __builtin_mul_overflow(bonus, PowerOfTen(scale), &scaled)) return saturated;
        if (__builtin_add_overflow(static_cast<__int128>(amount), scaled, &total)) return saturated;
    } else {
        // The bonus is below one half: only a fraction of an amount of at most 19 digits times
        // a mantissa of at most 17.
        if (-scale > 36) return amount;
        const __int128 den = PowerOfTen(-scale);
        __int128 q = bonus / den;
        __int128 r = bonus % den;
        // Integer division cuts toward zero, so a negative remainder is shifted to make the
        // quotient a floor and the remainder non-negative. The rounding below then works for both
        // signs: -5 at 50 has bonus -250 over 100, giving -3 and 50, and the total -8.
        if (r < 0) {
            q -= 1;
            r += den;
        }
        total = amount + q;
        // Rounds up past one half, and at exactly one half when the total is odd. 5 at 50 percent
        // is 7.5: total 7, remainder 50 of 100, so 8. 3 at 50 percent is 4.5: total 4 is even and
        // stays.
        if (2 * r > den || (2 * r == den && (total & 1) != 0)) total += 1;
    }
    // The total is still 128 bits wide, so it must be limited before the cast narrows it.
    if (total > maxValue) return maxValue;
    if (total < minValue) return minValue;
    return static_cast<std::int64_t>(total);
}

// Overrides hold just while the Raid card is active. The first row naming the event wins, and the
// result is null whenever the answer is false.
bool PremiumCardManager::TryGetEventOverride(const DB_GameEvent* gameEvent, DB_PremiumCardEventOverride*& result) {
    result = nullptr;
    if (gameEvent == nullptr || !IsActive(ePremiumCardType::Raid)) return false;
    const DB_PremiumCardRaidConfig* raid = GetActiveRaidConfig();
    if (raid == nullptr) return false;
    for (DB_PremiumCardEventOverride* row : raid->PremiumCardEventOverride())
        if (row != nullptr && row->GameEvent() != nullptr && row->GameEvent() == gameEvent) {
            result = row;
            return true;
        }
    return false;
}

// Zero means no override, whether the card is inactive, the event has no row or the row itself
// says 0.
std::int32_t PremiumCardManager::GetTicketMaxBalanceOverride(const DB_GameEvent* gameEvent) {
    DB_PremiumCardEventOverride* row = nullptr;
    return TryGetEventOverride(gameEvent, row) ? row->TicketMaxBalanceOverride() : 0;
}

std::int32_t PremiumCardManager::GetTicketDailyLimitOverride(const DB_GameEvent* gameEvent) {
    DB_PremiumCardEventOverride* row = nullptr;
    return TryGetEventOverride(gameEvent, row) ? row->DailyLimitOverride() : 0;
}

DB_CurrencyRegeneration* PremiumCardManager::GetEnergyRegeneration(const DB_PremiumCardEnergyConfig* config) {
    DB_CurrencyBalance* balance = config != nullptr && config->TargetBalance() != nullptr
                                      ? config->TargetBalance()
                                      : DB_CurrencyBalance::E_Energy();
    return WalletManager::FindRegeneration(balance);
}

DB_CurrencyRegeneration* PremiumCardManager::GetTicketRegeneration(const DB_GameEvent* gameEvent) {
    if (gameEvent == nullptr || gameEvent->TicketCurrency() == nullptr) return nullptr;
    WalletManager* wallet = Wallet();
    if (wallet == nullptr) return nullptr;
    DB_CurrencyBalance* balance = wallet->GetBalance(gameEvent->TicketCurrency());
    return WalletManager::FindRegeneration(balance);
}

void PremiumCardManager::ApplyEnergyCardBenefits(DB_PremiumCard* card, bool grantActivationReward) {
    ApplyEnergyOverride(card, this, grantActivationReward);
}

// Writes the card's limits into the Energy regeneration row, and can be repeated without harm to
// the stored originals. The raiser may be null, which skips the event alone; the reward is paid
// when asked for.
void PremiumCardManager::ApplyEnergyOverride(DB_PremiumCard* card, PremiumCardManager* raiser,
                                             bool grantActivationReward) {
    DB_PremiumCardEnergyConfig* config = card != nullptr ? First(card->PremiumCardEnergyConfig()) : nullptr;
    DB_CurrencyRegeneration* regen = GetEnergyRegeneration(config);
    if (regen == nullptr) {
        LogSystem::LogWarning(LOG_KEY, "Energy regeneration row not found.");
        return;
    }
    if (config != nullptr) {
        // Originals are taken just while neither is stored. With 10 in the row and an override of
        // 20, the first run stores 10 and writes 20; a second run must not store 20 as the
        // original.
        if (config->OriginalMaxBalance() <= 0 && config->OriginalCycleDuration() <= 0.f) {
            config->SetOriginalMaxBalance(regen->MaxBalance());
            config->SetOriginalCycleDuration(regen->CycleDuration());
        }
        // Each override is optional: a maximum below 1 or a cycle time of zero or less keeps the
        // row's own value.
        if (config->MaxBalanceOverride() >= 1) regen->SetMaxBalance(config->MaxBalanceOverride());
        if (config->CycleDurationOverride() > 0.f) regen->SetCycleDuration(config->CycleDurationOverride());
    }
    if (raiser != nullptr) raiser->OnEnergyCardMaxBalanceChanged.Invoke();
    if (!grantActivationReward || config == nullptr || config->ActivationEnergyReward() <= 0) return;
    GrantCardReward(ActivationRewardCurrency(card), config->ActivationEnergyReward(), "premium_card_energy_activation",
                    5);
}

// Puts back the stored original for each value separately, falling back to the config's default
// when none is stored. Listeners are told afterwards, so they read the restored maximum.
void PremiumCardManager::RestoreEnergyRegen(DB_PremiumCard* card) {
    DB_PremiumCardEnergyConfig* config = card != nullptr ? First(card->PremiumCardEnergyConfig()) : nullptr;
    DB_CurrencyRegeneration* regen = GetEnergyRegeneration(config);
    if (regen == nullptr) return;
    // With no config row there is nothing stored to go back to, so fixed values are used.
    if (config == nullptr) {
        regen->SetMaxBalance(10);
        regen->SetCycleDuration(60.f);
    } else {
        regen->SetMaxBalance(config->OriginalMaxBalance() > 0 ? config->OriginalMaxBalance()
                                                              : config->DefaultMaxBalance());
        regen->SetCycleDuration(config->OriginalCycleDuration() > 0.f ? config->OriginalCycleDuration()
                                                                      : config->DefaultCycleDuration());
    }
    OnEnergyCardMaxBalanceChanged.Invoke();
}

void PremiumCardManager::ApplyRaidCardBenefits(DB_PremiumCard* card) {
    const DB_PremiumCardRaidConfig* raid = card != nullptr ? First(card->PremiumCardRaidConfig()) : nullptr;
    if (raid == nullptr) return;
    for (const DB_PremiumCardEventOverride* row : raid->PremiumCardEventOverride()) {
        if (row == nullptr || row->GameEvent() == nullptr || row->TicketMaxBalanceOverride() <= 0) continue;
        DB_CurrencyRegeneration* regen = GetTicketRegeneration(row->GameEvent());
        if (regen == nullptr) continue;
        // The original has to be stored before the next line overwrites it.
        EnsureRaidOriginalMaxStored(row->GameEvent(), regen, row->TicketMaxBalanceOverride());
        regen->SetMaxBalance(row->TicketMaxBalanceOverride());
    }
}

void PremiumCardManager::RestoreRaidRegen(DB_PremiumCard* card) {
    const DB_PremiumCardRaidConfig* raid = card != nullptr ? First(card->PremiumCardRaidConfig()) : nullptr;
    if (raid == nullptr) return;
    for (const DB_PremiumCardEventOverride* row : raid->PremiumCardEventOverride()) {
        if (row == nullptr || row->GameEvent() == nullptr) continue;
        DB_CurrencyRegeneration* regen = GetTicketRegeneration(row->GameEvent());
        const std::int64_t stored = GetStoredRaidOriginalMax(row->GameEvent());
        // Without a regeneration row the stored value is kept, so that a later restore can still
        // use it. Without a stored value the maximum is left alone.
        if (regen == nullptr || stored <= 0) continue;
        regen->SetMaxBalance(stored);
        // The stored value is dropped once used, so the next activation records the maximum in
        // force at that time.
        ClearStoredRaidOriginalMax(row->GameEvent());
    }
}

void PremiumCardManager::EnsureRaidOriginalMaxStored(const DB_GameEvent* gameEvent, DB_CurrencyRegeneration* regen,
                                                     std::int64_t overrideMax) {
    // The first stored value stays until it is restored. With a maximum of 5 and an override of
    // 10, activation stores 5 and later reapplications leave it there.
    if (GetStoredRaidOriginalMax(gameEvent) > 0) return;
    // A maximum equal to the override may already come from the card, so it is not recorded as an
    // original.
    if (regen->MaxBalance() != overrideMax) StoreRaidOriginalMax(gameEvent, regen->MaxBalance());
}

std::int64_t PremiumCardManager::GetStoredRaidOriginalMax(const DB_GameEvent* gameEvent) {
    if (gameEvent == nullptr) return 0;
    return engine::PlayerPrefs::GetInt(RaidPrefsKey(gameEvent), 0);
}

void PremiumCardManager::StoreRaidOriginalMax(const DB_GameEvent* gameEvent, std::int64_t value) {
    // Zero is what GetStoredRaidOriginalMax returns for nothing stored, so zero and negative
    // maxima are not written.
    if (gameEvent == nullptr || value <= 0) return;
    engine::PlayerPrefs::SetInt(RaidPrefsKey(gameEvent), static_cast<std::int32_t>(value & 0xffffffff));
    engine::PlayerPrefs::Save();
}

void PremiumCardManager::ClearStoredRaidOriginalMax(const DB_GameEvent* gameEvent) {
    if (gameEvent == nullptr) return;
    engine::PlayerPrefs::DeleteKey(RaidPrefsKey(gameEvent));
    engine::PlayerPrefs::Save();
}

void PremiumCardManager::GrantDiamond(DB_Currency* currency, std::int64_t amount, std::string_view source) {
    // The particle count follows the amount up to ten: 3 gives 3, 250 gives 10. The limit is
    // applied in 64 bits before the cast, so a large amount cannot overflow the int.
    GrantCardReward(currency, amount, source, static_cast<int>(std::min<std::int64_t>(amount, 10)));
}

// Every card grant goes through here: a currency without a wallet row is a content fault that is
// logged and skipped, so it cannot break the level start, the era load or the prestige around it.
void PremiumCardManager::GrantCardReward(DB_Currency* currency, std::int64_t amount, std::string_view source,
                                         int particles) {
    WalletManager* wallet = Wallet();
    if (currency == nullptr || amount <= 0 || wallet == nullptr) return;
    if (wallet->GetBalance(currency) == nullptr) {
        LogSystem::LogError(LOG_KEY, fmt::format("No wallet row for {0}; the {1} grant of {2} is not paid.",
                                                 currency->name(), source, amount));
        return;
    }
    wallet->AddBalance(currency, amount, source, source, nullptr, particles, true);
}

// Pays at each call while the Diamond card is active; there is no record of earlier grants here,
// so the caller decides how often an era start counts. The level and prestige grants work the same
// way.
void PremiumCardManager::TryGrantEraStartDiamond() {
    if (const auto* config = GetActiveDiamondConfig(); config != nullptr && config->EraStartAmount() > 0)
        GrantDiamond(config->RewardCurrency(), config->EraStartAmount(), "premium_card_era_start");
}

void PremiumCardManager::TryGrantLevelStartDiamond() {
    if (const auto* config = GetActiveDiamondConfig(); config != nullptr && config->LevelStartAmount() > 0)
        GrantDiamond(config->RewardCurrency(), config->LevelStartAmount(), "premium_card_level_start");
}

void PremiumCardManager::TryGrantPrestigeStartDiamond() {
    if (const auto* config = GetActiveDiamondConfig(); config != nullptr && config->PrestigeStartAmount() > 0)
        GrantDiamond(config->RewardCurrency(), config->PrestigeStartAmount(), "premium_card_prestige_start");
}

// The currency comes from the balance row named in the Prestige config. Energy stands in both when
// no row is named and when the named row has no currency.
void PremiumCardManager::TryGrantPostPrestigeEnergy() {
    const DB_PremiumCardPrestigeConfig* config = GetActivePrestigeConfig();
    if (config == nullptr || config->PostPrestigeEnergyAmount() <= 0) return;
    DB_Currency* currency = config->PostPrestigeEnergyCurrency() != nullptr
                                ? config->PostPrestigeEnergyCurrency()->Currency()
                                : DB_Currency::E_Energy();
    if (currency == nullptr) currency = DB_Currency::E_Energy();
    GrantCardReward(currency, config->PostPrestigeEnergyAmount(), "premium_card_post_prestige_energy", 5);
}

// Both grants follow a prestige but depend on different cards, Prestige for the energy and Diamond
// for the diamonds, so either can pay without the other.
void PremiumCardManager::TryGrantPostPrestigeCardRewards() {
    TryGrantPostPrestigeEnergy();
    TryGrantPrestigeStartDiamond();
}

}  // namespace Vexa::Game::Managers::PremiumCard
