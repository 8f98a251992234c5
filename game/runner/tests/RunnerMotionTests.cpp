/*
 * Checks the rules that move the runner: forward and slide speed from zones, VIP, buffs and
 * platforms, sideways steering from touches, the limits of the road, and the number of wind
 * effects for a speed. The rules are called as static functions on plain values, so no scene is
 * set up. Only steering carries something from call to call, the last touch position, which the
 * caller keeps and passes back in.
 */
#include <gtest/gtest.h>

#include <vector>

#include "game/runner/FXManager.h"
#include "game/runner/PlayerMovement.h"
#include "game/runner/RunnerSpeedRule.h"

using Vexa::Game::Components::Player::PlayerMovement;
using Vexa::Game::Components::Player::RunnerSpeedInputs;
using Vexa::Game::Components::Player::RunnerSpeedRule;
using Vexa::Game::Managers::FXManager;

namespace {

// Runner settings 10 / 3, cleaning 4 / 1; VIP x1.5 stacking x1.2, buff x2, passive x1.1.
RunnerSpeedInputs Base() {
    // Flags and the platform boost keep their defaults; the cases without setup rely on these
    // meaning no zone, no VIP and no boost. The buff's multiplier of 2 is set even though its
    // active flag is not.
    RunnerSpeedInputs in;
    in.moveSpeed = 10.f;
    in.slideSpeed = 3.f;
    in.moveSpeedOnCleaning = 4.f;
    in.slideSpeedOnCleaning = 1.f;
    in.vipMoveSpeedMultiplier = 1.5f;
    in.vipStackingMultiplier = 1.2f;
    in.gameSpeedMultiplier = 2.f;
    in.passiveBlend = 1.1f;
    return in;
}

}  // namespace

TEST(RunnerSpeedRule, TheFirstMatchingCaseSetsTheSpeeds) {
    struct Case {
        const char* name;
        // A plain function pointer, so the setup lambdas can't capture anything.
        void (*setup)(RunnerSpeedInputs&);
        float move;
        float slide;
    };
    // The zones come first and return fixed speeds, without the buff, the passive or a boost.
    // Elsewhere the multipliers act on the forward speed only and slide stays at 3.
    const Case cases[] = {
        {"cleaning ignores boosts",
         [](RunnerSpeedInputs& in) {
             in.inCleaningZone = true;
             in.boostMultiplier = 2.f;
         },
         4.f, 1.f},
        {"selector area",
         [](RunnerSpeedInputs& in) {
             in.inWaterJetSelectorArea = true;
             in.boostMultiplier = 2.f;
         },
         0.5f, 0.5f},
        {"no VIP: buff only", [](RunnerSpeedInputs&) {}, 1.1f * 2.f * 10.f, 3.f},
        {"VIP without buff",
         [](RunnerSpeedInputs& in) {
             // Both flags are set together for the VIP to count. With the buff at 1 the result is
             // 1.1 x 1.5 x 10 = 16.5.
             in.vipPresent = in.vipOfferActive = true;
             in.gameSpeedMultiplier = 1.f;
         },
         1.1f * 1.5f * 10.f, 3.f},
        {"VIP and buff: stacking replaces the buff",
         [](RunnerSpeedInputs& in) { in.vipPresent = in.vipOfferActive = in.gameSpeedBuffActive = true; },
         1.1f * 1.5f * 1.2f * 10.f, 3.f},
        {"suppressed after cleaning drops the VIP",
         [](RunnerSpeedInputs& in) {
             in.vipPresent = in.vipOfferActive = true;
             // The result is 22, the same as without VIP: suppression removes the 1.5 but leaves
             // the buff.
             in.suppressVipUntilShootingResumes = true;
         },
         1.1f * 2.f * 10.f, 3.f},
        {"suppressed keeps VIP while the buff runs too",
         [](RunnerSpeedInputs& in) {
             in.vipPresent = in.vipOfferActive = in.gameSpeedBuffActive = true;
             in.suppressVipUntilShootingResumes = true;
         },
         1.1f * 1.5f * 1.2f * 10.f, 3.f},
        {"platform boost on the run", [](RunnerSpeedInputs& in) { in.boostMultiplier = 1.5f; },
         1.5f * 1.1f * 2.f * 10.f, 3.f},
    };
    for (const Case& c : cases) {
        // Each case starts from fresh inputs, so one setup can't leak into the next.
        RunnerSpeedInputs in = Base();
        c.setup(in);
        const auto speeds = RunnerSpeedRule::Compute(in);
        EXPECT_NEAR(speeds.move, c.move, 1e-4f) << c.name;
        EXPECT_FLOAT_EQ(speeds.slide, c.slide) << c.name;
    }
}

