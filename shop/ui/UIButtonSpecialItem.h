// One row of the special offer's list: its price and up to two reward slots. Only the head of the
// queue can be bought; the other rows show their locked face and ignore presses.
#pragma once
#include "platform/engine/Cloneable.h"
#include "platform/engine/Event.h"
#include "platform/engine/Ref.h"
#include "ui/framework/UIButton.h"

class DB_ShopItem;

namespace engine {
class GameObject;
class Image;
class Text;
}  // namespace engine

namespace Vexa::Game::Components::Shop::SpecialOffer::UI {

class UIButtonSpecialItem
    : public engine::Cloneable<UIButtonSpecialItem, Vexa::UI::Core::Components::Button::UIButton> {
public:
    void SetItemData(DB_ShopItem* item);
    DB_ShopItem* GetShopItemData() const { return shopItemData; }
    void SetQueueSlotUnlocked(bool isPurchasableHead);
    bool IsPurchasableHeadRow() const { return isPurchasableHeadRow; }
    // "Free" for a price of 0, "FREE" or "{watched}/{needed}" for ad items, the store's price for
    // store items once the store has started, else the price.
    static std::string PriceText(const DB_ShopItem* item);

    bool operator==(const UIButtonSpecialItem&) const = default;

    engine::Ref<engine::GameObject> unlockedContent, lockedContent;
    engine::Ref<engine::Text> txtPrice, txtPriceUnlocked;
    engine::Ref<engine::GameObject> slot1Container, slot2Container;
    engine::Ref<engine::Image> slot1Icon, slot2Icon;
    engine::Ref<engine::Text> slot1AmountText, slot2AmountText;

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    void OnClickRow();
    void RefreshSlots();

    DB_ShopItem* shopItemData = nullptr;
    bool isPurchasableHeadRow = false;
    engine::ScopedSubscription clickSubscription;
};

}  // namespace Vexa::Game::Components::Shop::SpecialOffer::UI
