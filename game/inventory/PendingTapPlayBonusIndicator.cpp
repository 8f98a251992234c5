/*
 * Shows or hides a badge for the pending tap-play bonus and picks one of two images by its size.
 * While enabled, it redraws from the grant helper's current answers whenever a subscribed event
 * fires, and it registers itself so that static callers can hide it.
 */
#include "game/inventory/PendingTapPlayBonusIndicator.h"

#include "game/inventory/MergeManager.h"
#include "game/inventory/TapPlayBonusGrantHelper.h"
#include "game/meta/vip/VIPOfferManager.h"
#include "platform/engine/GameObject.h"

namespace Vexa::Game::UI::Components::WeaponSlots {

using Managers::MergeManager;
using Managers::TapPlayBonusGrantHelper;

void PendingTapPlayBonusIndicator::OnEnable() {
    activeInstance = this;
    SubscribeEvents();
    Refresh();
}

void PendingTapPlayBonusIndicator::OnDisable() {
    UnsubscribeEvents();
    // Another badge may have been enabled since and taken over the registration, which must then
    // stay.
    if (activeInstance.get() == this) activeInstance = nullptr;
}

// The pending bonus changing, and the VIP offer (whose bonus weapons count) starting or ending.
void PendingTapPlayBonusIndicator::SubscribeEvents() {
    if (MergeManager* merge = MergeManager::Instance(); merge != nullptr && !pendingSub.Active())
        pendingSub = merge->ActionTapPlayBonusPendingChanged.SubscribeScoped([this] { Refresh(); });
    if (Managers::VIPOfferManager* vip = Managers::VIPOfferManager::TryGetInstance();
        vip != nullptr && !vipActivatedSub.Active()) {
        // Both VIP subscriptions are made and released together, so testing the first covers the
        // second.
        vipActivatedSub = vip->OnVIPOfferActivated.SubscribeScoped([this] { Refresh(); });
        vipExpiredSub = vip->OnVIPOfferExpired.SubscribeScoped([this] { Refresh(); });
    }
}

void PendingTapPlayBonusIndicator::UnsubscribeEvents() {
    pendingSub.Reset();
    vipActivatedSub.Reset();
    vipExpiredSub.Reset();
}

void PendingTapPlayBonusIndicator::Refresh() {
    // Drawn once on enable too, since changes made while disabled raised no refresh here.
    const bool show = TapPlayBonusGrantHelper::ShouldShowIndicator();
    if (root.get() != nullptr) root->SetActive(show);
    if (!show) {
        SetBonusImagesActive(false, false);
        return;
    }
    const int total = TapPlayBonusGrantHelper::GetDisplayTotal();
    // Exactly one image is lit: a total equal to the threshold already selects the larger one.
    SetBonusImagesActive(total < TapPlayBonusGrantHelper::Plus10BonusThreshold,
                         total >= TapPlayBonusGrantHelper::Plus10BonusThreshold);
}

// Hides without asking the helper, so the next Refresh can show the badge again if a bonus is
// still pending.
void PendingTapPlayBonusIndicator::HideImmediate() {
    SetBonusImagesActive(false, false);
    if (root.get() != nullptr) root->SetActive(false);
}

void PendingTapPlayBonusIndicator::HideIfAny() {
    if (PendingTapPlayBonusIndicator* badge = activeInstance.get()) badge->HideImmediate();
}

void PendingTapPlayBonusIndicator::SetBonusImagesActive(bool _plus5, bool _plus10) {
    if (bonusPlus5Image.get() != nullptr) bonusPlus5Image->SetActive(_plus5);
    if (bonusPlus10Image.get() != nullptr) bonusPlus10Image->SetActive(_plus10);
}

}  // namespace Vexa::Game::UI::Components::WeaponSlots
