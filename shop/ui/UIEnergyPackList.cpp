/*
 * Builds the energy offers each time the popup starts to show and keeps them current while this
 * component is enabled. Rebuild clears the last build, gathers the offered items, picks a parent
 * through SpawnLayout and creates a card for each item under it. Update then works on the same
 * card list, refreshing the cards and hiding those that are sold out for good.
 */
#include "shop/ui/UIEnergyPackList.h"

#include "core/LogSystem.h"
#include "data/shop/DB_Shop.h"
#include "data/shop/DB_ShopItem.h"
#include "platform/engine/Debug.h"
#include "platform/engine/GameObject.h"
#include "shop/ShopActivations.h"
#include "shop/ShopPurchasePhaseHelper.h"
#include "shop/ui/ShopTemplates.h"
#include "shop/ui/UIButtonShopItem.h"
#include "platform/canvas/LayoutRebuilder.h"
#include "platform/canvas/RectTransform.h"
#include "platform/engine/Instantiate.h"
#include "ui/framework/UIElement.h"

namespace Vexa::Game::UI::Screens::Shop {

using Core::Utilities::LogSystem;

std::vector<DB_ShopItem*> UIEnergyPackList::GetEnergyShopItems() {
    std::vector<DB_ShopItem*> items;
    const DB_Shop* category = DB_Shop::E_EnergyPacks();
    if (category == nullptr) {
        LogSystem::LogWarning("UIPopUpEnergy", "UIPopUpEnergy: Energy Packs category not found in database.");
        return items;
    }
    for (DB_ShopItem* item : category->ShopItem())
        if (!Components::Shop::ShopActivations::IsPremiumCard(item->Item()) && Components::Shop::IsOffered(item))
            items.push_back(item);
    return items;
}

UIButtonShopItemBase* UIEnergyPackList::CreateEnergyItem(DB_ShopItem* item, engine::Transform* parent) {
    UIButtonShopItemBase* card = InstantiateShopItemButton(item, parent);
    if (card == nullptr) engine::Debug::LogWarning("UIPopUpEnergy: Prefab is null for shop item " + item->name());
    return card;
}

engine::Transform* UIEnergyPackList::SpawnLayout(const DB_Shop* category) {
    const std::string* name = nullptr;
    // A missing category is treated as a vertical list, and so is any type other than the two
    // grids.
    switch (category != nullptr ? category->LayoutType() : ::eShopLayoutType::Vertical) {
        case ::eShopLayoutType::Grid3X:
            if (!gridLayout3XPrefab.empty()) name = &gridLayout3XPrefab;
            break;
        case ::eShopLayoutType::Grid2X:
            if (!gridLayout2XPrefab.empty()) name = &gridLayout2XPrefab;
            break;
        default: break;
    }
    // Reached with no name by the list type and by a grid whose template is unset; both take the
    // list template.
    if (name == nullptr && !listLayoutPrefab.empty()) name = &listLayoutPrefab;
    engine::GameObject* object =
        name != nullptr ? InstantiateCategoryLayout(*name, category, energyItemsContainer.get()) : nullptr;
    // Returning the container itself is how Rebuild learns that no layout will place the cards.
    // layoutObject then stays null, so the next build has nothing extra to destroy.
    if (object == nullptr) return energyItemsContainer.get();
    layoutObject = object;
    return object->transform();
}

void UIEnergyPackList::Rebuild() {
    if (!energyItemsContainer) {
        LogSystem::LogWarning("UIPopUpEnergy", "UIPopUpEnergy: Energy items container is not assigned.");
        return;
    }
    // Old cards go at once, before the new ones are made, so the two sets never share the
    // container during the layout pass below.
    for (const auto& ref : spawnedEnergyButtons)
        if (UIButtonShopItemBase* card = ref.get()) engine::DestroyImmediate(card->gameObject());
    spawnedEnergyButtons.clear();
    if (engine::GameObject* old = layoutObject.get()) engine::DestroyImmediate(old);
    layoutObject = nullptr;
    const std::vector<DB_ShopItem*> items = GetEnergyShopItems();
    // With nothing to offer, the old cards are already gone and the container is left without a
    // layout.
    if (items.empty()) return;
    engine::Transform* parent = SpawnLayout(DB_Shop::E_EnergyPacks());
    int index = 0;
    for (DB_ShopItem* item : items) {
        UIButtonShopItemBase* card = CreateEnergyItem(item, parent);
        if (card == nullptr) continue;
        spawnedEnergyButtons.emplace_back(card);
        // A layout object arranges its own children; only cards put straight in the container need
        // a position.
        if (parent != energyItemsContainer.get()) continue;
        // Straight in the container: three packs a row, each centred in a third of it, the rows a
        // card's height and a gap apart.
        if (auto* rect = dynamic_cast<engine::RectTransform*>(card->transform())) {
            // With a container 900 wide and cards 200 high, column is 300 and row is 220, so index
            // 4 lands at x 450, y 110.
            const float column = static_cast<engine::RectTransform*>(energyItemsContainer.get())->rect().width / 3.f;
            const float row = rect->rect().height + 20.f;
            rect->SetAnchoredPosition(
                {column * (0.5f + static_cast<float>(index % 3)), 330.f - row * static_cast<float>(index / 3)});
        }
        // Counts placed cards, not items, so an item without a card leaves no hole in the grid.
        ++index;
    }
    // Lays the container out now, so the new cards don't wait for a later layout pass.
    if (auto* rect = dynamic_cast<engine::RectTransform*>(energyItemsContainer.get()))
        engine::LayoutRebuilder::ForceRebuildLayoutImmediate(rect);
}

void UIEnergyPackList::OnEnable() {
    // Building waits for the popup's show event, not for this enable; an existing subscription is
    // kept so that one show builds once.
    if (showSubscription.Active() || !popup) return;
    showSubscription = popup->ActionShowStart.SubscribeScoped([this] { Rebuild(); });
}

void UIEnergyPackList::OnDisable() { showSubscription.Reset(); }

void UIEnergyPackList::Update() {
    for (const auto& ref : spawnedEnergyButtons) {
        UIButtonShopItemBase* card = ref.get();
        if (card == nullptr || card->ShopItemData() == nullptr) continue;
        card->UpdateUI();
        const DB_ShopItem* item = card->ShopItemData();
        // A sold-out card with a refill time stays visible for its countdown. One without is
        // hidden, and this loop doesn't show it again; the next Rebuild makes fresh cards.
        if (item->PurchaseLimitReached() && item->RePurchaseTimeLimit() <= 0.f) card->gameObject()->SetActive(false);
    }
}

}  // namespace Vexa::Game::UI::Screens::Shop
