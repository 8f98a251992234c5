// The popups that each sell one fixed offer (no-ads, one-plus-one, pet, VIP) and the era's own
// offer, with the hub buttons that open them. Each shows its price and buys through the shop.
#pragma once
#include <string>
#include <vector>

#include "core/EventListener.h"
#include "data/shop/eOfferPopupType.h"
#include "platform/engine/Event.h"
#include "platform/engine/Ref.h"
#include "ui/framework/UIPopup.h"

class DB_Era;
class DB_ShopBundle;
class DB_ShopItem;

namespace engine {
class Text;
}
namespace Vexa::UI::Core::Components::Button {
class UIButton;
}

namespace Vexa::Game::UI::Popups::Offers {

// What every fixed-offer popup shares: its item, the price button and text, the buy, and the
// hide when its item is bought anywhere.
class FixedOfferPopupCore {
public:
    void Bind(Vexa::UI::Core::Components::Element::UIElement* popup);
    void Unbind();
    void RefreshPrice();
    void Purchase(DB_ShopItem* item);

    DB_ShopItem* shopItem = nullptr;
    engine::Ref<engine::Text> priceText;
    engine::Ref<Vexa::UI::Core::Components::Button::UIButton> priceButton;
    std::string source;
    bool hideOnSuccess = true;
    bool hideOnPurchased = true;
    std::vector<DB_ShopItem*> watchedItems;

private:
    Vexa::UI::Core::Components::Element::UIElement* owner = nullptr;
    engine::Subscription clickSubscription = 0, purchasedSubscription = 0;
    bool bound = false;
};

template <typename T>
class UIPopUpFixedOffer : public Vexa::UI::Core::Components::Popup::UIPopup<T> {
public:
    using Callback = typename Vexa::UI::Core::Components::Popup::UIPopup<T>::Callback;
    void Show(bool _withFeedbacks, Callback _actionStart = {}, Callback _actionComplete = {}) override {
        Initialize();
        Vexa::UI::Core::Components::Popup::UIPopup<T>::Show(_withFeedbacks, std::move(_actionStart),
                                                           std::move(_actionComplete));
    }
    void Initialize() override { offer.RefreshPrice(); }
    void OnClickPurchase() { offer.Purchase(offer.shopItem); }

    FixedOfferPopupCore offer;

protected:
    void OnEnable() override {
        Vexa::UI::Core::Components::Popup::UIPopup<T>::OnEnable();
        offer.Bind(this);
    }
    void OnDisable() override {
        offer.Unbind();
        Vexa::UI::Core::Components::Popup::UIPopup<T>::OnDisable();
    }
};

class UIPopUpNoAds final : public UIPopUpFixedOffer<UIPopUpNoAds> {};
class UIPopUpOnePlusOne final : public UIPopUpFixedOffer<UIPopUpOnePlusOne> {};
class UIPopUpPetOffer final : public UIPopUpFixedOffer<UIPopUpPetOffer> {};
class UIPopUpVIPOffer final : public UIPopUpFixedOffer<UIPopUpVIPOffer> {
public:
    static constexpr const char* TITLE_TEXT = "VIP Offer";
    void Initialize() override;
    void OnClickPurchaseLong() { offer.Purchase(longDurationShopItem); }

    DB_ShopItem* longDurationShopItem = nullptr;
    engine::Ref<engine::Text> txtTitle, txtPriceLong;
};

// The current era's own bundle, recomputed at every show so a new era shows its own offer.
class UIPopUpEraOffer final : public Vexa::UI::Core::Components::Popup::UIPopup<UIPopUpEraOffer> {
public:
    void Show(bool _withFeedbacks, Callback _actionStart = {}, Callback _actionComplete = {}) override;
    void Initialize() override;
    void OnClickButtonPurchase();
    DB_ShopItem* OfferItem() const { return offerItem; }
    static DB_Era* GetCurrentEra();

    engine::Ref<engine::Text> txtHeader, txtPrice, txtOldPrice, txtDiscount, txtInfoMoney, txtInfoGem, txtExplanation;
    engine::Ref<engine::GameObject> discountContainer;

private:
    DB_Era* currentEra = nullptr;
    DB_ShopItem* offerItem = nullptr;
    DB_ShopBundle* shopBundle = nullptr;
};

// A main-screen button that opens an offer popup once the offer is unlocked for the hub.
class UIOfferHubButton final : public engine::Behaviour {
public:
    void RefreshVisibility();

    eOfferPopupType popupType = eOfferPopupType::NoAds;
    engine::Ref<Vexa::UI::Core::Components::Element::UIElement> popup;

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    engine::Subscription clickSubscription = 0, purchasedSubscription = 0;
    Vexa::Core::EventListener levelLoadListener;
    bool subscribed = false;
};

}  // namespace Vexa::Game::UI::Popups::Offers
