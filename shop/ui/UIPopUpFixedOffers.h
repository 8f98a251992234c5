// The popups that each sell one fixed offer (no-ads, one-plus-one, pet, VIP) and the era's own
// offer, with the hub buttons that open them. Each shows its price and buys through the shop.
#pragma once
#include <string>
#include <vector>

#include "core/EventListener.h"
#include "data/shop/eOfferPopupType.h"
#include "platform/engine/Event.h"
#include "platform/engine/Ref.h"
#include "platform/engine/TimeSpan.h"
#include "ui/framework/CountdownText.h"
#include "ui/framework/UIButton.h"
#include "ui/framework/UIPopup.h"

class DB_Era;
class DB_PetSettings;
class DB_ShopBundle;
class DB_ShopItem;

namespace engine {
class Image;
class Sprite;
class Text;
}  // namespace engine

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
    engine::ScopedSubscription clickSubscription, purchasedSubscription;
    bool bound = false;
};

// One reward slot: its picture and amount. An empty slot has no sprite, a disabled picture and
// no text.
struct OfferSlot {
    engine::Ref<engine::Image> image;
    engine::Ref<engine::Text> amount;
    void Clear();
    void Fill(const engine::Sprite* sprite, const std::string& text);
};

// The days, hours, minutes and seconds of what is left, as the pet and VIP popups show them.
std::string RemainingTimeText(engine::TimeSpan left);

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

// The bundle's rewards in four slots under the price.
class UIPopUpOnePlusOne final : public UIPopUpFixedOffer<UIPopUpOnePlusOne> {
public:
    static constexpr int SlotCount = 4;
    void Initialize() override;
    OfferSlot slots[SlotCount];
};

// The pet's days, the bundle's currencies in three slots and, while this pet is the active
// one, the time it has left.
class UIPopUpPetOffer final : public UIPopUpFixedOffer<UIPopUpPetOffer> {
public:
    static constexpr int SlotCount = 3;
    void Initialize() override;
    void RefreshRemainingTime();
    // The pet row the offer's bundle grants, directly or through a shop item.
    static DB_PetSettings* ResolvePet(const DB_ShopItem* item);

    engine::Ref<engine::Text> petDurationText, remainingText;
    engine::Ref<engine::GameObject> remainingContainer;
    OfferSlot slots[SlotCount];

protected:
    void OnEnable() override;
    void OnDisable() override;
    void Update() override;

private:
    engine::ScopedSubscription entitlementSubscription;
    Vexa::UI::Core::Components::CountdownText remainingCountdown;
};

// Two durations on two buttons, the VIP rewards, and the time left while VIP runs.
class UIPopUpVIPOffer final : public UIPopUpFixedOffer<UIPopUpVIPOffer> {
public:
    static constexpr const char* TITLE_TEXT = "VIP Offer";
    void Initialize() override;
    void RefreshRemainingTime();
    void OnClickPurchaseLong() { offer.Purchase(longDurationShopItem); }

    DB_ShopItem* longDurationShopItem = nullptr;
    engine::Ref<engine::Text> txtTitle, txtPriceLong, txtDurationShort, txtDurationLong, txtMoveSpeedMultiplier,
        txtFireRateMultiplier, txtGoldReward, txtBonusWeaponCount, remainingText;
    engine::Ref<engine::GameObject> remainingContainer;

protected:
    void OnEnable() override;
    void OnDisable() override;
    void Update() override;

private:
    engine::ScopedSubscription activatedSubscription, expiredSubscription;
    Vexa::UI::Core::Components::CountdownText remainingCountdown;
};

// The current era's own bundle, recomputed at every show so a new era shows its own offer.
class UIPopUpEraOffer final : public Vexa::UI::Core::Components::Popup::UIPopup<UIPopUpEraOffer> {
public:
    void Show(bool _withFeedbacks, Callback _actionStart = {}, Callback _actionComplete = {}) override;
    void Initialize() override;
    void OnClickButtonPurchase();
    DB_ShopItem* OfferItem() const { return offerItem; }
    static DB_Era* GetCurrentEra();

    engine::Ref<engine::Text> txtHeader, txtPrice, txtOldPrice, txtDiscount, txtInfoMoney, txtInfoGem, txtExplanation,
        txt_Info;
    engine::Ref<engine::GameObject> discountContainer;
    OfferSlot slot1, slot2;

private:
    DB_Era* currentEra = nullptr;
    DB_ShopItem* offerItem = nullptr;
    DB_ShopBundle* shopBundle = nullptr;
};

// A main-screen button that opens its offer's popup once the offer is unlocked for the hub.
class OfferHubButtonBase : public Vexa::UI::Core::Components::Button::UIButton {
public:
    virtual void RefreshVisibility();
    bool operator==(const OfferHubButtonBase&) const = default;

protected:
    explicit OfferHubButtonBase(eOfferPopupType type) : popupType(type) {}
    virtual bool ShouldShow() const;
    virtual Vexa::UI::Core::Components::Element::UIElement* Popup() const = 0;
    void OnEnable() override;
    void OnDisable() override;

    eOfferPopupType popupType;

private:
    engine::ScopedSubscription clickSubscription, levelLoadListening;
    engine::Transient<bool> subscribed{false};
};

class PetBundleButton final : public engine::Cloneable<PetBundleButton, OfferHubButtonBase> {
public:
    PetBundleButton() : Cloneable(eOfferPopupType::PetOffer) {}
    bool operator==(const PetBundleButton&) const = default;

protected:
    Vexa::UI::Core::Components::Element::UIElement* Popup() const override { return UIPopUpPetOffer::Instance(); }
};

class VIPOfferButton final : public engine::Cloneable<VIPOfferButton, OfferHubButtonBase> {
public:
    VIPOfferButton() : Cloneable(eOfferPopupType::VIPOffer) {}
    bool operator==(const VIPOfferButton&) const = default;

protected:
    Vexa::UI::Core::Components::Element::UIElement* Popup() const override { return UIPopUpVIPOffer::Instance(); }
};

class OnePlusOneOfferButton final : public engine::Cloneable<OnePlusOneOfferButton, OfferHubButtonBase> {
public:
    OnePlusOneOfferButton() : Cloneable(eOfferPopupType::OnePlusOneOffer) {}
    bool operator==(const OnePlusOneOfferButton&) const = default;

protected:
    Vexa::UI::Core::Components::Element::UIElement* Popup() const override { return UIPopUpOnePlusOne::Instance(); }
};

// Hidden for good once no-ads is owned, checked after every purchase too.
class NoAdsButton final : public engine::Cloneable<NoAdsButton, OfferHubButtonBase> {
public:
    NoAdsButton() : Cloneable(eOfferPopupType::NoAds) {}
    bool operator==(const NoAdsButton&) const = default;

protected:
    bool ShouldShow() const override;
    Vexa::UI::Core::Components::Element::UIElement* Popup() const override { return UIPopUpNoAds::Instance(); }
    void OnEnable() override;
    void OnDisable() override;

private:
    engine::ScopedSubscription purchasedSubscription;
};

}  // namespace Vexa::Game::UI::Popups::Offers
