/*
 * Pins down the number helpers of Mathf: rounding, interpolation, angles, damped motion and noise.
 * The simple functions are checked against worked values, mainly at ties, equal ends and limits.
 * SmoothDamp is run frame by frame, since it carries its velocity from call to call through a
 * reference, and PerlinNoise is sampled along a line for its range and continuity.
 */
#include "platform/engine/Mathf.h"

#include <gtest/gtest.h>

#include <climits>
#include <vector>

namespace engine {
namespace {

TEST(Mathf, RoundsHalvesToEven) {
    struct Case {
        float in, out;
    };
    // A half goes to its even neighbour, so 1.5 and 2.5 both give 2. 8388609 is 2^23 + 1, where
    // neighbouring floats are 1 apart: adding 0.5 before flooring would already round it up to
    // 8388610.
    const std::vector<Case> cases = {
        {0.5f, 0.f},   {1.5f, 2.f}, {2.5f, 2.f}, {3.5f, 4.f},   {-0.5f, -0.f}, {-1.5f, -2.f},
        {-2.5f, -2.f}, {2.4f, 2.f}, {2.6f, 3.f}, {-2.6f, -3.f}, {0.f, 0.f},    {8388609.f, 8388609.f},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(Mathf::Round(c.in), c.out) << c.in;
        EXPECT_EQ(Mathf::RoundToInt(c.in), static_cast<int>(c.out)) << c.in;
    }
    // Casting a float outside the int range, or NaN, to int is undefined in C++, so these inputs
    // need results of their own: the nearest int limit, and 0 for NaN.
    EXPECT_EQ(Mathf::RoundToInt(1e20f), INT_MAX);
    EXPECT_EQ(Mathf::RoundToInt(-1e20f), INT_MIN);
    EXPECT_EQ(Mathf::RoundToInt(std::nanf("")), 0);
    EXPECT_EQ(Mathf::FloorToInt(-0.5f), -1);
    EXPECT_EQ(Mathf::CeilToInt(-0.5f), 0);
    EXPECT_EQ(Mathf::CeilToInt(Mathf::Infinity), INT_MAX);
}

TEST(Mathf, InterpolationAndClamping) {
    EXPECT_EQ(Mathf::InverseLerp(3.f, 3.f, 3.f), 0.f);  // equal ends
    // Equal ends would mean dividing by zero; the answer is 0 however far the value lies from
    // them.
    EXPECT_EQ(Mathf::InverseLerp(3.f, 3.f, 10.f), 0.f);
    EXPECT_FLOAT_EQ(Mathf::InverseLerp(10.f, 20.f, 15.f), 0.5f);
    EXPECT_EQ(Mathf::InverseLerp(10.f, 20.f, 30.f), 1.f);
    // The ends may run downwards: (12 - 20) / (10 - 20) = 0.8.
    EXPECT_FLOAT_EQ(Mathf::InverseLerp(20.f, 10.f, 12.f), 0.8f);
    EXPECT_EQ(Mathf::Lerp(0.f, 10.f, 2.f), 10.f);
    EXPECT_EQ(Mathf::LerpUnclamped(0.f, 10.f, 2.f), 20.f);
    EXPECT_EQ(Mathf::Clamp(5, 0, 3), 3);
    EXPECT_EQ(Mathf::Clamp01(-1.f), 0.f);
    EXPECT_EQ(Mathf::MoveTowards(0.f, 10.f, 3.f), 3.f);
    EXPECT_EQ(Mathf::MoveTowards(9.f, 10.f, 3.f), 10.f);
    EXPECT_EQ(Mathf::MoveTowards(0.f, -10.f, 3.f), -3.f);
    EXPECT_EQ(Mathf::Sign(0.f), 1.f);
    // The tolerance depends on the size of the values: near 1 a gap of 1e-7 passes and 1e-4 does
    // not, yet beside 0 even 1e-30 counts as different.
    EXPECT_TRUE(Mathf::Approximately(1.f, 1.f + 1e-7f));
    EXPECT_TRUE(Mathf::Approximately(0.f, 0.f));
    EXPECT_FALSE(Mathf::Approximately(1.f, 1.0001f));
    EXPECT_FALSE(Mathf::Approximately(0.f, 1e-30f));
}

TEST(Mathf, AnglesWrapTheShortWay) {
    EXPECT_FLOAT_EQ(Mathf::DeltaAngle(350.f, 10.f), 20.f);
    EXPECT_FLOAT_EQ(Mathf::DeltaAngle(10.f, 350.f), -20.f);
    EXPECT_FLOAT_EQ(Mathf::DeltaAngle(0.f, 180.f), 180.f);
    // The short way from 350 to 10 is +20, so halfway is 350 + 10 = 360. The result is not wrapped
    // back to 0.
    EXPECT_FLOAT_EQ(Mathf::LerpAngle(350.f, 10.f, 0.5f), 360.f);
    EXPECT_FLOAT_EQ(Mathf::MoveTowardsAngle(350.f, 10.f, 5.f), 355.f);
    // The step of 50 exceeds the 20 left, so the result is the target as given, 10 and not 370.
    EXPECT_FLOAT_EQ(Mathf::MoveTowardsAngle(350.f, 10.f, 50.f), 10.f);
    // Repeat stays within 0 to 3 for negative input as well, where fmod would give -1.
    EXPECT_FLOAT_EQ(Mathf::Repeat(-1.f, 3.f), 2.f);
    EXPECT_FLOAT_EQ(Mathf::Repeat(7.f, 3.f), 1.f);
    // PingPong climbs to 3 and falls back: 4 is 1 past the peak, giving 2, and 7 is 1 into the
    // next period of 6, giving 1.
    EXPECT_FLOAT_EQ(Mathf::PingPong(4.f, 3.f), 2.f);
    EXPECT_FLOAT_EQ(Mathf::PingPong(7.f, 3.f), 1.f);
}

TEST(Mathf, SmoothDampConvergesWithoutOvershoot) {
    struct Case {
        float from, to, smoothTime, maxSpeed;
    };
    for (const Case c : {Case{0.f, 10.f, 0.3f, Mathf::Infinity}, Case{5.f, -5.f, 1.f, Mathf::Infinity},
                         Case{0.f, 100.f, 0.2f, 20.f}, Case{0.f, 1.f, 0.f, Mathf::Infinity}}) {
        SCOPED_TRACE(c.to);
        float value = c.from, velocity = 0.f;
        // Multiplying by the direction lets one comparison serve rising and falling cases: the
        // product is negative short of the target and positive past it.
        const float dir = c.to > c.from ? 1.f : -1.f;
        // 600 frames are 10 seconds. The capped case needs at least 100 / 20 = 5 of them, so it
        // has time to settle.
        for (int frame = 0; frame < 600; ++frame) {
            value = Mathf::SmoothDamp(value, c.to, velocity, c.smoothTime, c.maxSpeed, 1.f / 60);
            ASSERT_LE((value - c.to) * dir, 0.f) << "overshot at frame " << frame;
            if (c.maxSpeed != Mathf::Infinity) {
                ASSERT_LE(std::fabs(velocity), c.maxSpeed * 1.001f);
            }
        }
        EXPECT_NEAR(value, c.to, 1e-3f);
        EXPECT_NEAR(velocity, 0.f, 1e-2f);
    }
    // When no time passes, neither the value nor the stored velocity may change.
    float velocity = 2.f;
    EXPECT_EQ(Mathf::SmoothDamp(1.f, 5.f, velocity, 0.3f, Mathf::Infinity, 0.f), 1.f);
    EXPECT_EQ(velocity, 2.f);
}

TEST(Mathf, SmoothDampTakesAboutSmoothTime) {
    float value = 0.f, velocity = 0.f;
    for (int frame = 0; frame < 30; ++frame)
        value = Mathf::SmoothDamp(value, 1.f, velocity, 0.5f, Mathf::Infinity, 1.f / 60);
    // Half a second in, a critically damped spring with this time constant is about 60% there.
    EXPECT_GT(value, 0.5f);
    EXPECT_LT(value, 0.7f);
}

TEST(Mathf, PerlinNoiseIsSmoothBoundedAndRepeatable) {
    float lo = 1.f, hi = 0.f;
    for (int i = 0; i < 4000; ++i) {
        // x runs from -200 to about 348, so cells on both sides of zero are sampled.
        const float x = i * 0.137f - 200.f, y = i * 0.071f + 3.f;
        const float n = Mathf::PerlinNoise(x, y);
        ASSERT_GE(n, 0.f);
        ASSERT_LE(n, 1.f);
        ASSERT_EQ(n, Mathf::PerlinNoise(x, y));
        ASSERT_NEAR(n, Mathf::PerlinNoise(x + 1e-3f, y), 0.01f);
        lo = std::min(lo, n);
        hi = std::max(hi, n);
    }
    EXPECT_LT(lo, 0.3f);  // it actually varies
    EXPECT_GT(hi, 0.7f);
    EXPECT_FLOAT_EQ(Mathf::PerlinNoise(3.f, 4.f), 0.5f);  // zero on lattice points
    // Coordinates far beyond the int range must still give a number; a NaN would fail this
    // comparison.
    EXPECT_GE(Mathf::PerlinNoise(1e30f, -1e30f), 0.f);
    EXPECT_EQ(Mathf::PerlinNoise(Mathf::Infinity, 0.f), 0.5f);
}

}  // namespace
}  // namespace engine
