/*
 * Shows what the premium lane pays over the season and starts its purchase. Refresh reads
 * ownership, reward totals and the shop item from TarvexPassManager, and Show runs it first so
 * that the popup opens with current values. The purchase button passes that same shop item to
 * ShopManager, and whether the popup shows the button or the owned mark is decided solely by the
 * manager's premium state at the last Refresh.
 */
#include "events/ui/UIPopUpTarvexPassPremium.h"

#include "core/LongExtensions.h"
#include "data/core/DB_Currency.h"
#include "data/events/DB_TarvexPassDefinition.h"
#include "data/shop/DB_ShopItem.h"
#include "events/passes/TarvexPassManager.h"
#include "platform/canvas/Image.h"
#include "platform/canvas/Text.h"
#include "platform/engine/GameObject.h"
#include "shop/ShopManager.h"

namespace Vexa::Game::UI::Popups::TarvexPass {

using ::Vexa::Core::Utilities::LongExtensions;
using ::Vexa::Game::Components::Shop::ShopManager;
using ::Vexa::Game::Managers::TarvexPass::TarvexPassManager;

void UIPopUpTarvexPassPremium::Show(bool _withFeedbacks, Callback _actionStart, Callback _actionComplete) {
    Refresh();
    UIPopup::Show(_withFeedbacks, std::move(_actionStart), std::move(_actionComplete));
}

void UIPopUpTarvexPassPremium::Refresh() {
    TarvexPassManager* pass = TarvexPassManager::GetOrCreate();
    const bool owned = pass->IsPremiumActive();
    if (titleText) titleText->SetText("PREMIUM PASS");
    if (subtitleText) subtitleText->SetText("Unleash your TRUE POWER!");
    FillRewards(pass);
    if (ownedRoot) ownedRoot->SetActive(owned);
    if (purchaseButton) purchaseButton->gameObject()->SetActive(!owned);
    if (priceText) {
        const DB_TarvexPassDefinition* d = pass->GetDefinition();
        // Without a definition or a shop item the text is cleared, so no earlier label stays
        // behind.
        const DB_ShopItem* item = d != nullptr ? d->PremiumShopItem() : nullptr;
        priceText->SetText(item != nullptr ? item->name() : "");
    }
}

void UIPopUpTarvexPassPremium::FillRewards(TarvexPassManager* manager) {
    // With no slots to fill, the totals are not computed at all.
    if (rewardSlots.empty()) return;
    const TarvexPassManager::RewardTotals totals = manager->GetTotalPremiumRewards();
    for (std::size_t i = 0; i < rewardSlots.size(); ++i) {
        RewardSlotView& slot = rewardSlots[i];
        // Slots and totals are matched by position. With 5 slots and 3 totals, slots 0 to 2 are
        // filled and slots 3 and 4 are hidden; the loop never reads past the end of the totals.
        const bool shown = i < totals.size();
        if (slot.root) slot.root->SetActive(shown);
        if (!shown) continue;
        if (slot.icon) {
            engine::Sprite* icon = totals[i].first->DefaultIcon();
            slot.icon->SetSprite(icon);
            // The image is switched off when there is no sprite, and on again when a later refresh
            // supplies one.
            slot.icon->SetEnabled(icon != nullptr);
        }
        if (slot.amountText) slot.amountText->SetText(LongExtensions::GetPrettyValue(totals[i].second));
    }
}

void UIPopUpTarvexPassPremium::HandlePurchaseClicked() {
    const DB_TarvexPassDefinition* d = TarvexPassManager::GetOrCreate()->GetDefinition();
    DB_ShopItem* item = d != nullptr ? d->PremiumShopItem() : nullptr;
    ShopManager* shop = ShopManager::Instance();
    // Nothing is started unless there is both an item to sell and a shop to sell it.
    if (item == nullptr || shop == nullptr) return;
    // Ownership is not assumed here: the button and the owned mark change only when a later
    // Refresh finds the premium lane active.
    shop->DOPurchase(item, nullptr, {}, {}, PURCHASE_SOURCE);
}

void UIPopUpTarvexPassPremium::Awake() {
    UIPopup::Awake();
    if (!purchaseButton) return;
    purchaseSub = purchaseButton->OnClickedEvent.SubscribeScoped([this] { HandlePurchaseClicked(); });
}

void UIPopUpTarvexPassPremium::OnDestroy() {
    purchaseSub.Reset();
    UIPopup::OnDestroy();
}

}  // namespace Vexa::Game::UI::Popups::TarvexPass
