/*
 * Runs the funds popup, which has a Prestige and a Raid tab over one shared header, price and
 * scroll area. selectedFund decides what Refresh draws, and both reward lists are filled each time
 * so that either panel can slide in ready. A tab change is applied at once or played as a slide;
 * isTabTransitioning blocks further tab clicks during the slide, and the end of the incoming tween
 * settles the final state. Manager events and fund purchases lead back to Refresh, so claims and
 * purchases do not redraw directly.
 */
#include "events/ui/UIPopUpFunds.h"

#include <algorithm>
#include <string>

#include <fmt/format.h>

#include "animation/ZelvoPlayer.h"
#include "core/LongExtensions.h"
#include "data/core/DB_Currency.h"
#include "data/events/DB_FundDefinition.h"
#include "data/events/DB_FundInstantReward.h"
#include "data/shop/DB_InAppPurchaseCatalog.h"
#include "data/shop/DB_ShopItem.h"
#include "data/world/DB_Era.h"
#include "data/core/DB_Timeline.h"
#include "events/common/EventScreenHooks.h"
#include "events/funds/FundManager.h"
#include "events/ui/UIFundRewardList.h"
#include "events/ui/UIFundRewardRow.h"
#include "game/inventory/SkillProgressUnlock.h"
#include "platform/canvas/Image.h"
#include "platform/canvas/RectTransform.h"
#include "platform/canvas/ScrollRect.h"
#include "platform/canvas/Text.h"
#include "platform/engine/Application.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/HookSlot.h"
#include "platform/tween/CanvasTweens.h"
#include "services/iap/InAppPurchaseManager.h"
#include "shop/ShopManager.h"
#include "ui/flow/screens/ScreenShowLog.h"
#include "ui/framework/UIButton.h"

