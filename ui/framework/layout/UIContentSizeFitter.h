// Sizes its own rect, per axis, to the minimum or preferred size that the object's layout
// elements report. Runs in the layout pass as a self-controller, before the object's groups.
#pragma once
#include "platform/canvas/DrivenRectTransformTracker.h"
#include "platform/canvas/Layout.h"
#include "platform/canvas/UIBehaviour.h"
#include "platform/engine/Cloneable.h"
#include "platform/engine/Ref.h"
#include "ui/framework/layout/LayoutBuildSettings.h"

namespace engine {
class RectTransform;
}

namespace Vexa::Core::UI::Components::Layout {

class UIContentSizeFitter : public engine::Cloneable<UIContentSizeFitter, engine::UIBehaviour>,
                            public engine::ILayoutSelfController {
public:
    enum class FitMode { Unconstrained = 0, MinSize = 1, PreferredSize = 2 };

    FitMode horizontalFit() const { return m_HorizontalFit; }
    void SetHorizontalFit(FitMode value);
    FitMode verticalFit() const { return m_VerticalFit; }
    void SetVerticalFit(FitMode value);

    void SetLayoutHorizontal() override;
    void SetLayoutVertical() override;

    // For callers outside the class: asks for a layout pass.
    void SetDirtyLayout() { SetDirty(); }

    engine::RectTransform* rectTransform();
    const engine::DrivenRectTransformTracker& tracker() const { return m_Tracker; }

    Layout::LayoutBuildSettings LayoutBuildSettings;

    bool operator==(const UIContentSizeFitter&) const = default;

protected:
    void OnEnable() override;
    void OnDisable() override;
    void OnRectTransformDimensionsChange() override;

    // Marks the own rect for rebuild while the fitter is active (at once, also during a pass).
    void SetDirty();

    FitMode m_HorizontalFit = FitMode::Unconstrained;
    FitMode m_VerticalFit = FitMode::Unconstrained;
    engine::Transient<engine::Ref<engine::RectTransform>> m_Rect;
    engine::Transient<engine::DrivenRectTransformTracker> m_Tracker;

private:
    void HandleSelfFittingAlongAxis(int axis);
};

}  // namespace Vexa::Core::UI::Components::Layout
