/*
 * Checks how a gate's fill bar turns damage into paid levels. AddDamage stores damage; Step then
 * moves the shown value toward it over a duration, returns the levels passed in that frame and
 * hands the same number to a callback. The level is the highest index i whose T(i) the value has
 * reached, or 0, where T reads the threshold list and, past its end, virtual thresholds with
 * growing steps. After the list or its scaling changes, ResyncAfterRecalculation derives the level
 * again from the stored damage and pays nothing for the difference.
 */
#include <gtest/gtest.h>

#include <limits>
#include <string>
#include <vector>

#include "game/combat/GateHealthCalculator.h"
#include "game/track/GateFillBar.h"

using Vexa::Game::Components::Gates::GateFillBar;
using Vexa::Game::Helpers::GateHealthCalculator;

namespace {

std::vector<float> WeaponThresholds(float power) {
    const auto& curve = GateHealthCalculator::GetDefaultCurve(false);
    return GateHealthCalculator::ComputeThresholds(power, 0.5f, &curve);
}

// The expected virtual thresholds rest on increment 2. The power 1 list ends at 90 with a last
// step of 20, so the next steps are 22 and 24, giving 112 and 136.
GateFillBar MakeBar(std::vector<float> thresholds) {
    GateFillBar bar;
    bar.SetVirtualSegmentIncrement(2);
    bar.SetThresholds(std::move(thresholds));
    bar.Reset();
    return bar;
}

// Runs the catch-up to its end (duration 1 s, frames of 0.1 s) and returns the levels reached.
int Settle(GateFillBar& bar, float& now) {
    int reached = 0;
    // The first step only starts the animation at its own time, so the full second ends at the
    // eleventh; the twelfth leaves room for rounding in the repeated sum of 0.1. The clock is a
    // reference so that a later Settle goes on from it.
    for (int i = 0; i < 12; ++i) {
        now += 0.1f;
        reached += bar.Step(now, 1.f, [](int) {});
    }
    return reached;
}

}  // namespace

TEST(GateFillBar, DamageReachesLevelsOfTheDefaultWeaponCurve) {
    // The shown value never drops below T(0) = 2, so damage 0 and damage 2 look alike. For 500,
    // twelve steps past 90 give 90 + 20 * 12 + 2 * 12 * 13 / 2 = 486 and thirteen give 532, hence
    // level 9 + 12 = 21.
    struct Case {
        float damage;
        int level;
        float min, max, value;
    };
    // P = 1: thresholds 2, 4, 7, ..., 90, then 112, 136, ...
    const std::vector<Case> cases = {
        {0.f, 0, 2.f, 4.f, 2.f},          {2.f, 0, 2.f, 4.f, 2.f},      {3.f, 0, 2.f, 4.f, 3.f},
        {4.f, 1, 4.f, 7.f, 4.f},          {90.f, 9, 90.f, 112.f, 90.f}, {112.f, 10, 112.f, 136.f, 112.f},
        {500.f, 21, 486.f, 532.f, 500.f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.damage);
        GateFillBar bar = MakeBar(WeaponThresholds(1.f));
        float now = 0.f;
        bar.AddDamage(c.damage);
        EXPECT_EQ(Settle(bar, now), c.level);
        EXPECT_EQ(bar.Level(), c.level);
        EXPECT_FLOAT_EQ(bar.Bar().min, c.min);
        EXPECT_FLOAT_EQ(bar.Bar().max, c.max);
        EXPECT_FLOAT_EQ(bar.Bar().value, c.value);
    }
}

TEST(GateFillBar, LevelsArePaidAsTheBarCatchesUpNotAtTheHit) {
    GateFillBar bar = MakeBar(WeaponThresholds(1.f));
    bar.AddDamage(90.f);
    EXPECT_EQ(bar.Step(0.f, 1.f, [](int) {}), 0);  // the animation starts at the floor
    int calls = 0;
    // Only bounds are checked a fifth of the way in, so the test does not depend on the exact
    // shape of the catch-up.
    const int halfway = bar.Step(0.2f, 1.f, [&](int levels) { calls += levels; });
    EXPECT_GT(halfway, 0);
    EXPECT_LT(halfway, 9);
    EXPECT_EQ(calls, halfway);
    // The animation began at 0 and ends here. The sum must be 9, with no level lost or paid twice
    // between frames.
    EXPECT_EQ(halfway + bar.Step(1.0f, 1.f, [](int) {}), 9);
    EXPECT_EQ(bar.Step(2.0f, 1.f, [](int) {}), 0);
}

