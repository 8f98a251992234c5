/*
 * Checks the groups that glide their children to new places instead of jumping. A rebuild computes
 * target positions; the first one after enabling applies them at once, while later ones leave the
 * children where they are and set needsUpdate, and harness frames then close the distance. Most
 * tests therefore lay out once to settle, hide or move a child, lay out again and step. Outside
 * play mode the targets are applied immediately.
 */
#include "ui/framework/layout/UILayoutGroupSmoothBase.h"

#include "platform/engine/Application.h"
#include "ui/framework/layout/UILayoutGroupHorizontalSmooth.h"
#include "ui/framework/layout/UILayoutGroupVerticalSmooth.h"
#include "ui/framework/layout/tests/LayoutFixture.h"

using namespace layout_test;
using namespace Vexa::Core::UI::Components::Layout::Group;

namespace {

// A smooth row of a 60-wide and two 100-wide children, packed from the left.
struct SmoothRowFixture : LayoutFixture {
    RectTransform* panel = Panel(400, 100);
    UILayoutGroupHorizontalSmooth* row = panel->gameObject()->AddComponent<UILayoutGroupHorizontalSmooth>();
    RectTransform* first = Child(panel, 60, 60);
    RectTransform* second = Child(panel, 100, 100);
    RectTransform* third = Child(panel, 100, 100);

    // Without this the spare 140 would be shared out, and the widths 60, 100, 100 behind the
    // expected positions would not hold.
    SmoothRowFixture() { row->SetChildForceExpandWidth(false); }
};

// The same as a column: heights 60, 100, 100.
struct SmoothColumnFixture : LayoutFixture {
    RectTransform* panel = Panel(100, 400);
    UILayoutGroupVerticalSmooth* column = panel->gameObject()->AddComponent<UILayoutGroupVerticalSmooth>();
    RectTransform* first = Child(panel, -1, -1, -1, 60, 60);
    RectTransform* second = Child(panel, -1, -1, -1, 100, 100);

    SmoothColumnFixture() { column->SetChildForceExpandHeight(false); }
};

}  // namespace

TEST(UILayoutGroupSmooth, FirstLayoutAfterEnablePlacesChildrenAtOnce) {
    SmoothRowFixture f;
    LayoutFixture::Layout(f.panel);
    EXPECT_FLOAT_EQ(LayoutFixture::Left(f.second), 60);
    EXPECT_FLOAT_EQ(LayoutFixture::Left(f.third), 160);
    EXPECT_FALSE(f.row->needsUpdate());
    EXPECT_TRUE(f.row->isInitialized());

    // A re-enable starts over: placed at once again.
    f.row->SetEnabled(false);
    EXPECT_FALSE(f.row->isInitialized());
    // Hidden children take no room, so the second child's place moves from 60 to 0.
    f.first->gameObject()->SetActive(false);
    f.row->SetEnabled(true);
    LayoutFixture::Layout(f.panel);
    EXPECT_FLOAT_EQ(LayoutFixture::Left(f.second), 0);
    EXPECT_FALSE(f.row->needsUpdate());
}

TEST(UILayoutGroupSmooth, LaterChangesGlideAShareOfTheWayEachFrame) {
    SmoothRowFixture f;
    LayoutFixture::Layout(f.panel);
    // Gives the others new targets: the second goes from 60 to 0 and the third from 160 to 100.
    f.first->gameObject()->SetActive(false);
    LayoutFixture::Layout(f.panel);
    EXPECT_TRUE(f.row->needsUpdate());
    EXPECT_FLOAT_EQ(LayoutFixture::Left(f.second), 60);  // not moved yet

    // Lerp speed 10 at 1/60 s: a sixth of the remaining 60.
    f.harness.Step(1, 1.f / 60);
    EXPECT_NEAR(LayoutFixture::Left(f.second), 50, 1e-3);
    EXPECT_NEAR(LayoutFixture::Left(f.third), 150, 1e-3);
    EXPECT_FLOAT_EQ(f.second->anchoredPosition().y, -50);  // the cross axis is applied at once

    // A frame of 0.1 s or more covers the whole way and ends the motion.
    f.harness.Step(1, 0.1f);
    EXPECT_FLOAT_EQ(LayoutFixture::Left(f.second), 0);
    EXPECT_FLOAT_EQ(LayoutFixture::Left(f.third), 100);
    EXPECT_FALSE(f.row->needsUpdate());

    f.row->SetLerpSpeed(0);
    EXPECT_FLOAT_EQ(f.row->lerpSpeed(), 0.1f);
}

