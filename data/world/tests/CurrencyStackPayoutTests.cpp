#include "data/world/CurrencyStackPayout.h"

#include <gtest/gtest.h>

#include <limits>
#include <optional>

using namespace Vexa::World::Data;

TEST(CurrencyStackPayout, IncomeFactorMultipliesEachBoost) {
    struct Case {
        const char* what;
        float base, inLevel, gear, blessing, factor;
    };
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
        SCOPED_TRACE(c.what);
        EXPECT_FLOAT_EQ(StackIncomeFactor(c.base, c.inLevel, c.gear, c.blessing), c.factor);
    }
}

TEST(CurrencyStackPayout, MoneyAndGemRewardsApplyThePrestigeBonusAndRoundUp) {
    const std::optional<StackBreakBonus> none;
    const StackBreakBonus times3{3.f, false};
    const StackBreakBonus times3Doubled{3.f, true};
    EXPECT_EQ(StackMoneyReward(10.f, 1.5f, none), 15);
    EXPECT_EQ(StackMoneyReward(10.f, 1.25f, none), 13) << "12.5 rounds up";
    EXPECT_EQ(StackMoneyReward(10.f, 1.f, times3), 30);
    EXPECT_EQ(StackMoneyReward(10.f, 1.f, times3Doubled), 60);
    EXPECT_EQ(StackMoneyReward(0.f, 2.f, times3Doubled), 0) << "no income pays nothing";
    EXPECT_EQ(StackMoneyReward(10.f, -1.f, none), 0);
    EXPECT_EQ(StackMoneyReward(3e9f, 1.f, none), std::numeric_limits<std::int32_t>::max());

    EXPECT_EQ(StackGemReward(10, 0.f, none), 10);
    EXPECT_EQ(StackGemReward(10, 25.f, none), 13) << "the gear percent, rounded up";
    EXPECT_EQ(StackGemReward(10, 0.f, times3), 30);
    EXPECT_EQ(StackGemReward(10, 50.f, times3Doubled), 90);
    EXPECT_EQ(StackGemReward(0, 50.f, times3Doubled), 0);
}
