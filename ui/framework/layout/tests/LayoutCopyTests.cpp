// Layout components copied by Instantiate: every authored value follows the copy, the layout state
// of the original (children, totals, targets, driven rects, update loop) does not, and the copy
// lays its children out as the original does.
#include <vector>

#include "platform/engine/Instantiate.h"
#include "platform/engine/testing/CopyCheck.h"
#include "ui/framework/layout/UIContentSizeFitter.h"
#include "ui/framework/layout/UILayoutGroupGrid.h"
#include "ui/framework/layout/UILayoutGroupHorizontal.h"
#include "ui/framework/layout/UILayoutGroupHorizontalSmooth.h"
#include "ui/framework/layout/UILayoutGroupVertical.h"
#include "ui/framework/layout/UILayoutGroupVerticalSmooth.h"
#include "ui/framework/layout/UIThemeElementUpdater.h"
#include "ui/framework/layout/UIThemeSetter.h"
#include "ui/framework/layout/tests/LayoutFixture.h"

using namespace layout_test;
using namespace Vexa::Core::UI::Components::Layout;
using namespace Vexa::Core::UI::Components::Layout::Group;

namespace {

// Every authored value away from its default.
void Author(LayoutBuildSettings& settings) {
    settings.OnEnable = false;
    settings.OnTransformChildrenChanged = false;
    settings.UseInterval = true;
    settings.UpdateInterval = 0.5f;
    settings.PlayerLoopTiming = tasks::ePlayerLoopTiming::LateUpdate;
}

// Takes the shared base, so one helper serves the plain and the smooth groups. Width control and
// height scaling keep their defaults here, and fit items is set on the column alone.
void Author(UILayoutGroupHorizontalOrVertical& group) {
    Author(group.LayoutBuildSettings);
    group.SetPadding({5, 6, 7, 8});
    group.SetChildAlignment(TextAnchor::MiddleCenter);
    group.SetSpacing(12.f);
    group.SetChildForceExpandWidth(false);
    group.SetChildForceExpandHeight(false);
    group.SetChildControlHeight(false);
    group.SetChildScaleWidth(true);
    group.SetReverseArrangement(true);
}

// Members are built in the order declared, so root has to stand before the panels that take it as
// parent.
struct LayoutCopyFixture : LayoutFixture {
    RectTransform* root = Rect("Layouts", canvas, 1000, 1000);
    RectTransform* rowRect = Rect("Row", root, 600, 100);
    RectTransform* columnRect = Rect("Column", root, 200, 600);
    RectTransform* gridRect = Rect("Grid", root, 400, 400);
    RectTransform* smoothRowRect = Rect("SmoothRow", root, 600, 100);
    RectTransform* smoothColumnRect = Rect("SmoothColumn", root, 200, 600);
    RectTransform* fitterRect = Rect("Fitter", root, 10, 10);

    LayoutCopyFixture() {
        // Both markers carry no data; they are here so that the copy is also checked for
        // components without fields.
        root->gameObject()->AddComponent<Vexa::Core::UI::Theme::UIThemeSetter>();
        root->gameObject()->AddComponent<Vexa::Core::UI::Theme::UIThemeElementUpdater>();

        Author(*rowRect->gameObject()->AddComponent<UILayoutGroupHorizontal>());
        auto* column = columnRect->gameObject()->AddComponent<UILayoutGroupVertical>();
        Author(*column);
        // Author turned force expand off for the height, so UsesFitItems(1) is false and the
        // column is still placed by the ordinary pass; the flag only has to follow the copy.
        column->m_FitItems = true;

        auto* grid = gridRect->gameObject()->AddComponent<UILayoutGroupGrid>();
        Author(grid->LayoutBuildSettings);
        grid->SetPadding({1, 2, 3, 4});
        grid->SetChildAlignment(TextAnchor::LowerRight);
        grid->SetStartCorner(UILayoutGroupGrid::Corner::LowerRight);
        grid->SetStartAxis(UILayoutGroupGrid::Axis::Vertical);
        grid->SetCellSize({40.f, 50.f});
        grid->SetSpacing({3.f, 4.f});
        grid->SetConstraint(UILayoutGroupGrid::Constraint::FixedRowCount);
        grid->SetConstraintCount(3);

        auto* smoothRow = smoothRowRect->gameObject()->AddComponent<UILayoutGroupHorizontalSmooth>();
        Author(*smoothRow);
        // The two lerp speeds differ from each other and from the default 10, so a value that was
        // lost or taken from the wrong group would show. Both lie above the 0.1 floor of
        // SetLerpSpeed and are stored unchanged.
        smoothRow->SetLerpSpeed(4.f);
        auto* smoothColumn = smoothColumnRect->gameObject()->AddComponent<UILayoutGroupVerticalSmooth>();
        Author(*smoothColumn);
        smoothColumn->SetLerpSpeed(7.f);

        auto* fitter = fitterRect->gameObject()->AddComponent<UIContentSizeFitter>();
        Author(fitter->LayoutBuildSettings);
        fitter->SetHorizontalFit(UIContentSizeFitter::FitMode::PreferredSize);
        fitter->SetVerticalFit(UIContentSizeFitter::FitMode::MinSize);
        // This row changes only its spacing, so it also covers a group that otherwise runs on its
        // defaults, on the same object as a fitter.
        fitterRect->gameObject()->AddComponent<UILayoutGroupHorizontal>()->SetSpacing(5.f);

        // The arguments step with i, for instance 20 and 40 for the first child and 50 and 70 for
        // the last, so children that were swapped or reordered give a different placement.
        for (RectTransform* panel : {rowRect, columnRect, gridRect, smoothRowRect, smoothColumnRect, fitterRect})
            for (int i = 0; i < 4; ++i) Child(panel, 20.f + 10.f * i, 40.f + 10.f * i, 1.f, 15.f, 30.f + 5.f * i, -1.f);
    }

