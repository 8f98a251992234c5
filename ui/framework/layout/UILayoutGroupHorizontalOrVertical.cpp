/*
 * Measures and places children along one axis at a time, with axis 0 as x and axis 1 as y.
 * CalcAlongAxis hands the totals of the children's sizes to SetLayoutInputForAxis, and
 * GetMainAxisSpread later reads such totals to share out the real size, so an axis has to be
 * measured before its main-axis placement. GetChildSizes and ChildScale feed both passes, which
 * keeps measured and placed sizes in step. Fit items takes a separate path that ignores the totals
 * and writes positions only.
 */
#include "ui/framework/layout/UILayoutGroupHorizontalOrVertical.h"

#include <algorithm>

#include "platform/canvas/LayoutUtility.h"
#include "platform/canvas/RectTransform.h"

namespace Vexa::Core::UI::Components::Layout::Group {

using engine::RectTransform;

namespace {

// Below lo gives lo, above hi gives hi (lo wins when the bounds cross).
float ClampLowFirst(float value, float lo, float hi) {
    if (value < lo) return lo;
    if (value > hi) return hi;
    return value;
}

}  // namespace

float UILayoutGroupHorizontalOrVertical::ChildScale(const RectTransform* child, int axis) const {
    const bool useScale = axis == 0 ? m_ChildScaleWidth : m_ChildScaleHeight;
    return useScale ? child->localScale()[axis] : 1.f;
}

// Sizes come back unscaled; callers multiply by ChildScale. Without size control the minimum
// equals the preferred size, so a group that is too small does not squeeze such a child's cell.
void UILayoutGroupHorizontalOrVertical::GetChildSizes(RectTransform* child, int axis, bool controlSize,
                                                      bool childForceExpand, float& min, float& preferred,
                                                      float& flexible) const {
    if (controlSize) {
        min = engine::LayoutUtility::GetMinSize(child, axis);
        preferred = engine::LayoutUtility::GetPreferredSize(child, axis);
        flexible = engine::LayoutUtility::GetFlexibleSize(child, axis);
    } else {
        min = preferred = child->sizeDelta()[axis];
        flexible = 0.f;
    }
    // Force expand lifts the flexible size to at least 1: 0 becomes 1, while 3 stays 3 and keeps
    // its larger share of the surplus.
    if (childForceExpand) flexible = std::max(flexible, 1.f);
}

void UILayoutGroupHorizontalOrVertical::CalcAlongAxis(int axis, bool isVertical) {
    const float combinedPadding = static_cast<float>(axis == 0 ? m_Padding.horizontal() : m_Padding.vertical());
    const bool controlSize = axis == 0 ? m_ChildControlWidth : m_ChildControlHeight;
    const bool childForceExpand = axis == 0 ? m_ChildForceExpandWidth : m_ChildForceExpandHeight;
    // True for the cross axis: a column on x gives true ^ false = true, and on y true ^ true =
    // false.
    const bool alongOtherAxis = isVertical ^ (axis == 1);

    float totalMin = combinedPadding;
    float totalPreferred = combinedPadding;
    float totalFlexible = 0.f;
    int counted = 0;
    for (const auto& ref : m_RectChildren) {
        RectTransform* child = ref.get();
        if (!child) continue;
        float min, preferred, flexible;
        GetChildSizes(child, axis, controlSize, childForceExpand, min, preferred, flexible);
        const float scale = ChildScale(child, axis);
        min *= scale;
        preferred *= scale;
        flexible *= scale;
        if (alongOtherAxis) {
            // Padding sits inside the max because the totals already start at it: padding 10 with
            // minimums 20 and 30 gives 40.
            totalMin = std::max(totalMin, min + combinedPadding);
            totalPreferred = std::max(totalPreferred, preferred + combinedPadding);
            totalFlexible = std::max(totalFlexible, flexible);
        } else {
            totalMin += min + m_Spacing;
            totalPreferred += preferred + m_Spacing;
            totalFlexible += flexible;
        }
        ++counted;
    }
    // Each child added one gap, but n children have n - 1: padding 10, spacing 5 and minimums 20
    // and 30 give 70, then 65. With no live child no gap was added, so the padding stands.
    if (!alongOtherAxis && counted > 0) {
        totalMin -= m_Spacing;
        totalPreferred -= m_Spacing;
    }
    // A child's minimum may exceed its preferred size; raising the total keeps the divisor in
    // GetMainAxisSpread from going negative.
    totalPreferred = std::max(totalMin, totalPreferred);
    SetLayoutInputForAxis(totalMin, totalPreferred, totalFlexible, axis);
}

UILayoutGroupHorizontalOrVertical::MainAxisSpread UILayoutGroupHorizontalOrVertical::GetMainAxisSpread(
    int axis, float size, float combinedPadding) {
    float pos = static_cast<float>(axis == 0 ? m_Padding.left : m_Padding.top);
    float itemFlexibleMultiplier = 0.f;
    const float surplus = size - GetTotalPreferredSize(axis);
    if (surplus > 0) {
        // With nothing flexible the alignment moves the whole run; otherwise it starts at the
        // padding edge and the surplus is shared: size 200, preferred 140 and flexible 3 give 20
        // per unit.
        if (GetTotalFlexibleSize(axis) == 0) pos = GetStartOffset(axis, GetTotalPreferredSize(axis) - combinedPadding);
        else if (GetTotalFlexibleSize(axis) > 0) itemFlexibleMultiplier = surplus / GetTotalFlexibleSize(axis);
    }
    float minMaxLerp = 0.f;
    // Equal totals would divide by zero, so the factor stays 0. Minimum 60, preferred 140 and size
    // 100 give 0.5; below 60 it clamps to 0 and the children overflow at their minimum sizes.
    if (GetTotalMinSize(axis) != GetTotalPreferredSize(axis))
        minMaxLerp = std::clamp((size - GetTotalMinSize(axis)) / (GetTotalPreferredSize(axis) - GetTotalMinSize(axis)),
                                0.f, 1.f);
    return {pos, itemFlexibleMultiplier, minMaxLerp};
}

void UILayoutGroupHorizontalOrVertical::SetChildrenAlongAxis(int axis, bool isVertical) {
    RectTransform* self = rectTransform();
    if (!self) return;
    const float size = self->rect().size()[axis];
    const bool controlSize = axis == 0 ? m_ChildControlWidth : m_ChildControlHeight;
    const bool childForceExpand = axis == 0 ? m_ChildForceExpandWidth : m_ChildForceExpandHeight;
    const float alignmentOnAxis = GetAlignmentOnAxis(axis);
    const bool alongOtherAxis = isVertical ^ (axis == 1);
    const float combinedPadding = static_cast<float>(axis == 0 ? m_Padding.horizontal() : m_Padding.vertical());

    std::vector<RectTransform*> children;
    for (const auto& ref : m_RectChildren)
        if (RectTransform* child = ref.get()) children.push_back(child);
    if (m_ReverseArrangement) std::reverse(children.begin(), children.end());

    if (alongOtherAxis) {
        const float innerSize = size - combinedPadding;
        for (RectTransform* child : children) {
            float min, preferred, flexible;
            GetChildSizes(child, axis, controlSize, childForceExpand, min, preferred, flexible);
            const float scale = ChildScale(child, axis);
            // A flexible child may fill the inner size, others stop at their preferred size, and
            // the minimum wins over both. With size 100 and padding 10, minimum 20 and preferred
            // 50 give 50, or 90 when flexible.
            const float required = ClampLowFirst(innerSize, min, flexible > 0 ? size : preferred);
            const float startOffset = GetStartOffset(axis, required * scale);
            if (controlSize) {
                SetChildAlongAxisWithScale(child, axis, startOffset, required, scale);
            } else {
                const float offsetInCell = (required - child->sizeDelta()[axis]) * alignmentOnAxis;
                SetChildAlongAxisWithScale(child, axis, startOffset + offsetInCell, scale);
            }
        }
        return;
    }

    auto [pos, itemFlexibleMultiplier, minMaxLerp] = GetMainAxisSpread(axis, size, combinedPadding);

    for (RectTransform* child : children) {
        float min, preferred, flexible;
        GetChildSizes(child, axis, controlSize, childForceExpand, min, preferred, flexible);
        const float scale = ChildScale(child, axis);
        const float childSize = min + (preferred - min) * minMaxLerp + flexible * itemFlexibleMultiplier;
        if (controlSize) {
            SetChildAlongAxisWithScale(child, axis, pos, childSize, scale);
        } else {
            // The child keeps its own size and is aligned within its cell: cell 90, child 50 and
            // alignment 0.5 shift it by 20.
            const float offsetInCell = (childSize - child->sizeDelta()[axis]) * alignmentOnAxis;
            SetChildAlongAxisWithScale(child, axis, pos + offsetInCell, scale);
        }
        pos += childSize * scale + m_Spacing;
    }
}

// The fit-items flag alone changes nothing; force expand must be on for the same axis.
bool UILayoutGroupHorizontalOrVertical::UsesFitItems(int axis) const {
    return m_FitItems && (axis == 0 ? m_ChildForceExpandWidth : m_ChildForceExpandHeight);
}

std::vector<std::pair<RectTransform*, float>> UILayoutGroupHorizontalOrVertical::FitItemsTargets(int axis) {
    std::vector<std::pair<RectTransform*, float>> targets;
    RectTransform* self = rectTransform();
    // Dead references still count here and keep their slot, leaving a gap, whereas ordinary
    // placement closes up.
    const int n = static_cast<int>(m_RectChildren.size());
    if (!self || n == 0) return targets;
    const float combinedPadding = static_cast<float>(axis == 0 ? m_Padding.horizontal() : m_Padding.vertical());
    const float start = static_cast<float>(axis == 0 ? m_Padding.left : m_Padding.top);
    // A single child has no span to spread over: it stays at the start edge.
    const float step =
        n > 1 ? (self->rect().size()[axis] - combinedPadding) / static_cast<float>(n - 1) + m_Spacing : 0.f;
    for (int i = 0; i < n; ++i) {
        RectTransform* child = m_RectChildren[i].get();
        if (!child) continue;
        // Size 300, padding 10 on both sides and spacing 0 put three children at 10, 150 and 290;
        // reversed, the first collected child takes slot 2 and lands at 290.
        const int slot = m_ReverseArrangement ? n - 1 - i : i;
        targets.emplace_back(child, start + step * static_cast<float>(slot));
    }
    return targets;
}

void UILayoutGroupHorizontalOrVertical::SetFitItemsAlongAxis(int axis) {
    for (auto [child, target] : FitItemsTargets(axis)) {
        glm::vec2 anchored = child->anchoredPosition();
        // Targets grow downwards along y while anchored y grows upwards, hence the sign. Size,
        // anchors and pivot are left alone.
        anchored[axis] = axis == 0 ? target : -target;
        child->SetAnchoredPosition(anchored);
    }
}

}  // namespace Vexa::Core::UI::Components::Layout::Group
