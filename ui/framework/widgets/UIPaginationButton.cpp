/*
 * Switches a tab between its three looks and keeps ButtonState and pressability in step with the
 * look shown.
 */
#include "ui/framework/widgets/UIPaginationButton.h"

namespace Vexa::UI::Core::Components::Pagination {

void UIPaginationButton::ChangeState(eButtonState state, bool withFeedbacks) {
    if (DontUpdate) return;
    ApplyState(state, withFeedbacks);
}

void UIPaginationButton::ApplyState(eButtonState state, bool withFeedbacks) {
    // With a look missing nothing changes, ButtonState included.
    if (DontUpdate || !CurrentState || !OtherState || !DisabledState) return;
    SetInteractable(state == eButtonState::Other);
    UIPaginationButtonState* target = state == eButtonState::Current ? CurrentState.get()
                                      : state == eButtonState::Other ? OtherState.get()
                                                                     : DisabledState.get();
    // After the first switch only the look shown last needs hiding. Before it, any look may be
    // visible, so all but the target are hidden without feedbacks.
    if (lastActiveState) {
        lastActiveState->Hide(withFeedbacks);
    } else {
        for (UIPaginationButtonState* look : {CurrentState.get(), OtherState.get(), DisabledState.get()})
            if (look != target) look->Hide(false);
    }
    target->Show(withFeedbacks);
    ButtonState = state;
    lastActiveState = target;
}

}  // namespace Vexa::UI::Core::Components::Pagination
