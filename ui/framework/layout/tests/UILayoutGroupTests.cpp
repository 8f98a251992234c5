/*
 * Exercises the layout group through its horizontal subclass, together with the settings record
 * that decides which events ask for a rebuild. The group tests put children on a 400 by 100 panel
 * and run the layout either by a direct call or by stepping frames, then read child positions or
 * the number of queued rebuilds. That queue is reached through static calls, so tests that count
 * it drain it first; otherwise requests left from building the scene would be counted too. The
 * settings tests need no panel: they start an update action and count its runs while the harness
 * steps.
 */
#include "ui/framework/layout/UILayoutGroup.h"

#include <functional>
#include <stdexcept>

#include "platform/canvas/Layout.h"
#include "platform/engine/Time.h"
#include "ui/framework/UIElement.h"
#include "ui/framework/layout/UILayoutGroupHorizontal.h"
#include "platform/engine/testing/LogCapture.h"
#include "ui/framework/layout/tests/LayoutFixture.h"

using namespace layout_test;
using namespace Vexa::Core::UI::Components::Layout;
using namespace Vexa::Core::UI::Components::Layout::Group;
using Vexa::UI::Core::Components::Element::UIElement;

namespace {

// A component that may ask to be left out of its parent's layout, as a hidden element does.
class Ignorer : public engine::Behaviour, public engine::ILayoutIgnorer {
public:
    explicit Ignorer(bool ignored) : ignore(ignored) {}
    bool ignoreLayout() const override { return ignore; }
    bool ignore;
};

// Runs a callback while the layout pass measures it.
class DuringPass : public engine::UIBehaviour, public engine::ILayoutElement {
public:
    void CalculateLayoutInputHorizontal() override {}
    // A change made by the callback comes too late for the horizontal placement of the same pass,
    // which is what the deferred rebuild test depends on.
    void CalculateLayoutInputVertical() override {
        if (onVertical) onVertical();
    }
    // The reported width stands apart from the rect's own: a test gives the rect a width of 10 and
    // still finds the next child at 100.
    float minWidth() const override { return 100; }
    float preferredWidth() const override { return 100; }
    float flexibleWidth() const override { return -1; }
    float minHeight() const override { return -1; }
    float preferredHeight() const override { return -1; }
    float flexibleHeight() const override { return -1; }
    int layoutPriority() const override { return 1; }
    std::function<void()> onVertical;
};

// Members initialise in declaration order, so the panel has to stay above the row, whose
// initialiser adds a component to it.
struct RowFixture : LayoutFixture {
    RectTransform* panel = Panel(400, 100);
    UILayoutGroupHorizontal* row = panel->gameObject()->AddComponent<UILayoutGroupHorizontal>();

    // Lets the frame run the queued passes, so the queue starts empty.
    void Settle() { harness.Step(); }
};

}  // namespace

