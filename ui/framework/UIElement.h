// Base of every visible thing of the game's UI: a Shown / Hidden state, a container that is
// active while shown, and Show / Hide that run at once or follow the element's show and hide
// players. The steps follow the players' start and complete notifications, so an animated show
// becomes Shown when the show player starts its run, at its next update.
#pragma once
#include <functional>
#include <memory>

#include "platform/canvas/UIBehaviour.h"
#include "platform/engine/Cloneable.h"
#include "platform/engine/Event.h"
#include "platform/engine/Ref.h"

namespace engine {
class GameObject;
class LayoutElement;
}  // namespace engine

namespace Qd::Zelvo::Runtime {
class ZelvoPlayer;
class ZelvoPlayerEvents;
}  // namespace Qd::Zelvo::Runtime

namespace Vexa::UI::Core::Components::Element {

class UIElement : public engine::Cloneable<UIElement, engine::UIBehaviour> {
public:
    enum class eVisibility { Shown = 0, Hidden = 1 };
    using Callback = std::function<void()>;

    bool IsVisible() const { return VisibilityState == eVisibility::Shown; }

    virtual void Show(bool _withFeedbacks, Callback _actionStart = {}, Callback _actionComplete = {});
    virtual void Hide(bool _withFeedbacks, Callback _actionStart = {}, Callback _actionComplete = {});
    virtual void ShowElement(bool _withFeedbacks) { Show(_withFeedbacks); }
    virtual void HideElement(bool _withFeedbacks) { Hide(_withFeedbacks); }

    // Let an animation drive the element (the nested show and hide clips).
    void ShowStartForZelvo() { OnShowStart(); }
    void ShowCompleteForZelvo() { OnShowComplete(); }
    void HideStartForZelvo() { OnHideStart(); }
    void HideCompleteForZelvo() { OnHideComplete(); }

    // Makes the container and the layout flag match VisibilityState.
    virtual void ApplyVisibility();

    // Persistent callbacks other parts join and leave.
    engine::Transient<engine::Event<>> ActionShowStart;
    engine::Transient<engine::Event<>> ActionShowComplete;
    engine::Transient<engine::Event<>> ActionHideStart;
    engine::Transient<engine::Event<>> ActionHideComplete;

    // Authored values.
    eVisibility VisibilityState = eVisibility::Hidden;
    bool ShowOnEnable = false;
    bool HideOnDisable = false;
    bool feedbacksActive = true;  // false makes Show and Hide always immediate
    engine::Ref<engine::GameObject> Container;
    engine::Ref<Qd::Zelvo::Runtime::ZelvoPlayer> FbShow;
    engine::Ref<Qd::Zelvo::Runtime::ZelvoPlayer> FbHide;
    engine::Ref<Qd::Zelvo::Runtime::ZelvoPlayer> FbIdle;  // never played by the element itself

    engine::LayoutElement* layoutElement() const { return _layoutElement.get(); }

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;

    bool operator==(const UIElement&) const = default;

protected:
    // Set-up when the component is created; overrides call the base first.
    virtual void Init();
    // The four steps; overrides call the base first.
    virtual void OnShowStart();
    virtual void OnShowComplete();
    virtual void OnHideStart();
    virtual void OnHideComplete();
    virtual void EnableContainer();
    virtual void DisableContainer();

    // The callbacks of the last Show / Hide call; they run again on every further run.
    engine::Transient<Callback> actionShowStart, actionShowComplete, actionHideStart, actionHideComplete;
    engine::Transient<bool> defaultLayoutIgnore;

private:
    // Code callbacks on one player's notifications, kept so that the disable removes them.
    struct PlayerHooks {
        engine::ScopedSubscription start, complete;
    };
    void Hook(PlayerHooks& hooks, Qd::Zelvo::Runtime::ZelvoPlayer* player, Callback onStart, Callback onComplete);
    static void Unhook(PlayerHooks& hooks);
    // The animated path of Show; false when the steps must run at once.
    bool UsesFeedback(bool withFeedbacks, Qd::Zelvo::Runtime::ZelvoPlayer* player) const;

    engine::Transient<engine::Ref<engine::LayoutElement>> _layoutElement;
    engine::Transient<PlayerHooks> _showHooks, _hideHooks;
};

}  // namespace Vexa::UI::Core::Components::Element
