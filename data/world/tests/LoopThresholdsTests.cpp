#include "data/world/LoopThresholds.h"

#include <gtest/gtest.h>

#include <vector>

using Vexa::World::Data::LoopScaled;

TEST(LoopThresholds, RaisedByThePercentAndRoundedUp) {
    struct Case {
        const char* what;
        std::vector<float> values;
        int percent;
        std::vector<float> expected;
    };
    const Case cases[] = {
        {"stack thresholds at 50 percent", {100, 50, 0}, 50, {150, 75, 0}},
        {"each value rounded up on its own", {101, 7}, 50, {152, 11}},
        {"level-end column health at 25 percent", {120}, 25, {150}},
        {"a whole result stays whole", {100, 250, 30}, 10, {110, 275, 33}},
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