namespace Vexa::Game::UI::Funds {

using Components::Shop::ShopManager;
using Managers::Funds::FundManager;
using Vexa::UI::Core::Components::Button::UIButton;

namespace {

// The funds' debug option opens this popup.
VEXA_LINKED_HOOK const bool kFundsHook = (
    ::Vexa::Game::LiveOps::EventScreens::ShowFundsPopup() =
        [] {
            // The constant around this lambda exists for its side effect: the comma expression
            // installs the hook and then yields true. The popup is looked up when the hook is
            // called, because it may not exist at initialisation.
            if (UIPopUpFunds* popup = UIPopUpFunds::Instance()) popup->Show(true);
        },
    true);

void SetActive(engine::GameObject* go, bool active) {
    if (go != nullptr) go->SetActive(active);
}

// Takes the Ref itself, so call sites can pass unset text fields.
void SetText(const engine::Ref<engine::Text>& text, const std::string& value) {
    if (text) text->SetText(value);
}

}  // namespace

// Showing.

void UIPopUpFunds::Show(bool _withFeedbacks, Callback _actionStart, Callback _actionComplete) {
    LogScreenShown("UIPopUpFunds");
    ListenToFunds();
    // Has to precede ApplyTabInstant, since it may change selectedFund.
    EnsureDefaultTab();
    ApplyTabInstant(selectedFund);
    Refresh();
    // With no close button wired, the popup is marked as not closeable before the base class shows
    // it.
    if (isCloseable && !buttonClose) isCloseable = false;
    UIPopup::Show(_withFeedbacks, std::move(_actionStart), std::move(_actionComplete));
}

// Repeats the tab choice and the drawing from Show, so the popup is also brought up to date when
// the show starts.
void UIPopUpFunds::OnShowStart() {
    UIPopup::OnShowStart();
    EnsureDefaultTab();
    ApplyTabInstant(selectedFund);
    Refresh();
}

// Draws the tab already selected and does not look for an unlocked one; that happens on showing.
void UIPopUpFunds::Initialize() {
    ApplyTabInstant(selectedFund);
    Refresh();
}

void UIPopUpFunds::OnEnable() {
    UIPopup::OnEnable();
    if (activateButton) _activateSub = activateButton->OnClickedEvent.SubscribeScoped([this] { OnActivateClicked(); });
    if (prestigeTabButton)
        _prestigeTabSub = prestigeTabButton->OnClickedEvent.SubscribeScoped([this] { OnPrestigeTabClicked(); });
    if (raidTabButton) _raidTabSub = raidTabButton->OnClickedEvent.SubscribeScoped([this] { OnRaidTabClicked(); });
    _purchasedSub = ShopManager::ActionShopItemPurchased().SubscribeScoped(
        [this](DB_ShopItem* item) { HandleShopItemPurchased(item); });
    // May find no manager yet, in which case Show tries again.
    ListenToFunds();
}

// Can be called repeatedly. The claimed subscription is assigned last, so when it is active the
// other two have been made as well.
void UIPopUpFunds::ListenToFunds() {
    FundManager* funds = FundManager::TryGetInstance();
    if (funds == nullptr || _claimedSub.Active()) return;
    _progressSub = funds->OnProgressChanged.SubscribeScoped([this] { Refresh(); });
    _premiumSub = funds->OnPremiumActivated.SubscribeScoped([this] { Refresh(); });
    _claimedSub = funds->OnRewardsClaimed.SubscribeScoped([this] { Refresh(); });
}

void UIPopUpFunds::OnDisable() {
    // Done first, so a slide still running is settled while the popup's own state is intact.
    KillSlideTweens();
    for (engine::ScopedSubscription* sub :
         {&_activateSub, &_prestigeTabSub, &_raidTabSub, &_purchasedSub, &_progressSub, &_premiumSub, &_claimedSub})
        sub->Reset();
    UIPopup::OnDisable();
}

// Tabs.

void UIPopUpFunds::EnsureDefaultTab() {
    // Keeps the current tab if its fund is unlocked or the manager is missing. Otherwise Prestige
    // is preferred over Raid, and with both locked the selection stays as it was.
    const FundManager* funds = FundManager::TryGetInstance();
    if (funds == nullptr || funds->IsFundUnlocked(selectedFund)) return;
    if (funds->IsFundUnlocked(eFundType::Prestige)) selectedFund = eFundType::Prestige;
    else if (funds->IsFundUnlocked(eFundType::Raid)) selectedFund = eFundType::Raid;
}

// Kills the slides before anything else: the kill callback may still settle the earlier target,
// and the steps after it then overwrite that with the requested tab.
void UIPopUpFunds::ApplyTabInstant(eFundType type) {
    KillSlideTweens();
    isTabTransitioning = false;
    selectedFund = type;
    SnapTabPanels(type);
    BindScrollContent(type);
    ResetActivePanelScroll();
}

// Any type other than Raid maps to the Prestige panel. The result can be null when the panel is
// not wired.
engine::RectTransform* UIPopUpFunds::GetPanelRoot(eFundType type) const {
    return type == eFundType::Raid ? raidPanel.get() : prestigePanel.get();
}

engine::RectTransform* UIPopUpFunds::GetRaidLockedRect() const {
    return raidLockedContent ? dynamic_cast<engine::RectTransform*>(raidLockedContent->transform()) : nullptr;
}

// Changes x alone, because y holds the scroll offset of the panel.
void UIPopUpFunds::SetPanelAnchoredX(engine::RectTransform* panel, float x) {
    if (panel == nullptr) return;
    glm::vec2 position = panel->anchoredPosition();
    position.x = x;
    panel->SetAnchoredPosition(position);
}

// Puts both panels back at x = 0, including the one switched off, since a slide leaves the
// outgoing panel a full width away.
void UIPopUpFunds::SnapTabPanels(eFundType type) {
    SetPanelAnchoredX(prestigePanel.get(), 0.f);
    SetPanelAnchoredX(raidPanel.get(), 0.f);
    if (prestigePanel) prestigePanel->gameObject()->SetActive(type == eFundType::Prestige);
    if (raidPanel) raidPanel->gameObject()->SetActive(type == eFundType::Raid);
    SetPanelAnchoredX(GetRaidLockedRect(), 0.f);
}

// Both panels share one scroll rect, so its content must follow the visible panel or dragging
// would move the hidden one.
void UIPopUpFunds::BindScrollContent(eFundType type) {
    if (scrollRect) scrollRect->SetContent(GetPanelRoot(type));
}

// Reads selectedFund instead of taking a type, so the selection must be set before the call, as
// both callers do.
void UIPopUpFunds::ResetActivePanelScroll() {
    if (engine::RectTransform* panel = GetPanelRoot(selectedFund)) {
        glm::vec2 position = panel->anchoredPosition();
        position.y = 0.f;
        panel->SetAnchoredPosition(position);
    }
    if (scrollRect) scrollRect->SetVerticalNormalizedPosition(1.f);
}

// A locked Prestige tab ignores the click. Without a manager there is no lock to check and the
// click goes through.
void UIPopUpFunds::OnPrestigeTabClicked() {
    if (isTabTransitioning) return;
    if (const FundManager* funds = FundManager::TryGetInstance();
        funds != nullptr && !funds->IsFundUnlocked(eFundType::Prestige))
        return;
    SelectFund(eFundType::Prestige, true);
}

// Has no lock check, unlike Prestige: a locked Raid tab can be opened and shows the overlay with
// its unlock text.
void UIPopUpFunds::OnRaidTabClicked() {
    if (isTabTransitioning) return;
    SelectFund(eFundType::Raid, true);
}

void UIPopUpFunds::SelectFund(eFundType fundType, bool animate) {
    if (fundType == selectedFund || isTabTransitioning) return;
    // PlayTabTransition uses both panels without testing them, so a missing panel must take this
    // instant path.
    if (!animate || !engine::Application::isPlaying() || !prestigePanel || !raidPanel) {
        ApplyTabInstant(fundType);
        Refresh();
        return;
    }
    PlayTabTransition(fundType);
}

// Prefers the viewport's width, then the panel's, and uses 1080 when neither is wired.
float UIPopUpFunds::GetSlideWidth() const {
    if (scrollRect && scrollRect->viewport() != nullptr) return scrollRect->viewport()->rect().width;
    if (prestigePanel) return prestigePanel->rect().width;
    return 1080.f;
}

// OutBack runs slightly past the end position and comes back. A null panel gives an empty tween.
tween::Tween UIPopUpFunds::CreatePanelSlideTween(engine::RectTransform* panel, float endX) {
    if (panel == nullptr) return {};
    tween::Tween slide = tween::DOAnchorPosX(panel, endX, tabTransitionDuration);
    slide.SetEase(tween::Ease::OutBack).SetUpdate(true);
    return slide;
}

// Prepares both panels and the overlay, then starts up to three slides of equal duration. The
// caller has made sure that the type differs from the current tab and that both panels exist.
void UIPopUpFunds::PlayTabTransition(eFundType type) {
    // Set before Refresh, because UpdateRaidLockedOverlay reads it and must leave the overlay's
    // position and visibility to the slide.
    isTabTransitioning = true;
    KillSlideTweens();
    const eFundType previous = selectedFund;
    selectedFund = type;
    // Runs after selectedFund has changed, so header, price and tabs already belong to the
    // incoming fund while the panels move.
    Refresh();
    engine::RectTransform* incoming = GetPanelRoot(type);
    engine::RectTransform* outgoing = GetPanelRoot(previous);
    const float w = GetSlideWidth();
    const bool toRaid = type == eFundType::Raid;
    incoming->gameObject()->SetActive(true);
    outgoing->gameObject()->SetActive(true);
    // Raid lies to the left of Prestige. With a width of 1080, going to Raid moves it from -1080
    // to 0 and Prestige from 0 to 1080; going back, Prestige comes from 1080 and Raid leaves to
    // -1080.
    const float incomingStart = toRaid ? -w : w;
    const float outgoingEnd = toRaid ? w : -w;
    SetPanelAnchoredX(incoming, incomingStart);
    SetPanelAnchoredX(outgoing, 0.f);
    engine::RectTransform* overlay = GetRaidLockedRect();
    const FundManager* funds = FundManager::TryGetInstance();
    float overlayEnd = 0.f;
    bool overlayMoves = false;
    if (funds != nullptr && !funds->IsFundUnlocked(eFundType::Raid) && overlay != nullptr &&
        (toRaid || previous == eFundType::Raid)) {
        raidLockedContent->SetActive(true);
        // The overlay travels with the Raid panel: from -1080 to 0 when entering, from 0 to -1080
        // when leaving, at the same width of 1080.
        SetPanelAnchoredX(overlay, toRaid ? incomingStart : 0.f);
        overlayEnd = toRaid ? 0.f : outgoingEnd;
        overlayMoves = true;
    } else if (overlay != nullptr) {
        raidLockedContent->SetActive(false);
        SetPanelAnchoredX(overlay, 0.f);
    }
    // Scrolling stays off during the slide; UpdateRaidLockedOverlay decides about it again once
    // the tab has settled.
    if (scrollRect) scrollRect->SetEnabled(false);
    if (fbTabTransition) {
        fbTabTransition->StopAnimation();
        fbTabTransition->PlayAnimation();
    }
    // Each slide gets its own number, so a late callback from an earlier one no longer matches and
    // does nothing.
    const int generation = ++transitionGeneration;
    incomingTween = CreatePanelSlideTween(incoming, 0.f);
    outgoingTween = CreatePanelSlideTween(outgoing, outgoingEnd);
    if (overlayMoves) overlayTween = CreatePanelSlideTween(overlay, overlayEnd);
    // The incoming slide's end, whether it completes or is killed, settles the tab.
    engine::Ref<engine::GameObject> self(gameObject());
    // The self test comes first because the callback captures a bare this, which must not be read
    // once the game object is gone.
    incomingTween.OnKill([this, self, generation, type] {
        if (self && generation == transitionGeneration && isTabTransitioning) FinishTabTransition(type);
    });
}

void UIPopUpFunds::FinishTabTransition(eFundType type) {
    SnapTabPanels(type);
    BindScrollContent(type);
    ResetActivePanelScroll();
    // Cleared before the overlay update, which would otherwise still treat the slide as running
    // and leave the overlay and scrolling untouched.
    isTabTransitioning = false;
    UpdateRaidLockedOverlay();
}

void UIPopUpFunds::KillSlideTweens() {
    for (tween::Tween* slide : {&incomingTween, &outgoingTween, &overlayTween}) {
        // The field is emptied before the kill, because the kill can run the callback above; code
        // reached from there then finds no handle to kill a second time.
        tween::Tween copy = *slide;
        *slide = {};
        copy.Kill(false);
    }
    if (fbTabTransition) fbTabTransition->StopAnimation();
}

// Drawing.

bool UIPopUpFunds::RaidLocked() const {
    // A missing manager counts as not locked, so no overlay is shown in that case.
    const FundManager* funds = FundManager::TryGetInstance();
    return funds != nullptr && !funds->IsFundUnlocked(eFundType::Raid);
}

// Redraws the popup for selectedFund. Without a manager nothing changes; without a definition the
// tabs and the info box colour are still updated, but the header and the lists stay as they were.
void UIPopUpFunds::Refresh() {
    FundManager* funds = FundManager::TryGetInstance();
    if (funds == nullptr) return;
    // Comes before the metric is read further down.
    funds->SyncPrestigeMetric(false);
    UpdateTabs();
    UpdateInfoBoxColor();
    const DB_FundDefinition* definition = FundManager::GetDefinition(selectedFund);
    if (definition == nullptr) return;
    // An empty title key falls back to the definition's own name.
    const std::string title = definition->TitleKey().empty() ? definition->name() : definition->TitleKey();
    SetText(titleText, title);
    SetText(footerInfoText, title);
    const bool unlocked = funds->IsFundUnlocked(selectedFund);
    SetText(subtitleText, unlocked ? definition->SubtitleKey() : std::string());
    // The timer is switched off on each redraw, whichever fund is selected.
    SetActive(timerRoot.get(), false);
    if (headerImage) {
        headerImage->SetSprite(definition->HeaderImage());
        headerImage->SetEnabled(definition->HeaderImage() != nullptr);
    }
    SetText(metricText, unlocked ? Core::Utilities::LongExtensions::GetPrettyValue(FundManager::GetMetric(selectedFund))
                                 : std::string());
    if (unlocked) {
        UpdateInstantRewards(definition);
        UpdateActivateSection(definition);
    } else {
        // Passing null hides all instant reward slots. A locked fund also shows neither the
        // purchase button nor the premium mark.
        UpdateInstantRewards(nullptr);
        SetActive(activateButtonRoot.get(), false);
        SetActive(premiumActiveRoot.get(), false);
    }
    // Outside the branch, so the lists and the overlay are updated for a locked fund too.
    RefreshRewardLists();
}

void UIPopUpFunds::UpdateTabs() {
    const FundManager* funds = FundManager::TryGetInstance();
    const bool prestigeUnlocked = funds != nullptr && funds->IsFundUnlocked(eFundType::Prestige);
    ApplyTabVisual(prestigeTabButton.get(), prestigeTabActiveRoot.get(), selectedFund == eFundType::Prestige,
                   prestigeUnlocked);
    // Always interactable, so that a locked Raid fund can still be looked at; the lock mark below
    // tells the state.
    ApplyTabVisual(raidTabButton.get(), raidTabActiveRoot.get(), selectedFund != eFundType::Prestige, true);
    SetActive(raidTabLockRoot.get(), RaidLocked());
}

void UIPopUpFunds::ApplyTabVisual(UIButton* button, engine::GameObject* activeMarker, bool selected,
                                  bool interactable) {
    if (button == nullptr) return;
    button->gameObject()->SetActive(true);
    button->SetInteractable(interactable);
    // The marker may be the button's own object. Switching that off for an unselected tab would
    // hide the button itself, so it is left alone.
    if (activeMarker != nullptr && activeMarker != button->gameObject()) activeMarker->SetActive(selected);
}

void UIPopUpFunds::UpdateInfoBoxColor() {
    if (infoBoxImage) infoBoxImage->SetColor(selectedFund == eFundType::Raid ? raidInfoBoxColor : prestigeInfoBoxColor);
}

// Slots with no matching reward, no currency or an amount below 1 are hidden. A null definition
// acts as an empty reward list.
void UIPopUpFunds::UpdateInstantRewards(const DB_FundDefinition* definition) {
    const std::vector<DB_FundInstantReward*> rewards =
        definition != nullptr ? definition->FundInstantReward() : std::vector<DB_FundInstantReward*>{};
    for (std::size_t i = 0; i < instantRewardSlots.size(); ++i) {
        RewardSlotView& slot = instantRewardSlots[i];
        if (!slot.root) continue;
        const DB_FundInstantReward* reward = i < rewards.size() ? rewards[i] : nullptr;
        if (reward == nullptr || reward->Currency() == nullptr || reward->Amount() < 1) {
            slot.root->SetActive(false);
            continue;
        }
        slot.root->SetActive(true);
        UIFundRewardRow::SetCurrencySide(slot.icon.get(), slot.amountText.get(), reward->Currency(), reward->Amount());
    }
}

// Needs a non-null definition, which Refresh has checked.
void UIPopUpFunds::UpdateActivateSection(const DB_FundDefinition* definition) {
    const bool premium = FundManager::IsPremiumActive(selectedFund);
    SetActive(activateButtonRoot.get(), !premium);
    SetActive(premiumActiveRoot.get(), premium);
    if (!activatePriceText) return;
    const DB_ShopItem* item = definition->PremiumShopItem();
    if (item == nullptr) {
        activatePriceText->SetText("");
        return;
    }
    // The plain price stays unless the item has a store product and the store gives a localized
    // text that is not empty.
    std::string price = std::to_string(item->Price());
    if (item->IAPProduct() != nullptr)
        if (auto* store = Core::Managers::InAppPurchaseManager::Instance())
            if (auto text = store->GetLocalizedPriceString(item->IAPProduct()); text && !text->empty()) price = *text;
    activatePriceText->SetText(price);
}

// Both lists share one callback, which carries only the lane; the fund is taken from selectedFund
// when the click arrives.
void UIPopUpFunds::RefreshRewardLists() {
    auto claim = [this](bool premiumTrack) { OnClaimClicked(premiumTrack); };
    if (prestigeRewardList) prestigeRewardList->Refresh(eFundType::Prestige, claim);
    if (raidRewardList) raidRewardList->Refresh(eFundType::Raid, claim);
    UpdateRaidLockedOverlay();
}

void UIPopUpFunds::UpdateRaidLockedOverlay() {
    const bool raidLocked = RaidLocked();
    const bool lockedView = selectedFund == eFundType::Raid && raidLocked;
    // During a slide the tween owns the overlay's position, so it is left alone here. The unlock
    // text below is still written, because the overlay may be in view while it moves.
    if (!isTabTransitioning && raidLockedContent) {
        raidLockedContent->SetActive(lockedView);
        SetPanelAnchoredX(GetRaidLockedRect(), 0.f);
    }
    if ((lockedView || isTabTransitioning) && raidLocked) {
        const DB_FundDefinition* raid = FundManager::GetDefinition(eFundType::Raid);
        SetText(raidUnlockText, FormatRaidUnlockText(raid != nullptr ? raid->UnlockEra() : nullptr));
    }
    // The locked view and a running slide both turn scrolling off; any other state turns it back
    // on.
    if (scrollRect) scrollRect->SetEnabled(!lockedView && !isTabTransitioning);
}

// Both numbers count from 1 and stay at 1 when the timeline or the era is not found. An era at
// index 1 of the third timeline in the list gives "Unlock At Timeline 3 Era 2".
std::string UIPopUpFunds::FormatRaidUnlockText(const DB_Era* era) {
    if (era == nullptr) return {};
    int timelineNumber = 1, eraNumber = 1;
    if (const DB_Timeline* timeline = era->Timeline()) {
        const std::vector<DB_Timeline*> timelines = DB_Timeline::FindEntities();
        const auto it = std::find(timelines.begin(), timelines.end(), timeline);
        if (it != timelines.end()) timelineNumber = static_cast<int>(it - timelines.begin()) + 1;
        const int index = Components::Player::Progress::SkillProgressUnlock::GetEraIndexInTimeline(era, timeline);
        eraNumber = index >= 0 ? index + 1 : 1;
    }
    return fmt::format("Unlock At Timeline {0} Era {1}", timelineNumber, eraNumber);
}

// Claims and purchase.

void UIPopUpFunds::OnClaimClicked(bool premiumTrack) {
    // Does not redraw; the manager's OnRewardsClaimed event leads to Refresh.
    if (FundManager* funds = FundManager::TryGetInstance()) funds->ClaimAllClaimable(selectedFund, premiumTrack);
}

// Gives up quietly if the manager, definition, shop item or shop is missing. The outcome comes
// back through the purchase and premium events.
void UIPopUpFunds::OnActivateClicked() {
    if (FundManager::TryGetInstance() == nullptr) return;
    const DB_FundDefinition* definition = FundManager::GetDefinition(selectedFund);
    if (definition == nullptr || definition->PremiumShopItem() == nullptr) return;
    ShopManager* shop = ShopManager::Instance();
    if (shop == nullptr) return;
    shop->DOPurchase(definition->PremiumShopItem(), nullptr, {}, {}, PurchaseSource);
}

// Purchases of items that belong to no fund are ignored.
void UIPopUpFunds::HandleShopItemPurchased(DB_ShopItem* shopItem) {
    if (FundManager::TryGetInstance() != nullptr && FundManager::IsFundShopItem(shopItem)) Refresh();
}

}  // namespace Vexa::Game::UI::Funds
