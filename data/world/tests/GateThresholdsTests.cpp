/*
 * Pins the arithmetic of gate thresholds in both directions. A curve, a power and an exponent give
 * a list of running sums; past its end the list continues with segments that grow by a fixed
 * increment; and a damage total is turned back into the step it has reached. Loop scaling is
 * applied to the list first, so the continuation starts from the scaled values.
 */
#include "data/world/GateThresholds.h"
#include "data/world/LoopThresholds.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <vector>

using namespace Vexa::World::Data;

namespace {

// Both ends are included, so one expectation can cover the last listed step and the continued
// ones.
std::vector<double> Steps(const std::vector<float>& thresholds, int increment, int from, int to) {
    std::vector<double> out;
    for (int k = from; k <= to; ++k) out.push_back(GateThresholdAt(k, thresholds, increment));
    return out;
}

}  // namespace

TEST(GateThresholds, ListedThresholdsFromCurvePowerAndExponent) {
    struct Case {
        const char* what;
        float power, exponent;
        std::vector<int> curve;
        std::vector<float> expected;
    };
    // In the first case 2.25 to the power 0.5 is 1.5: the terms 2, 2, 3 become 3, 3 and 4.5
    // rounded up to 5, with running sums 3, 6, 11.
    const Case cases[] = {
        {"scale 1.5, each term rounded up on its own", 2.25f, 0.5f, {2, 2, 3}, {3, 6, 11}},
        {"power 1: running sums whatever the exponent", 1.0f, 3.0f, {2, 2, 3}, {2, 4, 7}},
        {"power below 1 counts as 1", 0.2f, 0.5f, {1, 2}, {1, 3}},
        {"negative entries add nothing", 4.0f, 0.5f, {3, -5, 1}, {6, 6, 8}},
        {"empty curve", 9.0f, 0.5f, {}, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(ComputeGateThresholds(c.power, c.exponent, c.curve), c.expected);
    }
}

TEST(GateThresholds, ContinuationPastTheCurve) {
    // 10, 30, 60 with increment 2: segments of 32, 34, 36.
    EXPECT_EQ(Steps({10, 30, 60}, 2, 2, 5), (std::vector<double>{60, 92, 126, 162}));
    // 3, 6, 11 with s = 2: t(3) = 11 + 5 + 2, t(4) = 11 + 10 + 6.
    EXPECT_EQ(Steps({3, 6, 11}, 2, 3, 4), (std::vector<double>{18, 27}));
    // One entry: d = t(0), so t(k) = t(0) (k + 1) + s k (k + 1) / 2.
    EXPECT_EQ(Steps({4}, 3, 0, 3), (std::vector<double>{4, 11, 21, 34}));
    // An increment of 0 or below behaves as 2.
    for (int increment : {0, -3}) EXPECT_EQ(GateThresholdAt(3, {10, 30, 60}, increment), 92);
    // A negative step and an empty list both give 0.
    EXPECT_EQ(GateThresholdAt(-1, {10, 30, 60}, 2), 0);
    EXPECT_EQ(GateThresholdAt(0, {}, 2), 0);
}

TEST(GateThresholds, LoopScalingAndDefaults) {
    // Looped with 50 percent, 3, 6, 11 become 5, 9, 17, and the list continues from 17 with d = 8.
    const std::vector<float> looped = LoopScaled(std::vector<float>{3, 6, 11}, 50);
    // 4.5 and 16.5 round up to 5 and 17, while 6 gives exactly 9.
    EXPECT_EQ(looped, (std::vector<float>{5, 9, 17}));
    EXPECT_EQ(GateThresholdAt(3, looped, 2), 17 + 8 + 2);
    EXPECT_EQ(DefaultGateCurve(false), (std::vector<int>{2, 2, 3, 3, 6, 9, 12, 15, 18, 20}));
    EXPECT_EQ(DefaultGateCurve(true), (std::vector<int>{1, 1, 2, 2, 3, 4, 5, 6, 7, 8}));
    EXPECT_EQ(ResolveGateExponent(0.7f), 0.7f);
    EXPECT_EQ(ResolveGateExponent(0.0f), 0.5f);
    EXPECT_EQ(ResolveGateExponent(-1.0f), 0.5f);
    EXPECT_EQ(ResolveVirtualSegmentIncrement(4), 4);
    EXPECT_EQ(ResolveVirtualSegmentIncrement(0), 2);
}

TEST(GateThresholds, StepReachedByADamageTotal) {
    const std::vector<float> t{3, 6, 11};  // continues 18, 27, 38, ...
    struct Case {
        double total;
        int step;
    };
    // A total equal to a threshold has reached its step. Step 0 is also the answer below the first
    // threshold, as for a total of 0.
    const Case cases[] = {{0, 0},    {5.9, 0}, {6, 1},  {10.9, 1}, {11, 2},
                          {17.9, 2}, {18, 3},  {27, 4}, {37.9, 4}, {38, 5}};
    for (const Case& c : cases) EXPECT_EQ(GateStepForDamage(c.total, t, 2), c.step) << "total " << c.total;
    // Agrees with the thresholds themselves far past the list, without walking every step.
    const int far = GateStepForDamage(1e12, t, 2);
    // The two checks bracket the total: far is reached and the step after it is not.
    EXPECT_LE(GateThresholdAt(far, t, 2), 1e12);
    EXPECT_GT(GateThresholdAt(far + 1, t, 2), 1e12);
    EXPECT_EQ(GateStepForDamage(std::numeric_limits<double>::quiet_NaN(), t, 2), 0);
    EXPECT_EQ(GateStepForDamage(100, {}, 2), 0);
    // A zero threshold stops the count.
    EXPECT_EQ(GateStepForDamage(100, {0, 0, 5}, 2), 0);
}
