/*
 * Checks the row and column groups that share one base: how space is divided along the main axis,
 * how children are fitted across it, what totals go to the parent, and the fit-items mode that
 * spreads children from edge to edge. Children mostly get their sizes from a LayoutElement added
 * by Child; where the group does not control the size, the rect's own size counts. Each test
 * configures a group, forces a rebuild and then reads edges or anchored positions. Two tests
 * change a setting and rebuild the same group, so the second pass must replace the results of the
 * first.
 */
#include "ui/framework/layout/UILayoutGroupHorizontalOrVertical.h"

#include <vector>

#include "ui/framework/layout/UILayoutGroupHorizontal.h"
#include "ui/framework/layout/UILayoutGroupVertical.h"
#include "ui/framework/layout/tests/LayoutFixture.h"

using namespace layout_test;
using namespace Vexa::Core::UI::Components::Layout::Group;

namespace {

// Expected thirds are written to three decimals, such as 133.333, so they need more slack than a
// float comparison gives.
constexpr float kTolerance = 0.01f;

struct RowCase {
    const char* name;
    float groupWidth;
    RectOffset padding;
    float spacing;
    bool forceExpand;
    TextAnchor alignment;
    bool reverse;
    // These four lists run in parallel. The length of minWidths sets the number of children, and
    // the others are indexed without a check, so they must be as long.
    std::vector<float> minWidths, preferredWidths;
    std::vector<float> lefts, widths;  // expected, in child order
};

}  // namespace

TEST(UILayoutGroupHorizontal, PlacesChildrenAlongTheRow) {
    // Space is handed out in stages: minimums first, then growth towards preferred, then any
    // surplus by flexible share. Padding 40 and two gaps of 10 leave 340 of 400, so each child
    // gets 113.333 and the second starts at 20 + 113.333 + 10. In the 200-wide row, minimums total
    // 150 and preferred widths 300, so each child goes (200 - 150) / (300 - 150) = 1/3 of the way
    // from 50 to 100. At 100 wide there is no surplus, and force expand changes nothing.
    // Lower-right alignment starts at 400 - 30 - 200 = 170.
    const RowCase cases[] = {
        {"surplus shared by the forced flexible widths",
         400,
         {},
         0,
         true,
         TextAnchor::UpperLeft,
         false,
         {100, 100, 100},
         {100, 100, 100},
         {0, 133.333f, 266.667f},
         {133.333f, 133.333f, 133.333f}},
        {"padding and spacing come off first",
         400,
         {20, 20, 0, 0},
         10,
         true,
         TextAnchor::UpperLeft,
         false,
         {100, 100, 100},
         {100, 100, 100},
         {20, 143.333f, 266.667f},
         {113.333f, 113.333f, 113.333f}},
        {"no flexible width: the alignment places the row",
         400,
         {},
         0,
         false,
         TextAnchor::MiddleCenter,
         false,
         {100, 100},
         {100, 100},
         {100, 200},
         {100, 100}},
        {"lower-right alignment with padding",
         400,
         {10, 30, 0, 0},
         0,
         false,
         TextAnchor::LowerRight,
         false,
         {100, 100},
         {100, 100},
         {170, 270},
         {100, 100}},
        {"reverse arrangement places the last child first",
         400,
         {},
         0,
         false,
         TextAnchor::UpperLeft,
         true,
         {50, 100, 150},
         {50, 100, 150},
         {250, 150, 0},
         {50, 100, 150}},
        {"short of preferred: sizes between min and preferred",
         200,
         {},
         0,
         false,
         TextAnchor::UpperLeft,
         false,
         {50, 50, 50},
         {100, 100, 100},
         {0, 66.667f, 133.333f},
         {66.667f, 66.667f, 66.667f}},
        {"short of min: children keep their min and overflow",
         100,
         {},
         0,
         true,
         TextAnchor::UpperLeft,
         false,
         {50, 50, 50},
         {100, 100, 100},
         {0, 50, 100},
         {50, 50, 50}},
    };
    for (const RowCase& c : cases) {
        SCOPED_TRACE(c.name);
        LayoutFixture f;
        RectTransform* panel = f.Panel(c.groupWidth, 100);
        auto* row = panel->gameObject()->AddComponent<UILayoutGroupHorizontal>();
        row->SetPadding(c.padding);
        row->SetSpacing(c.spacing);
        row->SetChildForceExpandWidth(c.forceExpand);
        row->SetChildAlignment(c.alignment);
        row->SetReverseArrangement(c.reverse);
        std::vector<RectTransform*> children;
        // Children are added in list order; a reversed row changes their places but not their
        // indices, so the expectations stay in child order.
        for (std::size_t i = 0; i < c.minWidths.size(); ++i)
            children.push_back(LayoutFixture::Child(panel, c.minWidths[i], c.preferredWidths[i]));
        LayoutFixture::Layout(panel);
        for (std::size_t i = 0; i < children.size(); ++i) {
            SCOPED_TRACE(i);
            EXPECT_NEAR(LayoutFixture::Left(children[i]), c.lefts[i], kTolerance);
            EXPECT_NEAR(LayoutFixture::Width(children[i]), c.widths[i], kTolerance);
        }
    }
}

