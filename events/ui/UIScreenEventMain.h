// The hub over a freshly built event level: the event, the tier and the tickets; Play starts the
// run without spending Energy, Close leaves the event.
#pragma once
#include "platform/engine/Ref.h"
#include "ui/framework/UIScreen.h"

namespace engine {
class Text;
}

namespace Vexa::Game::UI::Screens::GameEvent {

class UIScreenEventMain : public Vexa::UI::Core::Components::Screen::UIScreen<UIScreenEventMain> {
public:
    void Show(bool _withFeedbacks, Callback _actionStart = {}, Callback _actionComplete = {}) override;
    void OnClickButtonPlay();
    void OnClickButtonClose();
    void Refresh();

    engine::Ref<engine::Text> txtTitle;
    engine::Ref<engine::Text> txtTier;
    engine::Ref<engine::Text> txtTickets;
};

// After a won event level: the tier's rewards; Continue leaves the event (or, in the popup close
// mode, goes back to the event popup).
class UIScreenEventSuccess : public Vexa::UI::Core::Components::Screen::UIScreen<UIScreenEventSuccess> {
public:
    void Show(bool _withFeedbacks, Callback _actionStart = {}, Callback _actionComplete = {}) override;
    // closeMode: 0 leaves the event, 1 returns to the popup.
    void ShowForTierRewards(int closeMode, bool withFeedbacks);
    void OnClickButtonContinue();
    int CloseMode() const { return closeMode; }

    engine::Ref<engine::Text> txtRewards;

private:
    int closeMode = 0;
};

// After a lost event level: Retry plays the same tier again at no cost, Close leaves the event.
class UIScreenEventFail : public Vexa::UI::Core::Components::Screen::UIScreen<UIScreenEventFail> {
public:
    void Show(bool _withFeedbacks, Callback _actionStart = {}, Callback _actionComplete = {}) override;
    void OnClickButtonRetry();
    void OnClickButtonClose();
};

}  // namespace Vexa::Game::UI::Screens::GameEvent
