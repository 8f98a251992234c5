// The hub button of the funds popup: visible while a fund is available (or the debug
// force-unlock is on), without a show or hide animation.
#pragma once
#include "core/EventListener.h"
#include "platform/engine/Event.h"
#include "ui/framework/UIButton.h"

namespace Vexa::Game::UI::Funds {

class FundsButton : public Vexa::UI::Core::Components::Button::UIButton {
public:
    void RefreshVisibility();
    void HandleOnClicked();

    void OnEnable() override;
    void OnDisable() override;
    std::unique_ptr<engine::Component> Clone() const override;

protected:
    void Init() override;

private:
    void SubscribeManager();
    void UnsubscribeManager();

    ::Vexa::Core::EventListener _levelLoadListener;
    engine::Subscription _clickSubscription = 0, _progressSubscription = 0, _premiumSubscription = 0,
                         _forceUnlockSubscription = 0;
};

}  // namespace Vexa::Game::UI::Funds