TEST(UILayoutGroupHorizontal, ReportsTotalsToItsParent) {
    LayoutFixture f;
    RectTransform* panel = f.Panel(400, 100);
    auto* row = panel->gameObject()->AddComponent<UILayoutGroupHorizontal>();
    row->SetPadding({5, 15, 2, 8});
    row->SetSpacing(10);
    // Forced expansion gives children a flexible size of its own, so both axes switch it off to
    // let the reported values through.
    row->SetChildForceExpandWidth(false);
    row->SetChildForceExpandHeight(false);
    LayoutFixture::Child(panel, 40, 60, 2, 20, 30);
    LayoutFixture::Child(panel, 50, 50, -1, 35, 35, 1);
    LayoutFixture::Layout(panel);
    // Along the row, padding, children and the one gap add up.
    EXPECT_FLOAT_EQ(row->minWidth(), 20 + 40 + 10 + 50);
    EXPECT_FLOAT_EQ(row->preferredWidth(), 20 + 60 + 10 + 50);
    // The second child's -1 means no opinion and counts as 0; added as it stands it would give 1.
    EXPECT_FLOAT_EQ(row->flexibleWidth(), 2);
    // Across the row the children lie side by side, so the largest one counts instead of the sum:
    // 35 from the second child, plus 2 + 8 of padding.
    EXPECT_FLOAT_EQ(row->minHeight(), 10 + 35);
    EXPECT_FLOAT_EQ(row->preferredHeight(), 10 + 35);
    EXPECT_FLOAT_EQ(row->flexibleHeight(), 1);
    EXPECT_EQ(row->layoutPriority(), 0);

    // No children: the padding alone, and no spacing taken off.
    LayoutFixture g;
    RectTransform* empty = g.Panel(100, 100);
    auto* emptyRow = empty->gameObject()->AddComponent<UILayoutGroupHorizontal>();
    emptyRow->SetPadding({5, 15, 2, 8});
    emptyRow->SetSpacing(10);
    LayoutFixture::Layout(empty);
    // Taking off a trailing gap without a child to add it would give 10 here.
    EXPECT_FLOAT_EQ(emptyRow->minWidth(), 20);
    EXPECT_FLOAT_EQ(emptyRow->preferredHeight(), 10);
}

