/*
 * Checks the order in which layout is measured and applied, how rebuild requests are merged and
 * delayed, and how one size is chosen from several components on an object. Recording components
 * append a string for each callback to a log owned by the test, which then compares or counts the
 * entries. Marking a rect just queues it, and the work happens on the next harness step, while
 * ForceRebuildLayoutImmediate runs it at once. Several tests step once and clear the log after
 * building the scene, so that the counts cover the tested change alone.
 */
#include "platform/canvas/LayoutRebuilder.h"

#include "platform/canvas/DrivenRectTransformTracker.h"
#include "platform/canvas/Layout.h"
#include "platform/canvas/LayoutElement.h"
#include "platform/canvas/LayoutUtility.h"
#include "platform/canvas/Text.h"
#include "platform/canvas/tests/CanvasFixture.h"

using namespace engine;
using namespace canvas_test;

namespace {

// A group that records every layout call as "<object>.<step>".
class RecordingGroup : public UIBehaviour, public ILayoutElement, public ILayoutGroup {
public:
    explicit RecordingGroup(std::vector<std::string>* log) : _log(log) {}
    void CalculateLayoutInputHorizontal() override { Write("calcH"); }
    void CalculateLayoutInputVertical() override {
        Write("calcV");
        // Runs in the middle of the layout pass, which lets a test mark rects while the pass is
        // under way. The hook is empty unless a test sets it.
        if (onCalcV) onCalcV();
    }
    void SetLayoutHorizontal() override { Write("setH"); }
    void SetLayoutVertical() override { Write("setV"); }
    // Negative sizes state no opinion, so a recording group does not influence the sizes that
    // others measure.
    float minWidth() const override { return -1; }
    float preferredWidth() const override { return -1; }
    float flexibleWidth() const override { return -1; }
    float minHeight() const override { return -1; }
    float preferredHeight() const override { return -1; }
    float flexibleHeight() const override { return -1; }
    int layoutPriority() const override { return 0; }
    void OnTransformChildrenChanged() override { Write("children"); }
    void OnTransformParentChanged() override { Write("parent"); }
    std::function<void()> onCalcV;

private:
    void Write(const char* step) { _log->push_back(gameObject()->name() + "." + step); }
    std::vector<std::string>* _log;
};

// Controls its own rect instead of its children. The separate step names fitH and fitV tell its
// calls from those of a RecordingGroup on the same object.
class RecordingFitter : public UIBehaviour, public ILayoutSelfController {
public:
    explicit RecordingFitter(std::vector<std::string>* log) : _log(log) {}
    void SetLayoutHorizontal() override { _log->push_back(gameObject()->name() + ".fitH"); }
    void SetLayoutVertical() override { _log->push_back(gameObject()->name() + ".fitV"); }

private:
    std::vector<std::string>* _log;
};

}  // namespace

TEST(LayoutRebuilder, RunsHorizontalBeforeVerticalChildrenMeasuredFirstParentsSetFirst) {
    CanvasFixture f;
    std::vector<std::string> log;
    RectTransform* outer = CanvasFixture::Place("Outer", f.root(), 0, 0, 500, 500);
    outer->gameObject()->AddComponent<RecordingGroup>(&log);
    // Added after the group, yet expected to run before it on each axis: a group needs the final
    // size of its own rect before it can place children in it.
    outer->gameObject()->AddComponent<RecordingFitter>(&log);
    RectTransform* inner = CanvasFixture::Place("Inner", outer, 0, 0, 100, 100);
    inner->gameObject()->AddComponent<RecordingGroup>(&log);
    // Drops whatever building the hierarchy logged, as the whole log is compared below.
    log.clear();

    LayoutRebuilder::ForceRebuildLayoutImmediate(outer);
    // The horizontal axis is finished before the vertical one starts, so heights can depend on
    // final widths. Measuring climbs from Inner to Outer, since a parent's size builds on its
    // children's; setting goes down from Outer to Inner, since a child is placed within its
    // parent's final rect.
    const std::vector<std::string> expected = {
        "Inner.calcH", "Outer.calcH", "Outer.fitH", "Outer.setH", "Inner.setH",
        "Inner.calcV", "Outer.calcV", "Outer.fitV", "Outer.setV", "Inner.setV",
    };
    EXPECT_EQ(log, expected);
}

