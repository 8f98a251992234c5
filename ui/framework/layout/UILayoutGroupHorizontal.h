// Lays its children out in a row, left to right (right to left with reverse arrangement).
#pragma once
#include "ui/framework/layout/UILayoutGroupHorizontalOrVertical.h"

namespace Vexa::Core::UI::Components::Layout::Group {

class UILayoutGroupHorizontal : public engine::Cloneable<UILayoutGroupHorizontal, UILayoutGroupHorizontalOrVertical> {
public:
    UILayoutGroupHorizontal();

    void CalculateLayoutInputHorizontal() override;
    void CalculateLayoutInputVertical() override;
    void SetLayoutHorizontal() override;
    void SetLayoutVertical() override;

    bool operator==(const UILayoutGroupHorizontal&) const = default;
};

}  // namespace Vexa::Core::UI::Components::Layout::Group
