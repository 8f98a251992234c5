/*
 * Checks how a list of cost rows and a current level become one result: the current value, whether
 * the stat is maxed, and the value, cost, currency and required level of the next step. The rows
 * are plain fakes with the accessors the reader calls, so no database is loaded. The cases cover
 * rows out of order, gaps, duplicates and an empty list.
 */
#include "data/skills/PrestigeCostTable.h"

#include <gtest/gtest.h>

#include <climits>

#include "data/weapons/tests/FakeRows.h"

namespace Vexa::Data {
namespace {

struct FakeCurrency {};
// One shared object is enough, because the tests only ask whether a currency pointer is set.
FakeCurrency prestige;

struct FakeCost {
    int level;
    float value;
    int64_t cost = 0;
    int required = 0;
    int Level() const { return level; }
    float Value() const { return value; }
    int64_t Cost() const { return cost; }
    FakeCurrency* Currency() const { return &prestige; }
    int RequiredPrestigeLevel() const { return required; }
};

using CostList = Testing::FakeRows<FakeCost>;

TEST(PrestigeCostTable, ReadsLevelsByValueNotPosition) {
    // The rows stand in the order 3, 1, 2, so reading by index would give wrong values. Level 1
    // must give 10 now and 20 next, at cost 4.
    const CostList list{{3, 30.0f, 8, 2}, {1, 10.0f, 2, 0}, {2, 20.0f, 4, 1}};
    struct Case {
        int level;
        float current;
        bool maxed;
        float next;
        int64_t cost;
        int required;
    };
    const Case cases[] = {
        {0, 0.0f, false, 10.0f, 2, 0},
        {1, 10.0f, false, 20.0f, 4, 1},
        {2, 20.0f, false, 30.0f, 8, 2},
        // Past the table, up to a saved level with no next: the highest level's value.
        {3, 30.0f, true, 30.0f, -1, 0},
        {5, 30.0f, true, 30.0f, -1, 0},
        {INT_MAX, 30.0f, true, 30.0f, -1, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "level " << c.level);
        const auto r = ReadPrestigeCostTable(list.rows, c.level);
        EXPECT_FLOAT_EQ(r.CurrentValue, c.current);
        EXPECT_EQ(r.IsMaxed, c.maxed);
        EXPECT_FLOAT_EQ(r.NextValue, c.next);
        EXPECT_EQ(r.NextCost, c.cost);
        // The currency pointer is set exactly when there is a next step to pay for.
        EXPECT_EQ(r.NextCostCurrency != nullptr, !c.maxed);
        EXPECT_EQ(r.NextRequiredPrestigeLevel, c.required);
    }
}

// The next step must be the current level plus one. With rows 1 and 3, level 2 is absent, so the
// stat counts as maxed, and the next value is the highest level's 30, not the current 10.
TEST(PrestigeCostTable, GapInLevelsMaxesTheStat) {
    const CostList list{{1, 10.0f}, {3, 30.0f}};
    const auto r = ReadPrestigeCostTable(list.rows, 1);
    EXPECT_TRUE(r.IsMaxed);
    EXPECT_FLOAT_EQ(r.CurrentValue, 10.0f);
    EXPECT_FLOAT_EQ(r.NextValue, 30.0f);
}

TEST(PrestigeCostTable, LevelZeroIgnoresALevelZeroRow) {
    // Level 0 means nothing bought, so its value is 0 even though a row offers 99.
    const CostList list{{0, 99.0f}, {1, 5.0f}};
    EXPECT_FLOAT_EQ(ReadPrestigeCostTable(list.rows, 0).CurrentValue, 0.0f);
}

TEST(PrestigeCostTable, DuplicateLevelsUseTheFirst) {
    const CostList list{{1, 10.0f, 3}, {1, 50.0f, 7}, {2, 60.0f, 9}, {2, 70.0f, 1}};
    const auto r = ReadPrestigeCostTable(list.rows, 1);
    EXPECT_FLOAT_EQ(r.CurrentValue, 10.0f);
    // Level 2 also has two rows; the first one's cost 9 wins over 1.
    EXPECT_EQ(r.NextCost, 9);
    // The highest level's first row stands in when the current level has no row.
    EXPECT_FLOAT_EQ(ReadPrestigeCostTable(list.rows, 4).CurrentValue, 60.0f);
}

TEST(PrestigeCostTable, EmptyTableIsMaxedWithNoValue) {
    const CostList list{};
    const auto r = ReadPrestigeCostTable(list.rows, 2);
    EXPECT_TRUE(r.IsMaxed);
    EXPECT_FLOAT_EQ(r.CurrentValue, 0.0f);
    EXPECT_FLOAT_EQ(r.NextValue, 0.0f);
    EXPECT_EQ(r.NextCost, -1);
}

}  // namespace
}  // namespace Vexa::Data
