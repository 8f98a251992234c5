/*
 * Pins the rule that turns XP into a capacity level: the number of rows whose threshold has been
 * reached, but at least 1.
 */
#include "data/world/EvolverCapacityLevel.h"

#include <gtest/gtest.h>

#include <vector>

using Vexa::World::Data::CapacityLevel;

TEST(EvolverCapacityLevel, CountsReachedThresholdsNeverBelowOne) {
    const std::vector<std::int64_t> rows{0, 100, 250, 500};
    struct Case {
        float xp;
        int level;
    };
    const Case cases[] = {{-5, 1}, {0, 1}, {99.9f, 1}, {100, 2}, {249, 2}, {250, 3}, {499, 3}, {500, 4}, {1e9f, 4}};
    for (const Case& c : cases) EXPECT_EQ(CapacityLevel(rows, c.xp), c.level) << "xp " << c.xp;
}

TEST(EvolverCapacityLevel, BelowTheFirstRowAndWithoutRows) {
    EXPECT_EQ(CapacityLevel({50, 150}, 10), 1);
    EXPECT_EQ(CapacityLevel({50, 150}, 150), 2);
    EXPECT_EQ(CapacityLevel({}, 1000), 1);
    // One reached row gives 1, the same as none; level 2 needs a second row.
    EXPECT_EQ(CapacityLevel({40}, 40), 1);
}
