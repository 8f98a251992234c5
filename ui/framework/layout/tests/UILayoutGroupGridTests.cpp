/*
 * Checks the grid group: which cell each child gets, which sizes the group reports, and how it
 * copes with extreme counts and cell sizes. The tests build a panel, configure the grid through
 * its setters, add plain rects as children and force one rebuild, after which positions and totals
 * are read. Rects carry no layout element, because the grid sizes its children by the cell and not
 * by what they report. Configuration comes before the rebuild, as totals and positions are results
 * of that pass.
 */
#include "ui/framework/layout/UILayoutGroupGrid.h"

#include <utility>
#include <vector>

#include "ui/framework/layout/tests/LayoutFixture.h"

using namespace layout_test;
using namespace Vexa::Core::UI::Components::Layout::Group;
using Grid = UILayoutGroupGrid;

namespace {

using Cell = std::pair<int, int>;  // column, row from the upper left

struct GridCase {
    const char* name;
    Grid::Constraint constraint;
    // Has no effect in the flexible cases: they pass 2, yet the 300-wide row-filling one expects
    // three columns.
    int constraintCount;
    Grid::Axis startAxis;
    Grid::Corner startCorner;
    glm::vec2 groupSize;
    // Must equal cells.size(), since the checks index cells by child number.
    int children;
    std::vector<Cell> cells;  // expected, in child order
};

}  // namespace

TEST(UILayoutGroupGrid, PlacesEachChildInItsCell) {
    using C = Grid::Constraint;
    using A = Grid::Axis;
    using K = Grid::Corner;
    // With three fixed rows and four children there are ceiling(4/3) = 2 columns. Plain row
    // filling would end after two rows, so children 2 and 3 each open a row instead and all three
    // rows are used. Three fixed columns filled downwards mirror this. In the flexible cases the
    // count comes from the group: 300 / 100 gives three columns, so from the lower right the first
    // three children take columns 2, 1, 0 of the bottom row and the fourth starts the row above.
    const GridCase cases[] = {
        {"three fixed columns, seven children",
         C::FixedColumnCount,
         3,
         A::Horizontal,
         K::UpperLeft,
         {300, 300},
         7,
         {{0, 0}, {1, 0}, {2, 0}, {0, 1}, {1, 1}, {2, 1}, {0, 2}}},
        {"three fixed rows, four children: the tail runs down the first column",
         C::FixedRowCount,
         3,
         A::Horizontal,
         K::UpperLeft,
         {300, 300},
         4,
         {{0, 0}, {1, 0}, {0, 1}, {0, 2}}},
        {"three fixed rows, seven children",
         C::FixedRowCount,
         3,
         A::Horizontal,
         K::UpperLeft,
         {300, 300},
         7,
         {{0, 0}, {1, 0}, {2, 0}, {0, 1}, {1, 1}, {2, 1}, {0, 2}}},
        {"three fixed columns filled downwards: the tail runs along the first row",
         C::FixedColumnCount,
         3,
         A::Vertical,
         K::UpperLeft,
         {300, 300},
         4,
         {{0, 0}, {0, 1}, {1, 0}, {2, 0}}},
        {"flexible, from the lower right leftwards and upwards",
         C::Flexible,
         2,
         A::Horizontal,
         K::LowerRight,
         {300, 300},
         4,
         {{2, 1}, {1, 1}, {0, 1}, {2, 0}}},
        {"flexible, from the upper right",
         C::Flexible,
         2,
         A::Horizontal,
         K::UpperRight,
         {200, 300},
         3,
         {{1, 0}, {0, 0}, {1, 1}}},
        {"flexible, filled downwards",
         C::Flexible,
         2,
         A::Vertical,
         K::UpperLeft,
         {300, 200},
         3,
         {{0, 0}, {0, 1}, {1, 0}}},
    };
    for (const GridCase& c : cases) {
        SCOPED_TRACE(c.name);
        LayoutFixture f;
        RectTransform* panel = f.Panel(c.groupSize.x, c.groupSize.y);
        auto* grid = panel->gameObject()->AddComponent<Grid>();
        grid->SetConstraint(c.constraint);
        grid->SetConstraintCount(c.constraintCount);
        grid->SetStartAxis(c.startAxis);
        grid->SetStartCorner(c.startCorner);
        std::vector<RectTransform*> children;
        // The 10 x 10 start size must give way to the cell size, which is left at its default
        // along with spacing and padding.
        for (int i = 0; i < c.children; ++i) children.push_back(LayoutFixture::Rect("C", panel, 10, 10));
        LayoutFixture::Layout(panel);
        for (int i = 0; i < c.children; ++i) {
            SCOPED_TRACE(i);
            // With no gaps or padding, a cell number times 100 is the offset: column 2 starts at
            // 200.
            EXPECT_FLOAT_EQ(LayoutFixture::Left(children[i]), 100.f * static_cast<float>(c.cells[i].first));
            EXPECT_FLOAT_EQ(LayoutFixture::Top(children[i]), 100.f * static_cast<float>(c.cells[i].second));
            EXPECT_EQ(children[i]->sizeDelta(), glm::vec2(100, 100));
        }
    }
}

