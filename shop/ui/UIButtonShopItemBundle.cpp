/*
 * Binds a bundle to its card and keeps the line widgets in step with the purchase log. SetItemData
 * hides every widget first and then lets UpdateBundleItems show those that have a line, while
 * UpdateUI repeats that pass without the hiding. The set of bought rewards is built anew in each
 * pass, so a purchase logged in between hides its widget at the next refresh.
 */
#include "shop/ui/UIButtonShopItemBundle.h"

#include <fmt/format.h>

#include "data/shop/DB_InAppPurchaseCatalog.h"
#include "data/shop/DB_ShopBundle.h"
#include "data/shop/DB_ShopBundleItem.h"
#include "data/shop/DB_ShopItem.h"
#include "data/shop/DB_ShopPurchasedItems.h"
#include "platform/canvas/Image.h"
#include "platform/canvas/Text.h"
#include "platform/engine/GameObject.h"
#include "shop/ShopIconCache.h"

namespace Vexa::Game::UI::Screens::Shop {

using Components::Shop::ShopIconCache;

void UIShopBundleSubItem::SetItemData(DB_ShopBundleItem* _line) {
    // Repeated refreshes with the same line stop here, so text and icon are set only when the line
    // changes.
    if (_line == shopItemData) return;
    shopItemData = _line;
    if (_line == nullptr) return;
    if (engine::Text* text = txtItemAmount.get()) text->SetText(fmt::format("{0}", _line->Amount()));
    if (engine::Image* image = imgItemIcon.get()) image->SetSprite(ShopIconCache::GetBundleItemIcon(_line));
}

void UIButtonShopItemBundle::SetItemData(DB_ShopItem* _item) {
    shopItemData = _item;
    UIButtonShopItemBase::UpdateUI();
    UpdateUnlockLevelState();
    UpdateBestValue();
    // A shorter bundle would otherwise leave the previous one's widgets showing past its last
    // line.
    for (const auto& ref : items)
        if (UIShopBundleSubItem* widget = ref.get()) widget->gameObject()->SetActive(false);
    UpdateBundleItems();
}

void UIButtonShopItemBundle::UpdateUI() {
    UIButtonShopItemBase::UpdateUI();
    if (shopItemData == nullptr) return;
    UpdateBestValue();
    UpdateBundleItems();
}

void UIButtonShopItemBundle::UpdateBestValue() {
    if (engine::GameObject* badge = bestValueContainer.get())
        badge->SetActive(shopItemData != nullptr && shopItemData->IsBestValue());
}

std::unordered_set<const DB_ViewReward*> UIButtonShopItemBundle::CollectPurchasedNonConsumables() {
    std::unordered_set<const DB_ViewReward*> bought;
    DB_ShopPurchasedItems::ForEachEntity([&](DB_ShopPurchasedItems* row) {
        const DB_ShopItem* item = row->Item();
        if (item == nullptr || item->Item() == nullptr || item->IAPProduct() == nullptr) return;
        // Keyed by the reward, not the shop item: a reward bought through another shop item counts
        // here too.
        if (item->IAPProduct()->ProductType() == eStoreProductType::NonConsumable) bought.insert(item->Item());
    });
    return bought;
}

void UIButtonShopItemBundle::UpdateBundleItems() {
    const auto* bundle = shopItemData != nullptr ? dynamic_cast<const DB_ShopBundle*>(shopItemData->Item()) : nullptr;
    if (bundle == nullptr) return;
    const auto bought = CollectPurchasedNonConsumables();
    const std::vector<DB_ShopBundleItem*> lines = bundle->ShopBundleItem();
    for (std::size_t i = 0; i < lines.size() && i < items.size(); ++i) {
        UIShopBundleSubItem* widget = items[i].get();
        DB_ShopBundleItem* line = lines[i];
        // Skipped lines still use up their index: if the second of three has no icon, widgets 0
        // and 2 are filled and widget 1 stays as it was.
        if (widget == nullptr || ShopIconCache::GetBundleItemIcon(line) == nullptr) continue;
        widget->gameObject()->SetActive(bought.count(line->ShopItem()) == 0);
        widget->SetItemData(line);
    }
}

}  // namespace Vexa::Game::UI::Screens::Shop