TEST(GateFillBar, ZeroDurationJumpsAtOnce) {
    GateFillBar bar = MakeBar(WeaponThresholds(1.f));
    bar.AddDamage(16.f);
    EXPECT_EQ(bar.Step(0.f, 0.f, [](int) {}), 4);  // T(4) = 16
}

TEST(GateFillBar, RecalculationReDerivesTheLevelFromTheDamage) {
    GateFillBar bar = MakeBar(WeaponThresholds(1.f));
    float now = 0.f;
    bar.AddDamage(40.f);
    ASSERT_EQ(Settle(bar, now), 6);

    // Power 30: 11, 22, 39, 56, ...; 40 damage sits in segment 39..56.
    bar.SetThresholds(WeaponThresholds(30.f));
    // The damage stays 40 while the level falls from 6 to 2, because T(2) = 39 is reached and T(3)
    // = 56 is not.
    bar.ResyncAfterRecalculation();
    EXPECT_EQ(bar.Level(), 2);
    EXPECT_FLOAT_EQ(bar.Bar().min, 39.f);
    EXPECT_FLOAT_EQ(bar.Bar().max, 56.f);
    EXPECT_EQ(Settle(bar, now), 0);
    bar.AddDamage(16.f);
    EXPECT_EQ(Settle(bar, now), 1);  // 56 reached again: paid again

    // Falling thresholds skip levels without paying them.
    bar.SetThresholds(WeaponThresholds(1.f));
    // With 56 damage the level goes from 3 to 7, as T(8) = 70 is still ahead.
    bar.ResyncAfterRecalculation();
    EXPECT_EQ(bar.Level(), 7);
    EXPECT_EQ(Settle(bar, now), 0);
}

// A bar that caught up rests until something changes it; each kind of change is taken up by
// the next steps as by a bar that never rested.
TEST(GateFillBar, ASettledBarTakesUpEveryChange) {
    struct Case {
        const char* change;
        // A plain function pointer, so the lambdas in the table cannot capture anything.
        void (*apply)(GateFillBar&);
        int level;
        float min, max, value;
    };
    // Each change meets a bar at level 1 with 4 damage. Three more reach T(2) = 7. The power 30
    // list starts at 11, above the damage, so the value rests on that floor. Scaling by 100
    // doubles 2 and 4 to 4 and 8, which puts 4 damage back at level 0.
    const std::vector<Case> cases = {
        {"damage", [](GateFillBar& b) { b.AddDamage(3.f); }, 2, 7.f, 10.f, 7.f},
        {"thresholds",
         [](GateFillBar& b) {
             b.SetThresholds(WeaponThresholds(30.f));
             b.ResyncAfterRecalculation();
         },
         0, 11.f, 22.f, 11.f},
        {"loop",
         [](GateFillBar& b) {
             b.RebuildLoopScaled(100);
             b.ResyncAfterRecalculation();
         },
         0, 4.f, 8.f, 4.f},
        {"increment",
         [](GateFillBar& b) {
             // The total becomes 112. With increment 10 the first virtual threshold is 90 + 20 +
             // 10 = 120, so the level stays 9; with increment 2 the same damage would reach level
             // 10.
             b.SetVirtualSegmentIncrement(10);
             b.AddDamage(108.f);
         },
         9, 90.f, 120.f, 112.f},
        {"reset", [](GateFillBar& b) { b.Reset(); }, 0, 2.f, 4.f, 2.f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.change);
        GateFillBar bar = MakeBar(WeaponThresholds(1.f));
        float now = 0.f;
        bar.AddDamage(4.f);
        ASSERT_EQ(Settle(bar, now), 1);
        EXPECT_TRUE(bar.Settled());
        c.apply(bar);
        // The change must show before the next Step, or a caller that skips settled bars would
        // miss it.
        EXPECT_FALSE(bar.Settled());
        Settle(bar, now);
        EXPECT_TRUE(bar.Settled());
        EXPECT_EQ(bar.Level(), c.level);
        EXPECT_FLOAT_EQ(bar.Bar().min, c.min);
        EXPECT_FLOAT_EQ(bar.Bar().max, c.max);
        EXPECT_FLOAT_EQ(bar.Bar().value, c.value);
    }
}

TEST(GateFillBar, LoopScalingRaisesEveryThresholdAndTheVirtualOnes) {
    GateFillBar bar = MakeBar(WeaponThresholds(30.f));
    // The argument is a percentage added to each threshold: 11 becomes 16.5 and 39 becomes 58.5,
    // which end as the whole numbers 17 and 59.
    bar.RebuildLoopScaled(50);
    EXPECT_TRUE(bar.LoopApplied());
    const std::vector<float> expected = {17, 33, 59, 84, 134, 209, 308, 432, 581, 746};
    EXPECT_EQ(bar.Effective(), expected);
    // Scaling leaves the list that was set untouched; only the effective one differs.
    EXPECT_EQ(bar.Modified(), WeaponThresholds(30.f));
    // Past the list: last + step * k + g * k * (k + 1) / 2 with the scaled list's own step 165.
    EXPECT_FLOAT_EQ(bar.T(10), 746.f + 165.f + 2.f);
    EXPECT_FLOAT_EQ(bar.T(11), 746.f + 330.f + 6.f);
}

