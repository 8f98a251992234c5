/*
 * Runs ticketed event levels: it decides which tiers may be challenged, quick-won or swept, pays
 * their rewards and moves the game into and out of event mode. Progress is the event row's
 * EventLevelIndex, the frontier tier, which a win there raises by one up to the last tier. A
 * challenge goes from EnterEvent through the level load and start handlers to
 * TryResolveGiantHuntOutcome, which settles once per level start, and ends in ExitEvent, which
 * restores the saved player progress. Quick wins and sweeps skip the level but keep the order of
 * checking the payout, spending the ticket and granting. Outside code calls in through hooks
 * installed in OnEnable and cleared in OnDisable.
 */
#include "events/game_events/GameEventManager.h"

#include <algorithm>
#include <cmath>

#include <fmt/format.h>

#include "core/EventManager.h"
#include "core/LogSystem.h"
#include "data/core/DB_Currency.h"
#include "data/core/DB_CurrencyBalance.h"
#include "data/core/DB_CurrencyRegeneration.h"
#include "data/core/DB_EventBus.h"
#include "data/core/DB_PlayerProgress.h"
#include "data/events/DB_EventProperty.h"
#include "data/events/DB_EventReward.h"
#include "events/common/EventScreenHooks.h"
#include "events/common/LiveOpsHooks.h"
#include "events/common/RewardTotals.h"
#include "events/funds/FundManager.h"
#include "events/premium_cards/PremiumCardManager.h"
#include "game/boot/PlayerDataSo.h"
#include "game/boot/WalletManager.h"
#include "game/combat/RunnerDamageCalculator.h"
#include "game/inventory/MergeManager.h"
#include "game/inventory/SkillProgressUnlock.h"
#include "game/level/LevelCreator.h"
#include "game/level/LevelManager.h"
#include "game/track/GiantController.h"
#include "platform/engine/DateTime.h"
#include "platform/engine/GameObject.h"
#include "platform/sdk/DebugPanel.h"
#include "platform/engine/Debug.h"
#include "platform/tabledb/Field.h"
#include "platform/tabledb/Table.h"

