/*
 * Works out a column and row count and gives each child a cell by its index. The two input steps
 * report the totals, and in Flexible mode the vertical one reads the rect's width, so the width
 * has to be settled first. SetCellsAlongAxis(0) only sizes the cells; SetCellsAlongAxis(1) sets
 * the positions on both axes, since the counts can depend on the final width and height.
 */
#include "ui/framework/layout/UILayoutGroupGrid.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "platform/canvas/RectTransform.h"
#include "core/SaturatingCast.h"

namespace Vexa::Core::UI::Components::Layout::Group {

using engine::DrivenTransformProperties;
using engine::RectTransform;

namespace {

// Adds the remainder separately, because n + d - 1 would overflow when d is the largest int, which
// CellsThatFit can return; the result is then 1 for 5 children. A divisor of zero or less yields n
// instead of a division by zero.
int CeilDiv(int n, int d) { return d <= 0 ? n : n / d + (n % d != 0 ? 1 : 0); }

}  // namespace

void UILayoutGroupGrid::SetConstraintCount(int value) { SetProperty(m_ConstraintCount, std::max(1, value)); }

int UILayoutGroupGrid::CellsThatFit(int axis) {
    const float step = m_CellSize[axis] + m_Spacing[axis];
    if (step <= 0) return std::numeric_limits<int>::max();
    RectTransform* self = rectTransform();
    const float size = self ? self->rect().size()[axis] : 0.f;
    // The last cell needs no spacing after it, so one spacing is added to the room: 320 wide
    // without padding, cells of 100 and spacing 10 give 330 / 110 = 3. The extra 0.001 keeps
    // rounding errors from turning an exact fit into 2.
    const float padding = static_cast<float>(axis == 0 ? m_Padding.horizontal() : m_Padding.vertical());
    // Held at the largest count: cells tiny against the rect fit more than an int counts.
    return std::max(1, ::Vexa::Core::Utilities::TruncateSaturated<int>(
                           std::floor((size - padding + m_Spacing[axis] + 0.001f) / step), 1));
}

void UILayoutGroupGrid::CalculateLayoutInputHorizontal() {
    UILayoutGroup::CalculateLayoutInputHorizontal();
    const int n = static_cast<int>(m_RectChildren.size());
    int minColumns = 0;
    int preferredColumns = 0;
    switch (m_Constraint) {
        case Constraint::FixedColumnCount: minColumns = preferredColumns = m_ConstraintCount; break;
        case Constraint::FixedRowCount: minColumns = preferredColumns = CeilDiv(n, m_ConstraintCount); break;
        case Constraint::Flexible:
            minColumns = 1;
            // Prefers a nearly square grid: 10 children have a root of about 3.16, so 4 columns.
            preferredColumns = static_cast<int>(std::ceil(std::sqrt(static_cast<float>(n))));
            break;
    }
    const float padding = static_cast<float>(m_Padding.horizontal());
    const float cell = m_CellSize.x + m_Spacing.x;
    // Each column brings a spacing, and the one after the last is taken off: 4 columns of 100 with
    // spacing 10 and padding 20 make 20 + 440 - 10 = 450.
    SetLayoutInputForAxis(padding + cell * static_cast<float>(minColumns) - m_Spacing.x,
                          padding + cell * static_cast<float>(preferredColumns) - m_Spacing.x, -1.f, 0);
}

void UILayoutGroupGrid::CalculateLayoutInputVertical() {
    const int n = static_cast<int>(m_RectChildren.size());
    int minRows = 0;
    switch (m_Constraint) {
        case Constraint::FixedColumnCount: minRows = CeilDiv(n, m_ConstraintCount); break;
        case Constraint::FixedRowCount: minRows = m_ConstraintCount; break;
        case Constraint::Flexible: minRows = CeilDiv(n, CellsThatFit(0)); break;
    }
    const float size = static_cast<float>(m_Padding.vertical()) +
                       (m_CellSize.y + m_Spacing.y) * static_cast<float>(minRows) - m_Spacing.y;
    SetLayoutInputForAxis(size, size, -1.f, 1);
}

void UILayoutGroupGrid::SetCellsAlongAxis(int axis) {
    const int n = static_cast<int>(m_RectChildren.size());
    if (axis == 0) {
        for (const auto& ref : m_RectChildren) {
            RectTransform* child = ref.get();
            if (!child) continue;
            m_Tracker.Add(this, child,
                          DrivenTransformProperties::Anchors | DrivenTransformProperties::AnchoredPosition |
                              DrivenTransformProperties::SizeDelta);
            child->SetAnchorMin({0.f, 1.f});
            child->SetAnchorMax({0.f, 1.f});
            child->SetSizeDelta(m_CellSize);
        }
        return;
    }
    // The clamps below use n as an upper bound, which must not fall under their lower bound of 1.
    if (n == 0) return;

    int cellCountX = 1;
    int cellCountY = 1;
    if (m_Constraint == Constraint::FixedColumnCount) {
        cellCountX = m_ConstraintCount;
        if (n > cellCountX) cellCountY = CeilDiv(n, cellCountX);
    } else if (m_Constraint == Constraint::FixedRowCount) {
        cellCountY = m_ConstraintCount;
        if (n > cellCountY) cellCountX = CeilDiv(n, cellCountY);
    } else {
        cellCountX = CellsThatFit(0);
        cellCountY = CellsThatFit(1);
    }

    // The remainder of the corner value says right and the quotient says lower: LowerRight is 3,
    // so both are 1 and both cell indices are mirrored below.
    const int cornerX = static_cast<int>(m_StartCorner) % 2;
    const int cornerY = static_cast<int>(m_StartCorner) / 2;

    int cellsPerMainAxis, actualCellCountX, actualCellCountY;
    if (m_StartAxis == Axis::Horizontal) {
        cellsPerMainAxis = cellCountX;
        // The block is measured by the cells in use: 2 children in 3 fixed columns are aligned as
        // a block 2 wide, while wrapping still goes by 3.
        actualCellCountX = std::clamp(cellCountX, 1, n);
        actualCellCountY = m_Constraint == Constraint::FixedRowCount
                               ? std::min(cellCountY, n)
                               : std::clamp(cellCountY, 1, CeilDiv(n, cellsPerMainAxis));
    } else {
        cellsPerMainAxis = cellCountY;
        actualCellCountY = std::clamp(cellCountY, 1, n);
        actualCellCountX = m_Constraint == Constraint::FixedColumnCount
                               ? std::min(cellCountX, n)
                               : std::clamp(cellCountX, 1, CeilDiv(n, cellsPerMainAxis));
    }

    const float requiredX =
        static_cast<float>(actualCellCountX) * m_CellSize.x + static_cast<float>(actualCellCountX - 1) * m_Spacing.x;
    const float requiredY =
        static_cast<float>(actualCellCountY) * m_CellSize.y + static_cast<float>(actualCellCountY - 1) * m_Spacing.y;
    const float startX = GetStartOffset(0, requiredX);
    const float startY = GetStartOffset(1, requiredY);

    // With a fixed count, the cells past the last full line run down the first column (or along
    // the first row) so that the fixed count of lines is filled.
    int tail = 0;
    // Five children in 4 fixed rows, filled horizontally, have 2 columns and 3 lines, so 1 line is
    // missing and tail = 1 + 1 + 1 = 3: the first two share row 0 and the last three take rows 1
    // to 3 of column 0.
    const int fullLines = CeilDiv(n, cellsPerMainAxis);
    if (m_ConstraintCount < n && fullLines < m_ConstraintCount) {
        const int missing = m_ConstraintCount - fullLines;
        tail = missing + (cellsPerMainAxis > 1 ? missing / (cellsPerMainAxis - 1) : 0) +
               (n % cellsPerMainAxis == 1 ? 1 : 0);
    }

    for (int i = 0; i < n; ++i) {
        RectTransform* child = m_RectChildren[i].get();
        // A child gone since the list was built still uses up its index, so its cell stays empty
        // and the others do not shift.
        if (!child) continue;
        int x, y;
        if (m_StartAxis == Axis::Horizontal) {
            if (m_Constraint == Constraint::FixedRowCount && n - i <= tail) {
                x = 0;
                y = m_ConstraintCount - (n - i);
            } else {
                x = i % cellsPerMainAxis;
                y = i / cellsPerMainAxis;
            }
        } else {
            if (m_Constraint == Constraint::FixedColumnCount && n - i <= tail) {
                x = m_ConstraintCount - (n - i);
                y = 0;
            } else {
                x = i / cellsPerMainAxis;
                y = i % cellsPerMainAxis;
            }
        }
        if (cornerX == 1) x = actualCellCountX - 1 - x;
        if (cornerY == 1) y = actualCellCountY - 1 - y;
        SetChildAlongAxis(child, 0, startX + (m_CellSize.x + m_Spacing.x) * static_cast<float>(x), m_CellSize.x);
        SetChildAlongAxis(child, 1, startY + (m_CellSize.y + m_Spacing.y) * static_cast<float>(y), m_CellSize.y);
    }
}

}  // namespace Vexa::Core::UI::Components::Layout::Group
