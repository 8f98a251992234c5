/*
 * Runs the blessings: timed bonuses that the player activates for a number of levels, either
 * through a limited free claim or by paying a currency. Nearly all state lives in table rows, so
 * the static queries work without a manager object; the object itself raises the change actions,
 * listens to game events and connects the hooks that other code calls. An activation marks the row
 * active, grants XP, saves and then announces the change, and each finished level counts the
 * active rows down. A separate blessings card, valid until an end time, makes free claims skip the
 * ad, lowers prices and adds XP. Its end time is also copied to a premium card row.
 */
#include "events/blessings/BlessingsManager.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <memory>
#include <string>

#include <fmt/format.h>

#include "core/EventManager.h"
#include "core/SaturatingCast.h"
#include "core/LogSystem.h"
#include "data/core/DB_Currency.h"
#include "data/core/DB_CurrencyBalance.h"
#include "data/core/DB_EventBus.h"
#include "data/core/DB_PlayerProgress.h"
#include "data/events/DB_PremiumCard.h"
#include "data/shop/DB_ShopItem.h"
#include "data/skills/BlessingLevels.h"
#include "data/skills/DB_BlessingLevelTable.h"
#include "data/skills/DB_Blessings.h"
#include "data/skills/DB_BlessingsCardSettings.h"
#include "data/skills/DB_BlessingsSettings.h"
#include "data/weapons/DB_StatParameters.h"
#include "events/common/EventScreenHooks.h"
#include "events/common/LiveOpsHooks.h"
#include "game/boot/PlayerDataSo.h"
#include "game/boot/WalletManager.h"
#include "game/combat/PlayerWeaponSpawner.h"
#include "game/runner/PlayerController.h"
#include "platform/engine/Debug.h"
#include "platform/engine/SceneManager.h"
#include "platform/sdk/DebugPanel.h"
#include "services/ads/AdManager.h"
#include "services/analytics/AnalyticManager.h"
#include "services/iap/InAppPurchaseManager.h"

