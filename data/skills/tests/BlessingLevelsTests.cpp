/*
 * Checks the blessing level lookups and the XP climb on small made-up tables, then on the rows of
 * the first shipped blessing. The functions under test are templates over the row type, so the
 * made-up cases need no database. Progress is passed from one activation to the next, so each
 * expected pair builds on the one before it.
 */
#include "data/skills/BlessingLevels.h"

#include <gtest/gtest.h>

#include <climits>

#include "data/skills/DB_BlessingLevelTable.h"
#include "data/skills/DB_Blessings.h"
#include "data/weapons/tests/FakeRows.h"
#include "game/testing/ShippedDatabase.h"

namespace Vexa::Data {
namespace {

// Offers the accessors the templates call, plus Value to tell rows apart. It defaults to 0, so the
// XP cases can leave it out.
struct FakeLevel {
    int level;
    int threshold;
    float value = 0.0f;
    int Level() const { return level; }
    int XPThreshold() const { return threshold; }
    float Value() const { return value; }
};

using LevelTable = Testing::FakeRows<FakeLevel>;

// Successive activations from a blessing never activated, each giving 25 XP.
TEST(BlessingLevels, ActivationsClimbUntilALevelIsNeverLeftOrTheTopIsReached) {
    struct Case {
        const char* what;
        LevelTable table;
        std::vector<BlessingProgress> afterEachGain;
    };
    // In the first table 25 XP pays level 1's 10 and leaves 15; the next gain makes 40, pays 20
    // and leaves 20 at level 3, whose threshold of 0 lets XP pile up. In the second, 20 + 25 = 45
    // is cut to the top threshold of 30. In the third, one gain pays 5 three times and leaves 10
    // at level 4.
    const Case cases[] = {
        {"top level never left", {{1, 10}, {2, 20}, {3, 0}}, {{2, 15}, {3, 20}, {3, 45}, {3, 70}}},
        {"top level caps its XP", {{1, 10}, {2, 20}, {3, 30}}, {{2, 15}, {3, 20}, {3, 30}, {3, 30}}},
        {"several levels at once", {{1, 5}, {2, 5}, {3, 5}, {4, 100}}, {{4, 10}, {4, 35}}},
        {"no level rows: XP still gathers", {}, {{1, 25}, {1, 50}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // Starts at level 0, which the first gain raises to 1.
        BlessingProgress progress;
        for (const BlessingProgress& expected : c.afterEachGain) {
            progress = AddBlessingXP(c.table.rows, progress, 25);
            EXPECT_EQ(progress.CurrentLevel, expected.CurrentLevel);
            EXPECT_EQ(progress.CurrentXP, expected.CurrentXP);
        }
    }
}

TEST(BlessingLevels, NoGainChangesNothing) {
    const LevelTable table{{1, 10}, {2, 20}};
    // A gain of 0 returns before level 0 is raised to 1, so the blessing still counts as never
    // activated.
    EXPECT_EQ(AddBlessingXP(table.rows, BlessingProgress{0, 0}, 0), (BlessingProgress{0, 0}));
}

// Saved counters at the top of their range stay there instead of wrapping below 0.
TEST(BlessingLevels, SavedCountersAtTheirLimitsHold) {
    const LevelTable neverLeft{{1, 10}, {2, 0}};
    EXPECT_EQ(AddBlessingXP(neverLeft.rows, BlessingProgress{2, INT_MAX - 10}, 25), (BlessingProgress{2, INT_MAX}));
    const LevelTable capped{{1, 10}, {2, 20}};
    // No row has level INT_MAX, so the top row stands in with its threshold of 20. 3 + 25 = 28
    // meets it, there is no next level, and the XP is cut to 20 while the saved level stays.
    EXPECT_EQ(AddBlessingXP(capped.rows, BlessingProgress{INT_MAX, 3}, 25), (BlessingProgress{INT_MAX, 20}));
}

TEST(BlessingLevels, LevelRowsAreFoundByLevel) {
    // Out of order, with a repeated top level: the first of equals is found by level, the last
    // stands in for a level past the table.
    const LevelTable table{{2, 20, 0.2f}, {1, 10, 0.1f}, {5, 0, 0.5f}, {3, 30, 0.3f}, {5, 0, 0.55f}};
    struct Case {
        int currentLevel;
        float currentValue;
        bool hasNext;
    };
    // Level 3 has no next although level 5 exists, because only a row of exactly level 4 would
    // count. Level 5 finds the first of the equal rows, 0.5, while 7 falls back to the last, 0.55.
    const Case cases[] = {
        {0, 0.1f, true},  {1, 0.1f, true},   {2, 0.2f, true},         {3, 0.3f, false},
        {5, 0.5f, false}, {7, 0.55f, false}, {INT_MAX, 0.55f, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "level " << c.currentLevel);
        const FakeLevel* current = CurrentBlessingLevelRow(table.rows, c.currentLevel);
        ASSERT_NE(current, nullptr);
        EXPECT_FLOAT_EQ(current->Value(), c.currentValue);
        EXPECT_EQ(NextBlessingLevelRow(table.rows, c.currentLevel) != nullptr, c.hasNext);
    }
    const LevelTable empty{};
    EXPECT_EQ(CurrentBlessingLevelRow(empty.rows, 1), nullptr);
}

// A shipped blessing climbs its own level table, one activation's fill at a time.
TEST(BlessingLevels, ShippedBlessingReachesItsTopLevel) {
    Testing::ShippedDatabase shipped;
    ASSERT_GT(DB_Blessings::CountEntities(), 0);
    const auto rows = DB_Blessings::GetEntity(0)->BlessingLevelTable();
    ASSERT_FALSE(rows.empty());
    BlessingProgress progress;
    // 1000 activations give 10000 XP, so the thresholds below the top level must add up to no more
    // than that.
    for (int activation = 0; activation < 1000; ++activation) progress = AddBlessingXP(rows, progress, 10);
    // Expects the shipped rows to end with the highest level.
    EXPECT_EQ(progress.CurrentLevel, rows.back()->Level());
    EXPECT_EQ(NextBlessingLevelRow(rows, progress.CurrentLevel), nullptr);
}

}  // namespace
}  // namespace Vexa::Data
