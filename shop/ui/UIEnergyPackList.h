// The energy popup's offers: at every show, one card per purchasable item of the "Energy Packs"
// category (premium cards left out), refreshed every frame; a card sold out for good hides.
#pragma once
#include <functional>
#include <vector>

#include "platform/engine/Behaviour.h"
#include "platform/engine/Event.h"
#include "platform/engine/Ref.h"

class DB_ShopItem;

namespace engine {
class Transform;
}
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

    engine::Ref<Vexa::UI::Core::Components::Element::UIElement> popup;
    engine::Ref<engine::Transform> energyItemsContainer;

protected:
    void OnEnable() override;
    void OnDisable() override;
    void Update() override;

private:
    std::vector<engine::Ref<UIButtonShopItemBase>> spawnedEnergyButtons;
    engine::ScopedSubscription showSubscription;
};

}  // namespace Vexa::Game::UI::Screens::Shop
