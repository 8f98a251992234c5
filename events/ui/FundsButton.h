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

    engine::ScopedSubscription _levelLoadListening, _clickSubscription, _progressSubscription, _premiumSubscription,
        _forceUnlockSubscription;
};

}  // namespace Vexa::Game::UI::Funds
