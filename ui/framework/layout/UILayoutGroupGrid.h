// Lays its children out in a grid of equal cells, filled from a start corner along a start axis;
// the constraint fixes the column or row count, or lets the rect's size decide.
#pragma once
#include "ui/framework/layout/UILayoutGroup.h"

namespace Vexa::Core::UI::Components::Layout::Group {

class UILayoutGroupGrid : public engine::Cloneable<UILayoutGroupGrid, UILayoutGroup> {
public:
    enum class Corner { UpperLeft = 0, UpperRight = 1, LowerLeft = 2, LowerRight = 3 };
    enum class Axis { Horizontal = 0, Vertical = 1 };
    enum class Constraint { Flexible = 0, FixedColumnCount = 1, FixedRowCount = 2 };

    void CalculateLayoutInputHorizontal() override;
    void CalculateLayoutInputVertical() override;
    void SetLayoutHorizontal() override { SetCellsAlongAxis(0); }
    void SetLayoutVertical() override { SetCellsAlongAxis(1); }

    Corner startCorner() const { return m_StartCorner; }
    void SetStartCorner(Corner value) { SetProperty(m_StartCorner, value); }
    Axis startAxis() const { return m_StartAxis; }
    void SetStartAxis(Axis value) { SetProperty(m_StartAxis, value); }
    glm::vec2 cellSize() const { return m_CellSize; }
    void SetCellSize(glm::vec2 value) { SetProperty(m_CellSize, value); }
    glm::vec2 spacing() const { return m_Spacing; }
    void SetSpacing(glm::vec2 value) { SetProperty(m_Spacing, value); }
    Constraint constraint() const { return m_Constraint; }
    void SetConstraint(Constraint value) { SetProperty(m_Constraint, value); }
    int constraintCount() const { return m_ConstraintCount; }
    void SetConstraintCount(int value);  // at least 1

    bool operator==(const UILayoutGroupGrid&) const = default;

protected:
    void SetCellsAlongAxis(int axis);

    Corner m_StartCorner = Corner::UpperLeft;
    Axis m_StartAxis = Axis::Horizontal;
    glm::vec2 m_CellSize{100.f, 100.f};
    glm::vec2 m_Spacing{0.f, 0.f};
    Constraint m_Constraint = Constraint::Flexible;
    int m_ConstraintCount = 2;

private:
    // How many cells of size + spacing fit along the axis; unbounded when a cell takes no room.
    int CellsThatFit(int axis);
};

}  // namespace Vexa::Core::UI::Components::Layout::Group
