// A row whose children glide to their new places along x; heights and y are set at once.
#pragma once
#include "ui/framework/layout/UILayoutGroupSmoothBase.h"

namespace Vexa::Core::UI::Components::Layout::Group {

class UILayoutGroupHorizontalSmooth : public engine::Cloneable<UILayoutGroupHorizontalSmooth, UILayoutGroupSmoothBase> {
public:
    UILayoutGroupHorizontalSmooth() : Cloneable(0) {}

    void CalculateLayoutInputHorizontal() override;
    void CalculateLayoutInputVertical() override;
    void SetLayoutHorizontal() override { SetMainAxisSmooth(); }
    void SetLayoutVertical() override { SetChildrenAlongAxis(1, false); }

    bool operator==(const UILayoutGroupHorizontalSmooth&) const = default;
};

}  // namespace Vexa::Core::UI::Components::Layout::Group
