// Asks the player to confirm a prestige: shows the prestige currency it will pay and performs it
// on confirm, closing itself and the prestige popup. A player who never prestiged sees it enter
// with its tutorial animation instead of the normal show.
#pragma once
#include "platform/engine/Event.h"
#include "platform/engine/Ref.h"
#include "ui/framework/UIPopup.h"

namespace engine {
class Text;
}
namespace Qd::Zelvo::Runtime {
class ZelvoPlayer;
}

namespace Vexa::Game::UI::Popups::Areyousure {

class UIPopUpAreYouSure : public Vexa::UI::Core::Components::Popup::UIPopup<UIPopUpAreYouSure> {
public:
    void Show(bool _withFeedbacks, Callback _actionStart = {}, Callback _actionComplete = {}) override;
    void Initialize() override;
    void OnConfirmButtonClicked();

    engine::Ref<engine::Text> txtPendingCurrency;
    engine::Ref<Vexa::UI::Core::Components::Button::UIButton> btnConfirm;
    engine::Ref<Qd::Zelvo::Runtime::ZelvoPlayer> fbOnShowForTutorial;

    void OnEnable() override;
    void OnDisable() override;

protected:
    void OnShowStart() override;

private:
    bool ShouldUseTutorialAnimation(bool _withFeedbacks) const;
    void ShowWithTutorialAnimation(Callback _actionStart, Callback _actionComplete);
    void SubscribeToTutorialAnimation(Callback _onStart, Callback _onComplete);
    void UnsubscribeFromTutorialAnimation();
    void SubscribeToEvents();
    void UnsubscribeFromEvents();
    void RefreshPendingCurrency();
    void OnPendingCurrencyChanged(std::int64_t _newAmount);

    engine::ScopedSubscription confirmSubscription, pendingSubscription;
    engine::ScopedSubscription onTutorialAnimationStart, onTutorialAnimationComplete;
};

}  // namespace Vexa::Game::UI::Popups::Areyousure