TEST(LayoutRebuilder, MarkQueuesTheTopGroupOnceAndTheFrameRunsIt) {
    CanvasFixture f;
    std::vector<std::string> log;
    RectTransform* outer = CanvasFixture::Place("Outer", f.root(), 0, 0, 500, 500);
    outer->gameObject()->AddComponent<RecordingGroup>(&log);
    RectTransform* inner = CanvasFixture::Place("Inner", outer, 0, 0, 100, 100);
    inner->gameObject()->AddComponent<RecordingGroup>(&log);
    RectTransform* leaf = CanvasFixture::Place("Leaf", inner, 0, 0, 10, 10);
    f.harness.Step();
    log.clear();

    LayoutRebuilder::MarkLayoutForRebuild(leaf);
    LayoutRebuilder::MarkLayoutForRebuild(inner);
    LayoutRebuilder::MarkLayoutForRebuild(outer);
    // Leaf has no controller of its own. All three marks climb to Outer, the topmost group, and
    // collapse into one entry.
    EXPECT_EQ(LayoutRebuilder::queuedCount(), 1);
    f.harness.Step();
    // Inner is laid out as part of Outer's rebuild, so it too runs once although it was marked
    // separately.
    EXPECT_EQ(std::count(log.begin(), log.end(), "Outer.setV"), 1);
    EXPECT_EQ(std::count(log.begin(), log.end(), "Inner.setV"), 1);
    EXPECT_EQ(LayoutRebuilder::queuedCount(), 0);

    // Nothing lays out a rect without controllers: it is not queued.
    RectTransform* loose = CanvasFixture::Place("Loose", f.root(), 0, 0, 10, 10);
    LayoutRebuilder::MarkLayoutForRebuild(loose);
    EXPECT_EQ(LayoutRebuilder::queuedCount(), 0);
}

TEST(LayoutRebuilder, MarkDuringThePassWaitsForTheNextFrame) {
    CanvasFixture f;
    std::vector<std::string> log;
    RectTransform* a = CanvasFixture::Place("A", f.root(), 0, 0, 50, 50);
    auto* group = a->gameObject()->AddComponent<RecordingGroup>(&log);
    bool wasRebuilding = false;
    // Marks the same rect again from inside its own rebuild, on every pass until the hook is
    // removed.
    group->onCalcV = [&] {
        wasRebuilding = CanvasUpdateRegistry::IsRebuildingLayout();
        LayoutRebuilder::MarkLayoutForRebuild(a);
    };
    LayoutRebuilder::MarkLayoutForRebuild(a);
    f.harness.Step();
    EXPECT_TRUE(wasRebuilding);
    EXPECT_FALSE(CanvasUpdateRegistry::IsRebuildingLayout());
    EXPECT_EQ(std::count(log.begin(), log.end(), "A.setV"), 1);
    // The mark made inside the pass is kept for later. Serving it in the same pass would never
    // end, since each run marks the rect again.
    EXPECT_EQ(LayoutRebuilder::queuedCount(), 1);
    // With the hook still set, the next pass would queue A once more.
    group->onCalcV = nullptr;
    f.harness.Step();
    // The log was not cleared in between, so 2 is the total over both frames.
    EXPECT_EQ(std::count(log.begin(), log.end(), "A.setV"), 2);
}

