#include <gtest/gtest.h>

#include <cstdint>
#include <string>

#include "core/TimeExtensions.h"
#include "platform/canvas/RectTransform.h"
#include "platform/canvas/Text.h"
#include "platform/engine/testing/Harness.h"
#include "ui/framework/CountdownText.h"

namespace ui_test {
namespace {

using Vexa::Core::Utilities::TimeExtensions;
using Vexa::UI::Core::Components::CountdownText;

engine::Text* NewText(const char* name) {
    return engine::GameObject::Create<engine::RectTransform>(name)->AddComponent<engine::Text>();
}

// The countdown ticks down by a fraction of a second at a time across whole seconds, minutes and
// hours, through zero into the past: at every step the text reads as the duration text would.
TEST(CountdownTextTest, ReadsAsTheDurationTextAtEveryStep) {
    engine::testing::Harness h;
    engine::Text* text = NewText("Timer");
    CountdownText countdown;
    constexpr std::int64_t tick = engine::TimeSpan::TicksPerSecond;
    const std::int64_t starts[] = {3 * tick + tick / 2, 61 * tick, engine::TimeSpan::TicksPerHour + tick, tick / 3};
    for (const std::int64_t start : starts) {
        for (std::int64_t ticks = start; ticks > start - 3 * tick; ticks -= tick / 7) {
            const engine::TimeSpan remaining(ticks);
            countdown.Show(text, remaining);
            ASSERT_EQ(text->text(), TimeExtensions::GetPrettyTime(remaining)) << ticks;
        }
    }
}

// Within one shown second the countdown writes again when its text was changed by someone else or
// it is shown on another text; a missing text is skipped.
TEST(CountdownTextTest, WritesAgainWhenItsTextNoLongerHoldsIt) {
    engine::testing::Harness h;
    engine::Text* first = NewText("First");
    engine::Text* second = NewText("Second");
    CountdownText countdown;
    const engine::TimeSpan remaining = engine::TimeSpan::FromSeconds(75.25);
    countdown.Show(first, remaining);
    EXPECT_EQ(first->text(), "1m 15s");
    first->SetText("other");
    countdown.Show(first, remaining);
    EXPECT_EQ(first->text(), "1m 15s");
    countdown.Show(second, remaining);
    EXPECT_EQ(second->text(), "1m 15s");
    countdown.Show(nullptr, remaining);
    second->SetText("");
    countdown.Show(second, engine::TimeSpan::FromSeconds(75.5));
    EXPECT_EQ(second->text(), "1m 15s");
}

// A keyed text is made again when its second or its state changes, and only then: a state that
// flips within one second (a refresh coming ready, a card ending) shows at once.
TEST(CountdownTextTest, AKeyedTextFollowsItsSecondAndItsState) {
    engine::testing::Harness h;
    engine::Text* text = NewText("Keyed");
    CountdownText countdown;
    int made = 0;
    const auto show = [&](double seconds, bool ready) {
        const engine::TimeSpan remaining = engine::TimeSpan::FromSeconds(seconds);
        countdown.ShowKeyed(text, CountdownText::KeyOf(remaining, ready ? 1 : 0), [&] {
            ++made;
            return ready ? std::string("Ready") : TimeExtensions::GetPrettyTime(remaining);
        });
    };
    struct Step {
        double seconds;
        bool ready;
        const char* reads;
        int made;
    };
    const Step steps[] = {
        {2.75, false, "2s", 1},  {2.25, false, "2s", 1}, {1.5, false, "1s", 2},  {1.25, true, "Ready", 3},
        {1.0, true, "Ready", 3}, {0.5, false, "0s", 4},  {-0.5, false, "0s", 4}, {-1.5, false, "-1s", 5},
    };
    for (const Step& step : steps) {
        show(step.seconds, step.ready);
        EXPECT_EQ(text->text(), step.reads) << step.seconds;
        EXPECT_EQ(made, step.made) << step.seconds;
    }
    text->SetText("other");
    show(-1.25, false);
    EXPECT_EQ(text->text(), "-1s");
}

}  // namespace
}  // namespace ui_test
