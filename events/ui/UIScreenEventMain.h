// The screens around an event level: the hub over the freshly built level (Play starts the run
// without spending Energy), and the success and fail screens the level manager shows when it ends.
#pragma once
#include <vector>

#include "events/game_events/GameEventManager.h"
#include "platform/engine/Ref.h"
#include "ui/framework/UIScreen.h"

class DB_EventReward;

namespace engine {
class GameObject;
class Image;
class Text;
class Transform;
}  // namespace engine
namespace Vexa::Game::UI::Labels {
class UILabelLevel;
}
namespace Vexa::Game::UI::Popups::GameEvent {
class UIEventRewardList;
}

namespace Vexa::Game::UI::Screens::GameEvent {

class UIScreenEventMain : public Vexa::UI::Core::Components::Screen::UIScreen<UIScreenEventMain> {
public:
    void Show(bool _withFeedbacks, Callback _actionStart = {}, Callback _actionComplete = {}) override;
    void RefreshFromActiveEvent();
    void RefreshEventTierLabel();
    void OnClickBtnPlay();
    void OnClickButtonClose();
    engine::Transform* Center() const { return center.get(); }
    engine::GameObject* UIButtonPlay() const { return uiButtonPlay.get(); }

    engine::Ref<Labels::UILabelLevel> levelLabel;
    engine::Ref<engine::Transform> center;
    engine::Ref<engine::Image> eventIcon;
    engine::Ref<engine::Text> eventTitle;
    engine::Ref<engine::GameObject> uiButtonPlay;
    engine::Ref<engine::Text> txtTickets;
};

// After a won event level: the tier's rewards; Continue leaves the event (or, in the popup close
// mode, goes back to the event popup).
class UIScreenEventSuccess : public Vexa::UI::Core::Components::Screen::UIScreen<UIScreenEventSuccess> {
public:
    using eEventSuccessCloseMode = Managers::GameEvent::eEventSuccessCloseMode;

    void Show(bool _withFeedbacks, Callback _actionStart = {}, Callback _actionComplete = {}) override;
    void ShowForTierRewards(eEventSuccessCloseMode closeMode, bool withFeedbacks, Callback _actionStart = {},
                            Callback _actionComplete = {});
    void RefreshEventRewards();
    static std::vector<DB_EventReward*> GetCompletedTierRewards();
    static void ApplyRewardToSlot(engine::Image* icon, engine::Text* amountText, const DB_EventReward* reward);
    void SetRewardsLayout(bool showSingle);
    void SetRewardsLayoutHidden();
    void SetLegacyRewardsLayoutHidden() { SetRewardsLayoutHidden(); }
    void SetRewards1Element(const DB_EventReward* reward);
    void SetRewards2Elements(const DB_EventReward* reward1, const DB_EventReward* reward2);
    void OnClickClose();
    eEventSuccessCloseMode CloseMode() const { return _closeMode; }

    engine::Ref<engine::GameObject> rewards1Element;
    engine::Ref<engine::Image> rewards1Icon;
    engine::Ref<engine::Text> rewards1AmountText;
    engine::Ref<engine::GameObject> rewards2Element;
    engine::Ref<engine::Image> rewards2Icon1;
    engine::Ref<engine::Text> rewards2AmountText1;
    engine::Ref<engine::Image> rewards2Icon2;
    engine::Ref<engine::Text> rewards2AmountText2;
    engine::Ref<Popups::GameEvent::UIEventRewardList> dynamicRewardList;
    // Optional: says why a win paid nothing; hidden after a paid win.
    engine::Ref<engine::Text> refusalText;

private:
    void ShowCommon(bool withFeedbacks, Callback actionStart, Callback actionComplete);

    eEventSuccessCloseMode _closeMode = eEventSuccessCloseMode::ExitEvent;
    bool hasLeft = false;  // one way out per show
};

// After a lost event level: Retry plays the same tier again at no cost, Close leaves the event.
class UIScreenEventFail : public Vexa::UI::Core::Components::Screen::UIScreen<UIScreenEventFail> {
public:
    void Show(bool _withFeedbacks, Callback _actionStart = {}, Callback _actionComplete = {}) override;
    void OnClickRetry();
    void OnClickClose();

private:
    bool hasLeft = false;  // one way out per show
};

}  // namespace Vexa::Game::UI::Screens::GameEvent
