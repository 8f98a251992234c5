// The energy popup's offers: at every show, one card per purchasable item of the "Energy Packs"
// category (premium cards left out), laid out by the category's layout type, refreshed every
// frame; a card sold out for good hides.
#pragma once
#include <functional>
#include <string>
#include <vector>

#include "platform/engine/Behaviour.h"
#include "platform/engine/Event.h"
#include "platform/engine/Ref.h"

class DB_Shop;
class DB_ShopItem;

namespace engine {
class GameObject;
class Transform;
}  // namespace engine
namespace Vexa::UI::Core::Components::Element {
class UIElement;
}

namespace Vexa::Game::UI::Screens::Shop {

class UIButtonShopItemBase;

class UIEnergyPackList final : public engine::Behaviour {
public:
    void Rebuild();
    static std::vector<DB_ShopItem*> GetEnergyShopItems();
    // The item's card under the parent; none, with a warning, when the item has no template.
    static UIButtonShopItemBase* CreateEnergyItem(DB_ShopItem* item, engine::Transform* parent);
    const std::vector<engine::Ref<UIButtonShopItemBase>>& Cards() const { return spawnedEnergyButtons; }
    // The cards' layout object of the current build; none when they sit in the container itself.
    engine::GameObject* Layout() const { return layoutObject.get(); }

    engine::Ref<Vexa::UI::Core::Components::Element::UIElement> popup;
    engine::Ref<engine::Transform> energyItemsContainer;
    // The layout templates: three and two columns by the category's grid type, else a list; a
    // missing one falls back to the list, and without a list the cards go into the container.
    std::string gridLayout3XPrefab, gridLayout2XPrefab, listLayoutPrefab;

protected:
    void OnEnable() override;
    void OnDisable() override;
    void Update() override;

private:
    // The category's layout object under the container, or the container when none is made.
    engine::Transform* SpawnLayout(const DB_Shop* category);

    std::vector<engine::Ref<UIButtonShopItemBase>> spawnedEnergyButtons;
    engine::Ref<engine::GameObject> layoutObject;
    engine::ScopedSubscription showSubscription;
};

}  // namespace Vexa::Game::UI::Screens::Shop
