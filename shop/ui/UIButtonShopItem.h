// One shop card: the item's name and subtitle, its icon and amount, its price in the form of its
// price currency (or the free area), its discount, the paid purchases left, the refill countdown
// with its slider while it is sold out, a premium card's time left and a badge while something can
// be taken for free; and the press that buys it. Sits beside the card's button and listens to it.
// Every widget is optional: a card without one skips it.
#pragma once
#include <array>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "platform/engine/Behaviour.h"
#include "platform/engine/Cloneable.h"
#include "platform/engine/Event.h"
#include "platform/engine/Ref.h"
#include "platform/engine/TimeSpan.h"
#include "shop/ShopPurchasePhaseHelper.h"
#include "ui/framework/CountdownText.h"

class DB_GearChest;
class DB_LevelPrefab;
class DB_PremiumCard;
class DB_ShopItem;

namespace engine {
class GameObject;
class Image;
struct Sprite;
class Text;
}  // namespace engine
namespace Vexa::UI::Core::Components::Button {
class UIButton;
}
namespace Vexa::Game::UI {
class UIRewardedAdChecker;
}
namespace Vexa::UI::Core::Components {
class UISlider;
}
namespace Vexa::UI::Core::Components::Alert {
class UIAlert;
}

namespace Vexa::Game::UI::Screens::Shop {

class UIButtonShopItemBase : public engine::Cloneable<UIButtonShopItemBase> {
public:
    virtual void SetItemData(DB_ShopItem* _item);
    virtual void UpdateUI();
    virtual void Purchase();
    void UpdateUnlockLevelState();
    DB_ShopItem* ShopItemData() const { return shopItemData; }

    // The texts a player reads, also printed by the shop dump.
    std::string PriceText() const;
    std::string StateText() const;
    static std::string PriceTextFor(const DB_ShopItem* _item);
    static std::string StateTextFor(const DB_ShopItem* _item);

    // Unlocked: the blessings card once the blessings are, any other item once its unlock level is
    // reached (or without one).
    static bool IsUnlockedForCurrentProgress(const DB_ShopItem* _item);
    // The item sells the blessings card.
    static bool IsBlessingsShopItem(const DB_ShopItem* _item);
    static bool IsUnlockLevelReached(const DB_LevelPrefab* _level);
    // "{0}H {1}M {2}S" with the total hours, so a refill a day or more away keeps its days.
    static std::string FormatRefillTime(engine::TimeSpan _remaining);
    // Time left until a sold-out item refills; none (zero) when it is not waiting.
    static engine::TimeSpan RefillRemaining(const DB_ShopItem* _item);

    // Whether the price asks for a rewarded ad now, so the ad checker covers the card.
    static bool WantsAdChecker(const DB_ShopItem* _item);

    // The price on the card as the item's currency shows it: the store's price, the ads watched,
    // FREE, or the amount beside the currency's icon.
    static std::string CardPriceTextFor(const DB_ShopItem* _item);

    engine::Ref<Vexa::UI::Core::Components::Button::UIButton> button;
    engine::Ref<engine::Text> txtName, txtPrice;
    engine::Ref<engine::Text> txtSubTitle, txtDiscount, txtPurchaseLimit, txtAmount, txtTime;
    // The price area, the free area and the button face behind them, active while either is.
    engine::Ref<engine::GameObject> priceContainer, freeContainer, priceButton;
    engine::Ref<engine::GameObject> discountContainer, purchaseLimitContainer, amountContainer, timeContainer,
        itemIconContainer;
    engine::Ref<engine::Image> imgAmountIcon;
    // The refill countdown's bar: the time left of the refill period.
    engine::Ref<Vexa::UI::Core::Components::UISlider> timeSlider;
    // The badge while the item can be taken for free.
    engine::Ref<Vexa::UI::Core::Components::Alert::UIAlert> alert;
    // The time left of the premium card the item sells, while that card runs.
    engine::Ref<engine::Text> txtBoostRemainingTime;
    // The refill and card times, made again only when their whole second changes.
    engine::Transient<Vexa::UI::Core::Components::CountdownText> refillCountdown, boostCountdown;
    engine::Ref<engine::Image> imgItemIcon, imgCurrencyIcon;
    // Shown while no rewarded ad is ready, keeping the card's button off meanwhile.
    engine::Ref<Vexa::Game::UI::UIRewardedAdChecker> adChecker;

