/*
 * Keeps a timed offer whose end time and Gold flag live in the settings row, while the chosen
 * boost step lives in the manager alone. Whether the offer runs is worked out from the end time
 * and the clock at each question, so its effects stop by themselves at the end. The expired event
 * and the cleared row follow when CheckAndDeactivateIfExpired next runs. Activation settles the
 * end time and the Gold, then tells listeners and saves.
 */
#include "game/meta/vip/VIPOfferManager.h"

#include <algorithm>

#include <fmt/format.h>

#include "core/EventManager.h"
#include "core/LogSystem.h"
#include "data/core/DB_Currency.h"
#include "data/core/DB_CurrencyBalance.h"
#include "data/core/DB_EventBus.h"
#include "data/shop/DB_VIPOfferSettings.h"
#include "game/boot/PlayerDataSo.h"
#include "game/boot/WalletManager.h"
#include "game/combat/PlayerShooting.h"
#include "game/inventory/TapPlayBonusGrantHelper.h"
#include "game/runner/PlayerController.h"
#include "game/track/GiantController.h"

namespace Vexa::Game::Managers {

using Core::Managers::EventManager;
using Core::Utilities::LogSystem;

namespace {

constexpr const char* kMissingRow =
    "DB_VIPOfferSettings row not found. Create a Default row in the VIPOfferSettings table of the table database.";

// MinValue marks an offer that was never started or has been cleared.
bool HasEnd(const DB_VIPOfferSettings* row) { return row->EndTime() != engine::DateTime::MinValue; }

}  // namespace

// State.

DB_VIPOfferSettings* VIPOfferManager::VIPData() {
    // The first row of the table is the one in use; the count check keeps an empty table from
    // being indexed. Callers must handle null.
    return DB_VIPOfferSettings::CountEntities() > 0 ? DB_VIPOfferSettings::GetEntity(0) : nullptr;
}

bool VIPOfferManager::IsOfferActive() const {
    const DB_VIPOfferSettings* row = VIPData();
    // The end is exclusive: at exactly EndTime the offer is off, which matches the >= in
    // CheckAndDeactivateIfExpired.
    return row && HasEnd(row) && engine::DateTime::Now() < row->EndTime();
}

engine::TimeSpan VIPOfferManager::RemainingTime() const {
    const DB_VIPOfferSettings* row = VIPData();
    if (!row || !HasEnd(row)) return engine::TimeSpan::Zero;
    const engine::TimeSpan left = row->EndTime() - engine::DateTime::Now();
    // An offer past its end but not yet cleared gives zero, not a negative span.
    return left > engine::TimeSpan::Zero ? left : engine::TimeSpan::Zero;
}

// Multipliers.

float VIPOfferManager::GetRunnerBoostBlend(eVIPRunnerBoostStep _step) {
    switch (_step) {
        case eVIPRunnerBoostStep::X2: return 1.f;
        case eVIPRunnerBoostStep::X1_5: return 0.5f;
        default: return 0.f;
    }
}

// The step scales just the part of the factor above or below 1: a factor of 1.5 at blend 0.5 gives
// 1 + 0.5 * 0.5 = 1.25, and 0.8 gives 0.9. A factor of zero or less counts as neutral, so a bad
// setting cannot stop or reverse the squad.
float VIPOfferManager::Blended(float _multiplier) const {
    const float excess = _multiplier <= 0.f ? 0.f : _multiplier - 1.f;
    return 1.f + excess * GetRunnerBoostBlend(runnerBoostStep);
}

float VIPOfferManager::GetMoveSpeedMultiplier() const {
    if (!IsOfferActive()) return DEFAULT_MOVE_SPEED_MULTIPLIER;
    const DB_VIPOfferSettings* row = VIPData();
    return Blended(row ? row->MoveSpeedMultiplier() : 1.f);
}

float VIPOfferManager::GetFireRateMultiplier() const {
    if (!IsOfferActive()) return DEFAULT_FIRE_RATE_MULTIPLIER;
    // The player can hold back the boost in combat, which affects the fire rate but not the move
    // speed. With no player present the boost applies.
    if (const auto* player = Components::Player::PlayerController::TryGetInstance())
        if (!player->IsVipRunnerBoostAllowedForCombat()) return DEFAULT_FIRE_RATE_MULTIPLIER;
    const DB_VIPOfferSettings* row = VIPData();
    return Blended(row ? row->FireRateMultiplier() : 1.f);
}

float VIPOfferManager::GetVipStackingMultiplierWhenGameSpeedBuffAlsoActive() const {
    // The field is a percentage: 25 gives 1.25, and a negative value is taken as 0 and gives 1.
    return 1.f + std::max(0.f, vipExtraBonusPercentWhenGameSpeedBuffAlsoActive) / 100.f;
}

int VIPOfferManager::GetBonusWeaponCount() const {
    const DB_VIPOfferSettings* row = VIPData();
    // The boost step plays no part here: the full count applies at x1 too.
    return row && IsOfferActive() ? std::max(0, row->BonusWeaponCount()) : DEFAULT_BONUS_WEAPON_COUNT;
}

void VIPOfferManager::CycleRunnerBoostStep() {
    if (!IsOfferActive()) return;
    // Wraps from x2 to x1. This needs the step values to run from 0 to 2 in cycling order; a
    // further step would need a new modulus. The step changes before the event, so listeners
    // already read the new one.
    runnerBoostStep = static_cast<eVIPRunnerBoostStep>((static_cast<int>(runnerBoostStep) + 1) % 3);
    OnRunnerBoostStepChanged.Invoke();
    ApplyCurrentBoostToGameplayIfActive();
}

// Pushes the new factors to what is already running. The player and its shooting may each be
// absent; the giants are updated either way.
void VIPOfferManager::ApplyCurrentBoostToGameplayIfActive() {
    if (auto* player = Components::Player::PlayerController::TryGetInstance()) {
        player->ApplyRunnerMovementWithVIPBoost();
        if (Components::Player::PlayerShooting* shooting = player->GetPlayerShooting())
            shooting->UpdateAllAnimatorSpeeds();
    }
    Components::Giant::GiantController::ApplyRunnerBoostMultiplierToAllSyncedGiants();
}

std::string VIPOfferManager::GetRunnerBoostStepDisplayString() const {
    switch (runnerBoostStep) {
        case eVIPRunnerBoostStep::X1: return "x1";
        case eVIPRunnerBoostStep::X1_5: return "x1.5";
        case eVIPRunnerBoostStep::X2: return "x2";
    }
    // Reached just for a value outside the enumerators, and answers like the starting step.
    return "x2";
}

// The shop's items.

bool VIPOfferManager::IsVIPOfferShopItem(const DB_ShopItem* _shopItem) const {
    // Null is ruled out first, because an item reference that was not set is null too and would
    // match it.
    return _shopItem && (_shopItem == shortDurationShopItemRef || _shopItem == longDurationShopItemRef);
}

// 0 means no offer item or no row; ActivateOffer refuses it with a warning, so the result can be
// passed straight on.
int VIPOfferManager::GetDurationForShopItem(const DB_ShopItem* _shopItem) const {
    const DB_VIPOfferSettings* row = VIPData();
    if (!_shopItem || !row) return 0;
    if (_shopItem == shortDurationShopItemRef) return std::max(0, row->ShortDurationDays());
    if (_shopItem == longDurationShopItemRef) return std::max(0, row->LongDurationDays());
    return 0;
}

bool VIPOfferManager::PurchasePaysGold() const {
    const DB_VIPOfferSettings* row = VIPData();
    // Follows the two grant paths: an extension pays whatever the flag says, a fresh start pays
    // while GoldGranted is false. Ask before ActivateOffer, which changes both the end time and
    // the flag.
    return row != nullptr && row->GoldRewardAmount() >= 1 && (IsOfferActive() || !row->GoldGranted());
}

// Entitlement.

void VIPOfferManager::ActivateOffer(int _days) {
    if (_days <= 0) {
        LogSystem::LogWarning(LOG_KEY, fmt::format("Invalid duration: {0} days", _days));
        return;
    }
    DB_VIPOfferSettings* row = VIPData();
    if (!row) {
        LogSystem::LogWarning(LOG_KEY, kMissingRow);
        return;
    }
    // Must be decided before the end time is written, since that write makes the offer active.
    if (IsOfferActive()) {
        // Adds to the stored end, so time left is kept: 2 days left plus 7 bought give 9.
        row->SetEndTime(row->EndTime().AddDays(_days));
        LogSystem::Log(LOG_KEY, fmt::format("Extended VIP offer by {0} days. New end time: {1}", _days,
                                            row->EndTime().ToString()));
        TryGrantExtendPurchaseGold(row);
    } else {
        row->SetEndTime(engine::DateTime::Now().AddDays(_days));
        LogSystem::Log(
            LOG_KEY, fmt::format("Activated VIP offer for {0} days. End time: {1}", _days, row->EndTime().ToString()));
        TryGrantOneTimeGold(row);
        // A fresh start moves the bonus weapon count from the default to the row's; an extension
        // leaves it as it was.
        TapPlayBonusGrantHelper::NotifyPendingChanged();
    }
    OnVIPOfferActivated.Invoke();
    // Saving comes last, so the new end time and the Gold flag go into the same write.
    Core::Data::PlayerDataSo::SaveToFile();
}

void VIPOfferManager::DeactivateOffer() {
    DB_VIPOfferSettings* row = VIPData();
    if (!row) return;
    // GoldGranted is left alone, so a later start does not pay the first-activation Gold again.
    // The cleared end also makes the next expiry check return early, so the expired event is not
    // repeated.
    row->SetEndTime(engine::DateTime::MinValue);
    LogSystem::Log(LOG_KEY, "VIP offer deactivated. Multipliers and bonus weapons reset to defaults.");
    OnVIPOfferExpired.Invoke();
    Core::Data::PlayerDataSo::SaveToFile();
}

void VIPOfferManager::CheckAndDeactivateIfExpired() {
    DB_VIPOfferSettings* row = VIPData();
    if (!row) {
        LogSystem::LogWarning(LOG_KEY, kMissingRow);
        return;
    }
    if (!HasEnd(row)) return;
    if (engine::DateTime::Now() >= row->EndTime()) {
        LogSystem::Log(LOG_KEY, "VIP offer expired, deactivating...");
        DeactivateOffer();
    }
}

void VIPOfferManager::TryGrantOneTimeGold(DB_VIPOfferSettings* _data) {
    if (!_data || _data->GoldGranted()) return;
    if (_data->GoldRewardAmount() < 1) {
        // With no Gold configured the grant counts as done; raising the amount later does not pay
        // it afterwards.
        _data->SetGoldGranted(true);
        return;
    }
    WalletManager* wallet = WalletManager::Instance();
    DB_Currency* gold = DB_Currency::E_Gold();
    // Leaves the flag unset, so a later fresh start tries again.
    if (!wallet || !gold || !wallet->GetBalance(gold)) return;
    wallet->AddBalance(gold, _data->GoldRewardAmount(), "vip_offer_gold_reward", "vip_offer_gold_reward", nullptr, 5,
                       true);
    _data->SetGoldGranted(true);
    LogSystem::Log(LOG_KEY, fmt::format("Granted one-time VIP Gold reward: {0}", _data->GoldRewardAmount()));
}

// Neither reads nor sets GoldGranted, so each extension pays, even if the first grant failed.
void VIPOfferManager::TryGrantExtendPurchaseGold(DB_VIPOfferSettings* _data) {
    if (!_data || _data->GoldRewardAmount() < 1) return;
    WalletManager* wallet = WalletManager::Instance();
    DB_Currency* gold = DB_Currency::E_Gold();
    if (!wallet || !gold || !wallet->GetBalance(gold)) return;
    wallet->AddBalance(gold, _data->GoldRewardAmount(), "vip_offer_extend_gold", "vip_offer_extend_gold", nullptr, 5,
                       true);
    LogSystem::Log(LOG_KEY, fmt::format("Granted VIP extend purchase Gold reward: {0}", _data->GoldRewardAmount()));
}

engine::Routine VIPOfferManager::DOInitialization() {
    // Clears an offer that ran out while the game was closed, before the first yield.
    CheckAndDeactivateIfExpired();
    co_yield nullptr;
}

void VIPOfferManager::NotifyTapPlayBonusPendingUi() { TapPlayBonusGrantHelper::NotifyPendingChanged(); }
void VIPOfferManager::HandleOnLevelLoad(const Core::EventPayload*) { TapPlayBonusGrantHelper::NotifyPendingChanged(); }
void VIPOfferManager::GrantLevelBonusWeaponsAfterPrestigeReset() { TapPlayBonusGrantHelper::NotifyPendingChanged(); }

void VIPOfferManager::OnEnable() {
    // An active subscription is kept, which prevents a second one. If the event manager, the table
    // or the key is missing, nothing is set and a later OnEnable can try again.
    if (levelLoadListening.Active() || !EventManager::HasInstance() || !DB_EventBus::MetaDefault()) return;
    DB_EventBus* key = DB_EventBus::E_OnLevelLoad();
    if (!key) return;
    levelLoadListening = EventManager::Listen(key, [this](const Core::EventPayload* p) { HandleOnLevelLoad(p); });
}

// The listener captures this, so it is dropped when the manager is disabled.
void VIPOfferManager::OnDisable() { levelLoadListening.Reset(); }

}  // namespace Vexa::Game::Managers