TEST(UILayoutGroup, CollectsOnlyActiveChildrenThatDoNotAllAskToBeIgnored) {
    // A child is expected in the layout when it is active and either has no ignorer or has at
    // least one that answers false. One refusal therefore outweighs a request, as in the {true,
    // false} case.
    struct Case {
        const char* name;
        std::vector<bool> ignorers;  // the child's layout-ignore components
        bool active;
        bool included;
    };
    const Case cases[] = {
        {"no ignorer", {}, true, true},
        {"one asks", {true}, true, false},
        {"one of two does not ask", {true, false}, true, true},
        {"both ask", {true, true}, true, false},
        {"inactive, asks nothing", {}, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A new fixture for each case keeps the children of earlier cases out of the count.
        RowFixture f;
        // This child is present in every case, so the probe's inclusion shows as a size of 2
        // instead of 1, and the order of the two can be checked.
        RectTransform* first = LayoutFixture::Child(f.panel, 100, 100);
        RectTransform* probe = LayoutFixture::Rect("Probe", f.panel, 100, 100);
        for (bool ignore : c.ignorers) probe->gameObject()->AddComponent<Ignorer>(ignore);
        probe->gameObject()->SetActive(c.active);
        // The children are collected inside this call, so no frame has to run before the list is
        // read.
        f.row->CalculateLayoutInputHorizontal();
        // An assertion that stops the test, because the lines below index into the list.
        ASSERT_EQ(f.row->rectChildren().size(), c.included ? 2u : 1u);
        EXPECT_EQ(f.row->rectChildren()[0].get(), first);
        if (c.included) {
            EXPECT_EQ(f.row->rectChildren()[1].get(), probe);
        }
    }
}

TEST(UILayoutGroup, HiddenElementTakesNoRoom) {
    RowFixture f;
    // Without forced expansion the spare width of the 400 wide panel is not shared out, so
    // children 100 wide sit at 0, 100 and 200.
    f.row->SetChildForceExpandWidth(false);
    RectTransform* a = LayoutFixture::Child(f.panel, 100, 100);
    RectTransform* middle = LayoutFixture::Child(f.panel, 100, 100);
    RectTransform* b = LayoutFixture::Child(f.panel, 100, 100);
    auto* element = middle->gameObject()->AddComponent<UIElement>();  // starts hidden
    LayoutFixture::Layout(f.panel);
    EXPECT_FLOAT_EQ(LayoutFixture::Left(a), 0);
    // The last child closes up to the first one's right edge, and the preferred width is 2 x 100
    // with nothing counted for the hidden one.
    EXPECT_FLOAT_EQ(LayoutFixture::Left(b), 100);
    EXPECT_FLOAT_EQ(f.row->preferredWidth(), 200);

    element->Show(false);
    // The layout is run directly again, so the result does not depend on whether showing the
    // element queues a rebuild.
    LayoutFixture::Layout(f.panel);
    EXPECT_FLOAT_EQ(LayoutFixture::Left(middle), 100);
    EXPECT_FLOAT_EQ(LayoutFixture::Left(b), 200);
}

TEST(UILayoutGroup, ChangedPropertiesAskForARebuildUnchangedOnesDoNot) {
    RowFixture f;
    f.Settle();
    ASSERT_EQ(engine::LayoutRebuilder::queuedCount(), 0);

    // These three calls pass the values a new group already holds, so the check also rests on
    // those defaults: upper left, no padding, no spacing.
    f.row->SetChildAlignment(TextAnchor::UpperLeft);
    f.row->SetPadding(RectOffset{});
    f.row->SetSpacing(0);
    EXPECT_EQ(engine::LayoutRebuilder::queuedCount(), 0);

    f.row->SetPadding(RectOffset{1, 0, 0, 0});
    EXPECT_EQ(engine::LayoutRebuilder::queuedCount(), 1);
    // Draining the queue here makes the next count of 1 come from the alignment alone.
    f.Settle();
    f.row->SetChildAlignment(TextAnchor::LowerRight);
    EXPECT_EQ(engine::LayoutRebuilder::queuedCount(), 1);
}

TEST(UILayoutGroup, EnablingMarksForRebuildAndEveryAnimatedApplicationLogs) {
    RowFixture f;
    f.Settle();
    f.row->SetEnabled(false);
    // Whatever disabling queued is run off first, so the request counted below comes from
    // enabling.
    f.Settle();
    ASSERT_EQ(engine::LayoutRebuilder::queuedCount(), 0);
    f.row->SetEnabled(true);
    EXPECT_EQ(engine::LayoutRebuilder::queuedCount(), 1);

    f.Settle();
    engine::testing::LogCapture log;
    engine::UIBehaviour::SendDidApplyAnimationProperties(f.panel->gameObject());
    // Two applications in one frame write two lines but leave one queued rebuild: a group that is
    // already queued is not queued twice.
    engine::UIBehaviour::SendDidApplyAnimationProperties(f.panel->gameObject());
    EXPECT_EQ(log.Occurrences("OnDidApplyAnimationProperties called for Panel"), 2);
    EXPECT_EQ(engine::LayoutRebuilder::queuedCount(), 1);

    // The line is written even when the flag keeps the rebuild back.
    f.Settle();
    f.row->LayoutBuildSettings.OnDidApplyAnimationProperties = false;
    engine::UIBehaviour::SendDidApplyAnimationProperties(f.panel->gameObject());
    // The capture has been running since before the first two applications, so the count is
    // cumulative: 2 + 1 = 3.
    EXPECT_EQ(log.Occurrences("OnDidApplyAnimationProperties called for Panel"), 3);
    EXPECT_EQ(engine::LayoutRebuilder::queuedCount(), 0);
}

TEST(UILayoutGroup, AddedChildIsLaidOutUnlessTheChildrenFlagIsCleared) {
    for (bool flag : {true, false}) {
        SCOPED_TRACE(flag ? "flag set" : "flag cleared");
        RowFixture f;
        f.row->SetChildForceExpandWidth(false);
        LayoutFixture::Child(f.panel, 100, 100);
        f.Settle();
        // The flag changes after the first child has been settled, so it affects just the child
        // added next.
        f.row->LayoutBuildSettings.OnTransformChildrenChanged = flag;
        // A bare rect: a layout element of its own would ask its parent for a rebuild.
        RectTransform* added = LayoutFixture::Rect("Added", f.panel, 100, 100);
        // A far-off position that a layout pass would overwrite. With the flag set the child lands
        // at 100, right after the first child; with it cleared the -500 survives.
        added->SetAnchoredPosition({-500, -500});
        // Frames are stepped instead of calling the layout directly, since a direct call would
        // place the child whatever the flag says.
        f.Settle();
        if (flag) EXPECT_FLOAT_EQ(LayoutFixture::Left(added), 100);
        else EXPECT_FLOAT_EQ(added->anchoredPosition().x, -500);
    }
}

TEST(UILayoutGroup, OnlyARootGroupAsksForARebuildOnItsOwnSizeChange) {
    RowFixture f;
    RectTransform* innerRect = LayoutFixture::Rect("Inner", f.panel, 100, 100);
    auto* inner = innerRect->gameObject()->AddComponent<UILayoutGroupHorizontal>();
    f.Settle();
    EXPECT_TRUE(f.row->isRootLayoutGroup());
    EXPECT_FALSE(inner->isRootLayoutGroup());

    // Turned off on the root, so any request would come from the nested group.
    f.row->LayoutBuildSettings.OnRectTransformDimensionsChange = false;
    innerRect->SetSizeDelta({150, 100});
    EXPECT_EQ(engine::LayoutRebuilder::queuedCount(), 0);

    // With the flag back on, the same kind of size change on the root does queue a rebuild, so the
    // zero above was not due to size changes going unnoticed.
    f.row->LayoutBuildSettings.OnRectTransformDimensionsChange = true;
    f.panel->SetSizeDelta({500, 100});
    EXPECT_EQ(engine::LayoutRebuilder::queuedCount(), 1);
}

TEST(UILayoutGroup, RebuildAskedDuringAPassRunsOneFrameLater) {
    RowFixture f;
    f.row->SetChildForceExpandWidth(false);
    RectTransform* a = LayoutFixture::Rect("A", f.panel, 10, 10);
    auto* probe = a->gameObject()->AddComponent<DuringPass>();
    RectTransform* b = LayoutFixture::Child(f.panel, 100, 100);
    // The first pass runs with no callback set, which gives a settled row to compare with.
    f.Settle();
    ASSERT_FLOAT_EQ(LayoutFixture::Left(b), 100);

    // The spacing changes after this pass has placed the row horizontally.
    probe->onVertical = [&] {
        probe->onVertical = nullptr;
        f.row->SetSpacing(20);
    };
    // This padding leaves the horizontal result alone, so b is still expected at 100 after the
    // pass.
    f.row->SetPadding(RectOffset{0, 0, 1, 0});  // any change, to run a pass
    f.harness.Step();
    EXPECT_FLOAT_EQ(LayoutFixture::Left(b), 100);
    EXPECT_EQ(engine::LayoutRebuilder::queuedCount(), 0);  // held by the one-frame wait, not queued
    f.harness.Step();
    // The second frame applies the new spacing: 100 for the probe plus 20 gives 120.
    EXPECT_FLOAT_EQ(LayoutFixture::Left(b), 120);
}

TEST(UILayoutGroup, PlacementDrivesAnchorsPositionAndSizeOfTheAxis) {
    RowFixture f;
    RectTransform* child = LayoutFixture::Child(f.panel, 100, 100);
    LayoutFixture::Layout(f.panel);
    using engine::DrivenTransformProperties;
    const auto driven = f.row->tracker().DrivenOn(child);
    EXPECT_TRUE(engine::HasAny(driven, DrivenTransformProperties::AnchorMinX));
    EXPECT_TRUE(engine::HasAny(driven, DrivenTransformProperties::AnchoredPositionX));
    EXPECT_TRUE(engine::HasAny(driven, DrivenTransformProperties::SizeDeltaY));
    // Both anchors sit at the parent's upper left corner, x at 0 and y at 1, so the child has a
    // fixed size and does not stretch with the panel.
    EXPECT_EQ(child->anchorMin(), glm::vec2(0, 1));
    EXPECT_EQ(child->anchorMax(), glm::vec2(0, 1));

    // Disabling the group gives up its hold on the children's properties, leaving the tracker
    // empty.
    f.row->SetEnabled(false);
    EXPECT_EQ(f.row->tracker().count(), 0u);
}

TEST(LayoutBuildSettings, UpdateLoopRunsEachFrameOrEachIntervalUntilStopped) {
    engine::testing::Harness h;
    LayoutBuildSettings settings;
    settings.OnUpdate = true;
    int runs = 0;
    settings.StartUpdateAction([&] { ++runs; });
    // The action runs once inside the start call, before a frame has passed. Three frames then
    // make 1 + 3 = 4.
    EXPECT_EQ(runs, 1);
    h.Step(3);
    EXPECT_EQ(runs, 4);
    settings.StopUpdateAction();
    h.Step(3);
    EXPECT_EQ(runs, 4);

    // Every 0.1 s of scaled time: at time scale 0 it waits.
    settings.UseInterval = true;
    runs = 0;
    settings.StartUpdateAction([&] { ++runs; });
    // Time stops after the start call, so the immediate run is counted and the thirty frames add
    // nothing.
    engine::Time::SetTimeScale(0);
    h.Step(30);
    EXPECT_EQ(runs, 1);
    engine::Time::SetTimeScale(1);
    // Three frames are 0.094 s, short of the interval, and four are 0.125 s. Ten frames hold two
    // full waits, so the count is 1 + 2 = 3.
    h.Step(10, 1.f / 32);  // a wait takes four such frames
    EXPECT_EQ(runs, 3);

    // Clearing the flag ends the loop at its next run.
    settings.OnUpdate = false;
    // Twelve such frames would hold three more waits, so a loop still running would show.
    h.Step(12, 1.f / 32);
    EXPECT_EQ(runs, 3);
}

TEST(LayoutBuildSettings, AnIntervalLongerThanTheMillisecondCountWaitsItsLongest) {
    // 3e6 s is more milliseconds than an int holds: the wait is held at the longest one, not
    // turned into a negative wait that runs the action every frame.
    engine::testing::Harness h;
    engine::testing::LogCapture log;
    LayoutBuildSettings settings;
    settings.OnUpdate = true;
    settings.UseInterval = true;
    settings.UpdateInterval = 3e6f;
    int runs = 0;
    settings.StartUpdateAction([&] { ++runs; });
    h.Step(10, 1.f);
    // The wait for 3e6 s would be 3e9 ms, while a 32-bit int ends near 2.147e9. The single run is
    // the immediate one; ten frames of a second each bring no second.
    EXPECT_EQ(runs, 1);
    EXPECT_FALSE(log.Contains("negative value"));
    settings.StopUpdateAction();
}

TEST(LayoutBuildSettings, ReplacedOrDestroyedRecordEndsItsLoopQuietly) {
    engine::testing::Harness h;
    engine::testing::LogCapture log;
    int first = 0, second = 0;
    {
        // The inner scope destroys the record while its second loop is still running, and the
        // counters outlive it.
        LayoutBuildSettings settings;
        settings.OnUpdate = true;
        settings.StartUpdateAction([&] { ++first; });
        settings.StartUpdateAction([&] { ++second; });  // cancels the first loop
        h.Step(2);
        EXPECT_EQ(first, 1);
        // One immediate run plus two frames; the replaced loop stays at its own immediate run.
        EXPECT_EQ(second, 3);
    }
    h.Step(3);
    EXPECT_EQ(second, 3);
    EXPECT_TRUE(log.lines.empty());

    // Without OnUpdate the loop stops at once; a copy carries the values but no loop.
    LayoutBuildSettings off;
    off.StartUpdateAction([&] { ++first; });
    // The count stays at 1 from the block above: with the flag off not even the immediate run
    // takes place.
    EXPECT_EQ(first, 1);
    off.OnUpdate = true;
    off.UpdateInterval = 0.5f;
    LayoutBuildSettings copy = off;
    EXPECT_TRUE(copy.OnUpdate);
    EXPECT_FLOAT_EQ(copy.UpdateInterval, 0.5f);
    EXPECT_FALSE(copy.cts.has_value());
}

TEST(LayoutBuildSettings, ThrowingActionEndsTheLoopAndIsLogged) {
    engine::testing::Harness h;
    engine::testing::LogCapture log;
    LayoutBuildSettings settings;
    settings.OnUpdate = true;
    int runs = 0;
    settings.StartUpdateAction([&] {
        // The first run is the immediate one and the second falls in the first frame stepped. The
        // three frames left add no runs, and the exception does not escape from the step.
        if (++runs == 2) throw std::runtime_error("layout broke");
    });
    h.Step(4);
    EXPECT_EQ(runs, 2);
    EXPECT_TRUE(log.Contains("layout broke"));
}
