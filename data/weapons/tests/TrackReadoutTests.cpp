#include "data/weapons/TrackReadout.h"

#include <gtest/gtest.h>

#include <climits>

#include "data/weapons/tests/FakeRows.h"

namespace Vexa::Data {
namespace {

struct FakeCurrency {
    const char* name;
};

struct FakeStep {
    float value;
    int64_t cost;
    FakeCurrency* currency;
    float Value() const { return value; }
    int64_t Cost() const { return cost; }
    FakeCurrency* Currency() const { return currency; }
};

FakeCurrency cash{"Cash"};

using Track = Testing::FakeRows<FakeStep>;

struct Expected {
    int level;
    int currentLevel;
    float currentValue;
    float nextValue;
    int64_t nextCost;
    bool hasCurrency;
    bool maxed;
};

void ExpectReadout(const Track& track, const Expected& e) {
    SCOPED_TRACE(testing::Message() << "level " << e.level);
    const auto r = ReadTrack(track.rows, e.level);
    EXPECT_EQ(r.CurrentLevel, e.currentLevel);
    EXPECT_FLOAT_EQ(r.CurrentValue, e.currentValue);
    EXPECT_FLOAT_EQ(r.NextValue, e.nextValue);
    EXPECT_EQ(r.NextCost, e.nextCost);
    EXPECT_EQ(r.NextCostCurrency != nullptr, e.hasCurrency);
    if (e.hasCurrency) {
        EXPECT_EQ(r.NextCostCurrency, &cash);
    }
    EXPECT_EQ(r.IsMaxed, e.maxed);
}

// The base-stat example: (0), (5, 100 Cash), (10, 250 Cash), bought level by level, then past
// the end as a hand-edited save could leave it, up to the largest saved level.
TEST(TrackReadout, BaseStatTrackLevelByLevel) {
    const Track track{{0, 0, nullptr}, {5, 100, &cash}, {10, 250, &cash}};
    const Expected table[] = {
        {0, 0, 0, 5, 100, true, false},
        {1, 1, 5, 10, 250, true, false},
        {2, 2, 10, 10, -1, false, true},
        {7, 7, 10, 10, -1, false, true},
        {INT_MAX, INT_MAX, 10, 10, -1, false, true},
    };
    for (const auto& e : table) ExpectReadout(track, e);
}

// The income example: (10), (15, 100 Cash), (22, 250 Cash).
TEST(TrackReadout, IncomeTrackLevelByLevel) {
    const Track track{{10, 0, nullptr}, {15, 100, &cash}, {22, 250, &cash}};
    const Expected table[] = {
        {0, 0, 10, 15, 100, true, false},
        {1, 1, 15, 22, 250, true, false},
        {2, 2, 22, 22, -1, false, true},
    };
    for (const auto& e : table) ExpectReadout(track, e);
}

TEST(TrackReadout, ShortAndEmptyTracks) {
    // One step: maxed at level 0, the step's value is both current and next.
    ExpectReadout(Track{{42, 9, &cash}}, {0, 0, 42, 42, -1, false, true});
    // No steps: the level is still the track's, everything else is empty and it counts as maxed.
    ExpectReadout(Track{}, {3, 3, 0, 0, -1, false, true});
}

TEST(TrackReadout, NegativeLevelReadsAsLevelZero) {
    const Track track{{1, 0, nullptr}, {2, 30, &cash}};
    ExpectReadout(track, {-4, 0, 1, 2, 30, true, false});
}

TEST(TrackReadout, NextStepWithoutCurrencyHasPriceButNoCurrency) {
    const Track track{{1, 0, nullptr}, {2, 30, nullptr}};
    const auto r = ReadTrack(track.rows, 0);
    EXPECT_EQ(r.NextCost, 30);
    EXPECT_EQ(r.NextCostCurrency, nullptr);
}

// Water-jet steps 0, 100, 250 and 500: banking before a purchase, which then adds one level.
TEST(TrackReadout, BankingPendingExperience) {
    const Track track{{0, 0, nullptr}, {100, 50, &cash}, {250, 120, &cash}, {500, 300, &cash}};
    struct Case {
        int level;
        float pending;
        int banked;
    };
    const Case cases[] = {
        {0, 260, 2},  // 250 <= 260 < 500; the 10 above 250 are lost
        {0, 40, 0},   // short of the next step: the 40 are dropped
        {1, 150, 2},  // counted from the banked 100
        {1, 0, 1},    // nothing pending, nothing banked
        {0, 9999, 3},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "level " << c.level << " pending " << c.pending);
        EXPECT_EQ(BankedLevel(track.rows, c.level, c.pending), c.banked);
    }
    // The first example's purchase: banked to 2, bought to 3, the track is maxed at 500.
    const auto after = ReadTrack(track.rows, BankedLevel(track.rows, 0, 260) + 1);
    EXPECT_FLOAT_EQ(after.CurrentValue, 500);
    EXPECT_TRUE(after.IsMaxed);
    // A track without steps keeps its level.
    EXPECT_EQ(BankedLevel(Track{}.rows, 2, 30), 2);
}

TEST(TrackReadout, NoTrackGivesDefaults) {
    const auto r = NoTrackReadout<FakeCurrency>();
    EXPECT_EQ(r.CurrentLevel, 0);
    EXPECT_FLOAT_EQ(r.CurrentValue, 0);
    EXPECT_FLOAT_EQ(r.NextValue, 0);
    EXPECT_EQ(r.NextCost, -1);
    EXPECT_EQ(r.NextCostCurrency, nullptr);
}

}  // namespace
}  // namespace Vexa::Data