// Three columns measure 3 * 100 + 2 * 10 = 320 and three rows 3 * 50 + 2 * 5 = 160; padding adds
// 10 to each. Six children in three fixed rows need two columns, 2 * 100 + 10 = 210. For the
// flexible grid the height follows from the real width: 340 less 10 of padding leaves 330, which
// holds three columns (320) but not four (430), so seven children take three rows.
TEST(UILayoutGroupGrid, ReportsSizesFromItsCellCounts) {
    struct Case {
        const char* name;
        Grid::Constraint constraint;
        int children;
        float minWidth, preferredWidth, minHeight;
    };
    // Cells 100 x 50, spacing 10 x 5, padding 4 left + 6 right, 3 top + 7 bottom, constraint count 3,
    // group 340 wide (three columns fit).
    const Case cases[] = {
        {"fixed columns: ceiling(7/3) rows", Grid::Constraint::FixedColumnCount, 7, 10 + 320, 10 + 320, 10 + 160},
        {"fixed rows: ceiling(7/3) columns", Grid::Constraint::FixedRowCount, 7, 10 + 320, 10 + 320, 10 + 160},
        {"flexible: one column at least, ceiling(sqrt 7) preferred", Grid::Constraint::Flexible, 7, 10 + 100, 10 + 320,
         10 + 160},
        {"fixed rows, six children: exactly two columns", Grid::Constraint::FixedRowCount, 6, 10 + 210, 10 + 210,
         10 + 160},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        LayoutFixture f;
        RectTransform* panel = f.Panel(340, 500);
        auto* grid = panel->gameObject()->AddComponent<Grid>();
        grid->SetConstraint(c.constraint);
        grid->SetConstraintCount(3);
        grid->SetCellSize({100, 50});
        grid->SetSpacing({10, 5});
        grid->SetPadding({4, 6, 3, 7});
        for (int i = 0; i < c.children; ++i) LayoutFixture::Rect("C", panel, 10, 10);
        LayoutFixture::Layout(panel);
        EXPECT_FLOAT_EQ(grid->minWidth(), c.minWidth);
        EXPECT_FLOAT_EQ(grid->preferredWidth(), c.preferredWidth);
        EXPECT_FLOAT_EQ(grid->minHeight(), c.minHeight);
        // A grid has a single height for its row count, so minimum and preferred agree in these
        // cases.
        EXPECT_FLOAT_EQ(grid->preferredHeight(), c.minHeight);
        // Negative means no opinion: a grid does not ask its parent for spare room.
        EXPECT_FLOAT_EQ(grid->flexibleWidth(), -1);
        EXPECT_FLOAT_EQ(grid->flexibleHeight(), -1);
    }
}

TEST(UILayoutGroupGrid, AlignmentPaddingAndSpacingPlaceTheBlock) {
    LayoutFixture f;
    RectTransform* panel = f.Panel(400, 300);
    auto* grid = panel->gameObject()->AddComponent<Grid>();
    grid->SetConstraint(Grid::Constraint::FixedColumnCount);
    // Three children in two columns make two rows, so the block is 2 * 100 + 20 wide and 2 * 80 +
    // 10 high.
    grid->SetConstraintCount(2);
    grid->SetCellSize({100, 80});
    grid->SetSpacing({20, 10});
    grid->SetPadding({10, 30, 5, 15});
    grid->SetChildAlignment(TextAnchor::MiddleCenter);
    RectTransform* a = LayoutFixture::Rect("A", panel, 10, 10);
    RectTransform* b = LayoutFixture::Rect("B", panel, 10, 10);
    RectTransform* c = LayoutFixture::Rect("C", panel, 10, 10);
    LayoutFixture::Layout(panel);
    // Block 220 x 170 in 400 x 300 with padding 40 x 20: offsets 10 + 140 / 2 and 5 + 110 / 2.
    EXPECT_FLOAT_EQ(LayoutFixture::Left(a), 80);
    EXPECT_FLOAT_EQ(LayoutFixture::Top(a), 60);
    // One cell and one gap further: 80 + 100 + 20. The third child wraps to the second row at 60 +
    // 80 + 10.
    EXPECT_FLOAT_EQ(LayoutFixture::Left(b), 200);
    EXPECT_FLOAT_EQ(LayoutFixture::Top(c), 150);
    // The grid moves the anchors from the lower left, where Rect put them, to the upper left. Left
    // and Top are only meaningful with that anchoring.
    EXPECT_EQ(a->anchorMin(), glm::vec2(0, 1));
}

