/*
 * Runs the measuring and placing steps of a row, axis by axis, through its base classes.
 */
#include "ui/framework/layout/UILayoutGroupHorizontal.h"

namespace Vexa::Core::UI::Components::Layout::Group {

UILayoutGroupHorizontal::UILayoutGroupHorizontal() {
    m_ChildForceExpandWidth = true;
    m_ChildForceExpandHeight = true;
    m_ChildControlWidth = true;
    m_ChildControlHeight = true;
}

void UILayoutGroupHorizontal::CalculateLayoutInputHorizontal() {
    // Refills the child list for the whole pass, so it comes before the totals; the vertical step
    // does not collect again.
    UILayoutGroup::CalculateLayoutInputHorizontal();
    CalcAlongAxis(0, false);
}

void UILayoutGroupHorizontal::CalculateLayoutInputVertical() { CalcAlongAxis(1, false); }

void UILayoutGroupHorizontal::SetLayoutHorizontal() {
    if (UsesFitItems(0)) SetFitItemsAlongAxis(0);
    else SetChildrenAlongAxis(0, false);
}

void UILayoutGroupHorizontal::SetLayoutVertical() { SetChildrenAlongAxis(1, false); }

}  // namespace Vexa::Core::UI::Components::Layout::Group
