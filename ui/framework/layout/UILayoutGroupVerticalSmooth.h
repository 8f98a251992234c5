// A column whose children glide to their new places along y; widths and x are set at once.
// Children that left the column, went inactive or were destroyed lose their targets at the next
// vertical layout.
#pragma once
#include "ui/framework/layout/UILayoutGroupSmoothBase.h"

namespace Vexa::Core::UI::Components::Layout::Group {

class UILayoutGroupVerticalSmooth : public engine::Cloneable<UILayoutGroupVerticalSmooth, UILayoutGroupSmoothBase> {
public:
    UILayoutGroupVerticalSmooth() : Cloneable(1) {}

    void CalculateLayoutInputHorizontal() override;
    void CalculateLayoutInputVertical() override;
    void SetLayoutHorizontal() override { SetChildrenAlongAxis(0, true); }
    void SetLayoutVertical() override;

    bool operator==(const UILayoutGroupVerticalSmooth&) const = default;

protected:
    void PruneOrphanedTargetPositions();
};

}  // namespace Vexa::Core::UI::Components::Layout::Group
