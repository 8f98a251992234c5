// The special offer: the queue of its section's items during the window; only the head can be
// bought, and a bought head leaves the queue until the next window.
#pragma once
#include <string>
#include <vector>

#include "platform/engine/Event.h"
#include "platform/engine/Ref.h"
#include "ui/framework/UIPopup.h"

class DB_ShopItem;
class DB_SpecialOfferSettings;

namespace engine {
class Text;
}
namespace Vexa::UI::Core::Components::Button {
class UIButton;
}

namespace Vexa::Game::Components::Shop::SpecialOffer::UI {

class UIPopUpSpecialOffer final : public Vexa::UI::Core::Components::Popup::UIPopup<UIPopUpSpecialOffer> {
public:
    void Show(bool _withFeedbacks, Callback _actionStart = {}, Callback _actionComplete = {}) override;
    void Initialize() override;
    void OnClickPurchaseHead();
    bool WasShowBegun() const { return wasShowBegun; }
    const std::vector<DB_ShopItem*>& Queue() const { return queue; }
    // "{h}:{mm}:{ss}" from one hour on, else "{m}:{ss}".
    static std::string FormatCountdown(float seconds);

    engine::Ref<engine::Text> txtEndTime, txtHead, txtHeadPrice, txtProgress;
    engine::Ref<Vexa::UI::Core::Components::Button::UIButton> buttonPurchase;

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    static DB_SpecialOfferSettings* Settings();
    void OnPurchased(DB_ShopItem* item);

    std::vector<DB_ShopItem*> queue;
    bool wasShowBegun = false;
    engine::Subscription clickSubscription = 0, purchasedSubscription = 0;
    bool subscribed = false;
};

}  // namespace Vexa::Game::Components::Shop::SpecialOffer::UI
