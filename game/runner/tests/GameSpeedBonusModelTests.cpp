// The game-speed buff's countdown text and runner-boost step, which need no settings row.
#include <gtest/gtest.h>

#include "game/runner/GameSpeedBonusModel.h"
#include "platform/engine/DateTime.h"
#include "platform/engine/TimeSpan.h"
#include "platform/engine/testing/Harness.h"

namespace {

using Vexa::Game::Managers::eVIPRunnerBoostStep;
using Vexa::Game::Managers::GameSpeedBonusModel;

// Harness comes before Now() so the end times are built on its clock. Whole minutes are not folded
// into hours: 3725 s is 62 x 60 + 5. Fractions are cut, not rounded, so 59.9 s shows 59, and an
// end time already past shows zero instead of a negative count.
TEST(GameSpeedBonusModel, TheCountdownShowsWholeMinutesAndSeconds) {
    engine::testing::Harness h;
    const engine::DateTime now = engine::DateTime::Now();
    const struct {
        double seconds;
        const char* text;
    } cases[] = {{3725.0, "62m 5s"}, {59.9, "0m 59s"}, {0.0, "0m 0s"}, {-30.0, "0m 0s"}};
    for (const auto& c : cases)
        EXPECT_EQ(GameSpeedBonusModel::FormatBuffTimeRemaining(now + engine::TimeSpan::FromSeconds(c.seconds)), c.text)
            << c.seconds;
}

// The step is read through static calls, so it could leak from one run to the next. The inner
// scope destroys the first harness before the second is built, and the X1_5 set there must be
// gone.
TEST(GameSpeedBonusModel, TheStepStartsAtX2AtEveryStartOfTheProgram) {
    {
        engine::testing::Harness h;
        EXPECT_EQ(GameSpeedBonusModel::GetCurrentRunnerBoostStep(), eVIPRunnerBoostStep::X2);
        GameSpeedBonusModel::SetRunnerBoostStep(eVIPRunnerBoostStep::X1_5);
        EXPECT_EQ(GameSpeedBonusModel::GetRunnerBoostStepDisplayString(), "x1.5");
        EXPECT_FLOAT_EQ(GameSpeedBonusModel::GetRunnerBoostBlend(eVIPRunnerBoostStep::X1_5), 0.5f);
        EXPECT_FLOAT_EQ(GameSpeedBonusModel::GetActiveMoveSpeedMultiplier(), 1.f);  // no settings, no buff
    }
    engine::testing::Harness next;  // a new start of the program
    EXPECT_EQ(GameSpeedBonusModel::GetCurrentRunnerBoostStep(), eVIPRunnerBoostStep::X2);
}

}  // namespace
