/*
 * Drives the size of one rect from what its layout elements report. Setters and the enable,
 * disable and dimension notifications only mark the rect for rebuild; the sizes are written later,
 * when the layout pass calls SetLayoutHorizontal and then SetLayoutVertical. Both go through
 * HandleSelfFittingAlongAxis and share m_Tracker, which records the size properties the fitter has
 * taken over.
 */
#include "ui/framework/layout/UIContentSizeFitter.h"

#include "platform/canvas/LayoutRebuilder.h"
#include "platform/canvas/LayoutUtility.h"
#include "platform/canvas/RectTransform.h"

namespace Vexa::Core::UI::Components::Layout {

using engine::DrivenTransformProperties;
using engine::RectTransform;

engine::RectTransform* UIContentSizeFitter::rectTransform() {
    if (!m_Rect) m_Rect = engine::Ref<RectTransform>(UIBehaviour::rectTransform());
    return m_Rect.get();
}

void UIContentSizeFitter::SetHorizontalFit(FitMode value) {
    if (m_HorizontalFit == value) return;
    m_HorizontalFit = value;
    SetDirty();
}

void UIContentSizeFitter::SetVerticalFit(FitMode value) {
    if (m_VerticalFit == value) return;
    m_VerticalFit = value;
    SetDirty();
}

void UIContentSizeFitter::SetDirty() {
    if (!IsActive()) return;
    engine::LayoutRebuilder::MarkLayoutForRebuild(rectTransform());
}

void UIContentSizeFitter::OnEnable() {
    UIBehaviour::OnEnable();
    if (LayoutBuildSettings.OnEnable) SetDirty();
}

void UIContentSizeFitter::OnDisable() {
    m_Tracker.Clear();
    // Directly: the fitter is no longer active, but the size it set should be laid out again.
    if (LayoutBuildSettings.OnDisable) engine::LayoutRebuilder::MarkLayoutForRebuild(rectTransform());
    UIBehaviour::OnDisable();
}

void UIContentSizeFitter::OnRectTransformDimensionsChange() {
    if (LayoutBuildSettings.OnRectTransformDimensionsChange) SetDirty();
}

// Clears the tracker for both axes, so this must run before SetLayoutVertical: clearing there as
// well would drop the width claim just added here.
void UIContentSizeFitter::SetLayoutHorizontal() {
    m_Tracker.Clear();
    HandleSelfFittingAlongAxis(0);
}

void UIContentSizeFitter::SetLayoutVertical() { HandleSelfFittingAlongAxis(1); }

void UIContentSizeFitter::HandleSelfFittingAlongAxis(int axis) {
    RectTransform* rect = rectTransform();
    if (!rect) return;
    const FitMode mode = axis == 0 ? m_HorizontalFit : m_VerticalFit;
    // An unconstrained axis keeps its current size: the rect is tracked with no driven property,
    // and no size is written.
    if (mode == FitMode::Unconstrained) {
        m_Tracker.Add(this, rect, DrivenTransformProperties::None);
        return;
    }
    m_Tracker.Add(this, rect,
                  axis == 0 ? DrivenTransformProperties::SizeDeltaX : DrivenTransformProperties::SizeDeltaY);
    // Axis 0 is width and axis 1 height: with PreferredSize on the vertical axis and a reported
    // 80, the height is set to 80.
    const float size = mode == FitMode::MinSize ? engine::LayoutUtility::GetMinSize(rect, axis)
                                                : engine::LayoutUtility::GetPreferredSize(rect, axis);
    rect->SetSizeWithCurrentAnchors(axis == 0 ? RectTransform::Axis::Horizontal : RectTransform::Axis::Vertical, size);
}

}  // namespace Vexa::Core::UI::Components::Layout
