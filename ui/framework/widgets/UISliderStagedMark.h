// A stage mark of a staged slider: one of three looks (current, next, past) is shown, each
// reading the stage number.
#pragma once
#include <memory>

#include "platform/engine/Cloneable.h"
#include "platform/engine/Ref.h"
#include "ui/framework/UIElement.h"
#include "ui/framework/UISelectable.h"

namespace engine {
class Text;
}

namespace Vexa::UI::Core::Components::Slider::Staged {

// One look of a mark; writes the stage number (index + 1) into its text.
class UISliderStagedMarkState : public engine::Cloneable<UISliderStagedMarkState, Element::UISelectable> {
public:
    virtual void Setup(int stageIndex);

    engine::Ref<engine::Text> TextStage;

    bool operator==(const UISliderStagedMarkState&) const = default;
};

class UISliderStagedMark : public engine::Cloneable<UISliderStagedMark, Element::UIElement> {
public:
    enum class eState { Current = 0, Next = 1, Past = 2 };

    int StageIndex() const { return stageIndex; }
    eState state() const { return State; }

    virtual void Setup(int index);
    // Hides the three looks at once and shows the one of the state; missing looks are skipped.
    virtual void SetStatesVisibility(eState state, bool withFeedbacks);
    UISliderStagedMarkState* GetState(eState state) const;

    // Authored values.
    engine::Ref<UISliderStagedMarkState> CurrentState;
    engine::Ref<UISliderStagedMarkState> NextState;
    engine::Ref<UISliderStagedMarkState> PastState;

    bool operator==(const UISliderStagedMark&) const = default;
    // After this mark was copied from original, points its looks at the copies of the original's
    // looks (a copy's references still point into the original).
    void RelinkCopiedLooks(const UISliderStagedMark& original);

protected:
    int stageIndex = 0;
    eState State = eState::Next;
};

}  // namespace Vexa::UI::Core::Components::Slider::Staged