// The inner height is 200 - 20 = 180. A centred child of 80 starts at 10 + (180 - 80) / 2 = 60.
// When the group does not control the height, the child keeps its 30 and lower alignment puts it
// at 10 + 180 - 30 = 160.
TEST(UILayoutGroupHorizontal, CrossAxisFitsTheHeightBetweenMinAndTheUpperBound) {
    struct Case {
        const char* name;
        bool forceExpandHeight;
        bool controlHeight;
        TextAnchor alignment;
        float expectedTop, expectedHeight;
    };
    // Group 200 high, padding 10 top and bottom; the child reports min 50, preferred 80.
    const Case cases[] = {
        {"not flexible: preferred height", false, true, TextAnchor::UpperLeft, 10, 80},
        {"not flexible, centred", false, true, TextAnchor::MiddleLeft, 60, 80},
        {"forced flexible: the whole inner height", true, true, TextAnchor::UpperLeft, 10, 180},
        {"size not controlled: kept, placed in its cell", false, false, TextAnchor::LowerLeft, 160, 30},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        LayoutFixture f;
        RectTransform* panel = f.Panel(400, 200);
        auto* row = panel->gameObject()->AddComponent<UILayoutGroupHorizontal>();
        row->SetPadding({0, 0, 10, 10});
        row->SetChildForceExpandHeight(c.forceExpandHeight);
        row->SetChildControlHeight(c.controlHeight);
        row->SetChildAlignment(c.alignment);
        RectTransform* child = LayoutFixture::Child(panel, 100, 100, -1, 50, 80);
        // The height of 30 lasts only in the uncontrolled case, where it must win over the
        // reported 50 and 80; in the others the layout overwrites it.
        child->SetSizeDelta({10, 30});
        LayoutFixture::Layout(panel);
        EXPECT_NEAR(LayoutFixture::Top(child), c.expectedTop, kTolerance);
        EXPECT_NEAR(LayoutFixture::Height(child), c.expectedHeight, kTolerance);
    }
}

TEST(UILayoutGroupHorizontal, UncontrolledWidthsAndScaledChildren) {
    LayoutFixture f;
    RectTransform* panel = f.Panel(400, 100);
    auto* row = panel->gameObject()->AddComponent<UILayoutGroupHorizontal>();
    row->SetChildControlWidth(false);
    row->SetChildForceExpandWidth(false);
    // Makes the group count a child's width times its scale, both in the totals and when placing
    // the next child.
    row->SetChildScaleWidth(true);
    RectTransform* a = LayoutFixture::Rect("A", panel, 50, 10);
    RectTransform* b = LayoutFixture::Rect("B", panel, 70, 10);
    // Doubles a to 100 in the row while its sizeDelta stays 50. Left ignores scale and would give
    // 25 for a, which is why the last check reads the anchored position.
    a->SetLocalScale({2, 1, 1});
    LayoutFixture::Layout(panel);
    EXPECT_FLOAT_EQ(LayoutFixture::Width(a), 50);  // size left alone
    EXPECT_FLOAT_EQ(row->preferredWidth(), 2 * 50 + 70);
    EXPECT_FLOAT_EQ(LayoutFixture::Left(b), 100);  // after the scaled width of a
    // With a scale, the pivot shift counts the scaled size: a's left edge is at 0.
    EXPECT_FLOAT_EQ(a->anchoredPosition().x, 50 * 0.5f * 2);
}

TEST(UILayoutGroupVertical, PlacesChildrenDownTheColumn) {
    LayoutFixture f;
    RectTransform* panel = f.Panel(200, 400);
    auto* column = panel->gameObject()->AddComponent<UILayoutGroupVertical>();
    column->SetPadding({10, 10, 20, 0});
    column->SetSpacing(5);
    // Leaves the spare height unused, so the children keep their preferred 40 and 60, and b starts
    // at 20 + 40 + 5 = 65.
    column->SetChildForceExpandHeight(false);
    RectTransform* a = LayoutFixture::Child(panel, -1, -1, -1, 30, 40);
    RectTransform* b = LayoutFixture::Child(panel, -1, -1, -1, 50, 60);
    LayoutFixture::Layout(panel);
    EXPECT_FLOAT_EQ(LayoutFixture::Top(a), 20);
    EXPECT_FLOAT_EQ(LayoutFixture::Height(a), 40);
    EXPECT_FLOAT_EQ(LayoutFixture::Top(b), 65);
    EXPECT_FLOAT_EQ(LayoutFixture::Height(b), 60);
    // Widths: forced flexible, the inner width.
    EXPECT_FLOAT_EQ(LayoutFixture::Left(a), 10);
    EXPECT_FLOAT_EQ(LayoutFixture::Width(a), 180);
    // The top padding of 20, both children and one gap: 125, although the panel is 400 high.
    EXPECT_FLOAT_EQ(column->preferredHeight(), 20 + 40 + 5 + 60);

    // The order turns round but the column still starts at the top padding: b comes first, then a
    // at 20 + 60 + 5 = 85.
    column->SetReverseArrangement(true);
    LayoutFixture::Layout(panel);
    EXPECT_FLOAT_EQ(LayoutFixture::Top(b), 20);
    EXPECT_FLOAT_EQ(LayoutFixture::Top(a), 85);
}

