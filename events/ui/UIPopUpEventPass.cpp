/*
 * Draws the event pass popup from the state held by EventPassManager and hands clicks on to that
 * manager and the shop. Refresh redraws everything, and the manager's events and matching shop
 * purchases lead back to it, so the click handlers do not redraw by themselves. The countdown is
 * the exception, as Update rewrites it while the popup is visible. Subscriptions are made in
 * OnEnable, or in Show if the manager did not exist yet, and are dropped in OnDisable.
 */
#include "events/ui/UIPopUpEventPass.h"

#include <fmt/format.h>

#include "data/events/DB_EventPassDefinition.h"
#include "data/events/DB_EventPassTier.h"
#include "data/shop/DB_ShopItem.h"
#include "events/passes/EventPassManager.h"
#include "events/ui/UIEventPassRewardList.h"
#include "platform/canvas/Image.h"
#include "platform/canvas/Text.h"
#include "platform/engine/GameObject.h"
#include "services/iap/InAppPurchaseManager.h"
#include "shop/ShopManager.h"

namespace Vexa::Game::UI::Popups::EventPass {

using ::Vexa::Game::Components::Shop::ShopManager;
using ::Vexa::Game::Managers::EventPass::EventPassManager;

// Whole hours are not split into days: one day, 3 hours, 5 minutes and 9 seconds reads "27H 5M
// 9S". Leading units that are zero are left out, so 3599 seconds reads "59M 59S".
std::string UIPopUpEventPass::FormatRemaining(engine::TimeSpan remaining) {
    // Covers negative spans too, so an expired slot does not print minus signs.
    if (remaining <= engine::TimeSpan::Zero) return "0S";
    const auto totalHours = static_cast<long long>(remaining.TotalHours());
    if (totalHours >= 1) return fmt::format("{0}H {1}M {2}S", totalHours, remaining.Minutes(), remaining.Seconds());
    if (remaining.TotalMinutes() >= 1.0) return fmt::format("{0}M {1}S", remaining.Minutes(), remaining.Seconds());
    return fmt::format("{0}S", remaining.Seconds());
}

void UIPopUpEventPass::Show(bool _withFeedbacks, Callback _actionStart, Callback _actionComplete) {
    // The UI scene wakes before the level scene's manager: join its events at the first show.
    if (!managerConnected) ConnectManager();
    // Comes before Refresh, so the first drawing reads the state this call leaves behind.
    if (EventPassManager* pass = EventPassManager::TryGetInstance()) pass->EnsureCurrentSlot(true);
    Refresh();
    // A popup with no close button wired is marked as not closeable before the base class shows
    // it.
    if (isCloseable && !buttonClose) isCloseable = false;
    UIPopup::Show(_withFeedbacks, std::move(_actionStart), std::move(_actionComplete));
}

// Without a manager the popup keeps whatever it showed before. Without an active definition the
// texts are emptied, while the two images keep their last sprite.
void UIPopUpEventPass::Refresh() {
    EventPassManager* pass = EventPassManager::TryGetInstance();
    if (pass == nullptr) return;
    pass->EnsureCurrentSlot(false);
    DB_EventPassDefinition* d = pass->ActiveDefinition();
    // An empty title key falls back to the definition's own name.
    if (titleText) titleText->SetText(d == nullptr ? "" : (d->TitleKey().empty() ? d->name() : d->TitleKey()));
    if (conditionText) conditionText->SetText(d == nullptr ? "" : d->ConditionKey());
    if (d != nullptr && headerImage) {
        engine::Sprite* header = d->HeaderImage();
        headerImage->SetSprite(header);
        headerImage->SetEnabled(header != nullptr);
    }
    if (metricText) metricText->SetText(std::to_string(pass->MetricProgress()));
    if (d != nullptr && metricIcon) {
        // The metric has no icon of its own here: the threshold icon of the first tier stands for
        // it, and with no tiers the image is switched off.
        const std::vector<DB_EventPassTier*> tiers = d->EventPassTier();
        engine::Sprite* icon = tiers.empty() ? nullptr : tiers.front()->ThresholdIcon();
        metricIcon->SetSprite(icon);
        metricIcon->SetEnabled(icon != nullptr);
    }
    // The two roots are opposites, so the purchase button and the premium mark are not shown
    // together.
    const bool premium = pass->IsPremiumActive();
    if (activateButtonRoot) activateButtonRoot->SetActive(!premium);
    if (premiumActiveRoot) premiumActiveRoot->SetActive(premium);
    UpdateActivatePrice(d);
    UpdateTimer();
    if (rewardList) rewardList->Refresh([this](bool premiumTrack) { OnClaimClicked(premiumTrack); });
}

// With no manager the remaining time counts as zero and the text reads "0S".
void UIPopUpEventPass::UpdateTimer() {
    const EventPassManager* pass = EventPassManager::TryGetInstance();
    if (!timerText) return;
    const engine::TimeSpan remaining = pass != nullptr ? pass->RemainingTime() : engine::TimeSpan::Zero;
    // The text reads the whole seconds only.
    timerCountdown.ShowKeyed(timerText.get(), Vexa::UI::Core::Components::CountdownText::KeyOf(remaining),
                             [&] { return FormatRemaining(remaining); });
}

void UIPopUpEventPass::UpdateActivatePrice(DB_EventPassDefinition* definition) {
    if (!activatePriceText) return;
    const DB_ShopItem* item = definition != nullptr ? definition->PremiumShopItem() : nullptr;
    if (item == nullptr) {
        activatePriceText->SetText("");
        return;
    }
    // The item's plain price is the fallback. It is replaced only when the item has a store
    // product and the store returns a localized text that is not empty.
    std::string price = std::to_string(item->Price());
    const auto* store = Vexa::Core::Managers::InAppPurchaseManager::Instance();
    if (item->IAPProduct() != nullptr && store != nullptr) {
        const std::optional<std::string> localized = store->GetLocalizedPriceString(item->IAPProduct());
        if (localized && !localized->empty()) price = *localized;
    }
    activatePriceText->SetText(price);
}

// Claims the whole lane; the redraw follows from OnRewardsClaimed.
void UIPopUpEventPass::OnClaimClicked(bool premiumTrack) {
    if (EventPassManager* pass = EventPassManager::TryGetInstance()) pass->ClaimAllClaimable(premiumTrack);
}

// Walks from manager to definition to shop item and gives up quietly at the first null. The result
// is not handled here but arrives through the purchase and premium events.
void UIPopUpEventPass::OnActivateClicked() {
    EventPassManager* pass = EventPassManager::TryGetInstance();
    DB_EventPassDefinition* d = pass != nullptr ? pass->ActiveDefinition() : nullptr;
    DB_ShopItem* item = d != nullptr ? d->PremiumShopItem() : nullptr;
    ShopManager* shop = ShopManager::Instance();
    if (item == nullptr || shop == nullptr) return;
    shop->DOPurchase(item, nullptr, {}, {}, PurchaseSource);
}

// The shop event reports purchases of other items as well, so those are filtered out.
void UIPopUpEventPass::HandleShopItemPurchased(DB_ShopItem* shopItem) {
    const EventPassManager* pass = EventPassManager::TryGetInstance();
    if (pass != nullptr && pass->IsEventPassShopItem(shopItem)) Refresh();
}

void UIPopUpEventPass::OnEnable() {
    UIPopup::OnEnable();
    // Starts from a clean state, which also resets managerConnected, so the next Show retries if
    // the manager is still absent.
    Disconnect();
    ConnectManager();
    shopSub = ShopManager::ActionShopItemPurchased().SubscribeScoped(
        [this](DB_ShopItem* item) { HandleShopItemPurchased(item); });
    if (activateButton) activateSub = activateButton->OnClickedEvent.SubscribeScoped([this] { OnActivateClicked(); });
}

// The flag is set only after all four subscriptions exist. A missing manager leaves it false, and
// Show then tries again.
void UIPopUpEventPass::ConnectManager() {
    EventPassManager* pass = EventPassManager::TryGetInstance();
    if (pass == nullptr) return;
    progressSub = pass->OnProgressChanged.SubscribeScoped([this] { Refresh(); });
    slotSub = pass->OnSlotChanged.SubscribeScoped([this] { Refresh(); });
    premiumSub = pass->OnPremiumActivated.SubscribeScoped([this] { Refresh(); });
    claimedSub = pass->OnRewardsClaimed.SubscribeScoped([this] { Refresh(); });
    managerConnected = true;
}

void UIPopUpEventPass::OnDisable() {
    Disconnect();
    UIPopup::OnDisable();
}

// Clears the flag along with the subscriptions; if it stayed true, Show would not reconnect.
void UIPopUpEventPass::Disconnect() {
    progressSub.Reset();
    slotSub.Reset();
    premiumSub.Reset();
    claimedSub.Reset();
    managerConnected = false;
    shopSub.Reset();
    activateSub.Reset();
}

// Runs per frame, so it touches just the countdown and not the whole popup.
void UIPopUpEventPass::Update() {
    if (IsVisible()) UpdateTimer();
}

}  // namespace Vexa::Game::UI::Popups::EventPass