TEST(GateFillBar, FlatSegmentsPassTogetherAndAFlatFirstStepPaysBeforeDamage) {
    // Curve 2, 0, 3: thresholds 2, 2, 5.
    const std::vector<int> curve = {2, 0, 3};
    GateFillBar bar = MakeBar(GateHealthCalculator::ComputeThresholds(1.f, 0.5f, &curve));
    EXPECT_FLOAT_EQ(bar.Bar().max, 102.f);  // a flat first segment shows T(0) + 100
    // The value rests on T(0) = 2, which equals T(1), so the first level is due without any
    // damage.
    EXPECT_EQ(bar.Step(0.f, 1.f, [](int) {}), 1);
    EXPECT_FLOAT_EQ(bar.Bar().max, 5.f);
    bar.AddDamage(5.f);
    // One call starts the animation and the other ends it a second later; the sum does not depend
    // on which of them pays.
    EXPECT_EQ(bar.Step(5.f, 1.f, [](int) {}) + bar.Step(6.f, 1.f, [](int) {}), 1);

    // Curve 1, 1, 0: T(1) = T(2) = 2; damage 2 passes both in one frame.
    const std::vector<int> flat = {1, 1, 0};
    GateFillBar twin = MakeBar(GateHealthCalculator::ComputeThresholds(1.f, 0.5f, &flat));
    // The list's last step is 0, so the next threshold is 2 + 0 + 2 = 4 and exactly two levels are
    // due.
    twin.AddDamage(2.f);
    EXPECT_EQ(twin.Step(5.f, 1.f, [](int) {}) + twin.Step(6.f, 1.f, [](int) {}), 2);
}

TEST(GateFillBar, EmptyListHasNoLevels) {
    GateFillBar bar = MakeBar({});
    bar.AddDamage(100.f);
    EXPECT_FALSE(bar.HasThresholds());
    EXPECT_EQ(bar.Step(10.f, 0.f, [](int) {}), 0);
    bar.RebuildLoopScaled(50);
    EXPECT_FALSE(bar.LoopApplied());
}

// A huge fill reaches the level the one-by-one walk would, in one frame, with the levels past the
// first few handed over at once; a fill held at the float range's top ends at the last level.
TEST(GateFillBar, AHugeFillCountsItsLevelsAtOnce) {
    for (const bool water : {false, true}) {
        const auto& curve = GateHealthCalculator::GetDefaultCurve(water);
        for (const float damage : {100.f, 1e4f, 1e7f, 1e10f, 1e12f}) {
            SCOPED_TRACE(std::to_string(water) + " " + std::to_string(damage));
            GateFillBar bar = MakeBar(GateHealthCalculator::ComputeThresholds(3.f, 0.5f, &curve));
            bar.AddDamage(damage);
            // The plain walk serves as the reference count. Virtual thresholds grow with the
            // square of the index, so the largest fills lie very many levels up.
            int walked = 0;
            while (damage >= bar.T(walked + 1)) ++walked;
            int calls = 0;
            int paid = 0;
            EXPECT_EQ(bar.Step(0.f, 0.f,
                               [&](int levels) {
                                   ++calls;
                                   paid += levels;
                               }),
                      walked);
            EXPECT_EQ(bar.Level(), walked);
            EXPECT_EQ(paid, walked);
            // One call for each level walked singly, plus one for all the rest.
            EXPECT_LE(calls, GateFillBar::kWalkedLevels + 1);
            EXPECT_LE(bar.Bar().min, damage);
            EXPECT_GT(bar.Bar().max, damage);
        }
    }
    GateFillBar top = MakeBar(WeaponThresholds(1.f));
    top.AddDamage(std::numeric_limits<float>::max());
    // A second maximum would make the plain sum infinite; the total has to stay finite.
    top.AddDamage(std::numeric_limits<float>::max());
    EXPECT_EQ(top.Accumulated(), std::numeric_limits<float>::max());
    EXPECT_EQ(top.Step(0.f, 0.f, [](int) {}), GateFillBar::kMaxLevel);
    // Damage still lies beyond the last level, yet a bar already there pays nothing more.
    EXPECT_EQ(top.Step(1.f, 0.f, [](int) {}), 0);
}