TEST(RunnerSpeedRule, GameSpeedFactorLeavesOutBaseSpeedZonesAndPlatforms) {
    RunnerSpeedInputs in = Base();
    in.inCleaningZone = true;
    in.boostMultiplier = 3.f;
    // Neither the cleaning zone nor the boost of 3 shows up: 2 x 1.1 = 2.2.
    EXPECT_NEAR(RunnerSpeedRule::GameSpeedMultiplier(in), 2.f * 1.1f, 1e-5f);
    in.vipPresent = in.vipOfferActive = in.gameSpeedBuffActive = true;
    // The stacking factor takes the place of the buff's 2, giving 1.98 instead of 3.96.
    EXPECT_NEAR(RunnerSpeedRule::GameSpeedMultiplier(in), 1.5f * 1.2f * 1.1f, 1e-5f);
}

TEST(RunnerSpeedRule, OverlappingPlatformsTakeTheLargestAndNeverSlow) {
    // The boosts are not multiplied, which would give 3. The result has a floor of 1, which also
    // covers an empty list.
    EXPECT_FLOAT_EQ(RunnerSpeedRule::BoostMultiplier({1.5f, 2.f}), 2.f);
    EXPECT_FLOAT_EQ(RunnerSpeedRule::BoostMultiplier({0.5f}), 1.f);
    EXPECT_FLOAT_EQ(RunnerSpeedRule::BoostMultiplier({}), 1.f);
}

TEST(PlayerMovementSteering, OnlyAMovedTouchSteersAndNeverOnItsFirstFrame) {
    float last = 0.f;
    // Began only stores the position. Measured against the starting 0, the touch would otherwise
    // count as a 500 px move.
    EXPECT_FLOAT_EQ(PlayerMovement::SidewaysDelta(engine::TouchPhase::Began, 500.f, last, 3.f, 1.f / 60), 0.f);
    EXPECT_FLOAT_EQ(last, 500.f);
    // 120 px in one frame of 1/60 s at slide speed 3: 6 units.
    EXPECT_NEAR(PlayerMovement::SidewaysDelta(engine::TouchPhase::Moved, 620.f, last, 3.f, 1.f / 60), 6.f, 1e-5f);
    EXPECT_FLOAT_EQ(last, 620.f);
    for (auto phase : {engine::TouchPhase::Stationary, engine::TouchPhase::Ended, engine::TouchPhase::Canceled})
        EXPECT_FLOAT_EQ(PlayerMovement::SidewaysDelta(phase, 900.f, last, 3.f, 1.f / 60), 0.f);
    // The 900 px from the other phases was not stored, so a later move would still be measured
    // from 620.
    EXPECT_FLOAT_EQ(last, 620.f);
}

TEST(PlayerMovementSteering, TheOutermostTroopsStayOnTheRoad) {
    const std::vector<float> points = {-2.f, 0.f, 3.f};
    const auto [lo, hi] = PlayerMovement::FormationExtent(points);
    EXPECT_FLOAT_EQ(lo, -2.f);
    EXPECT_FLOAT_EQ(hi, 3.f);
    struct Case {
        float x;
        float expected;
    };
    // The root's limits are the road edges less the formation's extent: -5 - (-2) = -3 on the left
    // and 5 - 3 = 2 on the right.
    const Case cases[] = {{-10.f, -3.f}, {0.5f, 0.5f}, {10.f, 2.f}};
    for (const Case& c : cases) EXPECT_FLOAT_EQ(PlayerMovement::ClampToRoad(c.x, -5.f, 5.f, lo, hi), c.expected) << c.x;
    // Points all on one side still count from the root (extent includes 0).
    const auto [lo2, hi2] = PlayerMovement::FormationExtent(std::vector<float>{1.f, 2.f});
    // Without the root in the extent, the low side would be 1 and the root itself could leave the
    // road.
    EXPECT_FLOAT_EQ(lo2, 0.f);
    EXPECT_FLOAT_EQ(hi2, 2.f);
    // Crossed bounds: the lower one wins.
    EXPECT_FLOAT_EQ(PlayerMovement::ClampToRoad(0.f, -1.f, 1.f, -4.f, 4.f), 3.f);
}

TEST(FXManagerWind, TheHighestReachedThresholdDecidesHowManyEffectsRun) {
    struct Case {
        float speed;
        int windCount;
        std::vector<float> thresholds;
        int expected;
    };
    // The count is the position of the last reached threshold plus one, so thresholds need not
    // rise: at speed 7 the unreached 10 does not stop the 5 behind it from giving 2. A speed of 0
    // or below runs nothing, even with a threshold of 0.
    const Case cases[] = {
        {15.f, 4, {10.f, 20.f}, 1},
        {25.f, 4, {10.f, 20.f}, 2},  // objects beyond the thresholds never run
        {7.f, 4, {10.f, 5.f}, 2},    // the second threshold decides
        {0.1f, 3, {}, 3},            // no thresholds: all on above 0
        {0.f, 3, {}, 0},
        {-1.f, 3, {0.f}, 0},
        {50.f, 0, {1.f}, 0},
    };
    for (const Case& c : cases)
        EXPECT_EQ(FXManager::ResolveEnabledWindCount(c.speed, c.windCount, c.thresholds), c.expected) << c.speed;
}
