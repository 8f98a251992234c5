/*
 * Checks the gate health arithmetic from curve to segment: a curve is scaled by a base power and
 * summed into a list of thresholds, the list is extended past its end by a growing step, and
 * accumulated damage is turned into a segment index against it. The tests call static functions
 * and compare the results with worked tables. Just the last test needs an engine harness and a
 * database, because the increment for the extension is read from a settings row.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <vector>

#include "data/Tables.h"
#include "data/core/DB_GameSettings.h"
#include "game/combat/GateHealthCalculator.h"
#include "platform/engine/testing/Harness.h"
#include "platform/tabledb/Database.h"

using Vexa::Game::Helpers::GateHealthCalculator;

namespace {

// The expected values are running totals, not single steps, with one entry for each curve entry.
struct ThresholdCase {
    const char* name;
    float basePower;
    float exponent;
    std::vector<std::int32_t> curve;
    std::vector<float> expected;
};

}  // namespace

// A step is the curve entry times basePower raised to the exponent, rounded up, then added to the
// total. Power 16 with exponent 0.5 gives scale 4, so a first entry of 2 yields 8. Rounding is per
// step: power 2 scales each entry of 1 to 1.41, so the totals are 2 and 4, while rounding the sum
// 2.83 would end at 3.
TEST(GateHealthCalculator, ThresholdsAccumulateScaledCurveSteps) {
    const std::vector<ThresholdCase> cases = {
        {"weapon curve, power 16",
         16.f,
         0.5f,
         GateHealthCalculator::GetDefaultCurve(false),
         {8, 16, 28, 40, 64, 100, 148, 208, 280, 360}},
        {"power below 1 and bad exponent give scale 1", 0.3f, -1.f, {2, 3}, {2, 5}},
        {"negative entries count as 0", 4.f, 0.5f, {3, -5, 1}, {6, 6, 8}},
        {"fractional steps round up", 2.f, 0.5f, {1, 1}, {2, 4}},
        {"water curve, power 1",
         1.f,
         0.5f,
         GateHealthCalculator::GetDefaultCurve(true),
         {1, 2, 4, 6, 9, 13, 18, 24, 31, 39}},
        {"empty curve", 16.f, 0.5f, {}, {}},
    };
    for (const ThresholdCase& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(GateHealthCalculator::ComputeThresholds(c.basePower, c.exponent, &c.curve), c.expected);
    }
    EXPECT_TRUE(GateHealthCalculator::ComputeThresholds(16.f, 0.5f, nullptr).empty());
}

// Past the end, the step starts from the last one in the list and gains the increment each time.
// The weapon list ends 280, 360, a step of 80, so index 10 is 360 + 82 = 442 and index 11 is 442 +
// 84 = 526. A list of one entry measures its step from zero: 5, then 5 + 7 = 12, then 12 + 9 = 21.
TEST(GateHealthCalculator, ThresholdsBeyondTheCurveGrowByTheIncrement) {
    const std::vector<std::int32_t> curve = GateHealthCalculator::GetDefaultCurve(false);
    const std::vector<float> weapon = GateHealthCalculator::ComputeThresholds(16.f, 0.5f, &curve);
    const std::vector<float> single{5.f};
    struct Case {
        const std::vector<float>* thresholds;
        int index;
        int increment;
        float expected;
    };
    const std::vector<Case> cases =
        {
            {&weapon, 9, 2, 360},  {&weapon, 10, 2, 442}, {&weapon, 11, 2, 526},
            {&weapon, 10, 0, 442},  // an increment below 1 counts as 2
            {&weapon, 10, 5, 445}, {&single, 0, 2, 5},    {&single, 1, 2, 12},
            {&single, 2, 2, 21},   {&weapon, -1, 2, 0},
        };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "index " << c.index << " inc " << c.increment);
        EXPECT_FLOAT_EQ(GateHealthCalculator::GetThresholdAt(c.index, c.thresholds, c.increment), c.expected);
    }
    EXPECT_EQ(GateHealthCalculator::GetThresholdAt(0, nullptr, 2), 0.f);
}

// The result is the highest index whose threshold is reached, with 0 as the floor, so crossing the
// first threshold changes nothing: 8 up to 15.9 stays at 0 and 16 gives 1.
TEST(GateHealthCalculator, SegmentIndexCountsReachedThresholds) {
    const std::vector<float> thresholds{8, 16, 28};
    const std::vector<float> zeros{0, 0, 0};
    struct Case {
        const std::vector<float>* thresholds;
        float damage;
        int expected;
    };
    const std::vector<Case> cases = {
        {&thresholds, 0, 0},  {&thresholds, 15.9f, 0}, {&thresholds, 16, 1},  // equal reaches it
        {&thresholds, 27, 1}, {&thresholds, 28, 2},    {&thresholds, 42, 3},  // first virtual threshold: 28 + 12 + 2
        {&thresholds, 41, 2}, {&zeros, 1000, 0},       {nullptr, 1000, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "damage " << c.damage);
        EXPECT_EQ(GateHealthCalculator::ResolveSegmentIndexForCumulativeDamage(c.damage, c.thresholds, 2), c.expected);
    }
}

TEST(GateHealthCalculator, SegmentSearchEndsForHugeAndNonFiniteDamage) {
    const std::vector<float> thresholds{2, 4, 7};
    // Beyond the list each step grows: the search agrees with a plain walk where one is cheap.
    for (float damage : {7.f, 11.f, 100.f, 5000.f, 123456.f}) {
        SCOPED_TRACE(damage);
        // For this list, index 2 + n lies at n * n + 4 * n + 7, so damage 123456 stops the walk at
        // index 351.
        int walked = 0;
        while (damage >= GateHealthCalculator::GetThresholdAt(walked + 1, &thresholds, 2)) ++walked;
        EXPECT_EQ(GateHealthCalculator::ResolveSegmentIndexForCumulativeDamage(damage, &thresholds, 2), walked);
    }
    const float huge = std::numeric_limits<float>::max();
    const int atMax = GateHealthCalculator::ResolveSegmentIndexForCumulativeDamage(huge, &thresholds, 2);
    EXPECT_GT(atMax, 1000000);
    EXPECT_GE(huge, GateHealthCalculator::GetThresholdAt(atMax, &thresholds, 2));
    // Infinity passes any finite threshold, so the search needs a cap; one below the int maximum,
    // index + 1 still fits in an int. NaN compares false with everything and ends at 0.
    EXPECT_EQ(GateHealthCalculator::ResolveSegmentIndexForCumulativeDamage(std::numeric_limits<float>::infinity(),
                                                                           &thresholds, 2),
              std::numeric_limits<int>::max() - 1);
    EXPECT_EQ(GateHealthCalculator::ResolveSegmentIndexForCumulativeDamage(std::nanf(""), &thresholds, 2), 0);
}

TEST(GateHealthCalculator, BasePowerAndSettingsFallBackToNeutralValues) {
    EXPECT_EQ(GateHealthCalculator::ComputeBasePowerWeaponGate(0.2f, 0), 1.f);
    EXPECT_EQ(GateHealthCalculator::ComputeBasePowerWeaponGate(12.f, 3), 36.f);
    EXPECT_EQ(GateHealthCalculator::ComputeBasePowerWaterGate(5.f, -2), 5.f);
    EXPECT_EQ(GateHealthCalculator::ResolveExponent(0.f), 0.5f);
    EXPECT_EQ(GateHealthCalculator::ResolveExponent(0.7f), 0.7f);

    engine::testing::Harness h;
    tabledb::Database db;
    data::RegisterTables(db);
    tabledb::Database::SetCurrent(&db);
    EXPECT_EQ(GateHealthCalculator::ResolveVirtualSegmentIncrement(), 2);  // no settings row
    DB_GameSettings* settings = DB_GameSettings::NewEntity([](DB_GameSettings* row) { row->Setname("Default"); });
    settings->SetGateVirtualSegmentIncrement(-3);
    EXPECT_EQ(GateHealthCalculator::ResolveVirtualSegmentIncrement(), 2);
    settings->SetGateVirtualSegmentIncrement(4);
    EXPECT_EQ(GateHealthCalculator::ResolveVirtualSegmentIncrement(), 4);
    // The current database is a global pointer to a local object, so it is cleared before db goes
    // out of scope and would dangle.
    tabledb::Database::SetCurrent(nullptr);
}
