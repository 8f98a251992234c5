#include "data/world/LevelLayoutRule.h"

#include <gtest/gtest.h>

#include <vector>

using Vexa::World::Data::IsAtOrAfter;
using Vexa::World::Data::LayoutPosition;
using Vexa::World::Data::LayoutRowIndex;

TEST(LevelLayoutRule, PlaysEveryRowOnceThenLoopsFromTheClampedLoopIndex) {
    struct Case {
        int layouts, loopIndex;
        std::vector<int> rowsFromLevel0;
    };
    const Case cases[] = {
        {5, 2, {0, 1, 2, 3, 4, 2, 3, 4, 2, 3, 4}},
        {3, 0, {0, 1, 2, 0, 1, 2, 0}},
        {4, 99, {0, 1, 2, 3, 3, 3, 3}},  // past the end: the last row repeats
        {4, 3, {0, 1, 2, 3, 3, 3}},
        {4, -3, {0, 1, 2, 3, 0, 1}},  // negative: the whole list repeats
        {1, 0, {0, 0, 0}},
        {1, 5, {0, 0, 0}},
        {10, 5, {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 5, 6, 7, 8, 9, 5}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "n=" << c.layouts << " L=" << c.loopIndex);
        for (int i = 0; i < static_cast<int>(c.rowsFromLevel0.size()); ++i) {
            EXPECT_EQ(LayoutRowIndex(c.layouts, c.loopIndex, i), c.rowsFromLevel0[i]) << "level " << i;
        }
    }
}

TEST(LevelLayoutRule, NoRowWithoutLayoutsOrForANegativeLevel) {
    EXPECT_EQ(LayoutRowIndex(0, 0, 0), -1);
    EXPECT_EQ(LayoutRowIndex(0, 5, 7), -1);
    EXPECT_EQ(LayoutRowIndex(5, 2, -1), -1);
    // Far past the end the rule stays inside the loop.
    EXPECT_EQ(LayoutRowIndex(5, 2, 1'000'000'000), 2 + (1'000'000'000 - 5) % 3);
}

TEST(LayoutPosition, ComparesTimelineThenEraThenLevel) {
    const LayoutPosition step{1, 1, 3};
    struct Case {
        LayoutPosition player;
        bool atOrAfter;
    };
    const Case cases[] = {
        {{1, 1, 3}, true},                      // equal counts as reached
        {{1, 1, 4}, true},  {{1, 2, 0}, true},  // a later era, whatever the level
        {{2, 0, 0}, true},                      // an earlier era of a later timeline is still after
        {{1, 1, 2}, false}, {{1, 0, 9}, false}, {{0, 2, 9}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.player.timeline << "," << c.player.era << "," << c.player.level);
        EXPECT_EQ(IsAtOrAfter(c.player, step), c.atOrAfter);
    }
}
