// Lays its children out in a column, top to bottom (bottom to top with reverse arrangement).
#pragma once
#include "ui/framework/layout/UILayoutGroupHorizontalOrVertical.h"

namespace Vexa::Core::UI::Components::Layout::Group {

class UILayoutGroupVertical : public engine::Cloneable<UILayoutGroupVertical, UILayoutGroupHorizontalOrVertical> {
public:
    UILayoutGroupVertical();

    void CalculateLayoutInputHorizontal() override;
    void CalculateLayoutInputVertical() override;
    void SetLayoutHorizontal() override;
    void SetLayoutVertical() override;

    bool operator==(const UILayoutGroupVertical&) const = default;
};

}  // namespace Vexa::Core::UI::Components::Layout::Group
