// Shared rules of the row and the column: sizes along the main axis add up, along the cross axis
// the largest child decides; surplus space goes to flexible children, else to the alignment.
// Fit items instead spreads the children evenly from the first edge to the last.
#pragma once
#include <utility>
#include <vector>

#include "ui/framework/layout/UILayoutGroup.h"

namespace Vexa::Core::UI::Components::Layout::Group {

class UILayoutGroupHorizontalOrVertical : public UILayoutGroup {
public:
    float spacing() const { return m_Spacing; }
    void SetSpacing(float value) { SetProperty(m_Spacing, value); }
    bool childForceExpandWidth() const { return m_ChildForceExpandWidth; }
    void SetChildForceExpandWidth(bool value) { SetProperty(m_ChildForceExpandWidth, value); }
    bool childForceExpandHeight() const { return m_ChildForceExpandHeight; }
    void SetChildForceExpandHeight(bool value) { SetProperty(m_ChildForceExpandHeight, value); }
    bool childControlWidth() const { return m_ChildControlWidth; }
    void SetChildControlWidth(bool value) { SetProperty(m_ChildControlWidth, value); }
    bool childControlHeight() const { return m_ChildControlHeight; }
    void SetChildControlHeight(bool value) { SetProperty(m_ChildControlHeight, value); }
    bool childScaleWidth() const { return m_ChildScaleWidth; }
    void SetChildScaleWidth(bool value) { SetProperty(m_ChildScaleWidth, value); }
    bool childScaleHeight() const { return m_ChildScaleHeight; }
    void SetChildScaleHeight(bool value) { SetProperty(m_ChildScaleHeight, value); }
    bool reverseArrangement() const { return m_ReverseArrangement; }
    void SetReverseArrangement(bool value) { SetProperty(m_ReverseArrangement, value); }

    // Authored on the component; no property.
    bool m_FitItems = false;

    bool operator==(const UILayoutGroupHorizontalOrVertical&) const = default;

protected:
    UILayoutGroupHorizontalOrVertical() = default;

    void CalcAlongAxis(int axis, bool isVertical);
    void SetChildrenAlongAxis(int axis, bool isVertical);

    // Whether fit items replaces the ordinary placement along this main axis.
    bool UsesFitItems(int axis) const;
    // Each collected child with its distance from the start edge; one child sits at the start.
    std::vector<std::pair<engine::RectTransform*, float>> FitItemsTargets(int axis);
    // Writes the fit-items positions: anchored x = target (row), anchored y = -target (column).
    void SetFitItemsAlongAxis(int axis);

    // The main-axis run: where the first child starts, the surplus share per flexible unit, and how
    // far child sizes sit from their minimum (0) to their preferred size (1).
    struct MainAxisSpread {
        float pos = 0.f;
        float itemFlexibleMultiplier = 0.f;
        float minMaxLerp = 0.f;
    };
    MainAxisSpread GetMainAxisSpread(int axis, float size, float combinedPadding);

    void GetChildSizes(engine::RectTransform* child, int axis, bool controlSize, bool childForceExpand, float& min,
                       float& preferred, float& flexible) const;
    float ChildScale(const engine::RectTransform* child, int axis) const;

    float m_Spacing = 0.f;
    bool m_ChildForceExpandWidth = true;
    bool m_ChildForceExpandHeight = true;
    bool m_ChildControlWidth = true;
    bool m_ChildControlHeight = true;
    bool m_ChildScaleWidth = false;
    bool m_ChildScaleHeight = false;
    bool m_ReverseArrangement = false;
};

}  // namespace Vexa::Core::UI::Components::Layout::Group