TEST(UILayoutGroupSmooth, MotionStopsOnceEveryChildIsClose) {
    SmoothRowFixture f;
    LayoutFixture::Layout(f.panel);
    f.first->gameObject()->SetActive(false);
    LayoutFixture::Layout(f.panel);
    // Each frame covers only a share of what is left, so the target is approached without being
    // reached, and a closeness limit has to end the motion. At 1/60 s a frame keeps five sixths of
    // the distance, so 60 shrinks below 0.01 in about 48 frames, well within 300.
    EXPECT_TRUE(f.harness.StepUntil([&] { return !f.row->needsUpdate(); }, 300));
    EXPECT_NEAR(LayoutFixture::Left(f.second), 0, 0.01);
}

TEST(UILayoutGroupSmooth, WhileEditingEveryLayoutIsImmediate) {
    SmoothRowFixture f;
    LayoutFixture::Layout(f.panel);
    engine::Application::SetIsPlaying(false);
    f.first->gameObject()->SetActive(false);
    LayoutFixture::Layout(f.panel);
    // Results are taken while play mode is off, and the flag is restored before the checks and the
    // fixture's teardown.
    const float left = LayoutFixture::Left(f.second);
    const bool moving = f.row->needsUpdate();
    engine::Application::SetIsPlaying(true);
    EXPECT_FLOAT_EQ(left, 0);
    EXPECT_FALSE(moving);
}

TEST(UILayoutGroupSmooth, FitItemsTargetsGlideWithoutThePivotShift) {
    SmoothRowFixture f;
    f.row->SetChildForceExpandWidth(true);
    f.row->m_FitItems = true;
    LayoutFixture::Layout(f.panel);
    // Three children stand at 0, 200 and 400. Once the first is hidden, the remaining two belong
    // at 0 and 400.
    EXPECT_FLOAT_EQ(f.third->anchoredPosition().x, 400);
    f.first->gameObject()->SetActive(false);
    LayoutFixture::Layout(f.panel);
    EXPECT_FLOAT_EQ(f.second->anchoredPosition().x, 200);  // still the old slot
    // Speed 10 times 0.2 s is a share of 2, which is held at 1; otherwise the second child would
    // overshoot to -200.
    f.harness.Step(1, 0.2f);
    EXPECT_FLOAT_EQ(f.second->anchoredPosition().x, 0);
    EXPECT_FLOAT_EQ(f.third->anchoredPosition().x, 400);
}

TEST(UILayoutGroupSmooth, ColumnDropsTargetsOfChildrenThatLeftTheRowKeepsThem) {
    {
        SmoothColumnFixture f;
        LayoutFixture::Layout(f.panel);
        EXPECT_FLOAT_EQ(LayoutFixture::Top(f.second), 60);
        RectTransform* elsewhere = f.Panel(100, 100);
        f.second->SetParent(elsewhere, false);
        // Reparenting alone does not clear the target; the column drops it at its next layout.
        EXPECT_TRUE(f.column->HasTargetPosition(f.second));
        LayoutFixture::Layout(f.panel);
        EXPECT_FALSE(f.column->HasTargetPosition(f.second));
    }
    {
        SmoothRowFixture f;
        LayoutFixture::Layout(f.panel);
        RectTransform* elsewhere = f.Panel(400, 100);
        f.first->gameObject()->SetActive(false);  // the others now have somewhere to go
        LayoutFixture::Layout(f.panel);
        f.third->SetParent(elsewhere, false);
        // Far from the stored target, so the step below shows whether the row still moves this
        // child.
        f.third->SetAnchoredPosition({500, 0});
        LayoutFixture::Layout(f.panel);
        EXPECT_TRUE(f.row->HasTargetPosition(f.third));
        f.harness.Step(1, 0.2f);
        // Still pulled to its old target in the row (100, plus the pivot shift of its width).
        EXPECT_FLOAT_EQ(f.third->anchoredPosition().x, 150);
    }
}
