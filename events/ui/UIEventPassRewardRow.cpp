/*
 * Draws one tier with its free and premium side and passes claim presses on to the owner. Bind may
 * be called repeatedly as rows are reused; it asks the manager for the claim state of both sides
 * and stores the callback. The button subscriptions follow enabling and are independent of Bind,
 * since the handlers look up the stored callback when pressed.
 */
#include "events/ui/UIEventPassRewardRow.h"

#include "core/LongExtensions.h"
#include "data/core/DB_Currency.h"
#include "data/events/DB_EventPassTier.h"
#include "events/passes/EventPassManager.h"
#include "platform/canvas/CanvasGroup.h"
#include "platform/canvas/Image.h"
#include "platform/canvas/Text.h"
#include "platform/engine/GameObject.h"
#include "ui/framework/UIButton.h"

namespace Vexa::Game::UI::Components::EventPass {

using ::Vexa::Core::Utilities::LongExtensions;
using ::Vexa::Game::Managers::EventPass::EventPassManager;

// The unnamed flag is ignored: the premium side relies on the manager's own claim checks. The
// callback is stored even when the tier is null, in which case the row keeps its earlier look.
void UIEventPassRewardRow::Bind(DB_EventPassTier* tier, int tierIndex, bool, ClaimCallback claimCallback) {
    onClaimClicked = std::move(claimCallback);
    if (tier == nullptr) return;
    if (thresholdText) thresholdText->SetText(LongExtensions::GetPrettyValue(tier->Threshold()));
    if (thresholdIcon) {
        if (engine::Sprite* sprite = tier->ThresholdIcon()) thresholdIcon->SetSprite(sprite);
        thresholdIcon->SetEnabled(true);
    }
    const EventPassManager* pass = EventPassManager::TryGetInstance();

    // Each side shows one of three states. Claimed shows its mark, claimable shows the effect and
    // the button, and neither of them shows the lock and dims the side. Without a manager both
    // flags are false, so both sides look locked.
    const bool freeClaimed = pass != nullptr && pass->IsFreeClaimed(tierIndex);
    const bool freeClaimable = pass != nullptr && pass->CanClaimFree(tierIndex, tier);
    SetCurrencySide(freeIcon.get(), freeAmountText.get(), tier->FreeCurrency(), tier->FreeAmount());
    SetActiveSafe(freeClaimedMark.get(), freeClaimed);
    SetActiveSafe(freeClaimableFx.get(), freeClaimable);
    SetActiveSafe(freeLock.get(), !freeClaimed && !freeClaimable);
    // The claim button stands only where it can be pressed: the Claimed or Locked mark takes its place.
    if (freeButton) SetActiveSafe(freeButton->gameObject(), freeClaimable);
    SetDim(freeDim.get(), !freeClaimed && !freeClaimable);

    const bool premiumClaimed = pass != nullptr && pass->IsPremiumClaimed(tierIndex);
    const bool premiumClaimable = pass != nullptr && pass->CanClaimPremium(tierIndex, tier);
    SetCurrencySide(premiumIcon.get(), premiumAmountText.get(), tier->PremiumCurrency(), tier->PremiumAmount());
    SetActiveSafe(premiumClaimedMark.get(), premiumClaimed);
    SetActiveSafe(premiumClaimableFx.get(), premiumClaimable);
    SetActiveSafe(premiumLock.get(), !premiumClaimed && !premiumClaimable);
    if (premiumButton) SetActiveSafe(premiumButton->gameObject(), premiumClaimable);
    SetDim(premiumDim.get(), !premiumClaimed && !premiumClaimable);
}

void UIEventPassRewardRow::SetCurrencySide(engine::Image* icon, engine::Text* amountText, DB_Currency* currency,
                                           int amount) {
    if (icon != nullptr) {
        if (currency != nullptr)
            if (engine::Sprite* sprite = currency->DefaultIcon()) icon->SetSprite(sprite);
        icon->SetEnabled(true);
    }
    // Amounts below 1 leave the text blank, so 0 gives an empty label while 1 is formatted as a
    // number.
    if (amountText != nullptr) amountText->SetText(amount < 1 ? "" : LongExtensions::GetPrettyValue(amount));
}

void UIEventPassRewardRow::SetActiveSafe(engine::GameObject* object, bool active) {
    if (object != nullptr) object->SetActive(active);
}

void UIEventPassRewardRow::SetDim(engine::CanvasGroup* group, bool locked) {
    if (group != nullptr) group->SetAlpha(locked ? kLockedAlpha : 1.f);
}

// The argument tells the owner which side was pressed: false for free, true for premium. An empty
// callback makes the press do nothing.
void UIEventPassRewardRow::HandleFreeClaimClicked() {
    if (onClaimClicked) onClaimClicked(false);
}

void UIEventPassRewardRow::HandlePremiumClaimClicked() {
    if (onClaimClicked) onClaimClicked(true);
}

void UIEventPassRewardRow::OnEnable() {
    // Both are dropped first, so a button that is no longer assigned does not keep its old
    // subscription.
    freeSubscription.Reset();
    premiumSubscription.Reset();
    if (freeButton) freeSubscription = freeButton->OnClickedEvent.SubscribeScoped([this] { HandleFreeClaimClicked(); });
    if (premiumButton)
        premiumSubscription = premiumButton->OnClickedEvent.SubscribeScoped([this] { HandlePremiumClaimClicked(); });
}

void UIEventPassRewardRow::OnDisable() {
    freeSubscription.Reset();
    premiumSubscription.Reset();
}

}  // namespace Vexa::Game::UI::Components::EventPass
