/*
 * Decides whether a game-speed claim is free, paid or blocked, records it in the settings row and
 * turns the running buff into speed factors. The row holds the claim count, the window's end and
 * the buff's end, while the boost step lives only in memory. A granted claim goes through
 * ApplyBuffAfterSuccessfulClaimCore, which saves the row before it notifies.
 * NotifyRunnerBoostChanged then raises the event and refreshes the player, its shooting and the
 * giants. Expiry is lazy: no timer runs here, and an end time is cleared when a later call finds
 * it passed.
 */
#include "game/runner/GameSpeedBonusModel.h"

#include <algorithm>
#include <cmath>

#include <fmt/format.h>

#include "data/core/DB_PlayerProgress.h"
#include "data/shop/DB_GameSpeedBonusSettings.h"
#include "game/boot/PaidClaimCheck.h"
#include "game/boot/PlayerDataSo.h"
#include "game/combat/PlayerShooting.h"
#include "game/finish/SkillManager.h"
#include "game/inventory/MergeManager.h"
#include "game/meta/vip/VIPOfferManager.h"
#include "game/runner/PlayerController.h"
#include "game/track/GiantController.h"
#include "platform/engine/App.h"
#include "platform/engine/DateTime.h"
#include "platform/engine/ProcessState.h"
#include "platform/engine/TimeSpan.h"
#include "services/ads/AdManager.h"
#include "shop/OfferPopupManager.h"

