/*
 * Measures the row: both passes call CalcAlongAxis with isVertical false, so widths add up with
 * spacing while the tallest child decides the height.
 */
#include "ui/framework/layout/UILayoutGroupHorizontalSmooth.h"

namespace Vexa::Core::UI::Components::Layout::Group {

void UILayoutGroupHorizontalSmooth::CalculateLayoutInputHorizontal() {
    UILayoutGroup::CalculateLayoutInputHorizontal();
    CalcAlongAxis(0, false);
}

void UILayoutGroupHorizontalSmooth::CalculateLayoutInputVertical() { CalcAlongAxis(1, false); }

}  // namespace Vexa::Core::UI::Components::Layout::Group
