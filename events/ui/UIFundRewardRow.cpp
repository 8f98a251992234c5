/*
 * Draws one fund tier and reports clicks on its two claim buttons. Bind asks FundManager whether
 * each lane is claimed or claimable, and derives the locked look from those two answers. The free
 * lane has a single reward, while the premium lane spreads its rewards over a list of slots that
 * share one state. Clicks go through the callback stored by Bind, and are heard only between
 * OnEnable and OnDisable.
 */
#include "events/ui/UIFundRewardRow.h"

#include "core/IntExtensions.h"
#include "core/LongExtensions.h"
#include "data/core/DB_Currency.h"
#include "data/events/DB_FundPremiumReward.h"
#include "data/events/DB_FundTier.h"
#include "events/funds/FundManager.h"
#include "platform/canvas/CanvasGroup.h"
#include "platform/canvas/Image.h"
#include "platform/canvas/Text.h"
#include "platform/engine/GameObject.h"
#include "ui/framework/UIButton.h"

namespace Vexa::Game::UI::Funds {

using Managers::Funds::FundManager;

void UIFundRewardRow::Bind(eFundType fundType, const DB_FundTier* tier, int tierIndex, bool premiumActive,
                           ClaimCallback claimCallback) {
    // Stored before the null check, so even a row bound to no tier gets the new callback; the rest
    // of such a row stays as it was.
    onClaimClicked = std::move(claimCallback);
    if (tier == nullptr) return;
    if (thresholdText) thresholdText->SetText(Core::Utilities::LongExtensions::GetPrettyValue(tier->Threshold()));
    if (thresholdIcon) {
        thresholdIcon->SetSprite(tier->ThresholdIcon());
        thresholdIcon->SetEnabled(tier->ThresholdIcon() != nullptr);
    }
    // Without a manager all four claim flags are false, which draws both lanes as locked.
    const bool manager = FundManager::TryGetInstance() != nullptr;
    const bool freeClaimed = manager && FundManager::IsFreeClaimed(fundType, tierIndex);
    const bool freeClaimable = manager && FundManager::CanClaimFree(fundType, tierIndex, tier);
    SetCurrencySide(freeIcon.get(), freeAmountText.get(), tier->FreeCurrency(), tier->FreeAmount());
    SetActiveSafe(freeClaimedMark.get(), freeClaimed);
    SetActiveSafe(freeClaimableFx.get(), freeClaimable);
    // Locked means neither claimed nor claimable, so at most one of the claimed mark and the lock
    // is visible in the free lane.
    const bool freeLocked = !freeClaimed && !freeClaimable;
    SetActiveSafe(freeLock.get(), freeLocked);
    SetDim(freeDim.get(), freeLocked);

    const bool premiumClaimed = manager && FundManager::IsPremiumClaimed(fundType, tierIndex);
    const bool premiumClaimable = manager && FundManager::CanClaimPremium(fundType, tierIndex, tier);
    const bool dimLocked = !premiumClaimed && !premiumClaimable;
    // The lock and the dimming differ on purpose of the two flags: the lock also shows while
    // premium is inactive, but the dimming follows the claim state alone. A claimable tier with
    // premium inactive would show the lock at full alpha.
    SetPremiumSide(tier, premiumClaimed, premiumClaimable, dimLocked || !premiumActive, dimLocked);
}

// Expects a non-null tier, which Bind has already checked. Every visible slot gets the same flags,
// because the lane is claimed as a whole.
void UIFundRewardRow::SetPremiumSide(const DB_FundTier* tier, bool claimed, bool claimable, bool showLock,
                                     bool dimLocked) {
    if (premiumSlots.empty()) return;
    const std::vector<DB_FundPremiumReward*> rewards = tier->FundPremiumReward();
    for (std::size_t i = 0; i < premiumSlots.size(); ++i) {
        RewardSlotView& slot = premiumSlots[i];
        if (!slot.root) continue;
        // Slots past the last reward get null and are hidden below; rewards past the last slot are
        // not drawn.
        const DB_FundPremiumReward* reward = i < rewards.size() ? rewards[i] : nullptr;
        if (reward == nullptr || reward->Currency() == nullptr || reward->Amount() <= 0) {
            slot.root->SetActive(false);
            continue;
        }
        slot.root->SetActive(true);
        SetCurrencySide(slot.icon.get(), slot.amountText.get(), reward->Currency(), reward->Amount());
        SetActiveSafe(slot.claimedMark.get(), claimed);
        SetActiveSafe(slot.claimableFx.get(), claimable);
        SetActiveSafe(slot.lockRoot.get(), showLock);
        SetDim(slot.dim.get(), dimLocked);
    }
}

// A missing currency or icon leaves the sprite already on the image, and the image is enabled
// either way. An amount below 1 gives an empty text, not "0".
void UIFundRewardRow::SetCurrencySide(engine::Image* icon, engine::Text* amountText, const DB_Currency* currency,
                                      std::int64_t amount) {
    if (icon != nullptr) {
        if (currency != nullptr && currency->DefaultIcon() != nullptr) icon->SetSprite(currency->DefaultIcon());
        icon->SetEnabled(true);
    }
    if (amountText != nullptr)
        amountText->SetText(amount < 1 ? std::string()
                                       : Core::Utilities::IntExtensions::GetPrettyValue(static_cast<int>(amount)));
}

// Sets full alpha again when unlocked, which a reused row needs after showing a locked tier.
void UIFundRewardRow::SetDim(engine::CanvasGroup* dim, bool locked) {
    if (dim != nullptr) dim->SetAlpha(locked ? 0.45f : 1.f);
}

void UIFundRewardRow::SetActiveSafe(engine::GameObject* go, bool active) {
    if (go != nullptr) go->SetActive(active);
}

// The lambdas look up the callback at click time, so a row may be enabled before it is bound and
// can be rebound without subscribing again.
void UIFundRewardRow::OnEnable() {
    if (freeButton)
        _freeSubscription = freeButton->OnClickedEvent.SubscribeScoped([this] { HandleFreeClaimClicked(); });
    if (premiumButton)
        _premiumSubscription = premiumButton->OnClickedEvent.SubscribeScoped([this] { HandlePremiumClaimClicked(); });
}

// The lambdas hold a bare this, so the subscriptions are dropped as soon as the row is disabled.
void UIFundRewardRow::OnDisable() {
    _freeSubscription.Reset();
    _premiumSubscription.Reset();
}

// Passes false for the free lane. The test is needed because a row that was never bound has an
// empty callback, and calling that would throw.
void UIFundRewardRow::HandleFreeClaimClicked() {
    if (onClaimClicked) onClaimClicked(false);
}

void UIFundRewardRow::HandlePremiumClaimClicked() {
    if (onClaimClicked) onClaimClicked(true);
}

}  // namespace Vexa::Game::UI::Funds
