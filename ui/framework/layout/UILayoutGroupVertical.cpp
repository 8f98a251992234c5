/*
 * Runs a column by passing isVertical true to the shared passes: heights add up with spacing and
 * the widest child decides the width.
 */
#include "ui/framework/layout/UILayoutGroupVertical.h"

namespace Vexa::Core::UI::Components::Layout::Group {

UILayoutGroupVertical::UILayoutGroupVertical() {
    m_ChildForceExpandWidth = true;
    m_ChildForceExpandHeight = true;
    m_ChildControlWidth = true;
    m_ChildControlHeight = true;
}

void UILayoutGroupVertical::CalculateLayoutInputHorizontal() {
    UILayoutGroup::CalculateLayoutInputHorizontal();
    CalcAlongAxis(0, true);
}

void UILayoutGroupVertical::CalculateLayoutInputVertical() { CalcAlongAxis(1, true); }

void UILayoutGroupVertical::SetLayoutHorizontal() { SetChildrenAlongAxis(0, true); }

void UILayoutGroupVertical::SetLayoutVertical() {
    // Fit items writes positions only, so child heights stay as they were; the ordinary pass also
    // sets them when height control is on.
    if (UsesFitItems(1)) SetFitItemsAlongAxis(1);
    else SetChildrenAlongAxis(1, true);
}

}  // namespace Vexa::Core::UI::Components::Layout::Group
