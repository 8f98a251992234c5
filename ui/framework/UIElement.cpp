/*
 * Runs the show and hide sequences of a UI element. Show and Hide store their callbacks first,
 * then either start a player or call the start and complete steps directly. On the animated path
 * the same steps arrive through the hooks made in OnEnable, so the player must be hooked before it
 * is played. VisibilityState changes in the start steps, while the container is switched on at the
 * start of a show and off only at the end of a hide.
 */
#include "ui/framework/UIElement.h"

#include "animation/ZelvoPlayer.h"
#include "platform/canvas/LayoutElement.h"
#include "platform/engine/Application.h"
#include "platform/engine/GameObject.h"

namespace Vexa::UI::Core::Components::Element {

using Qd::Zelvo::Runtime::ZelvoPlayer;

void UIElement::Awake() { Init(); }

// The authored layout flag is read before ApplyVisibility, because hiding sets that flag to true.
// Read afterwards, an element that starts hidden would remember true and stay out of the layout
// once shown.
void UIElement::Init() {
    _layoutElement = GetComponent<engine::LayoutElement>();
    defaultLayoutIgnore = _layoutElement ? _layoutElement->ignoreLayout() : false;
    ApplyVisibility();
}

void UIElement::ApplyVisibility() {
    if (VisibilityState == eVisibility::Shown) EnableContainer();
    else DisableContainer();
}

void UIElement::EnableContainer() {
    if (Container) Container->SetActive(true);
    if (_layoutElement) _layoutElement->SetIgnoreLayout(defaultLayoutIgnore);
}

void UIElement::DisableContainer() {
    if (Container) Container->SetActive(false);
    if (_layoutElement) _layoutElement->SetIgnoreLayout(true);  // a hidden element takes no room
}

// Hide uses this test too. An element inactive in the hierarchy takes the immediate path even when
// feedbacks were asked for.
bool UIElement::UsesFeedback(bool withFeedbacks, ZelvoPlayer* player) const {
    return player && withFeedbacks && feedbacksActive && gameObject()->activeInHierarchy() &&
           engine::Application::isPlaying();
}

void UIElement::Show(bool _withFeedbacks, Callback _actionStart, Callback _actionComplete) {
    actionShowComplete = std::move(_actionComplete);
    actionShowStart = std::move(_actionStart);
    ZelvoPlayer* player = FbShow.get();
    if (UsesFeedback(_withFeedbacks, player)) {
        if (player->PlayState() == Qd::Qd_PlayState::Playing) {
            // A restart: the interrupted run raises no completion.
            player->StopAnimation();
            player->PlayAnimation();
            return;
        }
        // A player without clips is not played; control falls through to the direct steps, so the
        // state still changes.
        if (!player->GetClips().empty()) {
            player->PlayAnimation();
            return;
        }
    }
    OnShowStart();
    OnShowComplete();
}

void UIElement::Hide(bool _withFeedbacks, Callback _actionStart, Callback _actionComplete) {
    actionHideComplete = std::move(_actionComplete);
    actionHideStart = std::move(_actionStart);
    ZelvoPlayer* player = FbHide.get();
    // A hide that is already running is left alone and the steps run at once.
    if (UsesFeedback(_withFeedbacks, player) && player->PlayState() != Qd::Qd_PlayState::Playing &&
        !player->GetClips().empty()) {
        player->PlayAnimation();
        return;
    }
    OnHideStart();
    OnHideComplete();
}

// State and container are updated before anyone is told, so listeners see a shown element.
// Persistent listeners run before the callback of the Show call.
void UIElement::OnShowStart() {
    VisibilityState = eVisibility::Shown;
    EnableContainer();
    ActionShowStart.Invoke();
    if (actionShowStart) actionShowStart();
}

void UIElement::OnShowComplete() {
    ActionShowComplete.Invoke();
    if (actionShowComplete) actionShowComplete();
}

void UIElement::OnHideStart() {
    VisibilityState = eVisibility::Hidden;  // the container stays up for the hide animation
    ActionHideStart.Invoke();
    if (actionHideStart) actionHideStart();
}

void UIElement::OnHideComplete() {
    DisableContainer();
    ActionHideComplete.Invoke();
    if (actionHideComplete) actionHideComplete();
}

// Without a player or its events both subscriptions stay as they are, which is empty after the
// Unhook in OnEnable.
void UIElement::Hook(PlayerHooks& hooks, ZelvoPlayer* player, Callback onStart, Callback onComplete) {
    if (!player || !player->SharedPlayerEvents()) return;
    const auto& events = player->SharedPlayerEvents();
    hooks.start = events->AddOnStartPlayingScoped(std::move(onStart));
    hooks.complete = events->AddOnCompletePlayingScoped(std::move(onComplete));
}

void UIElement::Unhook(PlayerHooks& hooks) {
    hooks.start.Reset();
    hooks.complete.Reset();
}

void UIElement::OnEnable() {
    if (engine::Application::isPlaying()) {
        // The element outlives neither hook: the disable removes them.
        Unhook(_showHooks);
        Unhook(_hideHooks);
        Hook(
            _showHooks, FbShow.get(), [this] { OnShowStart(); }, [this] { OnShowComplete(); });
        Hook(
            _hideHooks, FbHide.get(), [this] { OnHideStart(); }, [this] { OnHideComplete(); });
        // Must follow the hooks: an animated show becomes Shown only through the player's start
        // notification.
        if (ShowOnEnable) Show(true);
    }
    UIBehaviour::OnEnable();
}

void UIElement::OnDisable() {
    // Passing false runs both hide steps at once, so the element is fully hidden before the hooks
    // go. It also replaces the callbacks of an earlier Hide with empty ones.
    if (HideOnDisable) Hide(false);
    Unhook(_showHooks);
    Unhook(_hideHooks);
    UIBehaviour::OnDisable();
}

}  // namespace Vexa::UI::Core::Components::Element
