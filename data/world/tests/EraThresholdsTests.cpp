/*
 * Checks the lookups that read an era's own rows or the settings row and turn them into a level, a
 * threshold list or a number. The fixture's helpers attach capacity and stack rows to a chosen
 * era, and the tests add rows of another era or of none to show that these stay out of the result.
 * Settings are changed between calls, so each lookup has to read the row afresh.
 */
#include "data/world/EraThresholds.h"

#include <vector>

#include "data/core/DB_GameSettings.h"
#include "data/core/tests/TableFixture.h"
#include "data/world/DB_CurrencyCollectibleHpThreshold.h"
#include "data/world/DB_EvolverCapacity.h"

using namespace Vexa::World::Data;

namespace {

class EraThresholds : public TableFixture {
protected:
    static void AddCapacity(DB_Era* era, std::int64_t xp) {
        DB_EvolverCapacity::NewEntity(era, [&](DB_EvolverCapacity* row) { row->SetXP(xp); });
    }
    static void AddStack(DB_Era* era, int threshold) {
        DB_CurrencyCollectibleHpThreshold::NewEntity(
            era, [&](DB_CurrencyCollectibleHpThreshold* row) { row->SetThreshold(threshold); });
    }
};

}  // namespace

TEST_F(EraThresholds, CapacityLevelFromTheErasRows) {
    DB_Era* era = AddEra("A", nullptr);
    EXPECT_EQ(CapacityLevelFor(era, 1000), 1);  // no rows
    for (std::int64_t xp : {0, 200, 600}) AddCapacity(era, xp);
    AddCapacity(AddEra("B", nullptr), 50);  // another era's row does not count
    // 199 reaches only the row at 0, which gives level 1; 200 meets the second row exactly, and
    // 5000 is past all three.
    EXPECT_EQ(CapacityLevelFor(era, 199), 1);
    EXPECT_EQ(CapacityLevelFor(era, 200), 2);
    EXPECT_EQ(CapacityLevelFor(era, 5000), 3);
    EXPECT_EQ(CapacityLevelFor(nullptr, 5000), 1);
}

TEST_F(EraThresholds, StackThresholdsOfTheEraOnlyLargestFirst) {
    DB_Era* a = AddEra("A", nullptr);
    DB_Era* b = AddEra("B", nullptr);
    AddStack(a, 0);
    AddStack(b, 999);
    AddStack(a, 90);
    AddStack(a, 45);
    // Created without an era, so its 500 must be missing from the list of era A.
    DB_CurrencyCollectibleHpThreshold::NewEntity(
        [](DB_CurrencyCollectibleHpThreshold* row) { row->SetThreshold(500); });
    EXPECT_EQ(StackThresholdsFor(a), (std::vector<float>{90, 45, 0}));
    EXPECT_TRUE(StackThresholdsFor(nullptr).empty());
}

TEST_F(EraThresholds, SegmentIncrementAndLoopPercentFromTheDefaultSettings) {
    EXPECT_EQ(VirtualSegmentIncrementSetting(), 2);  // no row
    EXPECT_EQ(LoopThresholdPercentSetting(), 0);
    DB_GameSettings* settings = DB_GameSettings::NewEntity([](DB_GameSettings* row) { row->Setname("Default"); });
    settings->SetGateVirtualSegmentIncrement(5);
    EXPECT_EQ(VirtualSegmentIncrementSetting(), 5);
    // A negative increment gives the same 2 as having no settings row.
    settings->SetGateVirtualSegmentIncrement(-3);
    EXPECT_EQ(VirtualSegmentIncrementSetting(), 2);
    // The multiplier counts only once the loop has begun.
    settings->SetLoopThresholdMultiplier(25);
    EXPECT_EQ(LoopThresholdPercentSetting(), 0);
    settings->SetIsLevelLooped(true);
    EXPECT_EQ(LoopThresholdPercentSetting(), 25);
}