TEST(UILayoutGroupGrid, CountsAreKeptSane) {
    LayoutFixture f;
    RectTransform* panel = f.Panel(300, 300);
    auto* grid = panel->gameObject()->AddComponent<Grid>();
    // Counts below 1 are raised to 1, so a fixed constraint cannot divide the children by zero.
    grid->SetConstraintCount(0);
    EXPECT_EQ(grid->constraintCount(), 1);
    grid->SetConstraintCount(-4);
    EXPECT_EQ(grid->constraintCount(), 1);

    // Cells that take no room fit without bound: one row, every child at the start.
    grid->SetCellSize({0, 0});
    RectTransform* a = LayoutFixture::Rect("A", panel, 10, 10);
    RectTransform* b = LayoutFixture::Rect("B", panel, 10, 10);
    LayoutFixture::Layout(panel);
    EXPECT_FLOAT_EQ(LayoutFixture::Left(a), 0);
    EXPECT_FLOAT_EQ(LayoutFixture::Left(b), 0);
    EXPECT_FLOAT_EQ(LayoutFixture::Top(b), 0);
    EXPECT_FLOAT_EQ(grid->minHeight(), 0);
}

TEST(UILayoutGroupGrid, OneChildOverAFullRowStartsAnotherRowAtAnyCount) {
    // 1001 children in rows of 1000 need two rows; a float division nudged down lost the second.
    LayoutFixture f;
    RectTransform* panel = f.Panel(300, 300);
    auto* grid = panel->gameObject()->AddComponent<Grid>();
    grid->SetConstraint(Grid::Constraint::FixedColumnCount);
    grid->SetConstraintCount(1000);
    // With height 10 and no spacing, the minimum height is ten times the row count, so 20 proves
    // the second row. The 1000 columns are far wider than the panel, which a fixed count
    // disregards.
    grid->SetCellSize({1, 10});
    grid->SetSpacing({0, 0});
    for (int i = 0; i < 1001; ++i) LayoutFixture::Rect("C", panel, 1, 1);
    LayoutFixture::Layout(panel);
    EXPECT_FLOAT_EQ(grid->minHeight(), 20);
}

TEST(UILayoutGroupGrid, CellsTinyAgainstTheRectFitWithoutBound) {
    // More cells fit along the axis than an int counts: the count is held at its largest, so
    // every child goes along that axis instead of one per line.
    struct Case {
        const char* name;
        Grid::Axis startAxis;
        glm::vec2 cellSize;
    };
    // 300 / 1e-8 is 3e10, beyond the roughly 2.1e9 a 32-bit int holds, and converting such a float
    // to int is undefined in C++. The count therefore has to be limited before the conversion.
    const Case cases[] = {{"a row of tiny-wide cells", Grid::Axis::Horizontal, {1e-8f, 10}},
                          {"a column of tiny-high cells", Grid::Axis::Vertical, {10, 1e-8f}}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        LayoutFixture f;
        RectTransform* panel = f.Panel(300, 300);
        auto* grid = panel->gameObject()->AddComponent<Grid>();
        grid->SetStartAxis(c.startAxis);
        grid->SetCellSize(c.cellSize);
        grid->SetSpacing({0, 0});
        std::vector<RectTransform*> children;
        for (int i = 0; i < 3; ++i) children.push_back(LayoutFixture::Rect("C", panel, 1, 1));
        LayoutFixture::Layout(panel);
        const bool row = c.startAxis == Grid::Axis::Horizontal;
        // Sharing a line means the same offset across the fill axis; along it the children still
        // advance by the tiny cell size, so that offset is not compared.
        for (RectTransform* child : children)
            EXPECT_FLOAT_EQ(row ? LayoutFixture::Top(child) : LayoutFixture::Left(child), 0);
        if (row) {
            EXPECT_FLOAT_EQ(grid->minHeight(), 10);  // one row
        }
    }
}
