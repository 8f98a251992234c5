/*
 * Pins the numeric behaviour of the easing functions and of the types built on them. A function
 * value selects an entry in a table of plain functions, ping-pong values fold the time first and
 * then reuse the one-way function, and EaseData chooses between such a function and an animation
 * curve after clamping the time. The expected values are worked out by hand or from a second path
 * through the library, so a changed constant or a shifted table entry shows up as a number. The
 * tests share no mutable state and can run in any order.
 */
#include "core/shared/EaseLibrary.h"

#include <gtest/gtest.h>

#include <cmath>

#include "core/shared/EaseData.h"
#include "core/shared/EasingHelper.h"
#include "core/shared/EasingLibraryExtension.h"

namespace Qd {
namespace {

using F = EasingFunction;

// One row of the table below: evaluating function at t has to give expected, within the tolerance
// set in the loop.
struct EasePoint {
    F function;
    float t;
    float expected;
};

// Every family at its known points: ends, midpoint and a quarter.
const EasePoint kKnownPoints[] = {
    {F::Linear, 0.3f, 0.3f},
    {F::InSine, 0.f, 0.f},
    {F::InSine, 1.f, 1.f},
    {F::InSine, 0.5f, 1.f - std::cos(EaseLibrary::Pi / 4.f)},
    {F::OutSine, 0.5f, std::sin(EaseLibrary::Pi / 4.f)},
    {F::InOutSine, 0.5f, 0.5f},
    {F::InQuad, 0.5f, 0.25f},
    {F::OutQuad, 0.5f, 0.75f},
    {F::InOutQuad, 0.25f, 0.125f},
    {F::InOutQuad, 0.75f, 0.875f},
    {F::InCubic, 0.5f, 0.125f},
    {F::OutCubic, 0.5f, 0.875f},
    {F::InOutCubic, 0.25f, 0.0625f},
    {F::InOutCubic, 0.75f, 0.9375f},
    {F::InQuart, 0.5f, 0.0625f},
    {F::OutQuart, 0.5f, 0.9375f},
    {F::InOutQuart, 0.25f, 0.03125f},
    {F::InQuint, 0.5f, 0.03125f},
    {F::OutQuint, 0.5f, 0.96875f},
    {F::InOutQuint, 0.25f, 0.015625f},
    {F::InOutQuint, 0.5f, 0.5f},
    {F::InExpo, 0.f, 0.f},
    {F::InExpo, 1.f, 1.f},
    {F::InExpo, 0.5f, 0.03125f},
    {F::OutExpo, 1.f, 1.f},
    {F::OutExpo, 0.5f, 0.96875f},
    {F::OutExpo, 0.f, 0.f},
    {F::InOutExpo, 0.f, 0.f},
    {F::InOutExpo, 1.f, 1.f},
    {F::InOutExpo, 0.5f, 0.5f},
    {F::InOutExpo, 0.25f, 0.015625f},
    {F::InCirc, 1.f, 1.f},
    {F::InCirc, 0.6f, 0.2f},
    {F::OutCirc, 0.4f, 0.8f},
    {F::InOutCirc, 0.5f, 0.5f},
    {F::InOutCirc, 0.3f, 0.1f},
    {F::InBack, 0.f, 0.f},
    {F::InBack, 1.f, 1.f},
    {F::OutBack, 0.f, 0.f},
    {F::OutBack, 1.f, 1.f},
    {F::InOutBack, 0.5f, 0.5f},
    {F::InOutBack, 1.f, 1.f},
    {F::InElastic, 0.f, 0.f},
    {F::InElastic, 1.f, 1.f},
    {F::InElastic, 0.5f, -std::pow(2.f, -5.f) * std::sin(-5.75f * EaseLibrary::TwoPi / 3.f)},
    {F::OutElastic, 0.f, 0.f},
    {F::OutElastic, 1.f, 1.f},
    {F::InOutElastic, 0.5f, 0.5f},
    {F::InOutElastic, 0.f, 0.f},
    {F::InOutElastic, 1.f, 1.f},
    {F::OutBounce, 0.f, 0.f},
    {F::OutBounce, 1.f, 1.f},
    {F::OutBounce, 0.5f, 7.5625f * 0.04545456f * 0.04545456f + 0.75f},
    {F::OutBounce, 0.2f, 7.5625f * 0.04f},
    {F::InBounce, 0.f, 0.f},
    {F::InBounce, 1.f, 1.f},
    {F::InOutBounce, 0.5f, 0.5f},
    {F::InOutBounce, 0.25f, (1.f - EaseLibrary::EaseOutBounce(0.5f)) / 2.f},
};

// Rows are written as the formula's result. InCirc at 0.6 is 1 - sqrt(1 - 0.36) = 0.2, and
// InOutExpo at 0.25 is 2^-5 / 2 = 0.015625. OutBounce at 0.5 falls in the second arc, whose centre
// is 1.5 / 2.75 = 0.5454546, which is where the offset 0.04545456 comes from.
TEST(EaseLibrary, FamiliesAtKnownPoints) {
    for (const EasePoint& p : kKnownPoints) {
        // A failed row does not end the loop, so the trace names the function by its number
        // together with t; otherwise several failures could not be told apart.
        SCOPED_TRACE(testing::Message() << "function " << static_cast<int>(p.function) << " t " << p.t);
        EXPECT_NEAR(EaseLibrary::Evaluate(p.t, p.function), p.expected, 1e-5f);
    }
}

TEST(EaseLibrary, InOutElasticUsesTheOneSidedPhaseAndPeriod) {
    // 10.75 and 2pi/3 in both halves; at t = 0.25 the first half is -2^-5 * sin(-5.75 * 2pi/3) / 2.
    const float expected = -std::pow(2.f, -5.f) * std::sin((5.f - 10.75f) * EaseLibrary::TwoPi / 3.f) / 2.f;
    EXPECT_NEAR(EaseLibrary::EaseInOutElastic(0.25f), expected, 1e-6f);
    // At t = 0.5 the first half gives sin(pi/2) / 2 = 0.5, so both halves have to meet there. The
    // curve moves by roughly 0.0007 over a step of 1e-4, well inside the tolerance, while a
    // different phase in one half would leave a visible jump.
    EXPECT_NEAR(EaseLibrary::EaseInOutElastic(0.5f - 1e-4f), 0.5f, 1e-2f);
    EXPECT_NEAR(EaseLibrary::EaseInOutElastic(0.5f + 1e-4f), 0.5f, 1e-2f);
}

// Results may leave the range 0 to 1: OutBack passes the end before settling and InBack dips below
// the start. Code that uses the result as an index or a colour channel has to allow for that.
TEST(EaseLibrary, BackOvershootsBothWays) {
    EXPECT_GT(EaseLibrary::Evaluate(0.95f, F::OutBack), 1.f);
    EXPECT_LT(EaseLibrary::Evaluate(0.1f, F::InBack), 0.f);
}

TEST(EaseLibrary, OneSidedFormsMirrorEachOther) {
    // Out(t) = 1 - In(1 - t) for the symmetric families.
    const F pairs[][2] = {{F::InSine, F::OutSine},   {F::InQuad, F::OutQuad},     {F::InCubic, F::OutCubic},
                          {F::InQuart, F::OutQuart}, {F::InQuint, F::OutQuint},   {F::InCirc, F::OutCirc},
                          {F::InBack, F::OutBack},   {F::InBounce, F::OutBounce}, {F::InExpo, F::OutExpo}};
    // Each pair is {In, Out}. For the quadratic pair at t = 0.1, In(0.9) = 0.81 and 1 - 0.81 =
    // 0.19, which equals Out(0.1).
    for (const auto& pair : pairs)
        for (float t : {0.1f, 0.37f, 0.8f})
            EXPECT_NEAR(EaseLibrary::Evaluate(t, pair[1]), 1.f - EaseLibrary::Evaluate(1.f - t, pair[0]), 1e-5f)
                << static_cast<int>(pair[0]) << " at " << t;
}

TEST(EaseLibrary, PingPongFormsRiseAndMirrorBack) {
    EXPECT_FLOAT_EQ(EaseLibrary::Evaluate(0.25f, F::InQuadPingPong), 0.25f);
    EXPECT_FLOAT_EQ(EaseLibrary::Evaluate(0.75f, F::InQuadPingPong), 0.25f);
    EXPECT_FLOAT_EQ(EaseLibrary::Evaluate(0.5f, F::InQuadPingPong), 1.f);
    // Every ping-pong value n + 31 is its base applied to PingPong(t).
    for (int n = 0; n < kEasingFunctionOneWayCount; ++n)
        for (float t : {0.f, 0.2f, 0.5f, 0.6f, 1.f}) {
            // The fold happens before the easing, not after it: t = 0.6 becomes 0.8 and the base
            // function sees that. Adding an enumerator among the one-way values without its
            // partner would break the fixed distance of 31.
            const float base = EaseLibrary::Evaluate(EaseLibrary::PingPong(t), static_cast<F>(n));
            EXPECT_FLOAT_EQ(EaseLibrary::Evaluate(t, static_cast<F>(n + 31)), base) << n << " at " << t;
        }
    // At t = 1 the folded time is 0, so a ping-pong form ends at its starting value rather than at
    // 1.
    EXPECT_FLOAT_EQ(EaseLibrary::Evaluate(1.f, F::OutBouncePingPong), 0.f);
}

// Comparing function addresses catches an entry in the wrong slot even where two functions happen
// to agree at a sampled time. The entries checked include the last enumerator, where a table that
// is short or shifted would show.
TEST(EaseLibrary, TableHoldsTheNamedFunctionsAndFallsBackToLinear) {
    EXPECT_EQ(EaseLibrary::GetEasingFunction(F::OutBounce), &EaseLibrary::EaseOutBounce);
    EXPECT_EQ(EaseLibrary::GetEasingFunction(F::InOutBouncePingPong), &EaseLibrary::EaseInOutBouncePingPong);
    EXPECT_EQ(EaseLibrary::GetEasingFunction(F::InQuad), &EaseLibrary::EaseInQuad);
    // One value past the end and one below zero, because the lookup needs a check on both sides
    // before it indexes the table.
    EXPECT_EQ(EaseLibrary::GetEasingFunction(static_cast<F>(99)), &EaseLibrary::EaseLinear);
    EXPECT_EQ(EaseLibrary::GetEasingFunction(static_cast<F>(-1)), &EaseLibrary::EaseLinear);
    EXPECT_FLOAT_EQ(EaseLibrary::Evaluate(0.3f, static_cast<F>(99)), 0.3f);
}

TEST(EaseData, ConstructorsAndClampedEvaluation) {
    // A default-constructed value reads its curve, not its ease type: the curve is a bump that
    // reaches 1 halfway and returns to 0, whereas Linear would give 0.5 and 1.
    const EaseData bump;
    EXPECT_EQ(bump.easeDataType, EaseDataType::AnimationCurve);
    EXPECT_EQ(bump.easeType, F::Linear);
    EXPECT_NEAR(bump.Evaluate(0.5f), 1.f, 1e-5f);
    EXPECT_NEAR(bump.Evaluate(1.f), 0.f, 1e-5f);

    const EaseData ease(F::InQuad);
    EXPECT_EQ(ease.easeDataType, EaseDataType::Ease);
    // The time is clamped before it is eased. Unclamped, InQuad would give 2.89 for 1.7 and 9 for
    // -3.
    EXPECT_FLOAT_EQ(ease.Evaluate(1.7f), 1.f);
    EXPECT_FLOAT_EQ(ease.Evaluate(-3.f), 0.f);

    // The line climbs 2 per unit of time and runs on to time 2, so an unclamped read at 1.7 would
    // return 3.4.
    const EaseData curve(engine::AnimationCurve::Linear(0.f, 0.f, 2.f, 4.f));
    EXPECT_FLOAT_EQ(curve.Evaluate(1.7f), 2.f);  // the curve at 1, not at 1.7

    // GetDefault is not the same as the default constructor: it rises from 0 to 1 and stays there
    // at the end, where the bump has come back to 0.
    const EaseData smooth = EaseData::GetDefault();
    EXPECT_EQ(smooth.easeDataType, EaseDataType::AnimationCurve);
    EXPECT_NEAR(smooth.Evaluate(0.f), 0.f, 1e-5f);
    EXPECT_NEAR(smooth.Evaluate(0.5f), 0.5f, 1e-5f);
    EXPECT_NEAR(smooth.Evaluate(1.f), 1.f, 1e-5f);

    // The expected 1 is the peak of the bump curve, so constructing from an ease type leaves the
    // default curve in place underneath. InQuad itself would give 0.25 here.
    EaseData unknown(F::InQuad);
    unknown.easeDataType = static_cast<EaseDataType>(7);  // any other value reads the curve
    EXPECT_NEAR(unknown.Evaluate(0.5f), 1.f, 1e-5f);
}

TEST(EasingLibraryExtension, CastsAndRefusals) {
    EXPECT_EQ(EasingLibraryExtension::CastToEasingFunction(EasingFunctionIdle::OutBack), F::OutBack);
    EXPECT_EQ(EasingLibraryExtension::CastToEasingFunction(EasingFunctionPingPong::LinearPingPong), F::LinearPingPong);
    // Ping-pong value 30 is the last one that maps, landing on 30 + 31 = 61 in the full
    // enumeration; 31 is the first value refused.
    EXPECT_EQ(EasingLibraryExtension::CastToEasingFunction(static_cast<EasingFunctionPingPong>(30)),
              F::InOutBouncePingPong);
    // EXPECT_THROW cannot look at the message, so the exception is caught by hand. The ADD_FAILURE
    // after the call reports the case where nothing is thrown.
    try {
        EasingLibraryExtension::CastToEasingFunction(static_cast<EasingFunctionPingPong>(31));
        ADD_FAILURE() << "value 31 was accepted";
    } catch (const std::out_of_range& e) {
        EXPECT_NE(std::string(e.what()).find("Enum value not mapped."), std::string::npos);
        EXPECT_NE(std::string(e.what()).find("pingPong"), std::string::npos);
    }
    EXPECT_THROW(EasingLibraryExtension::CastToEasingFunction(static_cast<EasingFunctionIdle>(-1)), std::out_of_range);
}

TEST(EasingHelper, ListsAndInterpolation) {
    const auto& all = EasingHelper::LoopThroughEasingFunctions();
    // 62 is 31 one-way functions followed by their 31 ping-pong forms, which is why the list
    // starts with Linear and ends with the last ping-pong value.
    ASSERT_EQ(all.size(), 62u);
    EXPECT_EQ(all.front(), F::Linear);
    EXPECT_EQ(all.back(), F::InOutBouncePingPong);
    EXPECT_EQ(EasingHelper::LoopThroughEasingFunctionsIdle().size(), 31u);
    EXPECT_EQ(EasingHelper::LoopThroughEasingFunctionsPingPong().back(), EasingFunctionPingPong::InOutBouncePingPong);

    // 2 + (4 - 2) * 1.5 = 5, so a factor above 1 extrapolates. LerpAngle, tested below, clamps its
    // factor instead.
    EXPECT_FLOAT_EQ(EasingHelper::Lerp(2.f, 4.f, 1.5f), 5.f);  // unclamped
    // Position and size are blended separately: x goes from 0 to 2 and gives 1, y gives 2, width 3
    // and height 4.
    const engine::Rect r = EasingHelper::Lerp(engine::Rect(0, 0, 2, 2), engine::Rect(2, 4, 4, 6), 0.5f);
    EXPECT_EQ(r, engine::Rect(1, 2, 3, 4));
    const engine::Bounds b =
        EasingHelper::Lerp(engine::Bounds({0, 0, 0}, {2, 2, 2}), engine::Bounds({2, 0, 0}, {4, 2, 2}), 0.5f);
    EXPECT_FLOAT_EQ(b.center.x, 1.f);
    EXPECT_FLOAT_EQ(b.size().x, 3.f);
    // The constructor takes w first, so this goes from no rotation to a half turn about y, and
    // halfway is 90 degrees. Blending the components alone would give a length of about 0.707, so
    // the unit length shows that the result is normalised.
    const glm::quat q = EasingHelper::Lerp(glm::quat(1, 0, 0, 0), glm::quat(0, 0, 1, 0), 0.5f);
    EXPECT_NEAR(glm::length(q), 1.f, 1e-6f);
    EXPECT_NEAR(glm::degrees(glm::angle(q)), 90.f, 1e-3f);
}

TEST(EasingHelper, LerpAngleTakesTheShorterWayAndClamps) {
    struct Case {
        float a, b, t, expected;
    };
    // From 10 to 350 the shorter way is -20, and half of it ends at 0. From 350 to 10 it is +20,
    // which ends at 360, so results are not wrapped back into one turn. A target of 270 is reached
    // as -90, a difference of 720 counts as no turn, and a factor of 2 is treated as 1.
    const Case cases[] = {{10, 350, 0.5f, 0}, {350, 10, 0.5f, 360}, {0, 90, 2.f, 90},
                          {0, 270, 1.f, -90}, {0, 720, 1.f, 0},     {0, -90, 0.5f, -45}};
    for (const Case& c : cases)
        EXPECT_NEAR(EasingHelper::LerpAngle(c.a, c.b, c.t), c.expected, 1e-4f) << c.a << " -> " << c.b;
}

}  // namespace
}  // namespace Qd
