#include "game/inventory/PendingTapPlayBonusIndicator.h"

#include "game/inventory/MergeManager.h"
#include "game/inventory/TapPlayBonusGrantHelper.h"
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
    if (activeInstance.get() == this) activeInstance = nullptr;
}

// The VIP offer's start and end refresh the badge too once meta progression brings the offer.
void PendingTapPlayBonusIndicator::SubscribeEvents() {
    if (pendingSub.Active()) return;
    if (MergeManager* merge = MergeManager::Instance())
        pendingSub = merge->ActionTapPlayBonusPendingChanged.SubscribeScoped([this] { Refresh(); });
}

void PendingTapPlayBonusIndicator::UnsubscribeEvents() { pendingSub.Reset(); }

void PendingTapPlayBonusIndicator::Refresh() {
    const bool show = TapPlayBonusGrantHelper::ShouldShowIndicator();
    if (root.get() != nullptr) root->SetActive(show);
    if (!show) {
        SetBonusImagesActive(false, false);
        return;
    }
    const int total = TapPlayBonusGrantHelper::GetDisplayTotal();
    SetBonusImagesActive(total < TapPlayBonusGrantHelper::Plus10BonusThreshold,
                         total >= TapPlayBonusGrantHelper::Plus10BonusThreshold);
}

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
