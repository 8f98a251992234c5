// The event pass popup: the running definition's title and condition, the metric, the slot's
// countdown, the premium purchase and the tier rows. Also the intro the offer popups show, which
// switches the pass on.
#pragma once
#include <string>

#include "platform/engine/Event.h"
#include "platform/engine/Ref.h"
#include "platform/engine/TimeSpan.h"
#include "ui/framework/CountdownText.h"
#include "ui/framework/UIPopup.h"

class DB_EventPassDefinition;
class DB_ShopItem;

namespace engine {
class GameObject;
class Image;
class Text;
}  // namespace engine

namespace Vexa::Game::UI::Components::EventPass {
class UIEventPassRewardList;
}

namespace Vexa::Game::Managers::EventPass {
class EventPassManager;
}

namespace Vexa::Game::UI::Popups::EventPass {

class UIPopUpEventPass : public Vexa::UI::Core::Components::Popup::UIPopup<UIPopUpEventPass> {
public:
    static constexpr const char* PurchaseSource = "event_pass_popup";

    void Show(bool _withFeedbacks, Callback _actionStart = {}, Callback _actionComplete = {}) override;
    void Initialize() override { Refresh(); }
    void Refresh();
    void UpdateTimer();
    void UpdateActivatePrice(DB_EventPassDefinition* definition);
    void OnClaimClicked(bool premiumTrack);
    void OnActivateClicked();
    void HandleShopItemPurchased(DB_ShopItem* shopItem);

    // The countdown the popup and the banner write: "27H 5M 9S", "59M 59S", "8S", "0S".
    static std::string FormatRemaining(engine::TimeSpan remaining);

    engine::Ref<engine::Text> titleText;
    engine::Ref<engine::Text> conditionText;
    engine::Ref<engine::Text> metricText;
    engine::Ref<engine::Text> timerText;
    engine::Ref<engine::Image> headerImage;
    engine::Ref<engine::Image> metricIcon;
    engine::Ref<Vexa::UI::Core::Components::Button::UIButton> activateButton;
    engine::Ref<engine::Text> activatePriceText;
    engine::Ref<engine::GameObject> activateButtonRoot;
    engine::Ref<engine::GameObject> premiumActiveRoot;
    engine::Ref<Components::EventPass::UIEventPassRewardList> rewardList;

    void OnEnable() override;
    void OnDisable() override;
    void Update() override;

private:
    Vexa::UI::Core::Components::CountdownText timerCountdown;
    void ConnectManager();
    void Disconnect();

    bool managerConnected = false;
    engine::ScopedSubscription progressSub, slotSub, premiumSub, claimedSub, shopSub, activateSub;
};

}  // namespace Vexa::Game::UI::Popups::EventPass
