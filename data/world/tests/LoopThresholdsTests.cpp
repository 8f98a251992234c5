/*
 * Checks the percentage raise applied to thresholds and health once levels loop: each value is
 * raised and rounded up on its own, and a result that is already whole must not be pushed up by
 * floating-point error.
 */
#include "data/world/LoopThresholds.h"

#include <gtest/gtest.h>

#include <limits>
#include <vector>

using Vexa::World::Data::LoopScaled;
using Vexa::World::Data::LoopScaledHealth;

TEST(LoopThresholds, RaisedByThePercentAndRoundedUp) {
    struct Case {
        const char* what;
        std::vector<float> values;
        int percent;
        std::vector<float> expected;
    };
    // Multiplying 100 by 1.1 in double precision gives slightly more than 110, and a plain
    // round-up would then return 111; the whole-number cases guard against that.
    const Case cases[] = {
        {"stack thresholds at 50 percent", {100, 50, 0}, 50, {150, 75, 0}},
        {"each value rounded up on its own", {101, 7}, 50, {152, 11}},
        {"level-end column health at 25 percent", {120}, 25, {150}},
        {"a whole result stays whole", {100, 250, 30}, 10, {110, 275, 33}},
        {"the same at 20 percent", {25, 90, 100}, 20, {30, 108, 120}},
        {"percentages that 1 + p / 100 cannot hold exactly", {100, 1000}, 14, {114, 1140}},
        {"the same at 68 percent", {150, 200}, 68, {252, 336}},
        {"no raise", {3, 6, 11}, 0, {3, 6, 11}},
        {"fractions round up", {2.5f}, 10, {3}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(LoopScaled(c.values, c.percent), c.expected);
    }
    EXPECT_EQ(LoopScaled(120.0, 25), 150.0);
}

TEST(LoopThresholds, AHealthPastTheFloatRangeIsInfinite) {
    constexpr float kMax = std::numeric_limits<float>::max();
    constexpr float kInf = std::numeric_limits<float>::infinity();
    EXPECT_EQ(LoopScaledHealth(kMax, 600), kInf);
    EXPECT_EQ(LoopScaledHealth(kInf, 10), kInf);
    EXPECT_EQ(LoopScaledHealth(kMax, 0), kMax);
    // One value overflowing to infinity leaves its neighbour alone: 10 still becomes 11.
    EXPECT_EQ(LoopScaled(std::vector<float>{kMax, 10}, 10), (std::vector<float>{kInf, 11}));
    EXPECT_EQ(LoopScaledHealth(39730.f, 10), 43703.f);
}
