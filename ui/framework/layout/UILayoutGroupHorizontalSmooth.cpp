#include "ui/framework/layout/UILayoutGroupHorizontalSmooth.h"

namespace Vexa::Core::UI::Components::Layout::Group {

void UILayoutGroupHorizontalSmooth::CalculateLayoutInputHorizontal() {
    UILayoutGroup::CalculateLayoutInputHorizontal();
    CalcAlongAxis(0, false);
}

void UILayoutGroupHorizontalSmooth::CalculateLayoutInputVertical() { CalcAlongAxis(1, false); }

std::unique_ptr<engine::Component> UILayoutGroupHorizontalSmooth::Clone() const {
    auto copy = std::make_unique<UILayoutGroupHorizontalSmooth>();
    CopyValuesTo(*copy);
    return copy;
}

}  // namespace Vexa::Core::UI::Components::Layout::Group
