// A stand-alone energy pack button placed on a screen by its layout: one item's price (store,
// ads, soft currency or free), amount, paid purchases left, refill countdown and the energy card's
// time left; a press buys it. Sits beside its button and listens to it.
#pragma once
#include "platform/canvas/EventHandlers.h"
#include "platform/engine/Behaviour.h"
#include "platform/engine/Event.h"
#include "platform/engine/Ref.h"
#include "ui/framework/CountdownText.h"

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

namespace Vexa::Game::UI::Components::Energy {

class UIButtonEnergyPackSimple final : public engine::Behaviour, public engine::IPointerClickHandler {
public:
    void SetItemData(DB_ShopItem* _item);
    void UpdateUI();
    void OnClickPurchase();
    DB_ShopItem* ShopItemData() const { return shopItem; }
    // A diagnostic line for each click; it sits before its button on the object, so it runs first.
    void OnPointerClick(engine::PointerEventData& _eventData) override;

    engine::Ref<Vexa::UI::Core::Components::Button::UIButton> button;
    engine::Ref<engine::GameObject> priceContainer, freeContainer, purchaseLimitContainer, repurchaseTimeContainer;
    engine::Ref<engine::Image> imgCurrencyIcon, imgIcon;
    engine::Ref<engine::Text> txtPrice, txtAmount, txtBoostRemainingTime, txtPurchaseLimit, txtRepurchaseTime;
    engine::Ref<Vexa::Game::UI::UIRewardedAdChecker> adChecker;

protected:
    void Awake() override;
    void Start() override;
    void Update() override;
    void OnDestroy() override;

private:
    void UpdatePriceUI();
    void UpdateFreeUI();
    void UpdateAdChecker();
    void UpdatePurchaseLimitUI();
    void UpdateRepurchaseTimeUI();
    void UpdateBoostRemainingTimeUI();

    DB_ShopItem* shopItem = nullptr;
    engine::ScopedSubscription clickSubscription;
    // The refill and card times, made again only when their whole second changes.
    Vexa::UI::Core::Components::CountdownText refillCountdown, boostCountdown;
};

}  // namespace Vexa::Game::UI::Components::Energy