    bool operator==(const UIButtonShopItemBase&) const = default;

protected:
    void OnEnable() override;
    void OnDisable() override;
    void Update() override;
    void UpdateAdChecker();
    virtual void UpdatePriceUI();
    virtual void UpdateFreeUI();
    void UpdateDiscountUI();
    virtual void UpdatePurchaseLimitUI();
    void UpdateAmountUI();
    void UpdateName();
    void UpdateRepurchaseTimeUI();
    void UpdateTimeSlider(engine::TimeSpan _remaining, float _totalHours);
    void RefreshPriceButton();
    // The items whose missing store product was logged, once a run each.
    static std::set<std::string>& LoggedMissingIapProductItems();
    void UpdateBoostRemainingTimeUI();
    // Unlocked and not waiting for a refill: the card may be pressed as far as the item goes.
    bool CanPress() const;
    void ApplyInteractable();

    engine::Transient<DB_ShopItem*> shopItemData{nullptr};
    engine::ScopedSubscription clickSubscription;

private:
    // The premium card the bound item sells, for the item it was looked up for.
    engine::Transient<const DB_ShopItem*> boostCardItem{nullptr};
    engine::Transient<DB_PremiumCard*> boostCard{nullptr};
    engine::Transient<bool> boostCardIsBlessings{false};
};

// A gear chest card: the chest on its sunburst, the contents and the pity banner, and a footer of
// the ways to open it (free claim, rewarded ad, keys or the fallback price), one button each.
class UIButtonShopItemGearChest final : public engine::Cloneable<UIButtonShopItemGearChest, UIButtonShopItemBase> {
public:
    static constexpr const char* LOG_KEY = "UIButtonShopItemGearChest";
    void SetItemData(DB_ShopItem* _item) override;
    void UpdateUI() override;
    void Purchase() override;
    void OnClickBtnInfo();
    void TryPurchase(::Vexa::Game::Components::Shop::eGearChestPurchaseChannel _channel);
    static std::string ChestPriceText(const DB_ShopItem* _item);
    static std::string ChestStateText(const DB_ShopItem* _item);

    engine::Ref<engine::Text> txtDescription, txtPity;
    engine::Ref<engine::GameObject> pityBannerContainer;
    engine::Ref<engine::Image> imgSunburst, imgChest;
    // Shown exactly while the card's item is a chest.
    engine::Ref<engine::GameObject> chestAreaContainer;
    // The footer: one button a payment channel, each in its container.
    engine::Ref<engine::GameObject> footerButtonsContainer, freeButtonContainer;
    engine::Ref<Vexa::UI::Core::Components::Button::UIButton> btnFree;
    // The badge on the free button while the free claim is there (the base badge without it).
    engine::Ref<Vexa::UI::Core::Components::Alert::UIAlert> freeAlert;
    engine::Ref<engine::GameObject> rewardedButtonContainer;
    engine::Ref<Vexa::UI::Core::Components::Button::UIButton> btnRewarded;
    engine::Ref<Vexa::Game::UI::UIRewardedAdChecker> rewardedAdChecker;
    // The ads left in the window.
    engine::Ref<engine::GameObject> rewardedBadgeContainer;
    engine::Ref<engine::Text> txtRewardedBadge;
    engine::Ref<engine::GameObject> purchaseButtonContainer;
    engine::Ref<Vexa::UI::Core::Components::Button::UIButton> btnPurchase;
    // The key's icon while keys pay, else the fallback currency's; beside the keys or the price.
    engine::Ref<engine::Image> imgPurchaseCurrency;
    engine::Ref<engine::Text> txtPurchasePrice;
    engine::Ref<Vexa::UI::Core::Components::Button::UIButton> btnInfo;

    bool operator==(const UIButtonShopItemGearChest&) const = default;

protected:
    void OnEnable() override;
    void OnDisable() override;
    void LateUpdate() override;
    // The footer carries the price: the base price, free and limit areas stay hidden.
    void UpdatePriceUI() override {}
    void UpdateFreeUI() override;
    void UpdatePurchaseLimitUI() override;

private:
    void UpdateGearChestUi();
    void BindFooter();
    void UnbindFooter();
    void UpdateFooterInteractable();
    void SubscribeUpdates();
    void UnsubscribeUpdates();
    // A footer button whose face has no sprite gets the plain sliced one, so it is seen and
    // catches presses.
    static void MakeRaycastTarget(Vexa::UI::Core::Components::Button::UIButton* _button);

    // The engine's plain sliced sprite, taken on first need.
    static const engine::Sprite* s_DefaultButtonSprite;

    engine::Transient<DB_GearChest*> gearChest{nullptr};
    engine::Transient<bool> walletUpdatesSubscribed{false}, rewardedAdUpdatesSubscribed{false};
    std::vector<engine::ScopedSubscription> footerBindings;
    engine::ScopedSubscription purchasedSubscription, chestOpenedSubscription;
    std::array<engine::ScopedSubscription, 3> walletSubscriptions;      // balance set, spent, added
    std::array<engine::ScopedSubscription, 4> rewardedAdSubscriptions;  // loaded, hidden, failed twice
};

}  // namespace Vexa::Game::UI::Screens::Shop
