/*
 * Checks how much a regenerating balance gains for the time since its last update, and when the
 * next gain is due. ComputeRefill takes the stored values and the present time and returns a step
 * that says what to pay and whether the clock restarts. The two answers are separate, since a step
 * can restart the clock and pay nothing. The times are offsets from one fixed start, so the
 * results do not depend on when the tests run.
 */
#include "data/core/RegenerationRefill.h"

#include <gtest/gtest.h>

#include <limits>

using namespace Vexa::Game::Managers::BalanceRegeneration;
using engine::DateTime;
using engine::TimeSpan;

namespace {

const DateTime kStart(2026, 3, 1, 12, 0, 0, engine::DateTimeKind::Local);

// The braces fill the struct in its own order, with the maximum second, unlike the parameters. The
// maximum and the amount per cycle have the same type, so swapping them would still compile.
RegenerationValues Energy(std::int64_t amount, float cycle = 5.0f, std::int64_t perCycle = 1, std::int64_t max = 10) {
    return {amount, max, cycle, perCycle, kStart};
}

DateTime After(double minutes) { return kStart.AddMinutes(minutes); }

}  // namespace

TEST(RegenerationRefill, PaysWholeCyclesCappedAndRestartsTheClock) {
    struct Case {
        const char* what;
        RegenerationValues values;
        double minutes;
        RefillStep expected;
    };
    // Worked through: 17 minutes hold 3 whole cycles of 5. 600 minutes hold 120, but from 4 there
    // is room for only 6. Two cycles of 2 make 4, and from 7 only 3 fit below 10.
    const Case cases[] = {
        {"one full cycle", Energy(4), 5.0, {true, 1}},
        {"part of a cycle", Energy(4), 4.9, {false, 0}},
        {"several cycles at once", Energy(4), 17.0, {true, 3}},
        {"capped at the maximum", Energy(4), 600.0, {true, 6}},
        {"2.5 minute cycles, 6 minutes: the sixth minute is lost", Energy(0, 2.5f), 6.0, {true, 2}},
        {"several per cycle, capped", Energy(7, 5.0f, 2), 10.0, {true, 3}},
        {"clock in the future", Energy(4), -30.0, {false, 0}},
        {"already full", Energy(10), 60.0, {false, 0}},
        {"above the maximum after a payment", Energy(25), 60.0, {false, 0}},
        {"zero cycle length never refills", Energy(4, 0.0f), 60.0, {false, 0}},
        {"negative cycle length never refills", Energy(4, -5.0f), 60.0, {false, 0}},
        {"no amount per cycle: clock moves, nothing paid", Energy(4, 5.0f, 0), 10.0, {true, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(ComputeRefill(c.values, After(c.minutes)), c.expected);
    }
}

TEST(RegenerationRefill, HugeAbsenceDoesNotOverflow) {
    RegenerationValues values =
        Energy(0, 0.0001f, std::numeric_limits<std::int64_t>::max() / 2, std::numeric_limits<std::int64_t>::max());
    // The longest span the clock can express, with half the 64-bit maximum due per cycle: three
    // cycles would already exceed the range, so the payment has to be capped without multiplying
    // past it.
    values.lastUpdateTime = DateTime::MinValue;
    const RefillStep step = ComputeRefill(values, DateTime::MaxValue);
    EXPECT_TRUE(step.restartClock);
    EXPECT_EQ(step.pay, std::numeric_limits<std::int64_t>::max());
}

TEST(RegenerationRefill, NextAndRemainingTime) {
    EXPECT_EQ(NextGenerationTime(kStart, 2.5f), kStart + TimeSpan::FromSeconds(150));
    EXPECT_EQ(RemainingTime(kStart, 5.0f, After(2.0)), TimeSpan::FromMinutes(3));
    // Overdue: negative.
    EXPECT_EQ(RemainingTime(kStart, 5.0f, After(7.0)), TimeSpan::FromMinutes(-2));
    EXPECT_TRUE(IsRegenerating(9, 10));
    // The maximum itself already counts as full.
    EXPECT_FALSE(IsRegenerating(10, 10));
}
