#include "data/world/CurrencyStackThresholds.h"

#include <gtest/gtest.h>

#include <vector>

using namespace Vexa::World::Data;

TEST(CurrencyStackThresholds, BaseListIsLargestFirst) {
    EXPECT_EQ(StackBaseThresholds({0, 100, 50, 50}), (std::vector<float>{100, 50, 50, 0}));
    EXPECT_TRUE(StackBaseThresholds({}).empty());
}

TEST(CurrencyStackThresholds, CapacityMultiplierSpreadsRewardLevels) {
    struct Case {
        const char* what;
        std::vector<float> base;
        float m;
        std::vector<float> expected;
    };
    const Case cases[] = {
        {"m 1.5, three rewards, 100 down to 0", {100, 75, 50, 0}, 1.5f, {150, 120, 90, 60, 30, 0}},
        {"no multiplier", {100, 50, 0}, 1.0f, {100, 50, 0}},
        {"below 1 leaves the list", {100, 50, 0}, 0.5f, {100, 50, 0}},
        {"a single row keeps one entry", {80}, 2.0f, {160}},
        {"rounded up", {10, 0}, 1.25f, {13, 7, 0}},
        {"m 1.1 over ten rewards gives eleven, not twelve",
         {100, 90, 80, 70, 60, 50, 40, 30, 20, 10, 0},
         1.1f,
         {110, 100, 90, 80, 70, 60, 50, 40, 30, 20, 10, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(StackScaledThresholds(c.base, c.m), c.expected);
    }
}

TEST(CurrencyStackThresholds, CrossedRewardLevels) {
    const std::vector<float> t{150, 120, 90, 60, 30, 0};
    struct Case {
        float health;
        int crossed;
    };
    const Case cases[] = {{150, 0}, {121, 0}, {120, 1}, {100, 1}, {60, 3}, {1, 4}, {0, 5}};
    for (const Case& c : cases) EXPECT_EQ(StackCrossedCount(t, c.health), c.crossed) << "health " << c.health;
    // Equal values are crossed by the same hit, each its own reward.
    EXPECT_EQ(StackCrossedCount({100, 50, 50, 0}, 50), 2);
    // Fewer than two entries: no reward level.
    EXPECT_EQ(StackCrossedCount({100}, 0), 0);
    EXPECT_EQ(StackCrossedCount({}, 0), 0);
}

TEST(CurrencyStackThresholds, PartsHiddenPerReward) {
    // Six entries, five rewards, 9 parts: floor(8 / 4 * j) up to the last, which hides all.
    const int hidden[] = {StackPartsHiddenAt(1, 6, 9), StackPartsHiddenAt(2, 6, 9), StackPartsHiddenAt(4, 6, 9),
                          StackPartsHiddenAt(5, 6, 9)};
    EXPECT_EQ(hidden[0], 2);
    EXPECT_EQ(hidden[1], 4);
    EXPECT_EQ(hidden[2], 8);
    EXPECT_EQ(hidden[3], 9);
    // {H, 0}: the one reward hides everything at once.
    EXPECT_EQ(StackPartsHiddenAt(1, 2, 7), 7);
    EXPECT_EQ(StackPartsHiddenAt(1, 6, 0), 0);
    // 2 parts over 51 entries: reward 49 hides floor(1 / 49 * 49) = 1 part, not 0.
    EXPECT_EQ(StackPartsHiddenAt(49, 51, 2), 1);
    EXPECT_EQ(StackPartsHiddenAt(48, 51, 2), 0);
}
