/*
 * Gates presses and runs their effects. Pointer clicks and submits both go through Press, which
 * asks CanBePressed first; a submit then also holds the pressed look in a coroutine.
 */
#include "ui/framework/UIButton.h"

#include "animation/ZelvoPlayer.h"
#include "platform/engine/Time.h"
#include "ui/framework/FrameworkHooks.h"

namespace Vexa::UI::Core::Components::Button {

namespace {

// An element above the button whose hide has begun: its container is still up for the fade.
bool UnderAHidingElement(const UIButton& button) {
    const engine::Transform* self = button.transform();
    for (const engine::Transform* t = self->parent(); t != nullptr; t = t->parent())
        for (const Element::UIElement* element : t->gameObject()->GetComponents<Element::UIElement>()) {
            const engine::GameObject* container = element->Container.get();
            // Counts only while the container is still active and holds this button; an element
            // whose container lies elsewhere does not block it.
            if (element->VisibilityState == Element::UIElement::eVisibility::Hidden && container != nullptr &&
                container->activeInHierarchy() && self->IsChildOf(container->transform()))
                return true;
        }
    return false;
}

}  // namespace

bool UIButton::CanBePressed() const {
    return IsActive() && IsInteractable() && VisibilityState == eVisibility::Shown && !UnderAHidingElement(*this);
}

void UIButton::Press() {
    if (!CanBePressed()) return;
    // An empty hook just means no sound or haptic; the press goes on.
    if (const auto& sound = FrameworkHooks::ButtonClickSound()) sound();
    if (const auto& haptic = FrameworkHooks::ButtonClickHaptic()) haptic();
    if (FbClick) FbClick->PlayAnimation();  // begins at the player's next update
    OnClickedEvent.Invoke();
}

void UIButton::OnPointerClick(engine::PointerEventData& _eventData) {
    if (_eventData.button != engine::PointerEventData::InputButton::Left) return;
    Press();
}

void UIButton::OnSubmit(engine::BaseEventData&) {
    Press();
    // A listener may have disabled the button.
    if (!IsActive() || !IsInteractable()) return;
    DoStateTransition(SelectionState::Pressed, false);
    StartCoroutine(OnFinishSubmit());
}

engine::Routine UIButton::OnFinishSubmit() {
    const float fadeTime = m_Colors.m_FadeDuration;
    float elapsed = 0;
    while (elapsed < fadeTime) {
        // Unscaled time, so the pressed look also ends while game time is stopped. A zero fade
        // skips the loop.
        elapsed += engine::Time::unscaledDeltaTime();
        co_yield nullptr;
    }
    // The state is read after the wait, so the button returns to whatever selection it has by
    // then.
    DoStateTransition(currentSelectionState(), false);
}

}  // namespace Vexa::UI::Core::Components::Button
