/*
 * Checks which stages the marks of a staged slider stand for, where its glide ends and how marks
 * switch on the way. NewSlider returns a slider that is not yet awake: a test adds authored marks
 * or a template, wakes it, calls Setup and then steps time past the glide. Indexes and States read
 * all marks in order, so a whole row is compared at once.
 */
#include "ui/framework/widgets/UISliderStaged.h"

#include <vector>

#include "game/testing/UIFixture.h"

namespace ui_test {
namespace {

using namespace Vexa::UI::Core::Components::Slider::Staged;
using State = UISliderStagedMark::eState;

class UISliderStagedTest : public UIFixture {
protected:
    // A staged slider with a marks container; authored marks are added with AuthoredMarks.
    UISliderStaged* NewSlider(bool cached, bool deletePast = false) {
        UISliderStaged* s = Make<UISliderStaged>("Staged");
        s->useCachedStages = cached;
        s->deletePastStages = deletePast;
        s->autoActivatePastStageMarks = true;
        s->stageMarksContainer =
            engine::GameObject::Create<engine::RectTransform>("Marks", s->transform())->transform();
        // Returned without waking, because authored marks must be under the container first.
        return s;
    }
    UISliderStagedMark* Mark(engine::Transform* parent) {
        UISliderStagedMark* m = Make<UISliderStagedMark>("Mark", parent);
        for (auto* look : {&m->CurrentState, &m->NextState, &m->PastState})
            *look = Wake(Make<UISliderStagedMarkState>("Look", m->transform()));
        return Wake(m);
    }
    void AuthoredMarks(UISliderStaged* s, int count) {
        for (int i = 0; i < count; ++i) Mark(s->stageMarksContainer.get());
    }
    static std::vector<int> Indexes(const UISliderStaged* s) {
        std::vector<int> out;
        for (auto& m : s->Stages()) out.push_back(m->StageIndex());
        return out;
    }
    static std::vector<State> States(const UISliderStaged* s) {
        std::vector<State> out;
        for (auto& m : s->Stages()) out.push_back(m->state());
        return out;
    }
};

TEST_F(UISliderStagedTest, AuthoredMarksShowTheBlockOrWindowOfTheStage) {
    struct Case {
        const char* name;
        bool deletePast;
        int stage;
        std::vector<int> indexes;
        float glideTo;
        State firstMark;
    };
    // With five marks, stage 7 lies in block 7 / 5 = 1, which starts at stage 5, and the remainder
    // 2 is where the glide ends. A sliding window starts at the stage itself, so its glide ends at
    // 0. Stage 100000008 lies in block 20000001 with remainder 3, and 16777217 is 2^24 + 1;
    // rounding through a float would shift the expected numbers.
    const Case cases[] = {
        {"block of five", false, 7, {5, 6, 7, 8, 9}, 2, State::Past},
        {"first block", false, 3, {0, 1, 2, 3, 4}, 3, State::Past},
        {"last of a block", false, 9, {5, 6, 7, 8, 9}, 4, State::Past},
        {"sliding window", true, 7, {7, 8, 9, 10, 11}, 0, State::Current},
        // Stage numbers a float no longer holds exactly (its block number past 2^24).
        {"block of a large stage",
         false,
         100000008,
         {100000005, 100000006, 100000007, 100000008, 100000009},
         3,
         State::Past},
        {"window of a large stage",
         true,
         16777217,
         {16777217, 16777218, 16777219, 16777220, 16777221},
         0,
         State::Current},
    };
    for (const Case& c : cases) {
        UISliderStaged* s = NewSlider(true, c.deletePast);
        AuthoredMarks(s, 5);
        Wake(s);
        s->Setup(c.stage, 5);
        EXPECT_EQ(Indexes(s), c.indexes) << c.name;
        // The maximum is the last mark's position, so five marks give 4.
        EXPECT_EQ(s->maxValue(), 4.f) << c.name;
        // 1.2 s outlasts the default glide of 1 s.
        h.StepSeconds(1.2f, 0.1f);
        EXPECT_FALSE(s->IsSliderAdjusting()) << c.name;
        EXPECT_EQ(s->value(), c.glideTo) << c.name;
        EXPECT_EQ(s->Stages()[0]->state(), c.firstMark) << c.name;
        engine::DestroyImmediate(s->gameObject());
    }
}

TEST_F(UISliderStagedTest, GlidesSwitchTheMarksTheyPass) {
    UISliderStaged* s = NewSlider(false);
    // The template has no parent, so it stays outside the marks container and is not taken for a
    // mark of the slider.
    s->stagedMarkPrefab = Mark(nullptr);
    Wake(s);
    s->Setup(0, 5);
    ASSERT_EQ(Indexes(s), (std::vector<int>{0, 1, 2, 3, 4})) << "created from the template";
    // Setup alone switches nothing, not even the mark of stage 0.
    EXPECT_EQ(States(s), std::vector<State>(5, State::Next));
    EXPECT_TRUE(s->Stages()[2]->NextState->IsVisible());
    // A created mark that shared the template's looks would show and number those instead of its
    // own.
    EXPECT_NE(s->Stages()[2]->NextState.get(), s->stagedMarkPrefab->NextState.get()) << "its own looks";

    s->StartAdjusting(3);
    h.StepSeconds(1.2f, 0.1f);
    EXPECT_EQ(s->value(), 3.f);
    // Rising from 0 to 3 leaves marks 0 to 2 behind as past and makes 3 current; mark 4 was not
    // reached.
    EXPECT_EQ(States(s), (std::vector<State>{State::Past, State::Past, State::Past, State::Current, State::Next}));

    s->StartAdjusting(1);
    h.StepSeconds(1.2f, 0.1f);
    EXPECT_EQ(s->value(), 1.f);
    // Falling from 3 to 1 turns marks 3 and 2 back to next. Mark 1 became past on the way up and
    // keeps that state, although the slider now rests on it.
    EXPECT_EQ(States(s), (std::vector<State>{State::Past, State::Past, State::Next, State::Next, State::Next}))
        << "going down leaves the reached mark as it was";
}

}  // namespace
}  // namespace ui_test

namespace ui_test {
namespace {

// With no marks the maximum falls to -1, below the minimum 0; values stay between the two.
TEST_F(UISliderStagedTest, NoMarksLeavesTheValueBetweenTheOrderedBounds) {
    UISliderStaged* s = Wake(NewSlider(true));
    s->Setup(0, 0);
    ASSERT_LT(s->maxValue(), s->minValue());
    // One input above both bounds, one below both and one between them, since a clamp that takes
    // the minimum to be the lower bound can fail on any side.
    for (float input : {5.f, -3.f, -0.5f}) {
        s->SetValue(input);
        EXPECT_GE(s->value(), s->maxValue()) << input;
        EXPECT_LE(s->value(), s->minValue()) << input;
    }
}

}  // namespace
}  // namespace ui_test
