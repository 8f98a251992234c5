/*
 * Draws one pass tier into a row's widgets and passes its claim clicks on. Bind stores the tier
 * and both handlers, asks the pass manager whether the tier is reached, and hands that answer to
 * the free and premium lanes so both judge by the same value. A click goes the other way, from the
 * button through the subscription made in Awake to the stored handler, with the bound tier as its
 * argument.
 */
#include "events/ui/UITarvexPassRewardRow.h"

#include "core/LongExtensions.h"
#include "data/core/DB_Currency.h"
#include "data/events/DB_TarvexPassPremiumReward.h"
#include "data/events/DB_TarvexPassTier.h"
#include "events/passes/TarvexPassManager.h"
#include "platform/canvas/Image.h"
#include "platform/canvas/Text.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Transform.h"
#include "ui/framework/UIButton.h"

namespace Vexa::Game::UI::Components::TarvexPass {

using ::Vexa::Core::Utilities::LongExtensions;
using ::Vexa::Game::Managers::TarvexPass::TarvexPassManager;

namespace {

void SetActive(engine::GameObject* object, bool active) {
    if (object != nullptr) object->SetActive(active);
}

// A claim button stands only where it can be pressed: the Claimed or Locked mark, or the cost
// alone, takes its place, so no "Claim" shows that a press would not honour.
void ShowClaim(::Vexa::UI::Core::Components::Button::UIButton* button, bool claimable) {
    if (button == nullptr) return;
    button->SetInteractable(claimable);
    button->gameObject()->SetActive(claimable);
}

}  // namespace

// Rows are reused, so each call replaces the tier and both handlers together; a click then never
// pairs a new tier with an old handler. A null tier hides the row and leaves clicks without
// effect.
void UITarvexPassRewardRow::Bind(DB_TarvexPassTier* tier, TierHandler onFree, TierHandler onPremium) {
    boundTier = tier;
    freeHandler = std::move(onFree);
    premiumHandler = std::move(onPremium);
    if (tier == nullptr) {
        gameObject()->SetActive(false);
        return;
    }
    // An earlier refresh may have hidden this row when there were fewer tiers.
    gameObject()->SetActive(true);
    TarvexPassManager* pass = TarvexPassManager::GetOrCreate();
    const bool reached = pass->IsTierReached(tier);
    BindFree(pass, tier, reached);
    BindThreshold(tier);
    BindPremium(pass, tier, reached);
}

void UITarvexPassRewardRow::BindFree(Manager* pass, DB_TarvexPassTier* tier, bool reached) {
    const bool claimed = pass->IsFreeClaimed(tier);
    const bool claimable = pass->CanClaimFree(tier);
    if (imgFreeIcon) {
        engine::Sprite* icon = tier->FreeCurrency() != nullptr ? tier->FreeCurrency()->DefaultIcon() : nullptr;
        imgFreeIcon->SetSprite(icon);
        // The image is disabled without a sprite, and enabled again when the reused row gets a
        // tier that has one.
        imgFreeIcon->SetEnabled(icon != nullptr);
    }
    if (txtFreeAmount)
        txtFreeAmount->SetText(tier->FreeAmount() < 1 ? "" : LongExtensions::GetPrettyValue(tier->FreeAmount()));
    if (txtFreeCost) {
        // The cost shows on locked tiers too and goes only once the reward is claimed.
        txtFreeCost->gameObject()->SetActive(!claimed);
        txtFreeCost->SetText(LongExtensions::GetPrettyValue(tier->FreeClaimGoldCost()));
    }
    SetActive(freeClaimedRoot.get(), claimed);
    // Claimed wins over locked, so the two marks never show together.
    SetActive(freeLockedRoot.get(), !reached && !claimed);
    ShowClaim(btnFreeClaim.get(), claimable);
}

void UITarvexPassRewardRow::BindThreshold(DB_TarvexPassTier* tier) {
    if (txtTierIndex) txtTierIndex->SetText(std::to_string(tier->TierIndex()));
    if (txtThreshold) txtThreshold->SetText(LongExtensions::GetPrettyValue(tier->XpThreshold()));
}

// The icon slots drive the loop, not the rewards: with 3 slots and 1 reward, slot 0 is filled
// while slots 1 and 2 lose their sprite, parent and amount text left from an earlier tier.
void UITarvexPassRewardRow::BindPremium(Manager* pass, DB_TarvexPassTier* tier, bool reached) {
    const std::vector<DB_TarvexPassPremiumReward*> rewards = pass->GetPremiumRewards(tier);
    for (std::size_t i = 0; i < premiumIcons.size(); ++i) {
        const bool shown = i < rewards.size();
        if (engine::Image* icon = premiumIcons[i].get()) {
            engine::Sprite* sprite =
                shown && rewards[i]->Currency() != nullptr ? rewards[i]->Currency()->DefaultIcon() : nullptr;
            icon->SetSprite(sprite);
            // The parent follows the reward, not the sprite: a reward without an icon keeps its
            // slot on and only the image is disabled.
            if (engine::Transform* parent = icon->transform()->parent()) parent->gameObject()->SetActive(shown);
            icon->SetEnabled(sprite != nullptr);
        }
        // There may be fewer amount texts than icons.
        if (i < premiumAmounts.size())
            if (engine::Text* amount = premiumAmounts[i].get())
                amount->SetText(shown ? LongExtensions::GetPrettyValue(rewards[i]->Amount()) : "");
    }
    const bool claimed = pass->IsPremiumClaimed(tier);
    const bool claimable = pass->CanClaimPremium(tier);
    SetActive(premiumClaimedRoot.get(), claimed);
    // Unlike the free lane, a reached tier stays locked here until premium is active.
    SetActive(premiumLockedRoot.get(), !claimed && !(reached && pass->IsPremiumActive()));
    ShowClaim(btnPremiumClaim.get(), claimable);
}

void UITarvexPassRewardRow::HandleFreeClicked() {
    if (boundTier != nullptr && freeHandler) freeHandler(boundTier);
}

void UITarvexPassRewardRow::HandlePremiumClicked() {
    if (boundTier != nullptr && premiumHandler) premiumHandler(boundTier);
}

// The handlers are looked up at click time, so a later Bind needs no new subscription. A button
// has to be set before this runs to be heard.
void UITarvexPassRewardRow::Awake() {
    if (btnFreeClaim) freeSubscription = btnFreeClaim->OnClickedEvent.SubscribeScoped([this] { HandleFreeClicked(); });
    if (btnPremiumClaim)
        premiumSubscription = btnPremiumClaim->OnClickedEvent.SubscribeScoped([this] { HandlePremiumClicked(); });
}

// The callbacks capture this row, so they must be dropped before it goes.
void UITarvexPassRewardRow::OnDestroy() {
    freeSubscription.Reset();
    premiumSubscription.Reset();
}

}  // namespace Vexa::Game::UI::Components::TarvexPass
