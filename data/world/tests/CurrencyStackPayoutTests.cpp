/*
 * Checks the payout functions with hand-worked values: how boosts combine, how prestige bonuses
 * apply, and what rounding and clamping do at the edges. The functions are pure, so the tests need
 * no database and can run in any order.
 */
#include "data/world/CurrencyStackPayout.h"

#include <gtest/gtest.h>

#include <limits>
#include <optional>

using namespace Vexa::World::Data;

TEST(CurrencyStackPayout, IncomeFactorMultipliesEachBoost) {
    struct Case {
        const char* what;
        // The first four follow the parameter order of StackIncomeFactor; the last is the expected
        // result.
        float base, inLevel, gear, blessing, factor;
    };
    // Neutral inputs differ by column: 0 for the stats and the blessing, 1 for gear, since a gear
    // factor of 0 would wipe out the product. The row with all four boosts is 2 * 1.5 * 2 * 1.5 =
    // 9.
    const Case cases[] = {
        {"no boosts", 0.f, 0.f, 1.f, 0.f, 1.f},
        {"base stat 50%", 50.f, 0.f, 1.f, 0.f, 1.5f},
        {"in-level stat 20% on top", 50.f, 20.f, 1.f, 0.f, 1.8f},
        {"gear cash factor", 0.f, 0.f, 1.5f, 0.f, 1.5f},
        {"blessing fraction", 0.f, 0.f, 1.f, 0.25f, 1.25f},
        {"all four", 100.f, 50.f, 2.f, 0.5f, 9.f},
        {"a negative stat lowers it", -50.f, 0.f, 1.f, 0.f, 0.5f},
    };
    for (const Case& c : cases) {
        // Names the failing row in the output, as the expectation is shared by all of them.
        SCOPED_TRACE(c.what);
        EXPECT_FLOAT_EQ(StackIncomeFactor(c.base, c.inLevel, c.gear, c.blessing), c.factor);
    }
}

TEST(CurrencyStackPayout, MoneyAndGemRewardsApplyThePrestigeBonusAndRoundUp) {
    const std::optional<StackBreakBonus> none;
    const StackBreakBonus times3{3.f, false};
    const StackBreakBonus times3Doubled{3.f, true};
    EXPECT_EQ(StackMoneyReward(15.f, none), 15);
    EXPECT_EQ(StackMoneyReward(12.5f, none), 13) << "12.5 rounds up";
    EXPECT_EQ(StackMoneyReward(10.f, times3), 30);
    EXPECT_EQ(StackMoneyReward(10.f, times3Doubled), 60);
    EXPECT_EQ(StackMoneyReward(0.f, times3Doubled), 0) << "no income pays nothing";
    EXPECT_EQ(StackMoneyReward(-10.f, none), 0);
    // 3e9 lies above the int32 maximum of 2147483647, so the reward is held there instead of
    // wrapping.
    EXPECT_EQ(StackMoneyReward(3e9f, none), std::numeric_limits<std::int32_t>::max());

    EXPECT_EQ(StackGemBreakAmount(10, none), 10);
    // Gem counts are whole, so a fraction to round comes in through the multiplier.
    EXPECT_EQ(StackGemBreakAmount(10, StackBreakBonus{1.25f, false}), 13) << "12.5 rounds up";
    EXPECT_EQ(StackGemBreakAmount(10, times3), 30);
    EXPECT_EQ(StackGemBreakAmount(10, times3Doubled), 60);
    EXPECT_EQ(StackGemBreakAmount(0, times3Doubled), 0);
}

TEST(CurrencyStackPayout, GearDiamondBonusRoundsUpInSinglePrecision) {
    struct Case {
        std::int64_t amount;
        float percent;
        std::int64_t paid;
    };
    // Zero or negative percents and amounts come back unchanged. In the last row the raised value
    // passes the int64 range, so the result is clamped.
    const Case cases[] = {
        {13, 50.f, 20},  // 19.5 up
        {3, 50.f, 5},    // 4.5 up
        {10, 10.f, 11},  // 1.1f x 10 is 11 in single precision, not a hair above
        {10, 0.f, 10},
        {10, -20.f, 10},
        {0, 50.f, 0},
        {-4, 50.f, -4},
        {std::numeric_limits<std::int64_t>::max(), 50.f, std::numeric_limits<std::int64_t>::max()},
    };
    for (const Case& c : cases)
        EXPECT_EQ(GearDiamondBonus(c.amount, c.percent), c.paid) << c.amount << " at " << c.percent;
}
