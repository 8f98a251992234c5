/*
 * Fills the season pass popup from TarvexPassManager and sends its button presses back there.
 * Refresh pulls the whole state in one pass; Show runs it before the popup appears, and a claim
 * the manager accepts runs it again so that bar, level and rows agree. Awake connects the buttons
 * and OnDestroy drops them, while Update keeps only the countdown moving between refreshes.
 */
#include "events/ui/UIPopUpTarvexPass.h"

#include <algorithm>

#include "core/LongExtensions.h"
#include "data/events/DB_TarvexPassDefinition.h"
#include "data/shop/DB_ShopItem.h"
#include "events/passes/TarvexPassManager.h"
#include "events/ui/UIPopUpTarvexPassPremium.h"
#include "events/ui/UITarvexPassRewardList.h"
#include "platform/canvas/Image.h"
#include "platform/canvas/Text.h"
#include "platform/engine/GameObject.h"

namespace Vexa::Game::UI::Popups::TarvexPass {

using ::Vexa::Core::Utilities::LongExtensions;
using ::Vexa::Game::Managers::TarvexPass::TarvexPassManager;

void UIPopUpTarvexPass::Show(bool _withFeedbacks, Callback _actionStart, Callback _actionComplete) {
    Refresh();
    // Has to precede the base Show, so that it sees the corrected flag. The flag is only ever
    // cleared here; assigning a close button later does not turn it back on.
    if (isCloseable && !buttonClose) isCloseable = false;
    UIPopup::Show(_withFeedbacks, std::move(_actionStart), std::move(_actionComplete));
}

void UIPopUpTarvexPass::Refresh() {
    TarvexPassManager* pass = TarvexPassManager::GetOrCreate();
    // Comes before the reads below, so that definition, experience and level are all taken after
    // the season has been brought up to date.
    pass->EnsureCurrentSeason(true);
    DB_TarvexPassDefinition* d = pass->GetDefinition();
    if (d != nullptr && titleText) titleText->SetText(d->TitleKey());
    // A definition without a header sprite leaves the image that is already there.
    if (d != nullptr && headerImage)
        if (engine::Sprite* header = d->HeaderImage()) headerImage->SetSprite(header);
    std::int64_t current = 0, required = 0;
    pass->GetXpProgress(current, required);
    if (xpText)
        xpText->SetText(LongExtensions::GetPrettyValue(current) + "/" + LongExtensions::GetPrettyValue(required));
    if (levelText) levelText->SetText(std::to_string(pass->GetCurrentLevel()));
    if (xpBarFill) {
        xpBarFill->SetType(engine::Image::Type::Filled);
        xpBarFill->SetFillMethod(engine::Image::FillMethod::Horizontal);
        // With 30 of 120 the bar fills to 0.25, and 150 of 120 is clamped to 1. A requirement of
        // zero gives an empty bar instead of a division by zero.
        const float fill =
            required > 0 ? std::clamp(static_cast<float>(current) / static_cast<float>(required), 0.f, 1.f) : 0.f;
        xpBarFill->SetFillAmount(fill);
    }
    RefreshPremiumBlock(pass, d);
    UpdateTimer();
    // The callbacks capture this popup. A successful claim calls Refresh, so the list may be
    // refreshed again before the callback it invoked has returned.
    if (rewardList)
        rewardList->Refresh([this](DB_TarvexPassTier* tier) { HandleFreeClaim(tier); },
                            [this](DB_TarvexPassTier* tier) { HandlePremiumClaim(tier); });
}

void UIPopUpTarvexPass::RefreshPremiumBlock(TarvexPassManager* manager, DB_TarvexPassDefinition* definition) {
    const bool premium = manager->IsPremiumActive();
    if (activateButtonRoot) activateButtonRoot->SetActive(!premium);
    if (premiumActiveRoot) premiumActiveRoot->SetActive(premium);
    if (definition != nullptr && definition->PremiumShopItem() != nullptr && activatePriceText)
        activatePriceText->SetText(definition->PremiumShopItem()->name());
}

void UIPopUpTarvexPass::UpdateTimer() {
    if (timerText) countdown.Show(timerText.get(), TarvexPassManager::GetOrCreate()->GetRemainingTime());
}

void UIPopUpTarvexPass::SetTab(bool quests) {
    if (rewardsPanel) rewardsPanel->SetActive(!quests);
    if (questsPanel) questsPanel->SetActive(quests);
}

// A refused claim changes nothing on screen; only an accepted one pays for a full refresh.
void UIPopUpTarvexPass::HandleFreeClaim(DB_TarvexPassTier* tier) {
    if (TarvexPassManager::GetOrCreate()->TryClaimFree(tier)) Refresh();
}

void UIPopUpTarvexPass::HandlePremiumClaim(DB_TarvexPassTier* tier) {
    if (TarvexPassManager::GetOrCreate()->TryClaimPremium(tier)) Refresh();
}

void UIPopUpTarvexPass::HandleActivateClicked() {
    if (UIPopUpTarvexPassPremium* premium = UIPopUpTarvexPassPremium::Instance()) premium->Show(true);
}

void UIPopUpTarvexPass::Awake() {
    UIPopup::Awake();
    // An unassigned button is skipped, leaving its subscription empty, so a layout may omit any of
    // the three.
    const auto connect = [](engine::ScopedSubscription& sub, UIButton* button, std::function<void()> action) {
        if (button == nullptr) return;
        sub = button->OnClickedEvent.SubscribeScoped(std::move(action));
    };
    connect(activateSub, activateButton.get(), [this] { HandleActivateClicked(); });
    connect(rewardsSub, rewardsTabButton.get(), [this] { ShowRewardsTab(); });
    connect(questsSub, questsTabButton.get(), [this] { ShowQuestsTab(); });
}

void UIPopUpTarvexPass::OnDestroy() {
    // Dropped before the base teardown, because the handlers hold a pointer to this popup and must
    // not be called once it is gone.
    activateSub.Reset();
    rewardsSub.Reset();
    questsSub.Reset();
    UIPopup::OnDestroy();
}

void UIPopUpTarvexPass::Update() {
    // A hidden popup skips the per-frame work; Show refreshes the timer before it appears again.
    if (IsVisible()) UpdateTimer();
}

}  // namespace Vexa::Game::UI::Popups::TarvexPass