namespace Vexa::Game::Managers::GameEvent {

using Components::RunnerLevel::LevelManager;
using PremiumCard::PremiumCardManager;

namespace {

constexpr std::string_view Tag = "GameEventManager";

void LogInfo(const std::string& message) { engine::Debug::Log(message); }
void LogWarn(const std::string& message) { engine::Debug::LogWarning(message); }

WalletManager* Wallet() { return WalletManager::Instance(); }

// A quick win or a sweep spends its ticket only when the wallet can credit every reward of the tier.
// `refusal` takes the shop's words for a refused grant, naming the first currency without a row.
bool TierRewardsPayable(const DB_EventProperty* tier, std::string* refusal = nullptr) {
    // Built from the same list GrantRewards pays, so the check and the payment agree on which
    // rewards count.
    LiveOps::RewardTotals totals;
    for (const DB_EventReward* reward : GameEventManager::CollectGrantedRewards(tier))
        LiveOps::AddRewardTotal(totals, reward->Currency(), static_cast<std::int64_t>(reward->Amount()));
    // A tier with nothing to grant counts as payable; otherwise its win could not be counted at
    // all.
    if (totals.empty()) return true;
    const DB_Currency* missing = LiveOps::FirstUnpayableCurrency(totals, Tag);
    if (missing == nullptr) return true;
    if (refusal != nullptr) *refusal = "No wallet row for " + missing->name();
    return false;
}

// Null when the event, its ticket currency, the wallet or the wallet row is missing. HasTicket and
// GetTicketBalance read that as no tickets.
DB_CurrencyBalance* TicketBalance(const DB_GameEvent* gameEvent) {
    if (gameEvent == nullptr || gameEvent->TicketCurrency() == nullptr) return nullptr;
    WalletManager* wallet = Wallet();
    return wallet != nullptr ? wallet->GetBalance(gameEvent->TicketCurrency()) : nullptr;
}

}  // namespace

// Tier rules.

int GameEventManager::GetPropertyCount(const DB_GameEvent* gameEvent) {
    // A null event has 0 tiers, so a count above 0 also tells callers that the pointer can be
    // used.
    return gameEvent != nullptr ? static_cast<int>(gameEvent->EventProperty().size()) : 0;
}

// An index outside the list gives null instead of reading past its end; callers rely on this when
// they pass -1 or an index one too far.
DB_EventProperty* GameEventManager::GetEventPropertyAtIndex(const DB_GameEvent* gameEvent, int index) {
    if (gameEvent == nullptr || index < 0) return nullptr;
    const auto tiers = gameEvent->EventProperty();
    return index < static_cast<int>(tiers.size()) ? tiers[static_cast<std::size_t>(index)] : nullptr;
}

// Clamps the stored level into the tier list: with 5 tiers, level 2 gives 2, level 7 gives 4 and
// level -1 gives 0. It also returns 0 for an event without tiers, so the result alone does not
// prove that a tier exists.
int GameEventManager::GetMaxSelectableIndex(const DB_GameEvent* gameEvent) {
    const int n = GetPropertyCount(gameEvent);
    return n >= 1 ? std::max(0, std::min(gameEvent->EventLevelIndex(), n - 1)) : 0;
}

// Unlike GetMaxSelectableIndex this does not clamp: with 5 tiers, level 4 gives 4 but level 5
// gives -1, meaning no tier is waiting to be beaten.
int GameEventManager::GetFrontierIndex(const DB_GameEvent* gameEvent) {
    const int n = GetPropertyCount(gameEvent);
    if (gameEvent == nullptr || n < 1) return -1;
    const int level = gameEvent->EventLevelIndex();
    return level >= 0 && level < n ? level : -1;
}

int GameEventManager::GetDefaultPopupTierIndex(const DB_GameEvent* gameEvent) {
    if (gameEvent == nullptr) return 0;
    const int frontier = GetFrontierIndex(gameEvent);
    // With 5 tiers and level 5 there is no frontier, so the popup falls back to the last tier,
    // index 4.
    return frontier >= 0 ? frontier : GetMaxSelectableIndex(gameEvent);
}

// An event that is null or has no tiers counts as completed, so callers do not offer it as
// something left to play.
bool GameEventManager::IsEventCompleted(const DB_GameEvent* gameEvent) {
    const int n = GetPropertyCount(gameEvent);
    return gameEvent == nullptr || n == 0 || gameEvent->EventLevelIndex() >= n;
}

// Looks only at the event row. Whether the player has reached its era is a separate test, joined
// to this one in CanOpenUnlockedEventPopup.
bool GameEventManager::CanOpenEventPopup(const DB_GameEvent* gameEvent) {
    return gameEvent != nullptr && gameEvent->IsEnabled() && GetPropertyCount(gameEvent) > 0;
}

bool GameEventManager::IsEventUnlocked(const DB_GameEvent* gameEvent) {
    return gameEvent != nullptr &&
           Components::Player::Progress::SkillProgressUnlock::IsUnlockedForCurrentProgress(gameEvent->UnlockEra());
}

bool GameEventManager::CanOpenUnlockedEventPopup(const DB_GameEvent* gameEvent) {
    return CanOpenEventPopup(gameEvent) && IsEventUnlocked(gameEvent);
}

bool GameEventManager::IsOnLatestSelectableTier(const DB_GameEvent* gameEvent, int selectedIndex) {
    if (gameEvent == nullptr) return false;
    if (GetPropertyCount(gameEvent) < 1) return selectedIndex == 0;
    return selectedIndex == GetMaxSelectableIndex(gameEvent);
}

// On the highest selectable tier the sweep goes to the tier below the stored level; on a lower one
// it goes to the selected tier itself. With 5 tiers and level 3, selecting 3 sweeps 2 and
// selecting 1 sweeps 1. At level 5 the highest selectable tier is 4, and it is also the one swept.
// Level 0 gives -1, which CanSweepPrevious refuses.
int GameEventManager::GetSweepTargetIndex(const DB_GameEvent* gameEvent, int selectedIndex) {
    if (gameEvent == nullptr) return -1;
    return selectedIndex == GetMaxSelectableIndex(gameEvent) ? gameEvent->EventLevelIndex() - 1 : selectedIndex;
}

// Tiers up to the frontier may be played, beaten ones included. The ticket only has to be there at
// this point; it is spent when the win is settled.
bool GameEventManager::CanChallengeTier(const DB_GameEvent* gameEvent, int index) {
    if (gameEvent == nullptr || index < 0 || index > GetMaxSelectableIndex(gameEvent) || !HasTicket(gameEvent))
        return false;
    const DB_EventProperty* tier = GetEventPropertyAtIndex(gameEvent, index);
    return tier != nullptr && GetCurrentEquippedWeaponDamage() >= tier->MinRequiredDamage();
}

bool GameEventManager::CanQuickWin(const DB_GameEvent* gameEvent, int index) {
    const int n = GetPropertyCount(gameEvent);
    if (n <= 0) return false;
    const int level = gameEvent->EventLevelIndex();
    // Only the frontier tier can be quick-won. Tiers already beaten are repeated by sweeping.
    if (index != level || level < 0 || level >= n || !HasTicket(gameEvent)) return false;
    // The bar here is the health budget against total DPS, not the MinRequiredDamage that a
    // challenge asks for.
    return MeetsRecommendedDps(GetEventPropertyAtIndex(gameEvent, level), GetCurrentEquippedWeaponDamage());
}

bool GameEventManager::CanSweepPrevious(const DB_GameEvent* gameEvent, int selectedIndex) {
    if (gameEvent == nullptr || !HasTicket(gameEvent) || selectedIndex < 0) return false;
    if (GetSweepTargetIndex(gameEvent, selectedIndex) < 0) return false;
    const int level = gameEvent->EventLevelIndex();
    // On the highest selectable tier something must have been beaten already; on a lower one the
    // tier itself must lie below the level. At level 0 nothing can be swept.
    return selectedIndex == GetMaxSelectableIndex(gameEvent) ? level > 0 : selectedIndex < level;
}

bool GameEventManager::MeetsMinDamage(const DB_EventProperty* tier) {
    return tier != nullptr && GetCurrentEquippedWeaponDamage() >= tier->MinRequiredDamage();
}

int GameEventManager::GetCurrentEquippedWeaponDamage() {
    return Helpers::RunnerDamageCalculator::GetEquippedWeaponDamage(false);
}

// Weighs the combined health of the three giants against the player's total gear DPS. With
// multipliers 1, 1.5 and 2 and a base of 100 the budget is 4.5 * 100 = 450. Both outputs are
// zeroed first, so they hold defined values when a missing tier or an empty base makes it return
// false.
bool GameEventManager::TryGetRecommendedDpsValues(const DB_EventProperty* tier, int, int& recommendedDps,
                                                  float& hpBudget) {
    recommendedDps = 0;
    hpBudget = 0.f;
    if (tier == nullptr || IsCalculatedBaseHPEmpty(tier->CalculatedBaseHP())) return false;
    const float sum = tier->Giant1HPMultiplier() + tier->Giant2HPMultiplier() + tier->Giant3HPMultiplier();
    hpBudget = sum * static_cast<float>(tier->CalculatedBaseHP());
    // A budget of 0 would be met by any DPS and would open quick wins for free, so it counts as no
    // value.
    if (hpBudget <= 0.f) return false;
    recommendedDps = Helpers::GearDpsCalculator::GetTotalDPS(false);
    return true;
}

bool GameEventManager::MeetsRecommendedDps(const DB_EventProperty* tier, int currentDamage) {
    int dps = 0;
    float budget = 0.f;
    // Equality is enough: a budget of 450 is met by 450 DPS. A tier whose base HP is not set yet
    // fails, which keeps quick win closed until it is.
    return TryGetRecommendedDpsValues(tier, currentDamage, dps, budget) && budget <= static_cast<float>(dps);
}

std::string GameEventManager::GetRecommendedDpsText(const DB_EventProperty* tier, int currentDamage) {
    int dps = 0;
    float budget = 0.f;
    if (!TryGetRecommendedDpsValues(tier, currentDamage, dps, budget)) return {};
    return fmt::format("{}/{}", dps, budget);
}

void GameEventManager::SetCalculatedBaseHP(DB_EventProperty* tier, std::int32_t value) {
    if (tier == nullptr) return;
    // The field is looked up by its column name, so the text must match the table. When the lookup
    // finds nothing, the row stays unchanged.
    if (tabledb::Field* field = DB_EventProperty::MetaDefault()->FindFieldByName("CalculatedBaseHP"))
        field->SetValueRaw(*tier, value);
}

// Moves the frontier without any range check or save; callers stay within the tier list and save
// afterwards.
void GameEventManager::SetEventLevelIndex(DB_GameEvent* gameEvent, std::int32_t value) {
    if (gameEvent == nullptr) return;
    if (tabledb::Field* field = DB_GameEvent::MetaDefault()->FindFieldByName("EventLevelIndex"))
        field->SetValueRaw(*gameEvent, value);
}

// Fixes a tier's base health from the weapon damage the player has at that moment. A tier that
// already has a value keeps it, so later upgrades make the giants easier instead of raising their
// health along. True means that the row was written, which lets callers gather several changes
// into one save.
bool GameEventManager::TryEnsureCalculatedBaseHP(const DB_GameEvent* gameEvent, DB_EventProperty* tier,
                                                 bool saveImmediately) {
    if (gameEvent == nullptr || tier == nullptr || gameEvent->EventType() != eGameEventType::GiantHunt) return false;
    if (tier->CalculatedBaseHP() > 0) return false;
    const int damage = GetCurrentEquippedWeaponDamage();
    SetCalculatedBaseHP(tier, damage);
    if (saveImmediately) Save();
    LogInfo(
        fmt::format("{}: CalculatedBaseHP set to {} for tier '{}' (damage={}).", Tag, damage, tier->name(), damage));
    return true;
}

bool GameEventManager::TryEnsureCalculatedBaseHPAtIndex(const DB_GameEvent* gameEvent, int tierIndex) {
    return TryEnsureCalculatedBaseHP(gameEvent, GetEventPropertyAtIndex(gameEvent, tierIndex), false);
}

// Saves only when a value was really written, so opening the popup again does not write the file
// each time. The -1 that GetFrontierIndex gives for a missing frontier ends here.
void GameEventManager::EnsureGiantHuntCalculatedBaseHPForTier(const DB_GameEvent* gameEvent, int tierIndex) {
    if (gameEvent == nullptr || tierIndex < 0 || gameEvent->EventType() != eGameEventType::GiantHunt) return;
    if (TryEnsureCalculatedBaseHPAtIndex(gameEvent, tierIndex)) Save();
}

void GameEventManager::EnsureGiantHuntCalculatedBaseHPForPopup(const DB_GameEvent* gameEvent) {
    EnsureGiantHuntCalculatedBaseHPForTier(gameEvent, GetFrontierIndex(gameEvent));
}

// Must run after the level index has been raised, because it prepares whichever tier is the
// frontier at the time of the call.
void GameEventManager::EnsureGiantHuntCalculatedBaseHPAfterQuickWinAdvance(const DB_GameEvent* gameEvent) {
    EnsureGiantHuntCalculatedBaseHPForPopup(gameEvent);
}

void GameEventManager::EnsureGiantHuntCalculatedBaseHPAfterChallengeWinAdvance(const DB_GameEvent* gameEvent) {
    EnsureGiantHuntCalculatedBaseHPForPopup(gameEvent);
}

// Prepares the tier after the one being played, using the damage the player enters with. With 5
// tiers, playing index 4 has no next tier and changes nothing.
void GameEventManager::EnsureGiantHuntCalculatedBaseHPOnChallengeEnter(const DB_GameEvent* gameEvent, int playingIndex,
                                                                       bool& changed) {
    if (gameEvent == nullptr || gameEvent->EventType() != eGameEventType::GiantHunt) return;
    if (playingIndex + 1 >= GetPropertyCount(gameEvent)) return;
    // The call stands left of the || on purpose: with changed first, a true value would
    // short-circuit and the next tier would never be prepared.
    changed = TryEnsureCalculatedBaseHPAtIndex(gameEvent, playingIndex + 1) || changed;
}

// Puts the empty marker back on the tiers of all giant hunts, so the next use of a tier takes its
// base from the damage of that time. It does not save; that is left to the caller.
void GameEventManager::ResetAllGiantHuntCalculatedBaseHP() {
    for (DB_GameEvent* gameEvent : DB_GameEvent::FindEntities())
        if (gameEvent->EventType() == eGameEventType::GiantHunt)
            for (DB_EventProperty* tier : gameEvent->EventProperty()) SetCalculatedBaseHP(tier, EmptyCalculatedBaseHP);
}

std::vector<DB_EventReward*> GameEventManager::CollectValidRewards(const DB_EventProperty* tier) {
    std::vector<DB_EventReward*> result;
    if (tier == nullptr) return result;
    for (DB_EventReward* reward : tier->EventReward())
        if (reward != nullptr && reward->Currency() != nullptr && reward->Amount() > 0) result.push_back(reward);
    return result;
}

// Leaves tickets out of what a win pays, so a win does not hand back the ticket it costs.
std::vector<DB_EventReward*> GameEventManager::CollectGrantedRewards(const DB_EventProperty* tier) {
    std::vector<DB_EventReward*> result;
    for (DB_EventReward* reward : CollectValidRewards(tier))
        if (!IsEventTicketCurrency(reward->Currency())) result.push_back(reward);
    return result;
}

// Compares with the tickets of all events, not just the current one, so one event cannot pay out
// another event's ticket either.
bool GameEventManager::IsEventTicketCurrency(const DB_Currency* currency) {
    if (currency == nullptr) return false;
    return DB_GameEvent::FindEntity([currency](DB_GameEvent* e) { return e->TicketCurrency() == currency; }) != nullptr;
}

// A missing tier or a giant index outside 0 to 2 gives 1, which leaves the base health unscaled.
float GameEventManager::GiantHpMultiplier(const DB_EventProperty* tier, int giantIndex) {
    if (tier == nullptr) return 1.f;
    switch (giantIndex) {
        case 0: return tier->Giant1HPMultiplier();
        case 1: return tier->Giant2HPMultiplier();
        case 2: return tier->Giant3HPMultiplier();
        default: return 1.f;
    }
}

// Tickets.

bool GameEventManager::HasTicket(const DB_GameEvent* gameEvent) {
    const DB_CurrencyBalance* balance = TicketBalance(gameEvent);
    return balance != nullptr && balance->Amount() > 0;
}

std::int64_t GameEventManager::GetTicketBalance(const DB_GameEvent* gameEvent) {
    const DB_CurrencyBalance* balance = TicketBalance(gameEvent);
    return balance != nullptr ? balance->Amount() : 0;
}

DB_CurrencyRegeneration* GameEventManager::GetTicketRegeneration(const DB_GameEvent* gameEvent) {
    return PremiumCardManager::GetTicketRegeneration(gameEvent);
}

// A positive override from the premium card wins; 0 or less means no override, and the
// regeneration row decides. With neither, the maximum is 0.
std::int64_t GameEventManager::GetTicketMaxBalance(const DB_GameEvent* gameEvent) {
    if (PremiumCardManager::HasInstance())
        if (const std::int32_t value = PremiumCardManager::GetTicketMaxBalanceOverride(gameEvent); value > 0)
            return value;
    const DB_CurrencyRegeneration* regen = GetTicketRegeneration(gameEvent);
    return regen != nullptr ? regen->MaxBalance() : 0;
}

engine::TimeSpan GameEventManager::GetTicketRegenerationRemainingTime(const DB_GameEvent* gameEvent) {
    // The ticket balance found once, and its regeneration from it as GetTicketRegeneration finds it.
    const DB_CurrencyBalance* balance = TicketBalance(gameEvent);
    const DB_CurrencyRegeneration* regen = WalletManager::FindRegeneration(balance);
    // A full balance is not regenerating, so there is nothing to count down.
    if (regen == nullptr || balance == nullptr || balance->Amount() >= regen->MaxBalance())
        return engine::TimeSpan::Zero;
    // Last update plus one cycle minus now: an update at 12:00 with a cycle of 30 minutes leaves
    // 20 minutes at 12:10.
    const engine::TimeSpan left =
        regen->LastUpdateTime() + engine::TimeSpan::FromMinutes(regen->CycleDuration()) - engine::DateTime::Now();
    // Once the cycle is over but not yet credited the difference turns negative; callers get zero
    // instead.
    return left > engine::TimeSpan::Zero ? left : engine::TimeSpan::Zero;
}

// The balance is tested before spending, so a false result means that nothing was taken.
bool GameEventManager::TrySpendEventTicket(const DB_GameEvent* gameEvent, std::string_view source) {
    WalletManager* wallet = Wallet();
    if (gameEvent == nullptr || gameEvent->TicketCurrency() == nullptr || wallet == nullptr || !HasTicket(gameEvent))
        return false;
    wallet->SpendBalance(gameEvent->TicketCurrency(), 1, source, TicketGaItemType, nullptr);
    return true;
}

// Asked before the ad reward is granted: without a wallet row the ticket would have nowhere to go,
// and the watch should not be counted either.
bool GameEventManager::CanHoldRewardedTicket(const DB_GameEvent* gameEvent) {
    if (gameEvent == nullptr || gameEvent->TicketCurrency() == nullptr) return false;
    if (TicketBalance(gameEvent) != nullptr) return true;
    Core::Utilities::LogSystem::LogError(
        Tag, "No wallet row for " + gameEvent->TicketCurrency()->name() + "; the rewarded ticket is not granted.");
    return false;
}

bool GameEventManager::TryGrantTicketFromRewardedAd(DB_GameEvent* gameEvent) {
    WalletManager* wallet = Wallet();
    // An ad ticket is given only to a player who has none left and still has watches for the day.
    if (gameEvent == nullptr || gameEvent->TicketCurrency() == nullptr || wallet == nullptr || HasTicket(gameEvent) ||
        !GameEventTicketRewardedGate::CanWatchRewardedTicketAd(gameEvent))
        return false;
    if (!CanHoldRewardedTicket(gameEvent)) return false;
    wallet->AddBalance(gameEvent->TicketCurrency(), TicketRewardedGrantAmount, TicketRewardedAdSource,
                       TicketRewardedAdGaItemType, nullptr, 5, false);
    // Counted after the credit, so an attempt refused above does not use up one of the day's
    // watches.
    GameEventTicketRewardedGate::OnSuccessfulWatch(gameEvent);
    return true;
}

// The largest non-zero unit decides the form: 26 hours, 3 minutes and 4 seconds give "26H 3M 4S",
// 125 seconds give "2M 5S". The hours are the total, so whole days are counted in them instead of
// being lost.
std::string GameEventManager::FormatRemainingTime(engine::TimeSpan remaining) {
    if (remaining <= engine::TimeSpan::Zero) return "0S";
    // Whole numbers with "," between groups of three digits.
    const auto grouped = [](long long value) {
        std::string digits = std::to_string(value);
        // Works from the right, so an inserted comma does not shift the places still to come:
        // 1234567 becomes 1234,567 and then 1,234,567.
        for (int i = static_cast<int>(digits.size()) - 3; i > 0; i -= 3)
            digits.insert(static_cast<std::size_t>(i), ",");
        return digits;
    };
    const long long hours = static_cast<long long>(remaining.TotalHours());
    if (hours >= 1) return fmt::format("{}H {}M {}S", grouped(hours), remaining.Minutes(), remaining.Seconds());
    if (remaining.TotalMinutes() >= 1.0) return fmt::format("{}M {}S", remaining.Minutes(), remaining.Seconds());
    return fmt::format("{}S", remaining.Seconds());
}

// The premium card can replace the event's own limit, but only with a positive value; 0 or less
// leaves the row's limit in force.
int GameEventTicketRewardedGate::GetEffectiveDailyLimit(const DB_GameEvent* gameEvent) {
    if (gameEvent == nullptr) return 0;
    if (PremiumCardManager::HasInstance())
        if (const std::int32_t value = PremiumCardManager::GetTicketDailyLimitOverride(gameEvent); value > 0)
            return value;
    return gameEvent->TicketRewardedDailyLimit();
}

// A limit of 0 means that ad tickets are not offered. CanWatchRewardedTicketAd and
// IsDailyLimitExhausted are then both false, so one is not simply the opposite of the other.
bool GameEventTicketRewardedGate::IsDailyLimitConfigured(const DB_GameEvent* gameEvent) {
    return gameEvent != nullptr && GetEffectiveDailyLimit(gameEvent) > 0;
}

bool GameEventTicketRewardedGate::CanWatchRewardedTicketAd(const DB_GameEvent* gameEvent) {
    return IsDailyLimitConfigured(gameEvent) &&
           gameEvent->TicketRewardedDailyWatchCount() < GetEffectiveDailyLimit(gameEvent);
}

bool GameEventTicketRewardedGate::IsDailyLimitExhausted(const DB_GameEvent* gameEvent) {
    return IsDailyLimitConfigured(gameEvent) &&
           gameEvent->TicketRewardedDailyWatchCount() >= GetEffectiveDailyLimit(gameEvent);
}

int GameEventTicketRewardedGate::GetRemainingDailyWatches(const DB_GameEvent* gameEvent) {
    if (!IsDailyLimitConfigured(gameEvent)) return 0;
    // The count can exceed the limit when the limit drops during the day: 5 watched under a limit
    // that is now 3 would give -2, so it is held at 0.
    return std::max(0, GetEffectiveDailyLimit(gameEvent) - gameEvent->TicketRewardedDailyWatchCount());
}

void GameEventTicketRewardedGate::OnSuccessfulWatch(DB_GameEvent* gameEvent) {
    if (!IsDailyLimitConfigured(gameEvent)) return;
    // Saved together with the new count at once, so that restarting the game does not give the
    // watch back.
    gameEvent->SetTicketRewardedDailyWatchCount(gameEvent->TicketRewardedDailyWatchCount() + 1);
    SaveProgress();
}

void GameEventTicketRewardedGate::SaveProgress() {
    if (Core::Data::PlayerDataSo::Instance() != nullptr) Core::Data::PlayerDataSo::SaveToFile();
}

// Several events may share a ticket currency, so the counts of all of them are cleared, with at
// most one save at the end. It is reached through the OnRegenerationCredited hook, which ties the
// new allowance to the ticket's regeneration.
void GameEventTicketRewardedGate::ResetWatchCountForTicketCurrency(const DB_Currency* currency) {
    if (currency == nullptr) return;
    bool changed = false;
    for (DB_GameEvent* gameEvent :
         DB_GameEvent::FindEntities([currency](DB_GameEvent* e) { return e->TicketCurrency() == currency; }))
        if (IsDailyLimitConfigured(gameEvent) && gameEvent->TicketRewardedDailyWatchCount() != 0) {
            gameEvent->SetTicketRewardedDailyWatchCount(0);
            changed = true;
        }
    if (changed) SaveProgress();
}

// Event level flow.

void GameEventManager::OnEnable() {
    SingletonManager::OnEnable();
    using LiveOps::LiveOpsHooks;
    // The hooks look the manager up on each call instead of capturing it, so a call without an
    // instance gets a plain false and not a dangling pointer.
    LiveOpsHooks::IsInEventMode = [] {
        const auto* events = GameEventManager::TryGetInstance();
        return events != nullptr && events->IsInEventMode();
    };
    LiveOpsHooks::IsGiantHuntActive = [] {
        const auto* events = GameEventManager::TryGetInstance();
        return events != nullptr && events->IsGiantHuntActive();
    };
    LiveOpsHooks::TryGetGiantMaxHp = [](int giantIndex, float& maxHp) {
        const auto* events = GameEventManager::TryGetInstance();
        // Cleared before the manager is looked up, so the caller has a defined value even when no
        // manager answers.
        maxHp = 0.f;
        return events != nullptr && events->TryGetGiantMaxHp(giantIndex, maxHp);
    };
    LiveOpsHooks::TryResolveGiantHuntOutcome = [](int finishState) {
        auto* events = GameEventManager::TryGetInstance();
        return events != nullptr && events->TryResolveGiantHuntOutcome(static_cast<eFinishState>(finishState));
    };
    // False means that no event level was loaded here, and true that the creator was given the
    // active event.
    LiveOpsHooks::BuildEventLevel = [] {
        const auto* events = GameEventManager::TryGetInstance();
        auto* creator = Components::RunnerLevel::LevelCreation::LevelCreator::Instance();
        if (events == nullptr || !events->IsInEventMode() || events->ActiveEvent() == nullptr || creator == nullptr)
            return false;
        creator->LoadEventLevel(events->ActiveEvent());
        return true;
    };
    LiveOpsHooks::ResetAllGiantHuntCalculatedBaseHP = [] { ResetAllGiantHuntCalculatedBaseHP(); };
    LiveOpsHooks::ShowEventHub = [] {
        // Screens register these functions separately, so an entry may be empty and is tested
        // before the call.
        if (const auto& show = LiveOps::EventScreens::ShowEventHub()) show();
    };
    LiveOpsHooks::ShowEventOutcome = [](bool win) {
        if (const auto& show = LiveOps::EventScreens::ShowEventOutcome()) show(win);
    };
    LiveOpsHooks::OpenGiantHuntFromPage = [](engine::GameObject* page, int pageIndex) {
        if (page == nullptr) return;
        // The page's own event button goes first; when it reports that it handled the press, the
        // hunt is not opened a second time.
        if (const auto& press = LiveOps::EventScreens::PressPageEventButton(); press && press(page)) return;
        // Without an event button of its own a page opens the hunt once its era is reached, as the
        // button would.
        DB_GameEvent* hunt = DB_GameEvent::GetEntity(std::string_view("GiantHunt"));
        if (CanOpenUnlockedEventPopup(hunt))
            if (const auto& open = LiveOps::EventScreens::OpenEventPopup()) open(hunt, pageIndex);
    };
    LiveOpsHooks::OnRegenerationCredited = [](DB_Currency* currency) {
        GameEventTicketRewardedGate::ResetWatchCountForTicketCurrency(currency);
    };
    RegisterDebugOptions();

    // The listeners capture this, so their handles are kept in members and released in OnDisable;
    // otherwise an event could reach a manager that is switched off.
    if (DB_EventBus* key = DB_EventBus::E_OnLevelLoad())
        levelLoadListening =
            Core::Managers::EventManager::Listen(key, [this](const Core::EventPayload* p) { HandleOnLevelLoad(p); });
    if (DB_EventBus* key = DB_EventBus::E_OnLevelStart())
        levelStartListening =
            Core::Managers::EventManager::Listen(key, [this](const Core::EventPayload* p) { HandleOnLevelStart(p); });
}

// Clears each hook that OnEnable sets. A hook added there needs its line here too, or it stays
// installed after the manager is disabled.
void GameEventManager::OnDisable() {
    using LiveOps::LiveOpsHooks;
    levelLoadListening.Reset();
    levelStartListening.Reset();
    LiveOpsHooks::IsInEventMode = nullptr;
    LiveOpsHooks::IsGiantHuntActive = nullptr;
    LiveOpsHooks::TryGetGiantMaxHp = nullptr;
    LiveOpsHooks::TryResolveGiantHuntOutcome = nullptr;
    LiveOpsHooks::BuildEventLevel = nullptr;
    LiveOpsHooks::ResetAllGiantHuntCalculatedBaseHP = nullptr;
    LiveOpsHooks::ShowEventHub = nullptr;
    LiveOpsHooks::OnRegenerationCredited = nullptr;
    LiveOpsHooks::ShowEventOutcome = nullptr;
    LiveOpsHooks::OpenGiantHuntFromPage = nullptr;
    sdk::DebugPanel::RemoveOptions(DebugOwner);
    SingletonManager::OnDisable();
}

bool GameEventManager::IsGiantHuntActive() const {
    return isInEventMode && activeEvent != nullptr && activeEvent->EventType() == eGameEventType::GiantHunt;
}

DB_EventProperty* GameEventManager::GetPlayingEventProperty() const {
    return activeEvent != nullptr ? GetEventPropertyAtIndex(activeEvent, playingDifficultyIndex) : nullptr;
}

// Health is the giant's multiplier times the tier's fixed base: 1.5 * 200 gives 300. False means
// that the tier has no usable value, either because the base is empty or because the product is
// not above 0.
bool GameEventManager::TryGetGiantMaxHp(int giantIndex, float& maxHp) const {
    maxHp = 0.f;
    const DB_EventProperty* tier = GetPlayingEventProperty();
    if (activeEvent == nullptr || tier == nullptr) return false;
    if (IsCalculatedBaseHPEmpty(tier->CalculatedBaseHP())) {
        LogWarn("GameEventManager: CalculatedBaseHP is not set for tier '" + tier->name() + "'.");
        return false;
    }
    maxHp = GiantHpMultiplier(tier, giantIndex) * static_cast<float>(tier->CalculatedBaseHP());
    return maxHp > 0.f;
}

// Remembers where ExitEvent should return to, and prepares the frontier tier, without whose base
// HP the popup would have no recommended DPS to show.
void GameEventManager::SetPopupContext(DB_GameEvent* gameEvent, int returnPage) {
    popupContextEvent = gameEvent;
    popupReturnPageIndex = returnPage;
    EnsureGiantHuntCalculatedBaseHPForPopup(gameEvent);
}

// The checks that can refuse the entry come before any state is changed, so a refused call leaves
// the mode, the saved indexes and the tier values as they were.
void GameEventManager::EnterEvent(DB_GameEvent* gameEvent, int difficultyIndex, int returnPage) {
    const auto refuse = [&] {
        LogWarn(fmt::format("{}: Cannot enter event '{}' at index {}.", Tag,
                            gameEvent != nullptr ? gameEvent->name() : "", difficultyIndex));
    };
    if (gameEvent == nullptr || !gameEvent->IsEnabled() || GetPropertyCount(gameEvent) == 0) return refuse();
    // Covers the index range, the ticket and the minimum damage. The ticket is not spent here, so
    // a lost or abandoned challenge costs nothing.
    if (!CanChallengeTier(gameEvent, difficultyIndex)) return refuse();
    if (gameEvent->LevelPrefab() == nullptr) {
        LogWarn("[GameEventLevelDebug] [EnterEvent] BLOCKED LevelPrefab is null event=" + gameEvent->name());
        return;
    }
    DB_EventProperty* tier = GetEventPropertyAtIndex(gameEvent, difficultyIndex);
    if (tier == nullptr) {
        LogWarn(fmt::format("{}: No EventProperty for index {}.", Tag, difficultyIndex));
        return;
    }
    // The played tier and the one after it take their base from the same damage, and one save
    // covers both writes.
    bool changed = TryEnsureCalculatedBaseHP(gameEvent, tier, false);
    EnsureGiantHuntCalculatedBaseHPOnChallengeEnter(gameEvent, difficultyIndex, changed);
    if (changed) Save();

    isInEventMode = true;
    playingDifficultyIndex = difficultyIndex;
    activeEvent = gameEvent;
    SetPopupContext(gameEvent, returnPage);
    EnsureGiantHuntCalculatedBaseHPForPopup(gameEvent);

    // A copy of the normal progress, taken before the event level loads, so that ExitEvent can put
    // it back whatever happened to the indexes in between.
    if (const DB_PlayerProgress* progress = DB_PlayerProgress::E_Default()) {
        savedTimelineIndex = progress->CurrentTimelineIndex();
        savedEraIndex = progress->CurrentEraIndex();
        savedLevelIndex = progress->CurrentLevelIndex();
        savedActualTimelineIndex = progress->ActualTimelineIndex();
        savedActualLevelIndex = progress->ActualLevelIndex();
    }
    LogInfo(fmt::format("[GameEventLevelDebug] [EnterEvent] event={} tier={} tickets={}", gameEvent->name(),
                        difficultyIndex, GetTicketBalance(gameEvent)));
    if (LevelManager* level = LevelManager::Instance()) level->LoadEventLevel();
    else LogWarn("[GameEventLevelDebug] [EnterEvent] ABORT LevelManager.Instance is NULL.");
}

void GameEventManager::EnterEvent(DB_GameEvent* gameEvent, int returnPage) {
    EnterEvent(gameEvent, GetDefaultPopupTierIndex(gameEvent), returnPage);
}

void GameEventManager::HandleOnLevelLoad(const Core::EventPayload*) {
    if (isInEventMode) EnsureGiantHuntRuntimeState();
}

void GameEventManager::HandleOnLevelStart(const Core::EventPayload*) {
    // A fresh start may be settled again. Without this reset, a retried level could never report
    // its outcome.
    giantHuntResolved = false;
    EnsureGiantHuntRuntimeState();
}

// The base HP has to be in place before the giants are refreshed, since TryGetGiantMaxHp has no
// health to give for a tier without one.
void GameEventManager::EnsureGiantHuntRuntimeState() {
    if (!IsGiantHuntActive()) return;
    TryEnsureCalculatedBaseHP(activeEvent, GetPlayingEventProperty(), true);
    RefreshAllGiantHuntHealth();
}

void GameEventManager::RefreshAllGiantHuntHealth() { Components::Giant::GiantController::RefreshAllGiantHuntHealth(); }

// Settles a hunt once per level start: a second report, such as a loss arriving after the win,
// returns false and changes nothing.
bool GameEventManager::TryResolveGiantHuntOutcome(eFinishState finishState) {
    LevelManager* level = LevelManager::Instance();
    if (!IsGiantHuntActive() || giantHuntResolved || level == nullptr) return false;
    // Set before the payout and FinishLevel, so a call that comes back in from either of them is
    // turned away.
    giantHuntResolved = true;
    // Runs before FinishLevel, so the rewarded tier or the refusal is already recorded when the
    // level reports its end.
    if (finishState == eFinishState::Win) AdvanceTierOnWin();
    level->FinishLevel(
        finishState == eFinishState::Win ? LevelManager::eFinishState::Win : LevelManager::eFinishState::Lose, false);
    return true;
}

void GameEventManager::AdvanceTierOnWin() {
    if (activeEvent == nullptr) return;
    // A tier whose rewards cannot be credited is left as it was: the ticket is kept, nothing is
    // paid and the tier does not advance, so the win can be had again once the wallet has the row.
    const DB_EventProperty* tier = GetPlayingEventProperty();
    // Comes before the ticket is spent, because after that the refusal could no longer leave the
    // player's state untouched.
    if (std::string refusal; tier != nullptr && !TierRewardsPayable(tier, &refusal)) {
        Core::Utilities::LogSystem::LogError(
            Tag, fmt::format("The win of tier {} of '{}' is not counted: its rewards cannot be paid.",
                             playingDifficultyIndex, activeEvent->name()));
        // The level itself still finishes as a win; this text carries the reason why nothing was
        // paid.
        lastWinRefusal = refusal;
        return;
    }
    // Cleared on a counted win, so the reason of an earlier refusal does not linger.
    lastWinRefusal = std::string();
    // The level has already been played, so a missing ticket only logs a warning and the win still
    // pays. Quick wins and sweeps stop in the same case.
    if (!TrySpendEventTicket(activeEvent, "event_challenge_win"))
        LogWarn("GameEventManager: Challenge win resolved without spending ticket (insufficient balance).");
    if (tier != nullptr) {
        GrantRewards(tier);
        // The tier that was played, kept before the frontier moves, since the two differ after an
        // advance.
        lastRewardedTierIndex = playingDifficultyIndex;
    }
    const int n = GetPropertyCount(activeEvent);
    if (n < 1) return;
    const int frontier = activeEvent->EventLevelIndex();
    // Only a win on the frontier moves it. With 5 tiers and frontier 2, winning 2 leads to 3,
    // while replaying 1 changes nothing. The last tier, index 4, stays the frontier and can be won
    // again.
    if (playingDifficultyIndex == frontier && frontier < n - 1) {
        SetEventLevelIndex(activeEvent, frontier + 1);
        EnsureGiantHuntCalculatedBaseHPAfterChallengeWinAdvance(activeEvent);
    }
    // Replays of beaten tiers count for the raid fund as well; whether the fund accepts the win is
    // its own decision.
    if (auto* funds = Funds::FundManager::TryGetInstance()) funds->AddRaidProgress(1);
    Save();
}

// Expects TierRewardsPayable to have passed. Each reward is credited on its own, so two rewards in
// the same currency make two credits.
void GameEventManager::GrantRewards(const DB_EventProperty* tier) {
    WalletManager* wallet = Wallet();
    if (wallet == nullptr) return;
    for (const DB_EventReward* reward : CollectGrantedRewards(tier))
        wallet->AddBalance(reward->Currency(), static_cast<std::int64_t>(reward->Amount()), "GiantHunt", "event_reward",
                           nullptr, 5, false);
}

bool GameEventManager::TryQuickWin(DB_GameEvent* gameEvent, int difficultyIndex) {
    if (gameEvent == nullptr || !CanQuickWin(gameEvent, difficultyIndex)) return false;
    const DB_EventProperty* tier = GetEventPropertyAtIndex(gameEvent, difficultyIndex);
    // The order inside the condition matters: the ticket is spent last, once the tier is known to
    // exist and to be payable, so a refusal costs nothing.
    if (tier == nullptr || !TierRewardsPayable(tier) || !TrySpendEventTicket(gameEvent, "event_quick_win"))
        return false;
    GrantRewards(tier);
    lastRewardedTierIndex = difficultyIndex;
    lastWinRefusal = std::string();
    const int n = GetPropertyCount(gameEvent);
    const int frontier = gameEvent->EventLevelIndex();
    // CanQuickWin has already tied the index to the frontier, so what decides here is whether a
    // further tier exists; on the last one the level stays put.
    if (difficultyIndex == frontier && difficultyIndex < n - 1) {
        SetEventLevelIndex(gameEvent, frontier + 1);
        EnsureGiantHuntCalculatedBaseHPAfterQuickWinAdvance(gameEvent);
    }
    if (auto* funds = Funds::FundManager::TryGetInstance()) funds->AddRaidProgress(1);
    Save();
    RefreshPopupAfterTierChange(gameEvent);
    return true;
}

bool GameEventManager::TrySweepPrevious(DB_GameEvent* gameEvent, int selectedIndex) {
    if (gameEvent == nullptr || !CanSweepPrevious(gameEvent, selectedIndex)) return false;
    // The tier paid may differ from the selected one: with level 3 selected as the highest tier,
    // tier 2 is checked, paid and recorded.
    const int target = GetSweepTargetIndex(gameEvent, selectedIndex);
    const DB_EventProperty* tier = GetEventPropertyAtIndex(gameEvent, target);
    if (tier == nullptr || !TierRewardsPayable(tier) || !TrySpendEventTicket(gameEvent, "event_sweep")) return false;
    GrantRewards(tier);
    lastRewardedTierIndex = target;
    lastWinRefusal = std::string();
    // A sweep repeats a beaten tier, so neither the frontier nor the raid fund moves; only the
    // ticket and the rewards need saving.
    Save();
    RefreshPopupAfterTierChange(gameEvent);
    return true;
}

void GameEventManager::RefreshPopupAfterTierChange(DB_GameEvent* gameEvent) {
    if (const auto& refresh = LiveOps::EventScreens::RefreshEventPopup()) refresh(gameEvent);
}

// Loads the level again with the same event and tier. The progress saved by EnterEvent is not
// taken anew, so leaving later still returns to the state before the first attempt.
void GameEventManager::RetryEventLevel() {
    LevelManager* level = LevelManager::Instance();
    if (!isInEventMode || activeEvent == nullptr || level == nullptr) {
        LogWarn("[GameEventLevelDebug] [RetryEventLevel] ABORT not in event mode or ActiveEvent null.");
        return;
    }
    level->LoadEventLevel();
}

void GameEventManager::ExitEvent() {
    // Outside an event the saved indexes are stale or were never filled, and restoring them would
    // overwrite the player's real progress.
    if (!isInEventMode) return;
    // Event and page are worked out before the state is cleared below. The popup's own context
    // comes first, with the active event and returnPageIndex as fallbacks.
    DB_GameEvent* popupEvent = popupContextEvent != nullptr ? popupContextEvent : activeEvent;
    const int page = popupReturnPageIndex >= 0 ? popupReturnPageIndex : returnPageIndex;
    // Leaving in the middle of a level sends the finish event first, while the event mode is still
    // on, so its listeners can close the running level.
    if (const MergeManager* merge = MergeManager::TryGetInstance(); merge != nullptr && merge->IsLevelStarted())
        if (DB_EventBus* key = DB_EventBus::E_OnLevelFinish()) {
            const DB_PlayerProgress* progress = DB_PlayerProgress::E_Default();
            const Core::EventPayload payload{{"LevelIndex", progress != nullptr ? progress->CurrentLevelIndex() : 0}};
            Core::Managers::EventManager::TriggerEvent(key, payload);
        }
    playingDifficultyIndex = 0;
    activeEvent = nullptr;
    isInEventMode = false;
    // Restored before the save and the reload: the file then holds the normal progress, and the
    // standard level is loaded from it.
    if (DB_PlayerProgress* progress = DB_PlayerProgress::E_Default()) {
        progress->SetCurrentTimelineIndex(savedTimelineIndex);
        progress->SetCurrentEraIndex(savedEraIndex);
        progress->SetCurrentLevelIndex(savedLevelIndex);
        progress->SetActualTimelineIndex(savedActualTimelineIndex);
        progress->SetActualLevelIndex(savedActualLevelIndex);
    }
    Save();
    LogInfo(fmt::format("[GameEventLevelDebug] [ExitEvent] event={} page={}",
                        popupEvent != nullptr ? popupEvent->name() : "", page));
    // The popup waits for the standard level to be back. The callback holds the event and page by
    // value, since the members they came from may have changed by then.
    if (LevelManager* level = LevelManager::Instance())
        level->ReloadStandardLevelAfterEvent(page, [popupEvent, page] { OpenEventPopupAfterExit(popupEvent, page); });
}

void GameEventManager::OpenEventPopupAfterExit(DB_GameEvent* gameEvent, int returnPage) {
    if (gameEvent == nullptr) return;
    if (const auto& open = LiveOps::EventScreens::OpenEventPopup()) open(gameEvent, returnPage);
}

void GameEventManager::TriggerEventSuccess() {
    if (!isInEventMode) return LogWarn("GameEventManager: Not in event mode.");
    LevelManager* level = LevelManager::Instance();
    if (level == nullptr) return;
    // A hunt goes through the shared outcome path, so a forced success pays, advances and respects
    // the once-only guard. Other event types just finish the level.
    if (activeEvent != nullptr && activeEvent->EventType() == eGameEventType::GiantHunt)
        TryResolveGiantHuntOutcome(eFinishState::Win);
    else level->FinishLevel(LevelManager::eFinishState::Win, false);
}

void GameEventManager::TriggerEventFail() {
    if (!isInEventMode) return LogWarn("GameEventManager: Not in event mode.");
    LevelManager* level = LevelManager::Instance();
    if (level == nullptr) return;
    // The hunt's losing path marks it as settled but spends no ticket and leaves the tier where it
    // is.
    if (activeEvent != nullptr && activeEvent->EventType() == eGameEventType::GiantHunt)
        TryResolveGiantHuntOutcome(eFinishState::Lose);
    else level->FinishLevel(LevelManager::eFinishState::Lose, false);
}

void GameEventManager::ShowTierRewardSuccess(eEventSuccessCloseMode closeMode) {
    const auto& show = LiveOps::EventScreens::ShowTierRewardSuccess();
    // An unregistered screen and a screen that reports failure end in the same warning.
    if (!show || !show(static_cast<int>(closeMode)))
        return LogWarn("GameEventManager: UIScreenEventSuccess instance not found.");
}

// Testers start the giant hunt from the debug panel: the tickets are topped up to the event's
// maximum (at least one) and the default tier is entered.
void GameEventManager::DebugStartEvent() {
    // Takes the first enabled hunt that has tiers; one without tiers would be refused by
    // EnterEvent anyway.
    DB_GameEvent* hunt = DB_GameEvent::FindEntity([](DB_GameEvent* e) {
        return e->IsEnabled() && e->EventType() == eGameEventType::GiantHunt && !e->EventProperty().empty();
    });
    WalletManager* wallet = Wallet();
    if (hunt == nullptr || wallet == nullptr || hunt->TicketCurrency() == nullptr) {
        LogWarn("GameEventManager: no giant hunt to start.");
        return;
    }
    // A maximum of 5 with 2 tickets held pays 3, and a maximum of 0 with none held still pays 1.
    // At or above the maximum the difference is not positive and nothing is paid.
    const std::int64_t missing = std::max<std::int64_t>(1, GetTicketMaxBalance(hunt)) - GetTicketBalance(hunt);
    if (missing > 0 && !LiveOps::TryPayReward(wallet, hunt->TicketCurrency(), missing, Tag, "debug", nullptr, 5, false))
        return;
    // The added tickets are saved first, because EnterEvent may still refuse, for example when the
    // weapon damage is too low.
    Save();
    EnterEvent(hunt, 0);
}

void GameEventManager::RegisterDebugOptions() {
    sdk::DebugOption start;
    start.category = "Events";
    start.name = "Start Giant Hunt";
    start.kind = sdk::DebugOptionKind::Button;
    start.invoke = [] {
        if (auto* events = GameEventManager::TryGetInstance()) events->DebugStartEvent();
    };
    sdk::DebugOption mode;
    mode.category = "Events";
    mode.name = "Event Mode";
    mode.kind = sdk::DebugOptionKind::Value;
    mode.get = [] {
        const auto* events = GameEventManager::TryGetInstance();
        return std::string(events != nullptr && events->IsInEventMode() ? "true" : "false");
    };
    // Removes the owner's earlier options first, so enabling the manager again does not list them
    // twice.
    sdk::DebugPanel::RemoveOptions(DebugOwner);
    sdk::DebugPanel::AddOptions(DebugOwner, {start, mode});
}

void GameEventManager::Save() {
    // Without a PlayerDataSo instance nothing is written, and the changes live only in the tables.
    if (Core::Data::PlayerDataSo::Instance() != nullptr) Core::Data::PlayerDataSo::SaveToFile();
}

}  // namespace Vexa::Game::Managers::GameEvent
