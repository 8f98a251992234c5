#include "shop/ui/UIPopUpFixedOffers.h"

#include <algorithm>

#include <fmt/format.h>

#include "core/EventManager.h"
#include "core/IntExtensions.h"
#include "data/core/DB_Currency.h"
#include "data/core/DB_EventBus.h"
#include "data/core/DB_PlayerProgress.h"
#include "data/core/DB_Timeline.h"
#include "data/shop/DB_InAppPurchaseCatalog.h"
#include "data/shop/DB_ShopBundle.h"
#include "data/shop/DB_ShopBundleItem.h"
#include "data/shop/DB_ShopItem.h"
#include "data/shop/DB_ShopNoAds.h"
#include "data/world/DB_Era.h"
#include "game/boot/GameManager.h"
#include "platform/canvas/Text.h"
#include "platform/engine/Debug.h"
#include "platform/engine/GameObject.h"
#include "services/iap/InAppPurchaseManager.h"
#include "shop/OfferPopupManager.h"
#include "shop/ShopItemDisplayHelper.h"
#include "shop/ShopManager.h"
#include "ui/framework/UIButton.h"

namespace Vexa::Game::UI::Popups::Offers {

using Components::Shop::ShopItemDisplayHelper;
using Components::Shop::ShopManager;
using Managers::OfferPopup::OfferPopupManager;

using Vexa::UI::Core::Components::Element::UIElement;

namespace {

void Put(const engine::Ref<engine::Text>& text, const std::string& value) {
    if (engine::Text* t = text.get()) t->SetText(value);
}

}  // namespace

// Shared core.

void FixedOfferPopupCore::Bind(Vexa::UI::Core::Components::Element::UIElement* popup) {
    if (bound) return;
    owner = popup;
    if (auto* button = priceButton.get()) clickSubscription = button->ClickedEvent().Subscribe([this] { Purchase(shopItem); });
    if (hideOnPurchased) {
        purchasedSubscription = ShopManager::ActionShopItemPurchased().Subscribe([this](DB_ShopItem* bought) {
            const bool mine = std::any_of(watchedItems.begin(), watchedItems.end(),
                                          [bought](DB_ShopItem* item) { return item != nullptr && item->Equals(bought); });
            if (mine && owner != nullptr && owner->IsVisible()) owner->Hide(true);
        });
    }
    bound = true;
}

void FixedOfferPopupCore::Unbind() {
    if (!bound) return;
    if (auto* button = priceButton.get()) button->ClickedEvent().Unsubscribe(clickSubscription);
    if (hideOnPurchased) ShopManager::ActionShopItemPurchased().Unsubscribe(purchasedSubscription);
    bound = false;
}

void FixedOfferPopupCore::RefreshPrice() { Put(priceText, ShopItemDisplayHelper::OfferPriceText(shopItem)); }

void FixedOfferPopupCore::Purchase(DB_ShopItem* item) {
    ShopManager* shop = ShopManager::Instance();
    if (item == nullptr || shop == nullptr) return;
    auto* popup = owner;
    engine::Ref<Vexa::UI::Core::Components::Element::UIElement> self(popup);
    const bool hide = hideOnSuccess;
    shop->DOPurchase(item, popup != nullptr ? popup->gameObject() : nullptr,
                     [self, hide] {
                         if (auto* p = self.get(); p != nullptr && hide && p->IsVisible()) p->Hide(true);
                     },
                     {}, source);
}

// VIP: two items, the long one on its own button.

void UIPopUpVIPOffer::Initialize() {
    Put(txtTitle, TITLE_TEXT);
    offer.RefreshPrice();
    Put(txtPriceLong, ShopItemDisplayHelper::OfferPriceText(longDurationShopItem));
}

// Era offer.

DB_Era* UIPopUpEraOffer::GetCurrentEra() {
    const DB_PlayerProgress* progress = DB_PlayerProgress::E_Default();
    if (progress == nullptr) return nullptr;
    const int timelineIndex = progress->CurrentTimelineIndex();
    if (timelineIndex < 0 || timelineIndex >= DB_Timeline::CountEntities()) return nullptr;
    DB_Timeline* timeline = DB_Timeline::GetEntity(timelineIndex);
    const auto eras = DB_Era::FindEntities([timeline](DB_Era* era) { return era->Timeline() == timeline; });
    const int eraIndex = progress->CurrentEraIndex();
    if (eraIndex < 0 || eraIndex >= static_cast<int>(eras.size())) return nullptr;
    return eras[eraIndex];
}

void UIPopUpEraOffer::Show(bool _withFeedbacks, Callback _actionStart, Callback _actionComplete) {
    Initialize();
    UIPopup::Show(_withFeedbacks, std::move(_actionStart), std::move(_actionComplete));
}

void UIPopUpEraOffer::Initialize() {
    // Forget the last era's offer first: a refresh that stops early must not sell it.
    currentEra = nullptr;
    offerItem = nullptr;
    shopBundle = nullptr;
    const auto* game = Managers::GameManager::TryGetInstance();
    if (game == nullptr || game->InitState != Managers::GameManager::eInitState::Initialized) {
        engine::Debug::LogWarning("UIPopUpEraOffer: Database not ready.");
        return;
    }
    currentEra = GetCurrentEra();
    if (currentEra == nullptr) {
        engine::Debug::LogWarning("UIPopUpEraOffer: Current era is null.");
        return;
    }
    offerItem = currentEra->EraOfferBundle();
    if (offerItem == nullptr) {
        engine::Debug::LogWarning("UIPopUpEraOffer: No offer bundle assigned for era: " + currentEra->name());
        return;
    }
    shopBundle = dynamic_cast<DB_ShopBundle*>(offerItem->Item());
    if (shopBundle == nullptr) {
        engine::Debug::LogWarning("UIPopUpEraOffer: Offer item is not a bundle for era: " + currentEra->name());
        return;
    }
    Put(txtHeader, currentEra->name() + " Era");
    Put(txtPrice, ShopItemDisplayHelper::OfferPriceText(offerItem));
    const std::string oldPrice = ShopItemDisplayHelper::OldPriceText(offerItem);
    if (!oldPrice.empty()) {
        Put(txtOldPrice, oldPrice);
        Put(txtDiscount, fmt::format("{0}%", offerItem->DiscountPercent()));
        if (auto* c = discountContainer.get()) c->SetActive(true);
    } else if (auto* c = discountContainer.get()) {
        c->SetActive(false);
    }
    for (DB_ShopBundleItem* line : shopBundle->ShopBundleItem()) {
        const auto* currency = dynamic_cast<const DB_Currency*>(line->ShopItem());
        if (currency == nullptr) continue;
        const std::string amount = Core::Utilities::IntExtensions::GetPrettyValue(line->Amount());
        if (currency->Equals(DB_Currency::E_Cash())) Put(txtInfoMoney, amount);
        else if (currency->Equals(DB_Currency::E_Diamond())) Put(txtInfoGem, amount);
    }
    Put(txtExplanation, "This offer is only available for the " + currentEra->name() + " Era");
}

void UIPopUpEraOffer::OnClickButtonPurchase() {
    if (offerItem == nullptr) {
        engine::Debug::LogWarning("UIPopUpEraOffer: Cannot purchase, offer item is null.");
        return;
    }
    ShopManager* shop = ShopManager::Instance();
    if (shop == nullptr) return;
    engine::Ref<UIPopUpEraOffer> self(this);
    shop->DOPurchase(offerItem, gameObject(),
                     [self] {
                         if (auto* p = self.get()) p->Hide(false);
                     },
                     {}, "era_offer_popup");
}

// Hub buttons.

void UIOfferHubButton::RefreshVisibility() {
    bool visible = OfferPopupManager::IsUnlockedForHubAccess(popupType);
    if (popupType == eOfferPopupType::NoAds) {
        const DB_ShopNoAds* noAds = DB_ShopNoAds::E_Default();
        visible = visible && !(noAds != nullptr && noAds->IsActive());
    }
    if (auto* button = gameObject()->GetComponent<Vexa::UI::Core::Components::Button::UIButton>()) {
        if (visible && !button->IsVisible()) button->Show(false);
        else if (!visible && button->IsVisible()) button->Hide(false);
    }
}

void UIOfferHubButton::OnEnable() {
    if (subscribed) return;
    if (auto* button = gameObject()->GetComponent<Vexa::UI::Core::Components::Button::UIButton>())
        clickSubscription = button->ClickedEvent().Subscribe([this] {
            // The popup the scheduler shows for this offer type, unless one is set.
            UIElement* target = popup.get();
            if (target == nullptr)
                if (OfferPopupManager* scheduler = OfferPopupManager::Instance()) target = scheduler->ResolvePopup(popupType);
            if (target != nullptr) target->Show(true);
        });
    purchasedSubscription = ShopManager::ActionShopItemPurchased().Subscribe([this](DB_ShopItem*) { RefreshVisibility(); });
    if (DB_EventBus::E_OnLevelLoad() != nullptr && Core::Managers::EventManager::HasInstance()) {
        levelLoadListener = Core::EventListener([this](const Core::EventPayload*) { RefreshVisibility(); });
        Core::Managers::EventManager::StartListening(DB_EventBus::E_OnLevelLoad(), levelLoadListener);
    }
    subscribed = true;
    RefreshVisibility();
}

void UIOfferHubButton::OnDisable() {
    if (!subscribed) return;
    if (auto* button = gameObject()->GetComponent<Vexa::UI::Core::Components::Button::UIButton>())
        button->ClickedEvent().Unsubscribe(clickSubscription);
    ShopManager::ActionShopItemPurchased().Unsubscribe(purchasedSubscription);
    if (levelLoadListener && DB_EventBus::E_OnLevelLoad() != nullptr && Core::Managers::EventManager::HasInstance())
        Core::Managers::EventManager::StopListening(DB_EventBus::E_OnLevelLoad(), levelLoadListener);
    subscribed = false;
}

}  // namespace Vexa::Game::UI::Popups::Offers
