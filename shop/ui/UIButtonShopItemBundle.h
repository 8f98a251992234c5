// A bundle's shop card: the base card with the best-value badge and one widget a bundle line
// (amount and icon); a line whose one-time product was already bought hides its widget.
#pragma once
#include <unordered_set>
#include <vector>

#include "shop/ui/UIButtonShopItem.h"

class DB_ShopBundleItem;
class DB_ViewReward;

namespace engine {
class GameObject;
class Image;
class Text;
}  // namespace engine

namespace Vexa::Game::UI::Screens::Shop {

class UIShopBundleSubItem final : public engine::Cloneable<UIShopBundleSubItem> {
public:
    void SetItemData(DB_ShopBundleItem* _line);
    DB_ShopBundleItem* ShopItemData() const { return shopItemData; }

    engine::Ref<engine::Text> txtItemAmount;
    engine::Ref<engine::Image> imgItemIcon;

    bool operator==(const UIShopBundleSubItem&) const = default;

private:
    engine::Transient<DB_ShopBundleItem*> shopItemData{nullptr};
};

class UIButtonShopItemBundle final : public engine::Cloneable<UIButtonShopItemBundle, UIButtonShopItemBase> {
public:
    void SetItemData(DB_ShopItem* _item) override;
    void UpdateUI() override;
    void UpdateBundleItems();
    // The rewards of every bought one-time store product, from the purchase log.
    static std::unordered_set<const DB_ViewReward*> CollectPurchasedNonConsumables();

    // One widget a line, by index; lines past the last widget are not shown.
    std::vector<engine::Ref<UIShopBundleSubItem>> items;
    engine::Ref<engine::GameObject> bestValueContainer;

    bool operator==(const UIButtonShopItemBundle&) const = default;

private:
    void UpdateBestValue();
};

}  // namespace Vexa::Game::UI::Screens::Shop
