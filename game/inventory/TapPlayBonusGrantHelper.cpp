/*
 * Adds the VIP bonus to the claimed count and uses that one sum both for the badge's visibility
 * and for the grant. The count is kept by the managers, so a missing VIP or merge manager simply
 * contributes 0.
 */
#include "game/inventory/TapPlayBonusGrantHelper.h"

#include "game/inventory/AnvilManager.h"
#include "game/inventory/MergeManager.h"
#include "game/inventory/PendingTapPlayBonusIndicator.h"
#include "game/inventory/WeaponOperationManager.h"
#include "game/meta/vip/VIPOfferManager.h"

namespace Vexa::Game::Managers {

// The VIP offer adds its bonus weapons to every level while it is active.
int TapPlayBonusGrantHelper::GetVipBonusCount() {
    const VIPOfferManager* vip = VIPOfferManager::TryGetInstance();
    return vip ? vip->GetBonusWeaponCount() : 0;
}

int TapPlayBonusGrantHelper::GetRewardedBonusCount() {
    const MergeManager* merge = MergeManager::Instance();
    return merge != nullptr ? merge->RewardedTapPlayBonusCount() : 0;
}

bool TapPlayBonusGrantHelper::ShouldShowIndicator() {
    // Without a merge manager no run is assumed, and the VIP part alone can still show the badge.
    if (const MergeManager* merge = MergeManager::Instance(); merge != nullptr && merge->IsLevelStarted()) return false;
    return GetDisplayTotal() > 0;
}

void TapPlayBonusGrantHelper::NotifyPendingChanged() {
    if (MergeManager* merge = MergeManager::Instance()) merge->ActionTapPlayBonusPendingChanged.Invoke();
}

void TapPlayBonusGrantHelper::HideIndicatorBeforeLevelStart() {
    UI::Components::WeaponSlots::PendingTapPlayBonusIndicator::HideIfAny();
}

void TapPlayBonusGrantHelper::GrantPendingToTemporaryAfterLevelStart() {
    // The sum is taken before the claimed count is cleared, so 5 from VIP and 10 claimed queue 15.
    // Each return below comes before the clearing, so a grant that can't be queued leaves the
    // claimed count untouched.
    const int total = GetDisplayTotal();
    auto* anvil = Components::Anvil::AnvilManager::Instance();
    MergeManager* merge = MergeManager::Instance();
    WeaponOperationManager* queue = WeaponOperationManager::Instance();
    if (total < 1 || anvil == nullptr || merge == nullptr || queue == nullptr) return;
    DB_Weapons* weapon = anvil->GetCurrentAnvilWeaponOrNull();
    if (weapon == nullptr) return;
    merge->ClearRewardedTapPlayBonusAfterGrant();
    queue->QueueTapPlayBonusCraftBatch(weapon, total, true);
}

}  // namespace Vexa::Game::Managers
