/*
 * Copies the merge manager's pending bonus count and used claim into the weapon bonus settings,
 * and writes the player file when either differs. A level load triggers Restore, which acts once;
 * afterwards pending and boost changes trigger Store. Until that Restore has succeeded Store does
 * nothing, so the empty state of a fresh launch cannot overwrite the saved claim.
 */
#include "ui/flow/bonuses/TapPlayBonusClaimSave.h"

#include "core/EventManager.h"
#include "data/core/DB_EventBus.h"
#include "data/core/DB_PlayerProgress.h"
#include "data/weapons/DB_WeaponBonusSettings.h"
#include "game/boot/PlayerDataSo.h"
#include "game/inventory/MergeManager.h"
#include "game/inventory/TapPlayBonusGrantHelper.h"
#include "game/inventory/WeaponBonusSettingsUtility.h"
#include "game/runner/GameSpeedBonusModel.h"
#include "platform/engine/Application.h"
#include "platform/engine/Debug.h"
#include "platform/engine/Ref.h"

namespace Vexa::Game::UI::Bonuses {

using ::Vexa::Core::Managers::EventManager;
using ::Vexa::Game::Managers::GameSpeedBonusModel;
using ::Vexa::Game::Managers::MergeManager;
using ::Vexa::Game::Managers::WeaponBonusSettingsUtility;

namespace {

// ActualLevel also returns this when there is no progress row, so Restore has to rule it out
// before comparing levels, or two missing values would count as a match.
constexpr int kNoClaim = -1;

int ActualLevel() {
    const DB_PlayerProgress* progress = DB_PlayerProgress::E_Default();
    return progress ? progress->ActualLevelIndex() : kNoClaim;
}

}  // namespace

void TapPlayBonusClaimSave::OnEnable() {
    if (!engine::Application::isPlaying()) return;
    _levelLoadListening =
        EventManager::Listen(DB_EventBus::E_OnLevelLoad(), [this](const ::Vexa::Core::EventPayload*) { Restore(); });
    // The event outlives the scenes; a component dropped by an engine reset must not be reached.
    _boostSubscription = GameSpeedBonusModel::OnGameSpeedRunnerBoostChanged().SubscribeScoped(
        [self = engine::Ref<TapPlayBonusClaimSave>(this)] {
            if (TapPlayBonusClaimSave* save = self.get()) save->Store();
        });
    // Does nothing if the merge manager does not exist yet; Restore calls it again.
    SubscribeMerge();
}

// The restored flag is kept, so enabling the component again does not give the claim back a second
// time.
void TapPlayBonusClaimSave::OnDisable() {
    _levelLoadListening.Reset();
    _boostSubscription.Reset();
    _pendingSubscription.Reset();
}

void TapPlayBonusClaimSave::SubscribeMerge() {
    if (_pendingSubscription.Active()) return;
    if (MergeManager* merge = MergeManager::Instance())
        _pendingSubscription = merge->ActionTapPlayBonusPendingChanged.SubscribeScoped([this] { Store(); });
}

void TapPlayBonusClaimSave::Restore() {
    if (restored) return;
    MergeManager* merge = MergeManager::Instance();
    DB_WeaponBonusSettings* settings = WeaponBonusSettingsUtility::TryGetDefault();
    // Leaves before restored is set, so the next level load tries again.
    if (merge == nullptr || settings == nullptr) return;
    restored = true;
    SubscribeMerge();
    // Holds Store off while the two values go back one after the other. A Store raised by the add
    // would otherwise write kNoClaim over the saved level before it is compared below.
    restoring = true;
    const int pending = settings->PendingTapPlayBonusCount();
    // Added only onto an empty count, so bonuses already pending are not doubled.
    if (pending > 0 && merge->RewardedTapPlayBonusCount() == 0) {
        merge->AddRewardedTapPlayBonusCount(pending);
        engine::Debug::Log("[TapPlayBonusClaimSave] Restored " + std::to_string(pending) +
                           " pending tap-play bonus weapons.");
    }
    // A claim counts only for its own level: saved at 4, it is not registered when level 5 loads.
    if (settings->TapPlayBonusClaimLevelIndex() != kNoClaim && settings->TapPlayBonusClaimLevelIndex() == ActualLevel())
        merge->RegisterTapPlayBonusRewardedAdConsumedForCurrentLevel();
    restoring = false;
    // Brings the save in line with what was actually restored, for instance dropping the level of
    // an old claim.
    Store();
    // The bonus buttons follow the claim given back.
    ::Vexa::Game::Managers::TapPlayBonusGrantHelper::NotifyPendingChanged();
}

void TapPlayBonusClaimSave::Store() {
    if (restoring || !restored) return;
    const MergeManager* merge = MergeManager::Instance();
    DB_WeaponBonusSettings* settings = WeaponBonusSettingsUtility::TryGetDefault();
    if (merge == nullptr || settings == nullptr) return;
    const int pending = merge->RewardedTapPlayBonusCount();
    const int level = merge->IsTapPlayBonusRewardedAdConsumedForCurrentLevel() ? ActualLevel() : kNoClaim;
    // Avoids a file write for events that changed neither value.
    if (pending == settings->PendingTapPlayBonusCount() && level == settings->TapPlayBonusClaimLevelIndex()) return;
    settings->SetPendingTapPlayBonusCount(pending);
    settings->SetTapPlayBonusClaimLevelIndex(level);
    ::Vexa::Core::Data::PlayerDataSo::SaveToFile();
}

}  // namespace Vexa::Game::UI::Bonuses