TEST(LayoutRebuilder, ChildAndParentChangesAreReportedOnceInTheFrame) {
    CanvasFixture f;
    std::vector<std::string> log;
    RectTransform* list = CanvasFixture::Place("List", f.root(), 0, 0, 50, 50);
    list->gameObject()->AddComponent<RecordingGroup>(&log);
    f.harness.Step();
    log.clear();
    // A frame without changes must report nothing; the step before it has already delivered what
    // building the scene caused.
    f.harness.Step();
    EXPECT_EQ(std::count(log.begin(), log.end(), "List.children"), 0);
    CanvasFixture::Place("One", list, 0, 0, 1, 1);
    CanvasFixture::Place("Two", list, 0, 0, 1, 1);
    f.harness.Step();
    // Two children were added within one frame, and they give a single report.
    EXPECT_EQ(std::count(log.begin(), log.end(), "List.children"), 1);
    // Reordering counts as a change of children even though their number stays the same.
    list->GetChild(1)->SetAsFirstSibling();
    f.harness.Step();
    EXPECT_EQ(std::count(log.begin(), log.end(), "List.children"), 2);

    // Changes among the children must not be reported as a change of parent.
    EXPECT_EQ(std::count(log.begin(), log.end(), "List.parent"), 0);
    list->SetParent(nullptr, true);  // to the scene root
    f.harness.Step();
    EXPECT_EQ(std::count(log.begin(), log.end(), "List.parent"), 1);
}

// Changes made while an element is hidden (itself or a parent, or disabled) are reported once it
// shows again; one that shows again unchanged hears nothing, and neither do elements left alone.
TEST(LayoutRebuilder, ChangesMadeWhileHiddenAreReportedWhenTheElementShowsAgain) {
    struct Case {
        const char* label;
        // hideParent hides Panel instead of List. disable switches off just the component and
        // leaves both objects active. change adds a child while List is hidden.
        bool hideParent, disable, change;
        // Number of reports expected once List shows again.
        int children;
    };
    for (const Case& c :
         {Case{"hidden, child added", false, false, true, 1}, Case{"parent hidden, child added", true, false, true, 1},
          Case{"disabled, child added", false, true, true, 1},
          Case{"hidden, nothing changed", false, false, false, 0}}) {
        CanvasFixture f;
        std::vector<std::string> log;
        RectTransform* panel = CanvasFixture::Place("Panel", f.root(), 0, 0, 50, 50);
        RectTransform* list = CanvasFixture::Place("List", panel, 0, 0, 50, 50);
        auto* group = list->gameObject()->AddComponent<RecordingGroup>(&log);
        // A second group that is left alone throughout; it catches reports sent to every element
        // instead of the changed one.
        RectTransform* other = CanvasFixture::Place("Other", f.root(), 0, 0, 50, 50);
        other->gameObject()->AddComponent<RecordingGroup>(&log);
        f.harness.Step();
        GameObject* hidden = c.hideParent ? panel->gameObject() : list->gameObject();
        if (c.disable) group->SetEnabled(false);
        else hidden->SetActive(false);
        // Hiding gets a frame of its own, and the change gets three more, so that the change falls
        // clearly within the hidden time.
        f.harness.Step();
        if (c.change) CanvasFixture::Place("One", list, 0, 0, 1, 1);
        f.harness.Step(3);
        // Cleared right before showing: a report that came too early, while List was hidden, is
        // lost here and makes the count below fail.
        log.clear();
        if (c.disable) group->SetEnabled(true);
        else hidden->SetActive(true);
        f.harness.Step(2);
        EXPECT_EQ(std::count(log.begin(), log.end(), "List.children"), c.children) << c.label;
        EXPECT_EQ(std::count(log.begin(), log.end(), "Other.children"), 0) << c.label;
    }
}

TEST(LayoutUtility, HighestPriorityWithAValueDecidesAndTheLargestOfItWins) {
    struct Case {
        const char* name;
        float elementPreferred;  // LayoutElement (priority 1), -1 for no opinion
        int elementPriority;
        float expected;
    };
    // The text beside the element prefers ten digits of the window's font at 40 px (priority 0):
    // 10 x 1303/2048 em x 40.
    constexpr float kText = 10 * 1303 / 2048.f * 40;
    // kText comes to about 254.5, between the 120 and the 300 used by the element, so either side
    // can win a tie. In the first row the smaller 120 wins by priority alone.
    const Case cases[] = {
        {"element overrides the text", 120, 1, 120},
        {"no opinion falls back to the text", -1, 1, kText},
        {"equal priority takes the larger", 120, 0, kText},
        {"equal priority, element larger", 300, 0, 300},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CanvasFixture f;
        RectTransform* rt = CanvasFixture::Place("R", f.root(), 0, 0, 10, 10);
        auto* text = rt->gameObject()->AddComponent<Text>();
        text->SetFontSize(40);
        text->SetText("0123456789");
        auto* element = rt->gameObject()->AddComponent<LayoutElement>();
        element->SetPreferredWidth(c.elementPreferred);
        element->SetLayoutPriority(c.elementPriority);
        // The priority is compared only among components that state a value: with -1 the element
        // drops out in spite of its priority of 1, and the text decides.
        EXPECT_FLOAT_EQ(LayoutUtility::GetPreferredWidth(rt), c.expected);
    }
}

