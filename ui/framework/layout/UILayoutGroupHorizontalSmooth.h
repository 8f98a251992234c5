// A row whose children glide to their new places along x; heights and y are set at once.
#pragma once
#include "ui/framework/layout/UILayoutGroupSmoothBase.h"

namespace Vexa::Core::UI::Components::Layout::Group {

class UILayoutGroupHorizontalSmooth : public UILayoutGroupSmoothBase {
public:
    UILayoutGroupHorizontalSmooth() : UILayoutGroupSmoothBase(0) {}

    void CalculateLayoutInputHorizontal() override;
    void CalculateLayoutInputVertical() override;
    void SetLayoutHorizontal() override { SetMainAxisSmooth(); }
    void SetLayoutVertical() override { SetChildrenAlongAxis(1, false); }

    std::unique_ptr<engine::Component> Clone() const override;
};

}  // namespace Vexa::Core::UI::Components::Layout::Group
