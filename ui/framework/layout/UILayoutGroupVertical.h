// Lays its children out in a column, top to bottom (bottom to top with reverse arrangement).
#pragma once
#include "ui/framework/layout/UILayoutGroupHorizontalOrVertical.h"

namespace Vexa::Core::UI::Components::Layout::Group {

class UILayoutGroupVertical : public UILayoutGroupHorizontalOrVertical {
public:
    UILayoutGroupVertical();

    void CalculateLayoutInputHorizontal() override;
    void CalculateLayoutInputVertical() override;
    void SetLayoutHorizontal() override;
    void SetLayoutVertical() override;

    std::unique_ptr<engine::Component> Clone() const override;
};

}  // namespace Vexa::Core::UI::Components::Layout::Group