TEST(LayoutUtility, PreferredIsAtLeastMinAndDisabledElementsDoNotCount) {
    CanvasFixture f;
    RectTransform* rt = CanvasFixture::Place("R", f.root(), 0, 0, 10, 10);
    auto* element = rt->gameObject()->AddComponent<LayoutElement>();
    element->SetMinHeight(80);
    element->SetPreferredHeight(30);
    element->SetFlexibleHeight(2);
    EXPECT_FLOAT_EQ(LayoutUtility::GetMinHeight(rt), 80);
    // The preferred height was set to 30, but the minimum of 80 is the floor for the answer.
    EXPECT_FLOAT_EQ(LayoutUtility::GetPreferredHeight(rt), 80);
    EXPECT_FLOAT_EQ(LayoutUtility::GetFlexibleHeight(rt), 2);
    // With its one layout component disabled the rect reads 0, and not the -1 that a component
    // uses for no opinion.
    element->SetEnabled(false);
    EXPECT_FLOAT_EQ(LayoutUtility::GetMinHeight(rt), 0);
    EXPECT_FLOAT_EQ(LayoutUtility::GetFlexibleHeight(rt), 0);
}

TEST(LayoutElement, ChangingAValueMarksTheParentGroup) {
    CanvasFixture f;
    std::vector<std::string> log;
    RectTransform* group = CanvasFixture::Place("G", f.root(), 0, 0, 50, 50);
    group->gameObject()->AddComponent<RecordingGroup>(&log);
    auto* element = CanvasFixture::Place("E", group, 0, 0, 5, 5)->gameObject()->AddComponent<LayoutElement>();
    // Adding the element may itself have queued a rebuild; this frame uses it up, so the queue
    // starts out empty.
    f.harness.Step();
    EXPECT_EQ(LayoutRebuilder::queuedCount(), 0);
    element->SetIgnoreLayout(false);  // unchanged: nothing
    EXPECT_EQ(LayoutRebuilder::queuedCount(), 0);
    element->SetIgnoreLayout(true);
    EXPECT_TRUE(element->ignoreLayout());
    // The element sits on E, but the queued entry is for the group that arranges it.
    EXPECT_EQ(LayoutRebuilder::queuedCount(), 1);
}

TEST(DrivenRectTransformTracker, RecordsPropertiesPerRectUntilCleared) {
    CanvasFixture f;
    RectTransform* a = CanvasFixture::Place("A", f.root(), 0, 0, 5, 5);
    RectTransform* b = CanvasFixture::Place("B", f.root(), 0, 0, 5, 5);
    DrivenRectTransformTracker tracker;
    tracker.Add(f.canvas, a, DrivenTransformProperties::Anchors);
    tracker.Add(f.canvas, a, DrivenTransformProperties::AnchoredPositionX);
    tracker.Add(f.canvas, b, DrivenTransformProperties::SizeDeltaY);
    // Counts rects, not calls: both entries for A are merged into one.
    EXPECT_EQ(tracker.count(), 2u);
    // Anchors stands for all the anchor components, so AnchorMaxY is found without having been
    // added by name.
    EXPECT_TRUE(HasAny(tracker.DrivenOn(a), DrivenTransformProperties::AnchorMaxY));
    EXPECT_TRUE(HasAny(tracker.DrivenOn(a), DrivenTransformProperties::AnchoredPositionX));
    // A size property was recorded for B alone and must not show up on A.
    EXPECT_FALSE(HasAny(tracker.DrivenOn(a), DrivenTransformProperties::SizeDelta));
    tracker.Clear();
    EXPECT_EQ(tracker.DrivenOn(a), DrivenTransformProperties::None);
}
