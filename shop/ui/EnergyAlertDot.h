// A notification dot that shows while the shop's free energy item can still be claimed; it
// checks again after every level load and every purchase of that item.
#pragma once
#include <string>

#include "core/EventListener.h"
#include "platform/engine/Behaviour.h"
#include "platform/engine/Event.h"
#include "platform/engine/Ref.h"

class DB_ShopItem;

namespace engine {
class GameObject;
}

namespace Vexa::Game::Helpers {

class EnergyAlertDot : public engine::Behaviour {
public:
    std::string shopCategoryName = "Energy Packs";
    std::string shopItemName = "Energy Free";
    engine::Ref<engine::GameObject> dotGO;

    void SubscribeToEvents();
    void UnsubscribeFromEvents();
    void OnLevelLoad(const Vexa::Core::EventPayload* _eventData);
    void OnShopItemPurchased(DB_ShopItem* _shopItem);
    void UpdateDotVisibility();
    bool ShouldDotBeActive() const;

    void OnEnable() override;
    void Start() override;
    void OnDisable() override;

private:
    engine::ScopedSubscription _levelLoadListening, _purchaseSubscription;
};

}  // namespace Vexa::Game::Helpers
