#include <gtest/gtest.h>

#include <vector>

#include "game/runner/RailSlideTiming.h"

using Vexa::Game::Components::Player::RailSlideTiming;
using Vexa::Game::Components::Player::RailTierTiming;

namespace {

// Five tiers of two rails each; tier i lasts i + 1 seconds and waits 0.1 x (i + 1) before slowing.
std::vector<RailTierTiming> FiveTiersOfTwo() {
    std::vector<RailTierTiming> tiers;
    for (int i = 0; i < 5; ++i) tiers.push_back({2, 1.f + static_cast<float>(i), 0.1f * static_cast<float>(i + 1)});
    return tiers;
}

}  // namespace

TEST(RailSlideTiming, TheTierOfTheLastPassableRailSetsDurationAndDelay) {
    struct Case {
        int passable;
        float duration;
        float delay;
    };
    const Case cases[] = {
        {1, 1.f, 0.1f},   // first Base rail
        {7, 4.f, 0.4f},   // r = 6: tier 3
        {10, 5.f, 0.5f},  // r = 9: the last tier, no full cycle passed
        {13, 7.f, 0.7f},  // r = 2: tier 1 on top of the last tier (5 + 2, 0.5 + 0.2)
        {0, 2.5f, 0.f},   // nothing passable keeps the defaults
        {-3, 2.5f, 0.f},
    };
    const auto tiers = FiveTiersOfTwo();
    for (const Case& c : cases) {
        const auto result = RailSlideTiming::ResolveFromReachableTier(tiers, c.passable);
        EXPECT_FLOAT_EQ(result.slideDuration, c.duration) << "passable " << c.passable;
        EXPECT_FLOAT_EQ(result.decelerationStartDelay, c.delay) << "passable " << c.passable;
    }
}

TEST(RailSlideTiming, BadTierValuesFallBackAndTheDelayStaysInsideTheDuration) {
    // RailCount 0 counts as one rail, SlideDuration 0 as 2.5 s, a negative delay as 0.
    const std::vector<RailTierTiming> tiers = {{0, 0.f, -1.f}, {1, 3.f, 9.f}};
    auto first = RailSlideTiming::ResolveFromReachableTier(tiers, 1);
    EXPECT_FLOAT_EQ(first.slideDuration, 2.5f);
    EXPECT_FLOAT_EQ(first.decelerationStartDelay, 0.f);
    auto second = RailSlideTiming::ResolveFromReachableTier(tiers, 2);
    EXPECT_FLOAT_EQ(second.slideDuration, 3.f);
    EXPECT_FLOAT_EQ(second.decelerationStartDelay, 2.99f);  // cut to duration - 0.01

    EXPECT_FLOAT_EQ(RailSlideTiming::ResolveFromReachableTier({}, 4).slideDuration, 2.5f);
}

TEST(RailSlideTiming, EaseAreaIsTheMeanOfTheFallingValue) {
    EXPECT_NEAR(RailSlideTiming::EstimateDecelerationEaseArea(tween::Ease::Linear), 0.5f, 1e-5f);
    // An ease out drops fast, so less area than linear; an ease in holds, so more.
    EXPECT_LT(RailSlideTiming::EstimateDecelerationEaseArea(tween::Ease::OutCubic), 0.3f);
    EXPECT_GT(RailSlideTiming::EstimateDecelerationEaseArea(tween::Ease::InCubic), 0.7f);
}

TEST(RailSlideTiming, InitialSpeedCoversTheDistanceInTheTargetTime) {
    struct Case {
        float distance;
        float target;
        float delay;
        float minSpeed;
        float expected;
    };
    const Case cases[] = {
        {40.f, 4.f, 2.f, 1.f, 40.f / 3.f},  // 2 s held + 0.5 x 2 s eased
        {40.f, 4.f, 0.f, 1.f, 20.f},       {40.f, 4.f, 10.f, 1.f, 40.f / (3.99f + 0.5f * 0.01f)},  // delay cut to 3.99
        {0.f, 4.f, 2.f, 1.f, 1.f},                                                                 // no distance known
        {40.f, 0.f, 0.f, 1.f, 1.f},                                                                // no duration known
        {0.f, 4.f, 0.f, -2.f, 0.f},  // a negative minimum never reverses
    };
    for (const Case& c : cases)
        EXPECT_NEAR(
            RailSlideTiming::ResolveInitialSpeed(c.distance, c.target, c.delay, tween::Ease::Linear, c.minSpeed),
            c.expected, 1e-3f)
            << c.distance << " in " << c.target << " after " << c.delay;
}

TEST(RailSlideTiming, RailsGetSlowerTowardsTheLastPassableRail) {
    const float base = RailSlideTiming::PerSegmentDuration(4.f, 8);
    EXPECT_FLOAT_EQ(base, 0.5f);
    EXPECT_FLOAT_EQ(RailSlideTiming::PerSegmentDuration(0.f, 8), 0.25f);
    EXPECT_FLOAT_EQ(RailSlideTiming::PerSegmentDuration(4.f, 0), 4.f);

    struct Case {
        int rail;
        float factor;
    };
    const Case cases[] = {{0, 0.7f}, {7, 2.f}, {12, 2.f}, {-1, 0.7f}, {3, 0.7f + 1.3f * (9.f / 49.f)}};
    for (const Case& c : cases)
        EXPECT_NEAR(RailSlideTiming::RailMoveDuration(c.rail, 8, base), c.factor * base, 1e-5f) << "rail " << c.rail;
    // One passable rail: every rail is the last one.
    EXPECT_FLOAT_EQ(RailSlideTiming::RailMoveDuration(0, 1, 1.f), 0.7f);
    EXPECT_FLOAT_EQ(RailSlideTiming::RailMoveDuration(0, 1, 0.f), 0.01f);
}

TEST(RailSlideTiming, NormalizedTimeIsClampedAndZeroWithoutATarget) {
    EXPECT_FLOAT_EQ(RailSlideTiming::NormalizedTime(1.f, 4.f), 0.25f);
    EXPECT_FLOAT_EQ(RailSlideTiming::NormalizedTime(9.f, 4.f), 1.f);
    EXPECT_FLOAT_EQ(RailSlideTiming::NormalizedTime(1.f, 0.01f), 0.f);
}