namespace Vexa::Game::Managers::Blessings {

using Core::Utilities::LogSystem;
using engine::DateTime;
using engine::TimeSpan;

namespace {

// DateTime::MinValue stands for no time set, both for cooldowns and for card end times.
bool IsUnset(const DateTime& time) { return time == DateTime::MinValue; }

// One free claim when there is no settings row. A negative count is read as 0, which leaves only
// paid claims.
int FreeClaimLimit() {
    const DB_BlessingsSettings* settings = BlessingsManager::Settings();
    return settings != nullptr ? std::max(settings->FreeRewardCount(), 0) : 1;
}

// The manager object a class-level operation raises its actions on: the registered one, else
// the first found in the loaded scenes.
BlessingsManager* FindManager() {
    if (BlessingsManager* current = BlessingsManager::TryGetInstance()) return current;
    return engine::SceneManager::FindFirstObjectByType<BlessingsManager>(true);
}

}  // namespace

// Settings and the blessings on offer.

DB_BlessingsSettings* BlessingsManager::Settings() {
    // The row named Default is preferred, then the first row. Null is returned only when no row is
    // found, so callers must check and bring their own fallback values.
    if (DB_BlessingsSettings::CountEntities() <= 0) return nullptr;
    if (DB_BlessingsSettings* row = DB_BlessingsSettings::GetEntity(std::string_view("Default"))) return row;
    return DB_BlessingsSettings::GetEntity(0);
}

bool BlessingsManager::IsFeatureEnabled() {
    const DB_BlessingsSettings* settings = Settings();
    return settings != nullptr && settings->Enabled();
}

// Needs a settings row that is enabled. An unlock level below 1 opens the feature at once, even
// without a progress row; otherwise a missing progress row keeps it locked.
bool BlessingsManager::IsFeatureUnlocked() {
    const DB_BlessingsSettings* settings = Settings();
    if (settings == nullptr || !settings->Enabled()) return false;
    if (settings->UnlockActualLevel() < 1) return true;
    const DB_PlayerProgress* progress = DB_PlayerProgress::E_Default();
    return progress != nullptr && progress->ActualLevelIndex() >= settings->UnlockActualLevel();
}

std::vector<DB_Blessings*> BlessingsManager::GetEnabledBlessings() {
    std::vector<DB_Blessings*> enabled;
    const int count = DB_Blessings::CountEntities();
    for (int i = 0; i < count; ++i)
        if (DB_Blessings* row = DB_Blessings::GetEntity(i); row != nullptr && row->Enabled()) enabled.push_back(row);
    return enabled;
}

// Levels.

DB_BlessingLevelTable* BlessingsManager::GetLevelRow(const DB_Blessings* blessing, int level) {
    // Looks for an exact level number and returns null for a gap in the table.
    if (blessing == nullptr) return nullptr;
    for (DB_BlessingLevelTable* row : blessing->BlessingLevelTable())
        if (row != nullptr && row->Level() == level) return row;
    return nullptr;
}

DB_BlessingLevelTable* BlessingsManager::GetCurrentLevelRow(const DB_Blessings* blessing) {
    if (blessing == nullptr) return nullptr;
    return Vexa::Data::CurrentBlessingLevelRow(blessing->BlessingLevelTable(), blessing->CurrentLevel());
}

DB_BlessingLevelTable* BlessingsManager::GetNextLevelRow(const DB_Blessings* blessing) {
    if (blessing == nullptr) return nullptr;
    return Vexa::Data::NextBlessingLevelRow(blessing->BlessingLevelTable(), blessing->CurrentLevel());
}

// Level and XP are worked out together from the stored pair and then both written back, because a
// gain can change both. Nothing is saved here; that is left to the caller. Gains of 0 or less are
// ignored.
void BlessingsManager::AddXp(DB_Blessings* blessing, int xp) {
    if (blessing == nullptr || xp <= 0) return;
    const Vexa::Data::BlessingProgress after = Vexa::Data::AddBlessingXP(
        blessing->BlessingLevelTable(), {blessing->CurrentLevel(), blessing->CurrentXP()}, xp);
    blessing->SetCurrentLevel(after.CurrentLevel);
    blessing->SetCurrentXP(after.CurrentXP);
}

// What running blessings give.

float BlessingsManager::GetActiveValue(const DB_StatParameters* stat) {
    // While the feature is locked no bonus applies, even if a row is still marked active.
    if (stat == nullptr || !IsFeatureUnlocked()) return 0.f;
    const int count = DB_Blessings::CountEntities();
    for (int i = 0; i < count; ++i) {
        const DB_Blessings* row = DB_Blessings::GetEntity(i);
        // Stats are matched by row pointer. The first enabled, active row for the stat decides the
        // result, so several blessings on one stat do not add up.
        if (row == nullptr || !row->Enabled() || !row->IsActive() || row->Stat() != stat) continue;
        const DB_BlessingLevelTable* level = GetCurrentLevelRow(row);
        // The search ends here even without a level row; the value is then 0 and later rows are
        // not tried.
        return level != nullptr ? level->Value() : 0.f;
    }
    return 0.f;
}

float BlessingsManager::GetActiveDamageBonusFraction() { return GetActiveValue(DB_StatParameters::E_Damage()); }

float BlessingsManager::GetActiveIncomeBonusFraction() { return GetActiveValue(DB_StatParameters::E_Income()); }

int BlessingsManager::GetActiveTroopBonus() {
    // Held at the int range: a value past it gives the limit, not a wrapped count.
    return ::Vexa::Core::Utilities::TruncateSaturated<int>(
        std::nearbyint(GetActiveValue(DB_StatParameters::E_TroopCount())));
}

// Prices and claims.

std::int32_t BlessingsManager::GetDiscountedPrice(const DB_Blessings* blessing) {
    if (blessing == nullptr) return 0;
    // A negative price counts as 0, and without an active card the price is returned with no
    // rounding at all.
    const std::int32_t price = std::max(blessing->Price(), 0);
    if (!IsCardActive()) return price;
    const DB_BlessingsCardSettings* card = CardSettings();
    // Clamping keeps the factor between 0 and 1, so a card can neither raise a price nor make it
    // negative.
    const float percent = std::clamp(card != nullptr ? card->DiscountPercent() : 0.f, 0.f, 100.f);
    const float factor = 1.f - percent / 100.f;
    // Halves go to the even neighbour (the default rounding mode).
    const float discounted = std::nearbyint(factor * static_cast<float>(price));
    // A price near the int limit rounds up past it in single precision: it stays at the limit
    // instead of turning into a negative, free price.
    return discounted < 0.f ? 0 : ::Vexa::Core::Utilities::TruncateSaturated<std::int32_t>(discounted);
}

int BlessingsManager::GetXpGain() {
    const DB_BlessingsSettings* settings = Settings();
    // The gain is 1 without a settings row, and a negative base counts as 0. An active card adds
    // its bonus on top, unless that bonus is negative.
    int gain = settings != nullptr ? std::max(settings->BaseXPFill(), 0) : 1;
    if (IsCardActive())
        if (const DB_BlessingsCardSettings* card = CardSettings(); card != nullptr && card->XPFillBonus() >= 0)
            gain += card->XPFillBonus();
    return gain;
}

// Once the cooldown has passed, the used free claims and the end time are cleared together and
// saved. The claim queries call this first, so even asking whether a claim is possible can write
// to the row and the save file.
void BlessingsManager::RefreshCooldown(DB_Blessings* blessing) {
    if (blessing == nullptr || IsUnset(blessing->CooldownEndTime())) return;
    if (DateTime::Now() < blessing->CooldownEndTime()) return;
    blessing->SetFreeAdsUsed(0);
    blessing->SetCooldownEndTime(DateTime::MinValue);
    Save();
}

// A blessing that is already running cannot be claimed again. The cooldown is refreshed before the
// count is read, otherwise an expired cooldown would still block the claim.
bool BlessingsManager::CanClaimFree(DB_Blessings* blessing) {
    if (blessing == nullptr || !IsFeatureUnlocked() || blessing->IsActive()) return false;
    RefreshCooldown(blessing);
    return blessing->FreeAdsUsed() < FreeClaimLimit();
}

bool BlessingsManager::CanClaimPaid(DB_Blessings* blessing) {
    if (blessing == nullptr || !IsFeatureUnlocked() || blessing->IsActive()) return false;
    RefreshCooldown(blessing);
    // Paying is offered only when no free claim is left, so the two kinds of claim are never open
    // at the same moment.
    return !CanClaimFree(blessing);
}

// Time until the free claims return, or zero when no cooldown is running. It refreshes first, so a
// cooldown that has just passed is cleared as well as reported as zero.
TimeSpan BlessingsManager::GetRefreshRemaining(DB_Blessings* blessing) {
    if (blessing == nullptr) return TimeSpan::Zero;
    RefreshCooldown(blessing);
    const DateTime end = blessing->CooldownEndTime();
    const DateTime now = DateTime::Now();
    if (IsUnset(end) || !(now < end)) return TimeSpan::Zero;
    return end - now;
}

void BlessingsManager::RefreshAllCooldowns() {
    DB_Blessings::ForEachEntity([](DB_Blessings* row) { RefreshCooldown(row); });
}

// Counts each active blessing down by one level. It works on the rows even without a manager, in
// which case the result is saved but no change is announced.
void BlessingsManager::NotifyLevelProgressed() {
    BlessingsManager* manager = FindManager();
    engine::Debug::Log(
        fmt::format("[{0}] NotifyLevelProgressed mgr={1}", LOG_KEY, manager != nullptr ? "True" : "False"));
    const int count = DB_Blessings::CountEntities();
    // Prepared up front because both early exits below log the same text: no rows at all, and no
    // active row among them.
    const std::string none =
        fmt::format("[{0}] NotifyLevelProgressed: no active blessings (count={1})", LOG_KEY, count);
    if (count <= 0) {
        engine::Debug::Log(none);
        return;
    }
    int counted = 0;
    for (int i = 0; i < count; ++i) {
        DB_Blessings* row = DB_Blessings::GetEntity(i);
        if (row == nullptr || !row->IsActive()) continue;
        // Compared before subtracting: a saved count of INT_MIN must end the blessing, not wrap.
        row->SetRemainingLevels(row->RemainingLevels() > 0 ? row->RemainingLevels() - 1 : 0);
        // The blessing ends on the call that uses up its last level: activated for 5 levels, it
        // goes 4, 3, 2, 1 and turns inactive at 0.
        if (row->RemainingLevels() < 1) {
            row->SetIsActive(false);
            row->SetRemainingLevels(0);
        }
        ++counted;
        engine::Debug::Log(fmt::format("[{0}] Progress \u2192 {1} remaining={2} active={3}", LOG_KEY, row->name(),
                                       row->RemainingLevels(), row->IsActive() ? "True" : "False"));
    }
    // With nothing counted down, the save and the change notice are skipped.
    if (counted == 0) {
        engine::Debug::Log(none);
        return;
    }
    // The file is written before listeners run, and the troop sync comes last so that it sees the
    // rows after expired blessings have ended.
    Save();
    if (manager != nullptr) {
        manager->OnBlessingsChanged.Invoke();
        SyncFieldTroopBonus();
    }
}

// Activation.

void BlessingsManager::TryActivateFree(DB_Blessings* blessing, Callback onDone) {
    // The ad reports its closing and, without a reward, its skip as well: the caller hears once.
    auto done = std::make_shared<Callback>(std::move(onDone));
    // The callback is moved out and the shared slot emptied before the call, so a second report,
    // or one made from inside the callback, finds nothing to run. The explicit reset is needed
    // because a moved-from std::function has no specified content.
    auto finish = [done] {
        if (!*done) return;
        Callback once = std::move(*done);
        *done = nullptr;
        once();
    };
    // This and the other early exits still call finish, so a caller waiting for the result is not
    // left hanging.
    if (!CanClaimFree(blessing)) {
        finish();
        return;
    }
    // With a running card the claim succeeds at once, without an ad, but it still uses up a free
    // slot.
    if (IsCardActive()) {
        ApplyActivation(blessing, true);
        finish();
        return;
    }
    auto* ads = Core::Managers::AdManager::TryGetInstance();
    if (ads == nullptr) {
        finish();
        return;
    }
    // No ad is ready, so this attempt ends without activation; loading is started for a later try.
    if (!ads->IsRewardedAdReady()) {
        ads->PreloadRewardedAd();
        finish();
        return;
    }
    // The ad ends later, when this object may be gone, so the callback holds a Ref and tests it
    // before use.
    engine::Ref<BlessingsManager> self(this);
    ads->ShowRewardedAd(
        FreeAdPlacement,
        [self, blessing, finish] {
            // Activation comes before finish, so the caller's callback already sees the blessing
            // running.
            if (self) self->ApplyActivation(blessing, true);
            finish();
        },
        finish, finish, finish);
}

bool BlessingsManager::TryActivatePaid(DB_Blessings* blessing) {
    // The claim check comes first, so a blessing that is active or still has a free claim cannot
    // be charged for.
    if (!CanClaimPaid(blessing) || blessing->PriceCurrency() == nullptr) return false;
    WalletManager* wallet = WalletManager::TryGetInstance();
    if (wallet == nullptr) return false;
    const std::int32_t amount = GetDiscountedPrice(blessing);
    DB_Currency* currency = blessing->PriceCurrency();
    const DB_CurrencyBalance* balance = wallet->GetBalance(currency);
    // The balance is compared with the discounted amount before anything is spent or activated.
    if (balance == nullptr || balance->Amount() < amount) return false;
    // A price of 0, for instance after a full discount, skips both the spending and its analytics
    // event but still activates. The balance row must exist even then.
    if (amount > 0) {
        wallet->SpendBalance(currency, amount, PaidSpendSource, PaidSpendGaItemType, nullptr);
        if (AnalyticManager* analytics = AnalyticManager::TryGetInstance())
            analytics->GoldCurrencySpent(std::string(PaidSpendSource), currency->name(), amount);
    }
    ApplyActivation(blessing, false);
    return true;
}

// Shared last step of free and paid claims. It does not check whether the claim is allowed;
// callers do that first.
void BlessingsManager::ApplyActivation(DB_Blessings* blessing, bool usedFreeSlot) {
    if (blessing == nullptr) return;
    const DB_BlessingsSettings* settings = Settings();
    // At least one level when settings exist, and 5 without a settings row.
    const int levels = settings != nullptr ? std::max(settings->ActiveDurationLevels(), 1) : 5;
    blessing->SetIsActive(true);
    blessing->SetRemainingLevels(levels);
    if (usedFreeSlot) {
        // The cooldown starts with the first free claim of a round and is not pushed back by later
        // ones. The used count must therefore be tested before it is raised below.
        if (settings != nullptr && blessing->FreeAdsUsed() <= 0 && settings->CooldownHour() > 0.f)
            blessing->SetCooldownEndTime(DateTime::Now().AddHours(settings->CooldownHour()));
        blessing->SetFreeAdsUsed(blessing->FreeAdsUsed() + 1);
    }
    // XP is added before the save, so the file receives the activation and the new level together;
    // listeners are told only afterwards.
    AddXp(blessing, GetXpGain());
    Save();
    OnBlessingsChanged.Invoke();
    SyncFieldTroopBonus();
    LogSystem::Log(LOG_KEY, fmt::format("Activated {0} for {1} levels. XP={2} L={3}", blessing->name(), levels,
                                        blessing->CurrentXP(), blessing->CurrentLevel()));
}

// The blessings card.

DB_BlessingsCardSettings* BlessingsManager::CardSettings() {
    // Same choice as for the general settings: the row named Default, else the first one, else
    // null.
    if (DB_BlessingsCardSettings::CountEntities() <= 0) return nullptr;
    if (DB_BlessingsCardSettings* row = DB_BlessingsCardSettings::GetEntity(std::string_view("Default"))) return row;
    return DB_BlessingsCardSettings::GetEntity(0);
}

bool BlessingsManager::IsCardActive() {
    const DB_BlessingsCardSettings* card = CardSettings();
    // The end time itself no longer counts as active, which matches the moment at which the expiry
    // check clears the card.
    return card != nullptr && card->Enabled() && !IsUnset(card->EndTime()) && DateTime::Now() < card->EndTime();
}

// Never negative: a card past its end gives zero. The enabled flag is not looked at, so a disabled
// card with a later end time still reports the time left.
TimeSpan BlessingsManager::CardRemainingTime() {
    const DB_BlessingsCardSettings* card = CardSettings();
    if (card == nullptr || IsUnset(card->EndTime())) return TimeSpan::Zero;
    const TimeSpan left = card->EndTime() - DateTime::Now();
    return left > TimeSpan::Zero ? left : TimeSpan::Zero;
}

bool BlessingsManager::NameMarksBlessings(const std::string& name) {
    std::string lower = name;
    // The detour through unsigned char is required, since std::tolower is undefined for negative
    // char values, which bytes outside ASCII can produce.
    std::transform(lower.begin(), lower.end(), lower.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return lower.find("bless") != std::string::npos;
}

bool BlessingsManager::IsBlessingsPremiumCard(const DB_PremiumCard* card) {
    return card != nullptr && (card->CardType() == ePremiumCardType::Blessings || NameMarksBlessings(card->name()));
}

DB_PremiumCard* BlessingsManager::FindBlessingsPremiumCard() {
    // An enabled card of the right type is preferred. Only if there is none does the name decide,
    // and then a disabled card is accepted too.
    if (DB_PremiumCard* typed = DB_PremiumCard::FindEntity(
            [](DB_PremiumCard* c) { return c->Enabled() && c->CardType() == ePremiumCardType::Blessings; }))
        return typed;
    return DB_PremiumCard::FindEntity([](DB_PremiumCard* c) { return NameMarksBlessings(c->name()); });
}

void BlessingsManager::PurchaseCard(DB_ShopItem* shopItem, Callback onSuccess, Callback onFailed) {
    // Without a shop item and its product nothing can be bought. This exit and the missing store
    // below both report through onFailed, if one was given.
    if (shopItem == nullptr || shopItem->IAPProduct() == nullptr) {
        LogSystem::LogWarning(LOG_KEY, "Card ShopItem / IAPProduct missing.");
        if (onFailed) onFailed();
        return;
    }
    auto* store = Core::Managers::InAppPurchaseManager::Instance();
    if (store == nullptr) {
        if (onFailed) onFailed();
        return;
    }
    // The store answers later, so the manager is held by a Ref that is tested before the card is
    // activated.
    engine::Ref<BlessingsManager> self(this);
    store->PurchaseProduct(
        shopItem,
        [self, onSuccess](DB_ShopItem*) {
            // The card is activated first, so onSuccess already sees the new end time.
            if (self) self->ActivateCard();
            if (onSuccess) onSuccess();
        },
        [onFailed](DB_ShopItem*, const std::string&, const std::string&) {
            if (onFailed) onFailed();
        },
        CardPurchaseSource);
}

void BlessingsManager::ActivateCard() {
    DB_BlessingsCardSettings* card = CardSettings();
    if (card == nullptr || !card->Enabled()) {
        LogSystem::LogWarning(LOG_KEY, "BlessingsCardSettings missing or disabled.");
        return;
    }
    // A duration of 0 or less still gives one day.
    const int days = std::max(card->DurationDays(), 1);
    // Buying while the card is running extends it from its present end: with 3 days left and a
    // 30-day card, 33 days remain. A lapsed or unset card starts from now.
    const DateTime base = IsCardActive() ? card->EndTime() : DateTime::Now();
    card->SetEndTime(base.AddDays(days));
    // The premium card row is updated before the save, so both end times reach the file together.
    MirrorEndTimeToPremiumCard(card->EndTime());
    Save();
    OnCardChanged.Invoke();
    OnBlessingsChanged.Invoke();
    LogSystem::Log(LOG_KEY, fmt::format("Blessings Card active until {0}", card->EndTime().ToString()));
}

// Copies the end time to the shop's premium card row; MinValue clears it. If no such row exists
// only a warning is logged, and the blessings card itself keeps working.
void BlessingsManager::MirrorEndTimeToPremiumCard(DateTime endTime) {
    DB_PremiumCard* premium = FindBlessingsPremiumCard();
    if (premium == nullptr) {
        LogSystem::LogWarning(LOG_KEY, "PremiumCard.Blessings not found; shop remaining will not sync.");
        return;
    }
    premium->SetEndTime(endTime);
    // A row found by its name alone is given the proper type here, so that later lookups can match
    // it by type if it is enabled.
    if (premium->CardType() != ePremiumCardType::Blessings) premium->SetCardType(ePremiumCardType::Blessings);
}

void BlessingsManager::LendEndTimeToIdlePremiumCard() {
    if (!IsCardActive()) return;
    DB_PremiumCard* premium = FindBlessingsPremiumCard();
    // A premium card with its own time still running is left untouched; only one with an unset or
    // past end time takes over the blessings card's end.
    if (premium == nullptr || (!IsUnset(premium->EndTime()) && DateTime::Now() < premium->EndTime())) return;
    // The settings row needs no null check here, because IsCardActive has already found it.
    premium->SetEndTime(CardSettings()->EndTime());
}

// The opposite direction to MirrorEndTimeToPremiumCard: the premium card is the source, so nothing
// is written back to it. MinValue clears the blessings card.
void BlessingsManager::SyncCardEndTimeFromPremium(DateTime endTime) {
    DB_BlessingsCardSettings* card = CardSettings();
    if (card == nullptr) {
        LogSystem::LogWarning(LOG_KEY, "BlessingsCardSettings missing; cannot sync from PremiumCard.");
        return;
    }
    card->SetEndTime(endTime);
    Save();
    OnCardChanged.Invoke();
    OnBlessingsChanged.Invoke();
    if (IsUnset(endTime)) LogSystem::Log(LOG_KEY, "Blessings Card cleared from PremiumCard expiry.");
    else LogSystem::Log(LOG_KEY, fmt::format("Blessings Card synced from PremiumCard until {0}", endTime.ToString()));
}

void BlessingsManager::CheckAndDeactivateExpiredCard() {
    DB_BlessingsCardSettings* card = CardSettings();
    // Does nothing for a card that is unset or still running, so repeated calls are harmless and
    // one expiry is handled once.
    if (card == nullptr || IsUnset(card->EndTime()) || DateTime::Now() < card->EndTime()) return;
    // Both rows are cleared before the save; a past end time left on either would remain in the
    // file.
    card->SetEndTime(DateTime::MinValue);
    MirrorEndTimeToPremiumCard(DateTime::MinValue);
    Save();
    OnCardChanged.Invoke();
    LogSystem::Log(LOG_KEY, "Blessings Card expired.");
}

// Life cycle.

engine::Routine BlessingsManager::DOInitialization() {
    // An expired card and finished cooldowns are settled from the saved rows during
    // initialization, before the routine yields.
    CheckAndDeactivateExpiredCard();
    RefreshAllCooldowns();
    co_yield nullptr;
}

void BlessingsManager::OnEnable() {
    SingletonManager::OnEnable();
    RegisterDebugOptions();
    using LiveOps::LiveOpsHooks;
    // Passes each change on to the global hook, so code that listens there needs no reference to
    // this object. The scoped subscription ends when the handle is reset in OnDisable.
    _changedRelay = OnBlessingsChanged.SubscribeScoped([] { LiveOpsHooks::BlessingsChanged.Invoke(); });
    // The countdown and the bonuses work on the rows alone, so they stay reachable.
    LiveOpsHooks::NotifyBlessingLevelProgressed = [] { NotifyLevelProgressed(); };
    LiveOpsHooks::BlessingDamageFraction = [] { return GetActiveDamageBonusFraction(); };
    LiveOpsHooks::BlessingIncomeFraction = [] { return GetActiveIncomeBonusFraction(); };
    LiveOpsHooks::BlessingTroopBonus = [] { return GetActiveTroopBonus(); };
    // At the start and after a cloud copy: a lapsed card ends, a running one shows on its shop card.
    LiveOpsHooks::BlessingsCardExpiryCheck = [] {
        // Expiry comes first: a lapsed card is cleared before the loan, which then acts only for a
        // card that is still active.
        if (BlessingsManager* manager = BlessingsManager::TryGetInstance()) manager->CheckAndDeactivateExpiredCard();
        LendEndTimeToIdlePremiumCard();
    };
    // Both listeners capture this, so their handles must be reset before the object goes away;
    // OnDisable does that.
    _initializeListening = Core::Managers::EventManager::Listen(
        DB_EventBus::E_OnGameManagerInitialize(),
        [this](const Core::EventPayload* payload) { HandleGameManagerInitialize(payload); });
    _levelLoadListening = Core::Managers::EventManager::Listen(
        DB_EventBus::E_OnLevelLoad(), [this](const Core::EventPayload* payload) { HandleLevelLoad(payload); });
}

void BlessingsManager::OnDisable() {
    // Listening stops first, so no game event reaches the object while the rest is taken down.
    _initializeListening.Reset();
    _levelLoadListening.Reset();
    _changedRelay.Reset();
    // When another manager is the registered one, its expiry hook and debug entries are left in
    // place. The level, damage, income and troop hooks are not cleared, as they call static
    // functions.
    if (TryGetInstance() == this || TryGetInstance() == nullptr) {
        LiveOps::LiveOpsHooks::BlessingsCardExpiryCheck = nullptr;
        sdk::DebugPanel::RemoveOptions(DebugOwner);
    }
    SingletonManager::OnDisable();
}

void BlessingsManager::HandleGameManagerInitialize(const Core::EventPayload*) {
    // Troops are synced before the notice, so listeners find the field already matching the active
    // blessings.
    SyncFieldTroopBonus();
    OnBlessingsChanged.Invoke();
}

void BlessingsManager::RegisterDebugOptions() {
    sdk::DebugOption state;
    state.category = "Blessings";
    state.name = "Blessings";
    state.kind = sdk::DebugOptionKind::Value;
    // Evaluated each time the panel asks, so the text follows the current rows. A stored level
    // below 1 is shown as 1, and the remaining levels appear only for active blessings.
    state.get = [] {
        std::string text = IsFeatureUnlocked() ? "unlocked" : "locked";
        if (IsCardActive()) text += ", card on";
        for (const DB_Blessings* row : GetEnabledBlessings())
            text += fmt::format("; {0}: L{1} XP{2}{3}", row->name(), std::max(row->CurrentLevel(), 1), row->CurrentXP(),
                                row->IsActive() ? fmt::format(" active {0}", row->RemainingLevels()) : std::string());
        return text;
    };
    sdk::DebugOption open;
    open.category = "Blessings";
    open.name = "Open Blessings";
    open.kind = sdk::DebugOptionKind::Button;
    open.invoke = [] {
        // The popup hook may be empty, in which case the button does nothing.
        if (const auto& show = LiveOps::EventScreens::ShowBlessingsPopup()) show();
    };
    // Entries from an earlier call are removed first, so enabling the manager again does not list
    // them twice.
    sdk::DebugPanel::RemoveOptions(DebugOwner);
    sdk::DebugPanel::AddOptions(DebugOwner, {state, open});
}

// The troop bonus is applied again on each level load, since a sync requested while there was no
// player has no effect.
void BlessingsManager::HandleLevelLoad(const Core::EventPayload*) { SyncFieldTroopBonus(); }

// Asks the player's weapon spawner to bring its blessing troops in line. Without a player or a
// spawner it does nothing, so it can be called outside a running level.
void BlessingsManager::SyncFieldTroopBonus() {
    auto* player = Components::Player::PlayerController::TryGetInstance();
    if (player == nullptr) return;
    if (auto* spawner = player->GetPlayerWeaponSpawner()) spawner->SyncBlessingTroops();
}

void BlessingsManager::Save() {
    // Without a player data object there is nothing to write, and the changes stay in the rows in
    // memory only.
    if (Core::Data::PlayerDataSo::Instance() != nullptr) Core::Data::PlayerDataSo::SaveToFile();
}

}  // namespace Vexa::Game::Managers::Blessings