namespace Vexa::Game::Managers {

using engine::DateTime;
using Player = Components::Player::PlayerController;

namespace {

// Shared by the move-speed and fire-rate factors, so one step scales both.
eVIPRunnerBoostStep s_runnerBoostStep = eVIPRunnerBoostStep::X2;

// The local static registers the reset hook once, however often this is called. Each function that
// writes the step calls it first; a step that was never written still holds X2 and needs no reset.
void HookReset() {
    static const bool hooked = [] {
        engine::App::AddResetHook([] { s_runnerBoostStep = eVIPRunnerBoostStep::X2; });
        return true;
    }();
    (void)hooked;
}

// MinValue stands for "no end time set"; the expiry functions write it back once an end has
// passed.
bool IsSet(const DateTime& time) { return time > DateTime::MinValue; }

}  // namespace

engine::Event<>& GameSpeedBonusModel::OnGameSpeedRunnerBoostChanged() {
    static engine::Event<>& event = engine::ProcessState::Make<engine::Event<>>();
    return event;
}

void GameSpeedBonusModel::Save() { Core::Data::PlayerDataSo::SaveToFile(); }

// Turns a std::exception from the table into null or a fallback, so callers have only a null row
// to handle.
DB_GameSpeedBonusSettings* GameSpeedBonusModel::TryGetDefaultSettings() {
    try {
        if (DB_GameSpeedBonusSettings::MetaDefault() == nullptr || DB_GameSpeedBonusSettings::CountEntities() == 0)
            return nullptr;
    } catch (const std::exception&) {
        return nullptr;
    }
    // Rows none of which is named "Default" give no row; only a failing lookup falls back to row 0.
    try {
        return DB_GameSpeedBonusSettings::GetEntity(std::string_view("Default"));
    } catch (const std::exception&) {}
    try {
        return DB_GameSpeedBonusSettings::GetEntity(0);
    } catch (const std::exception&) {
        return nullptr;
    }
}

bool GameSpeedBonusModel::IsGameSpeedButtonProgressUnlocked() {
    if (::Vexa::Game::Managers::OfferPopup::OfferPopupManager::ForceUnlockAllOffers()) return true;
    const DB_PlayerProgress* progress = DB_PlayerProgress::E_Default();
    return progress != nullptr && progress->IsShowedGameSpeedButton();
}

// Ends the claim window once its end is reached, the exact end included. Setting the count to 0
// makes the free claims available again, and clearing the end time lets the next call return early
// without saving again.
void GameSpeedBonusModel::TryExpireCooldownAndResetIfNeeded(DB_GameSpeedBonusSettings* _settings) {
    if (_settings == nullptr || !IsSet(_settings->CooldownEndTime())) return;
    if (DateTime::Now() < _settings->CooldownEndTime()) return;
    _settings->SetShowedRewardsCount(0);
    _settings->SetCooldownEndTime(DateTime::MinValue);
    Save();
}

void GameSpeedBonusModel::TryExpireBuffIfNeeded(DB_GameSpeedBonusSettings* _settings) {
    if (_settings == nullptr || !IsSet(_settings->BuffEndTime())) return;
    if (DateTime::Now() < _settings->BuffEndTime()) return;
    // The end must be cleared before the notification: listeners may ask for a factor, which comes
    // back into this function, and the cleared time stops it at the first test instead of
    // notifying again.
    _settings->SetBuffEndTime(DateTime::MinValue);
    Save();
    NotifyRunnerBoostChanged();
}

// A disabled row switches the buff off at once, even if its stored end still lies ahead.
bool GameSpeedBonusModel::IsBuffActive(const DB_GameSpeedBonusSettings* _settings) {
    return _settings != nullptr && _settings->Enabled() && DateTime::Now() < _settings->BuffEndTime();
}

bool GameSpeedBonusModel::IsCooldownActive(const DB_GameSpeedBonusSettings* _settings) {
    return _settings != nullptr && _settings->CooldownEndTime() > DateTime::Now();
}

// With a free count of 0 there is no split into free and paid claims. CanClaimForFree then accepts
// every claim, and only IsBonusOfferBlocked still limits them.
bool GameSpeedBonusModel::IsGatingActive(const DB_GameSpeedBonusSettings* _settings) {
    return _settings != nullptr && _settings->Enabled() && _settings->FreeRewardCount() > 0;
}

bool GameSpeedBonusModel::IsBonusOfferBlocked(DB_GameSpeedBonusSettings* _settings) {
    if (_settings == nullptr || !_settings->Enabled()) return true;
    // Expiry comes first, otherwise the count of a finished window would keep the offer blocked.
    TryExpireCooldownAndResetIfNeeded(_settings);
    // A cap, duration or factor of 0 or less blocks the offer, as does a used-up cap: with a cap
    // of 5, the fifth recorded claim blocks it until the window expires.
    return _settings->MaxRewardPerCooldown() <= 0 || _settings->BuffDurationMinute() <= 0 ||
           _settings->MoveSpeedMultiplier() <= 0 || _settings->FireRateMultiplier() <= 0 ||
           _settings->ShowedRewardsCount() >= _settings->MaxRewardPerCooldown();
}

bool GameSpeedBonusModel::CanClaimForFree(const DB_GameSpeedBonusSettings* _settings) {
    if (_settings == nullptr) return false;
    if (!IsGatingActive(_settings)) return true;
    // With 2 free claims, counts 0 and 1 are free and count 2 is not.
    return _settings->ShowedRewardsCount() < _settings->FreeRewardCount();
}

bool GameSpeedBonusModel::IsGameSpeedBonusInPaidCooldownPhase(DB_GameSpeedBonusSettings* _settings) {
    if (!IsGatingActive(_settings)) return false;
    TryExpireCooldownAndResetIfNeeded(_settings);
    if (!IsCooldownActive(_settings)) return false;
    // With 2 free claims and a cap of 5, counts 2, 3 and 4 fall in the paid phase while the window
    // is running.
    return _settings->ShowedRewardsCount() >= _settings->FreeRewardCount() &&
           _settings->ShowedRewardsCount() < _settings->MaxRewardPerCooldown();
}

bool GameSpeedBonusModel::CanClaimWithPaid(DB_GameSpeedBonusSettings* _settings, std::string& _reason) {
    return CheckPaidClaim<GameSpeedBonusModel>(_settings, &DB_GameSpeedBonusSettings::MaxRewardPerCooldown, _reason);
}

bool GameSpeedBonusModel::CanClaimGameSpeedBonusInteractable(DB_GameSpeedBonusSettings* _settings) {
    if (_settings == nullptr || !_settings->Enabled()) return false;
    TryExpireCooldownAndResetIfNeeded(_settings);
    if (IsBonusOfferBlocked(_settings)) return false;
    if (!IsGatingActive(_settings) || CanClaimForFree(_settings) || IsGameSpeedBonusInPaidCooldownPhase(_settings))
        return true;
    // Reached when the free claims are used up but no window is running; the full paid check then
    // decides.
    std::string reason;
    return CanClaimWithPaid(_settings, reason);
}

bool GameSpeedBonusModel::TrySpendForPaidClaim(DB_GameSpeedBonusSettings* _settings) {
    // Without gating there is nothing to charge for, so this returns false and takes no currency.
    if (!IsGatingActive(_settings)) return false;
    TryExpireCooldownAndResetIfNeeded(_settings);
    std::string reason;
    if (!CanClaimWithPaid(_settings, reason)) return false;
    return SpendForPaidClaim(_settings->PriceCurrency(), _settings->Price(), PaidSpendSource, PaidSpendGaItemType);
}

void GameSpeedBonusModel::ApplyBuffAfterSuccessfulClaimCore(DB_GameSpeedBonusSettings* _settings) {
    if (_settings == nullptr || !_settings->Enabled()) return;
    TryExpireCooldownAndResetIfNeeded(_settings);
    // Read after the expiry, so the first claim after a finished window counts from 0 again and
    // opens a new window below.
    const int claims = _settings->ShowedRewardsCount();
    _settings->SetShowedRewardsCount(claims + 1);
    const DateTime now = DateTime::Now();
    // Only the first claim sets the window's end. Later claims do not push it back.
    if (claims == 0) _settings->SetCooldownEndTime(now.AddHours(_settings->CooldownHour()));
    // A running buff is extended from its own end, not from now: with 10 minutes left, a 30-minute
    // claim ends 40 minutes from now.
    const DateTime start = _settings->BuffEndTime() > now ? _settings->BuffEndTime() : now;
    // The floor of 0.01 minutes makes each claim add at least 0.6 seconds, even for a duration of
    // zero or less.
    _settings->SetBuffEndTime(start.AddMinutes(std::max(_settings->BuffDurationMinute(), 0.01f)));
    Save();
    if (MergeManager* merge = MergeManager::Instance()) merge->RegisterTapPlayBonusRewardedAdConsumedForCurrentLevel();
    NotifyRunnerBoostChanged();
}

bool GameSpeedBonusModel::HasFreeClaimAvailable() {
    DB_GameSpeedBonusSettings* settings = TryGetDefaultSettings();
    TryExpireCooldownAndResetIfNeeded(settings);
    TryExpireBuffIfNeeded(settings);
    return settings != nullptr && settings->Enabled() && !IsBonusOfferBlocked(settings) && CanClaimForFree(settings);
}

// With an ad ready, the result arrives through the ad's callbacks. Otherwise _onStateChanged runs
// before this returns, so the caller can refresh in either case; both callbacks may be empty.
void GameSpeedBonusModel::TryClaimFreeWithRewardedAd(std::function<void()> _onStateChanged,
                                                     std::function<void()> _onRewardGranted) {
    DB_GameSpeedBonusSettings* settings = TryGetDefaultSettings();
    auto* ads = Core::Managers::AdManager::Instance();
    if (HasFreeClaimAvailable() && settings != nullptr && ads != nullptr) {
        if (ads->IsRewardedAdReady()) {
            auto changed = [_onStateChanged] {
                if (_onStateChanged) _onStateChanged();
            };
            ads->ShowRewardedAd(
                std::string(RewardedPlacement),
                [settings, _onRewardGranted, _onStateChanged] {
                    ApplyBuffAfterSuccessfulClaimCore(settings);
                    if (_onRewardGranted) _onRewardGranted();
                    if (_onStateChanged) _onStateChanged();
                },
                changed, changed, changed);
            // Returning here keeps the state callback from also firing while the ad is still
            // showing.
            return;
        }
        // No ad is shown on this call; the preload prepares one for a later press.
        ads->PreloadRewardedAd();
    }
    if (_onStateChanged) _onStateChanged();
}

float GameSpeedBonusModel::ActiveMultiplier(float _field) {
    DB_GameSpeedBonusSettings* settings = TryGetDefaultSettings();
    TryExpireCooldownAndResetIfNeeded(settings);
    TryExpireBuffIfNeeded(settings);
    if (!IsBuffActive(settings)) return 1.f;
    // A field of zero or less counts as "no change", not as a standstill.
    float m = _field > 0 ? _field : 1.f;
    m = std::max(m, 0.01f);
    // Only the part above 1 is scaled by the step: a field of 2 gives 2 at X2, 1.5 at X1_5 and 1
    // at the lowest step.
    return 1.f + (m - 1.f) * GetRunnerBoostBlend(s_runnerBoostStep);
}

float GameSpeedBonusModel::GetActiveMoveSpeedMultiplier() {
    const DB_GameSpeedBonusSettings* settings = TryGetDefaultSettings();
    return ActiveMultiplier(settings != nullptr ? settings->MoveSpeedMultiplier() : 1.f);
}

float GameSpeedBonusModel::GetActiveFireRateMultiplier() {
    // A player that does not allow the boost in combat gets factor 1. Without a player the test is
    // skipped and the buff's factor is returned.
    if (const Player* player = Player::TryGetInstance();
        player != nullptr && !player->IsVipRunnerBoostAllowedForCombat())
        return 1.f;
    const DB_GameSpeedBonusSettings* settings = TryGetDefaultSettings();
    return ActiveMultiplier(settings != nullptr ? settings->FireRateMultiplier() : 1.f);
}

bool GameSpeedBonusModel::IsBuffActiveForRunnerUi() {
    DB_GameSpeedBonusSettings* settings = TryGetDefaultSettings();
    TryExpireCooldownAndResetIfNeeded(settings);
    TryExpireBuffIfNeeded(settings);
    return IsBuffActive(settings);
}

float GameSpeedBonusModel::GetRunnerBoostBlend(eVIPRunnerBoostStep _step) {
    switch (_step) {
        case eVIPRunnerBoostStep::X2: return 1.f;
        case eVIPRunnerBoostStep::X1_5: return 0.5f;
        default: return 0.f;
    }
}

void GameSpeedBonusModel::CycleRunnerBoostStep() {
    HookReset();
    // The step can be changed only while something uses it, either the buff or the passive skill.
    if (!IsBuffActiveForRunnerUi() && !SkillManager::HasPassiveGameSpeedSkill()) return;
    // The modulo wraps the step's value within 0 to 2.
    s_runnerBoostStep = static_cast<eVIPRunnerBoostStep>((static_cast<int>(s_runnerBoostStep) + 1) % 3);
    NotifyRunnerBoostChanged();
}

void GameSpeedBonusModel::SetRunnerBoostStep(eVIPRunnerBoostStep _step) {
    HookReset();
    s_runnerBoostStep = _step;
    NotifyRunnerBoostChanged();
}

// Takes over the VIP offer's step when that offer runs alongside the buff or the passive skill. It
// writes the step directly, raises no event, and refreshes only the player's movement and animator
// speeds.
void GameSpeedBonusModel::AlignRunnerBoostStepWithVipIfBothSourcesActive() {
    const VIPOfferManager* vip = VIPOfferManager::TryGetInstance();
    if (vip == nullptr || !vip->IsOfferActive()) return;
    if (!IsBuffActiveForRunnerUi() && !SkillManager::HasPassiveGameSpeedSkill()) return;
    HookReset();
    s_runnerBoostStep = vip->CurrentRunnerBoostStep();
    if (Player* player = Player::TryGetInstance()) {
        player->ApplyRunnerMovementWithVIPBoost();
        if (auto* shooting = player->GetPlayerShooting()) shooting->UpdateAllAnimatorSpeeds();
    }
}

std::string GameSpeedBonusModel::GetRunnerBoostStepDisplayString() {
    switch (s_runnerBoostStep) {
        case eVIPRunnerBoostStep::X2: return "x2";
        case eVIPRunnerBoostStep::X1_5: return "x1.5";
        default: return "x1";
    }
}

eVIPRunnerBoostStep GameSpeedBonusModel::GetCurrentRunnerBoostStep() { return s_runnerBoostStep; }

// Listeners run before the gameplay refresh, so they must not expect the player or the giants to
// be updated yet.
void GameSpeedBonusModel::NotifyRunnerBoostChanged() {
    OnGameSpeedRunnerBoostChanged().Invoke();
    ApplyRunnerBoostToGameplayIfBuffOrPassiveActive();
}

// Runs whether or not a buff is active, because the expiry path also comes through here after the
// buff has ended. Without a player nothing is refreshed, not even the giants.
void GameSpeedBonusModel::ApplyRunnerBoostToGameplayIfBuffOrPassiveActive() {
    Player* player = Player::TryGetInstance();
    if (player == nullptr) return;
    DB_GameSpeedBonusSettings* settings = TryGetDefaultSettings();
    TryExpireCooldownAndResetIfNeeded(settings);
    // The buff's own expiry would notify again; the end is cleared by the next query instead.
    player->ApplyRunnerMovementWithVIPBoost();
    if (auto* shooting = player->GetPlayerShooting()) shooting->UpdateAllAnimatorSpeeds();
    Components::Giant::GiantController::ApplyRunnerBoostMultiplierToAllSyncedGiants();
}

std::string GameSpeedBonusModel::FormatBuffTimeRemaining(const DateTime& _buffEndTime) {
    const DateTime now = DateTime::Now();
    if (!(_buffEndTime > now)) return "0m 0s";
    // Rounds down, so 125.9 seconds left shows as "2m 5s" and the last fraction of a second as "0m
    // 0s".
    const auto seconds = static_cast<std::int64_t>(std::floor((_buffEndTime - now).TotalSeconds()));
    return fmt::format("{0}m {1}s", seconds / 60, seconds % 60);
}

}  // namespace Vexa::Game::Managers
