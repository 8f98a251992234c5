// The hub button of the funds popup: visible while a fund is available (or the debug
// force-unlock is on), without a show or hide animation.
#pragma once
#include "core/EventListener.h"
#include "platform/engine/Event.h"
#include "ui/framework/UIButton.h"

namespace Vexa::Game::UI::Funds {

class FundsButton : public engine::Cloneable<FundsButton, Vexa::UI::Core::Components::Button::UIButton> {
public:
    void RefreshVisibility();
    void HandleOnClicked();

    void OnEnable() override;
    void OnDisable() override;

    bool operator==(const FundsButton&) const = default;

protected:
    void Init() override;

private:
    void SubscribeManager();
    void UnsubscribeManager();

    engine::Transient<::Vexa::Core::EventListener> _levelLoadListener;
    engine::Transient<engine::Subscription> _clickSubscription{0}, _progressSubscription{0}, _premiumSubscription{0},
        _forceUnlockSubscription{0};
};

}  // namespace Vexa::Game::UI::Funds