TEST(UILayoutGroupHorizontalOrVertical, FitItemsSpreadsChildrenFromEdgeToEdge) {
    struct Case {
        const char* name;
        bool vertical;
        int count;
        bool reverse;
        bool forceExpand;
        RectOffset padding;
        float spacing;
        std::vector<float> positions;  // anchored x (row) or -anchored y (column), in child order
    };
    // The step is the inner length divided by one less than the number of children: 300 / 3 = 100
    // for four. Spacing comes on top of that share: padding leaves 200, so three children step by
    // 200 / 2 + 5 = 105 and the last stands at 230. A single child has no step to divide by and
    // stays at the start padding. The column has 270 left below its padding, hence steps of 90.
    const Case cases[] = {
        {"four in a 300 row", false, 4, false, true, {}, 0, {0, 100, 200, 300}},
        {"reversed", false, 4, true, true, {}, 0, {300, 200, 100, 0}},
        {"padding and spacing", false, 3, false, true, {20, 80, 0, 0}, 5, {20, 125, 230}},
        {"one child stays at the start edge", false, 1, false, true, {15, 0, 0, 0}, 0, {15}},
        {"column along y", true, 4, false, true, {0, 0, 30, 0}, 0, {30, 120, 210, 300}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        LayoutFixture f;
        RectTransform* panel = f.Panel(300, 300);
        UILayoutGroupHorizontalOrVertical* group;
        if (c.vertical) group = panel->gameObject()->AddComponent<UILayoutGroupVertical>();
        else group = panel->gameObject()->AddComponent<UILayoutGroupHorizontal>();
        group->m_FitItems = true;
        group->SetReverseArrangement(c.reverse);
        group->SetPadding(c.padding);
        group->SetSpacing(c.spacing);
        std::vector<RectTransform*> children;
        for (int i = 0; i < c.count; ++i) {
            // The minimum widths differ from child to child, yet the expected positions do not
            // depend on them.
            children.push_back(LayoutFixture::Child(panel, 10.f * static_cast<float>(i + 1), 40, -1, 40, 40));
            // A start position off every expected value, so a child that the layout failed to move
            // would show.
            children.back()->SetAnchoredPosition({7, -7});
        }
        LayoutFixture::Layout(panel);
        for (int i = 0; i < c.count; ++i) {
            SCOPED_TRACE(i);
            const glm::vec2 p = children[i]->anchoredPosition();
            // Compares the anchored position itself, not an edge: this mode puts the pivot point
            // on the slot. Anchored y points up, hence the sign change for columns.
            EXPECT_NEAR(c.vertical ? -p.y : p.x, c.positions[i], kTolerance);
        }
    }
}

TEST(UILayoutGroupHorizontalOrVertical, FitItemsWithoutForceExpandLaysOutNormally) {
    LayoutFixture f;
    RectTransform* panel = f.Panel(300, 100);
    auto* row = panel->gameObject()->AddComponent<UILayoutGroupHorizontal>();
    row->m_FitItems = true;
    row->SetChildForceExpandWidth(false);
    RectTransform* a = LayoutFixture::Child(panel, 50, 50);
    RectTransform* b = LayoutFixture::Child(panel, 50, 50);
    LayoutFixture::Layout(panel);
    // Ordinary packing, edge to edge; the fit-items mode would have put b's anchored position at
    // 300.
    EXPECT_FLOAT_EQ(LayoutFixture::Left(a), 0);
    EXPECT_FLOAT_EQ(LayoutFixture::Left(b), 50);

    // The fit-items arrangement leaves the size and anchors alone (the cross axis still sets them).
    row->SetChildForceExpandWidth(true);
    // A width that neither the reported 50 nor an equal share of 150 could produce, so finding it
    // afterwards proves it was left alone.
    a->SetSizeDelta({33, a->sizeDelta().y});
    LayoutFixture::Layout(panel);
    EXPECT_FLOAT_EQ(LayoutFixture::Width(a), 33);
    // Two children leave a single step of 300 / 1, which takes the last one to the far edge.
    EXPECT_FLOAT_EQ(b->anchoredPosition().x, 300);
}
