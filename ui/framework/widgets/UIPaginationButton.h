// A tab of a pagination: a button with three looks (current, other, disabled). Only the other
// look is pressable; DontUpdate freezes the look.
#pragma once
#include "platform/engine/Ref.h"
#include "ui/framework/UIButton.h"
#include "ui/framework/UIElement.h"

namespace Vexa::UI::Core::Components::Pagination {

// One look of a tab.
class UIPaginationButtonState : public engine::Cloneable<UIPaginationButtonState, Element::UIElement> {
public:
    bool operator==(const UIPaginationButtonState&) const = default;
};

class UIPaginationButton : public engine::Cloneable<UIPaginationButton, Button::UIButton> {
public:
    enum class eButtonState { Current = 0, Other = 1, Disabled = 2 };

    // Does nothing while DontUpdate is set.
    virtual void ChangeState(eButtonState state, bool withFeedbacks);

    // Authored values.
    engine::Ref<UIPaginationButtonState> CurrentState;
    engine::Ref<UIPaginationButtonState> OtherState;
    engine::Ref<UIPaginationButtonState> DisabledState;
    bool DontUpdate = false;
    eButtonState ButtonState = eButtonState::Current;

    bool operator==(const UIPaginationButton&) const = default;

protected:
    // Switches to the look of the state; needs all three looks.
    virtual void ApplyState(eButtonState state, bool withFeedbacks);

    engine::Ref<UIPaginationButtonState> lastActiveState;  // the look shown last
};

}  // namespace Vexa::UI::Core::Components::Pagination
