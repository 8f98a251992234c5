// One shop card: the item's name and subtitle, its icon and amount, its price in the form of its
// price currency (or the free area), its discount, the paid purchases left, the refill countdown
// with its slider while it is sold out, a premium card's time left and a badge while something can
// be taken for free; and the press that buys it. Sits beside the card's button and listens to it.
// Every widget is optional: a card without one skips it.
#pragma once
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

class DB_LevelPrefab;
class DB_ShopItem;

namespace engine {
class GameObject;
class Image;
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

    static bool IsUnlockedForCurrentProgress(const DB_ShopItem* _item);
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
    // txtState: a one-line state (the gear chest card's).
    engine::Ref<engine::Text> txtName, txtPrice, txtState;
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
    engine::Ref<engine::Image> imgItemIcon, imgCurrencyIcon;
    // Shown while no rewarded ad is ready, keeping the card's button off meanwhile.
    engine::Ref<Vexa::Game::UI::UIRewardedAdChecker> adChecker;

    bool operator==(const UIButtonShopItemBase&) const = default;

protected:
    void OnEnable() override;
    void OnDisable() override;
    void Update() override;
    void UpdateAdChecker();
    void UpdatePriceUI();
    void UpdateFreeUI();
    void UpdateDiscountUI();
    void UpdatePurchaseLimitUI();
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
};

// A gear chest card: free claim, rewarded ad, keys or the fallback price, chosen on press.
class UIButtonShopItemGearChest final : public engine::Cloneable<UIButtonShopItemGearChest, UIButtonShopItemBase> {
public:
    static constexpr const char* LOG_KEY = "UIButtonShopItemGearChest";
    void UpdateUI() override;
    void Purchase() override;
    void OnClickBtnInfo();
    void TryPurchase(::Vexa::Game::Components::Shop::eGearChestPurchaseChannel _channel);
    static std::string ChestPriceText(const DB_ShopItem* _item);
    static std::string ChestStateText(const DB_ShopItem* _item);

    // The footer: one button a payment channel, each in its container.
    engine::Ref<engine::GameObject> freeButtonContainer, rewardedButtonContainer, purchaseButtonContainer;
    engine::Ref<Vexa::UI::Core::Components::Button::UIButton> btnFree, btnRewarded, btnPurchase, btnInfo;
    engine::Ref<Vexa::Game::UI::UIRewardedAdChecker> rewardedAdChecker;
    engine::Ref<engine::GameObject> rewardedBadgeContainer, pityBannerContainer;
    engine::Ref<engine::Text> txtRewardedBadge, txtPurchasePrice, txtPity, txtDescription;

    bool operator==(const UIButtonShopItemGearChest&) const = default;

protected:
    void OnEnable() override;
    void OnDisable() override;
    void LateUpdate() override;

private:
    void BindFooter();
    void UnbindFooter();
    void UpdateFooterInteractable();

    std::vector<engine::ScopedSubscription> footerBindings;
};

}  // namespace Vexa::Game::UI::Screens::Shop