    static void LayOut(RectTransform* layouts) {
        for (RectTransform* panel : Children(layouts)) Layout(panel);
    }

    // Each child's rect under each panel, in order.
    static std::vector<float> Placement(RectTransform* layouts) {
        // Panel sizes are recorded too, which covers a panel whose own size is changed by layout.
        // A panel with four children adds 2 + 4 * 4 = 18 values.
        std::vector<float> out;
        for (RectTransform* panel : Children(layouts)) {
            out.push_back(Width(panel));
            out.push_back(Height(panel));
            for (const RectTransform* child : Children(panel)) {
                out.insert(out.end(), {Left(child), Top(child), Width(child), Height(child)});
            }
        }
        return out;
    }
};

TEST(LayoutCopy, InstantiatedLayoutsKeepTheirValuesAndLayOutAsTheOriginal) {
    LayoutCopyFixture f;
    // Laying out before the copy fills the original with children, totals and targets; without it
    // there would be no layout state for the copy to leave behind.
    LayoutCopyFixture::LayOut(f.root);
    // A running update loop and a glide in progress stay with the original.
    auto* row = f.rowRect->gameObject()->GetComponent<UILayoutGroupHorizontal>();
    // OnUpdate is an authored value and must follow the copy, while the loop started on the next
    // line must not.
    row->LayoutBuildSettings.OnUpdate = true;
    row->LayoutBuildSettings.StartUpdateAction([] {});
    // These two guard the later checks: an original without children or initialization would let
    // the copy pass them for nothing.
    ASSERT_GT(row->rectChildren().size(), 0u);
    ASSERT_TRUE(f.smoothRowRect->gameObject()->GetComponent<UILayoutGroupHorizontalSmooth>()->isInitialized());

    engine::GameObject* copy = engine::Instantiate(f.root->gameObject(), f.canvas);
    ASSERT_NE(copy, nullptr);
    // An empty list means no difference was reported between the two trees.
    EXPECT_EQ(engine::testing::CopyDifferences(f.root->gameObject(), copy), std::vector<std::string>{});

    auto* layouts = static_cast<RectTransform*>(copy->transform());
    auto* copiedRow = layouts->Find("Row")->gameObject()->GetComponent<UILayoutGroupHorizontal>();
    ASSERT_NE(copiedRow, nullptr);
    EXPECT_TRUE(copiedRow->LayoutBuildSettings.OnUpdate);
    // The flag came across but the running loop did not, so the copy holds no cts of its own yet.
    EXPECT_FALSE(copiedRow->LayoutBuildSettings.cts.has_value());
    EXPECT_TRUE(copiedRow->rectChildren().empty());
    auto* copiedGrid = layouts->Find("Grid")->gameObject()->GetComponent<UILayoutGroupGrid>();
    ASSERT_NE(copiedGrid, nullptr);
    EXPECT_EQ(copiedGrid->cellSize(), glm::vec2(40.f, 50.f));
    EXPECT_EQ(copiedGrid->constraintCount(), 3);
    auto* copiedSmooth = layouts->Find("SmoothColumn")->gameObject()->GetComponent<UILayoutGroupVerticalSmooth>();
    ASSERT_NE(copiedSmooth, nullptr);
    EXPECT_FLOAT_EQ(copiedSmooth->lerpSpeed(), 7.f);
    // A copy that is not initialized places its children directly at its first layout, so the
    // comparison below needs no Update frames.
    EXPECT_FALSE(copiedSmooth->isInitialized());

    LayoutCopyFixture::LayOut(layouts);
    // The floats are compared exactly, so the copy has to reach the same numbers, not just close
    // ones. The original still holds the placement from its layout before the copy.
    EXPECT_EQ(LayoutCopyFixture::Placement(layouts), LayoutCopyFixture::Placement(f.root));
    // Ends the loop started above before the fixture goes out of scope.
    row->LayoutBuildSettings.StopUpdateAction();
}

}  // namespace
