/*
 * Checks the events and stored values of sliders, the slider pair, and toggles that share a group.
 * The tests build objects with the fixture's Make and Wake, subscribe lambdas that record what is
 * raised, and compare the record with an exact list. An extra, missing or reordered event
 * therefore fails a test just as a wrong value does.
 */
#include <vector>

#include "ui/framework/UISlider.h"
#include "ui/framework/UISliderGroup.h"
#include "ui/framework/UIToggle.h"
#include "ui/framework/UIToggleGroup.h"
#include "game/testing/UIFixture.h"

namespace ui_test {
namespace {

using namespace Vexa::UI::Core::Components;

class UISliderToggleTest : public UIFixture {
protected:
    UISlider* Slider(float max) {
        UISlider* s = Wake(Make<UISlider>("Slider"));
        s->SetMaxValue(max);
        return s;
    }
    // Toggles with a fading mark, registered with one group that does not allow switching off.
    std::vector<UIToggle*> Grouped(int count, UIToggleGroup*& group) {
        group = Wake(Make<UIToggleGroup>("Group"));
        std::vector<UIToggle*> toggles;
        for (int i = 0; i < count; ++i) {
            UIToggle* t = Make<UIToggle>("Toggle" + std::to_string(i));
            // The transition, group and starting state are set before Wake, so a toggle wakes with
            // them in place. Only toggle 0 starts on.
            t->toggleTransition = UIToggle::ToggleTransition::None;
            t->SetInitialGroup(group);
            t->SetInitialIsOn(i == 0);
            toggles.push_back(Wake(t));
        }
        return toggles;
    }
};

TEST_F(UISliderToggleTest, SliderClampsRoundsAndNotifiesOnlyOnChange) {
    UISlider* s = Slider(10);
    std::vector<float> heard;
    s->onValueChanged().Subscribe([&](float v) { heard.push_back(v); });
    // The first 8 is heard, the second changes nothing, and lowering the maximum to 5 pulls the
    // value down and is heard as 5.
    s->SetValue(8);
    s->SetValue(8);
    s->SetMaxValue(5);
    EXPECT_EQ(heard, (std::vector<float>{8, 5})) << "a lower maximum lowers the value once";

    s->SetWholeNumbers(true);
    struct Case {
        float input, stored;
    };
    // Halves round to the even neighbour, so 2.5 gives 2 and 3.5 gives 4. The other two inputs
    // land on the ends of the range, 0 and 5.
    for (const Case& c : {Case{2.5f, 2}, Case{3.5f, 4}, Case{-1, 0}, Case{7, 5}}) {
        s->SetValueWithoutNotify(c.input);
        EXPECT_EQ(s->value(), c.stored) << c.input;
    }
    // Minimum and maximum are now both 5, so a plain division by the range would be 0 by 0.
    s->SetMinValue(5);
    EXPECT_EQ(s->normalizedValue(), 0.f) << "an empty range reads as empty";
}

TEST_F(UISliderToggleTest, SliderGroupDrivesBothSlidersOverOneRange) {
    UISliderGroup* group = Wake(Make<UISliderGroup>("Group"));
    group->projectSlider = Slider(1);
    group->valueSlider = Slider(1);
    group->SetMaxValue(100);
    group->SetProjectValue(80);
    group->SetValue(30);
    EXPECT_EQ(group->projectSlider->maxValue(), 100);
    EXPECT_EQ(group->valueSlider->maxValue(), 100);
    EXPECT_EQ(group->projectSlider->value(), 80);
    EXPECT_EQ(group->valueSlider->value(), 30);
}

TEST_F(UISliderToggleTest, GroupKeepsExactlyOneToggleOn) {
    UIToggleGroup* group = nullptr;
    std::vector<UIToggle*> t = Grouped(3, group);
    std::vector<std::pair<int, bool>> heard;
    // The index is captured by value because the loop variable changes; the shared record is
    // captured by reference.
    for (int i = 0; i < 3; ++i) t[i]->onValueChanged.Subscribe([&heard, i](bool on) { heard.push_back({i, on}); });

    t[1]->SetValue(true, false, true);
    EXPECT_FALSE(t[0]->isOn());
    EXPECT_TRUE(t[1]->isOn());
    // Order counts here: toggle 0 reports off before toggle 1 reports on.
    EXPECT_EQ(heard, (std::vector<std::pair<int, bool>>{{0, false}, {1, true}})) << "toggles already off stay quiet";

    heard.clear();
    engine::PointerEventData pointer;
    t[1]->OnPointerClick(pointer);
    EXPECT_TRUE(t[1]->isOn()) << "the last one on cannot be switched off";
    // The refused click still raises one event, carrying the unchanged state.
    EXPECT_EQ(heard, (std::vector<std::pair<int, bool>>{{1, true}}));
    EXPECT_EQ(group->ActiveToggles(), (std::vector<UIToggle*>{t[1]}));
}

TEST_F(UISliderToggleTest, SetIsOnWithoutNotifyChangesTheValueSilently) {
    UIToggleGroup* group = nullptr;
    std::vector<UIToggle*> t = Grouped(2, group);
    int events = 0;
    for (UIToggle* toggle : t) toggle->onValueChanged.Subscribe([&](bool) { ++events; });
    t[1]->SetIsOnWithoutNotify(true);
    EXPECT_TRUE(t[1]->isOn());
    EXPECT_FALSE(t[0]->isOn());
    // The counter listens to both toggles, so the one pushed off by the group must stay silent
    // too.
    EXPECT_EQ(events, 0);
}

}  // namespace
}  // namespace ui_test
