/*
 * Measures the column like the plain one and, before each vertical pass, drops targets whose child
 * is gone, inactive or under another parent, so Update does not keep moving a child that now
 * belongs elsewhere.
 */
#include "ui/framework/layout/UILayoutGroupVerticalSmooth.h"

#include <algorithm>

#include "platform/canvas/RectTransform.h"
#include "platform/engine/GameObject.h"

namespace Vexa::Core::UI::Components::Layout::Group {

void UILayoutGroupVerticalSmooth::CalculateLayoutInputHorizontal() {
    UILayoutGroup::CalculateLayoutInputHorizontal();
    CalcAlongAxis(0, true);
}

void UILayoutGroupVerticalSmooth::CalculateLayoutInputVertical() { CalcAlongAxis(1, true); }

void UILayoutGroupVerticalSmooth::SetLayoutVertical() {
    PruneOrphanedTargetPositions();
    SetMainAxisSmooth();
}

void UILayoutGroupVerticalSmooth::PruneOrphanedTargetPositions() {
    if (m_TargetPositions.empty()) return;
    engine::RectTransform* self = rectTransform();
    std::erase_if(m_TargetPositions, [self](const auto& entry) {
        // The null test has to come first because the later ones read the child. A dropped child
        // that is laid out again gets a fresh entry from SetTargetPosition.
        engine::RectTransform* child = entry.first.get();
        return !child || child->parent() != self || !child->gameObject()->activeInHierarchy();
    });
}

}  // namespace Vexa::Core::UI::Components::Layout::Group
