#include "ui/framework/UIButton.h"

#include "animation/ZelvoPlayer.h"
#include "platform/engine/Time.h"
#include "ui/framework/FrameworkHooks.h"

namespace Vexa::UI::Core::Components::Button {

void UIButton::Press() {
    if (!IsActive() || !IsInteractable() || VisibilityState != eVisibility::Shown) return;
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
        elapsed += engine::Time::unscaledDeltaTime();
        co_yield nullptr;
    }
    DoStateTransition(currentSelectionState(), false);
}

}  // namespace Vexa::UI::Core::Components::Button
