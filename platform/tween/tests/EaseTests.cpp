/*
 * Pins the easing curves down by number. Hand-checkable points come first, then two inner points
 * for each standard curve, then properties shared by the whole enum: the ends, the clamping of
 * time and the names. The overshoot and period arguments are tested apart, because the flash
 * curves read them as a number of flashes and a fading strength while the back curves use
 * overshoot as a size.
 */
#include <gtest/gtest.h>

#include "platform/tween/Ease.h"

namespace tween {
namespace {

struct EasePoint {
    Ease ease;
    float t;
    float expected;
};

TEST(Ease, KnownPoints) {
    // Points chosen because they can be worked out by hand. InOutQuad at 0.25 is 2 * 0.0625 =
    // 0.125, and InCirc at 0.6 is 1 - sqrt(1 - 0.36) = 0.2. OutBounce touches 1 at 1 / 2.75 and 2
    // / 2.75, where its arcs meet, so a wrong arc boundary shows there.
    const EasePoint cases[] = {
        {Ease::Linear, 0.3f, 0.3f},
        {Ease::InQuad, 0.5f, 0.25f},
        {Ease::OutQuad, 0.5f, 0.75f},
        {Ease::InOutQuad, 0.25f, 0.125f},
        {Ease::InOutQuad, 0.75f, 0.875f},
        {Ease::InCubic, 0.5f, 0.125f},
        {Ease::OutCubic, 0.5f, 0.875f},
        {Ease::InOutCubic, 0.25f, 0.0625f},
        {Ease::InQuart, 0.5f, 0.0625f},
        {Ease::InQuint, 0.5f, 0.03125f},
        {Ease::InSine, 0.5f, 1.f - 0.70710678f},
        {Ease::OutSine, 0.5f, 0.70710678f},
        {Ease::InOutSine, 0.5f, 0.5f},
        {Ease::InExpo, 0.5f, 0.03125f},
        {Ease::OutExpo, 0.5f, 0.96875f},
        {Ease::InOutExpo, 0.5f, 0.5f},
        {Ease::InCirc, 0.6f, 0.2f},
        {Ease::OutCirc, 0.4f, 0.8f},
        {Ease::InOutCirc, 0.5f, 0.5f},
        {Ease::OutBounce, 1.f / 2.75f, 1.f},
        {Ease::OutBounce, 2.f / 2.75f, 1.f},
        {Ease::InBounce, 1.f - 1.f / 2.75f, 0.f},
        {Ease::InOutBounce, 0.5f, 0.5f},
        {Ease::InBack, 0.5f, -0.0876975f},
        {Ease::OutBack, 0.5f, 1.0876975f},
        {Ease::InOutElastic, 0.5f, 0.5f},
    };
    for (const auto& c : cases) {
        EXPECT_NEAR(EaseFunction(c.ease, c.t), c.expected, 1e-4f) << EaseName(c.ease) << " at " << c.t;
    }
}

// Each curve at 0.2 and 0.7, worked out apart from the code from the curves' textbook formulas
// (overshoot 1.70158), so a changed constant in any one curve fails here.
TEST(Ease, EveryCurveAtTwoInnerPoints) {
    struct Case {
        Ease ease;
        // Two times on either side of the middle, so both halves of the InOut curves are covered.
        float at02, at07;
    };
    const Case cases[] = {
        {Ease::InSine, 0.0489435f, 0.5460095f},     {Ease::OutSine, 0.3090170f, 0.8910065f},
        {Ease::InOutSine, 0.0954915f, 0.7938926f},  {Ease::InQuad, 0.0400000f, 0.4900000f},
        {Ease::OutQuad, 0.3600000f, 0.9100000f},    {Ease::InOutQuad, 0.0800000f, 0.8200000f},
        {Ease::InCubic, 0.0080000f, 0.3430000f},    {Ease::OutCubic, 0.4880000f, 0.9730000f},
        {Ease::InOutCubic, 0.0320000f, 0.8920000f}, {Ease::InQuart, 0.0016000f, 0.2401000f},
        {Ease::OutQuart, 0.5904000f, 0.9919000f},   {Ease::InOutQuart, 0.0128000f, 0.9352000f},
        {Ease::InQuint, 0.0003200f, 0.1680700f},    {Ease::OutQuint, 0.6723200f, 0.9975700f},
        {Ease::InOutQuint, 0.0051200f, 0.9611200f}, {Ease::InExpo, 0.0039062f, 0.1250000f},
        {Ease::OutExpo, 0.7500000f, 0.9921875f},    {Ease::InOutExpo, 0.0078125f, 0.9687500f},
        {Ease::InCirc, 0.0202041f, 0.2858572f},     {Ease::OutCirc, 0.6000000f, 0.9539392f},
        {Ease::InOutCirc, 0.0417424f, 0.9000000f},  {Ease::InElastic, -0.0019531f, 0.1250000f},
        {Ease::OutElastic, 1.1250000f, 1.0039062f}, {Ease::InOutElastic, -0.0039062f, 0.9760611f},
        {Ease::InBack, -0.0464506f, 0.0928677f},    {Ease::OutBack, 0.7058022f, 1.0801995f},
        {Ease::InOutBack, -0.0925557f, 1.0788335f}, {Ease::InBounce, 0.0600000f, 0.3193750f},
        {Ease::OutBounce, 0.3025000f, 0.9306250f},  {Ease::InOutBounce, 0.1137500f, 0.9550000f},
    };
    for (const Case& c : cases) {
        // OutQuad as an example: 1 - 0.8 * 0.8 = 0.36 at 0.2, and 1 - 0.3 * 0.3 = 0.91 at 0.7.
        EXPECT_NEAR(EaseFunction(c.ease, 0.2f), c.at02, 1e-4f) << EaseName(c.ease);
        EXPECT_NEAR(EaseFunction(c.ease, 0.7f), c.at07, 1e-4f) << EaseName(c.ease);
    }
}

TEST(Ease, EveryEaseStartsAtZeroAndEndsAtOneAndClampsTime) {
    for (int i = 0; i < kEaseCount; ++i) {
        // The cast relies on the enum running from 0 to kEaseCount - 1 without gaps.
        const Ease ease = static_cast<Ease>(i);
        EXPECT_NEAR(EaseFunction(ease, 0.f), 0.f, 1e-5f) << EaseName(ease);
        EXPECT_NEAR(EaseFunction(ease, 1.f), 1.f, 1e-5f) << EaseName(ease);
        // Time outside 0 to 1 must give the same value as the nearest end, whatever the curve does
        // in between.
        EXPECT_FLOAT_EQ(EaseFunction(ease, -0.5f), EaseFunction(ease, 0.f)) << EaseName(ease);
        EXPECT_FLOAT_EQ(EaseFunction(ease, 1.5f), EaseFunction(ease, 1.f)) << EaseName(ease);
    }
}

TEST(Ease, BackOvershootIsTheParameter) {
    // InBack is t * t * ((s + 1) * t - s) for overshoot s. With s = 0 at 0.5 this is plain 0.125.
    EXPECT_FLOAT_EQ(EaseFunction(Ease::InBack, 0.5f, 0.f), 0.125f);  // no overshoot: a cubic
    // A larger overshoot dips deeper: s = 3 gives 0.25 * (2 - 3) = -0.25, against about -0.088 for
    // the default.
    EXPECT_LT(EaseFunction(Ease::InBack, 0.5f, 3.f), EaseFunction(Ease::InBack, 0.5f));
}

struct FlashPoint {
    Ease ease;
    // Passed in the overshoot argument of EaseFunction.
    float flashes;
    float period;
    float t;
    float expected;
};

TEST(Ease, FlashFamilyRisesAndFallsBack) {
    // Two flashes split time into three equal legs, up, down and up, so the curve is 1 at a third
    // and 0 at two thirds. Three flashes make five legs, which puts 0.6 at the top of the third.
    // At a sixth the first leg is half climbed, and the In, Out and InOut forms bend that 0.5 into
    // 0.25, 0.75 and 0.5.
    const FlashPoint cases[] = {
        {Ease::Flash, 1.f, 0.f, 0.5f, 0.5f},      // one flash: a straight rise
        {Ease::Flash, 2.f, 0.f, 1.f / 3.f, 1.f},  // rise, fall, rise
        {Ease::Flash, 2.f, 0.f, 2.f / 3.f, 0.f},
        {Ease::Flash, 2.f, 0.f, 0.5f, 0.5f},
        {Ease::Flash, 3.f, 0.f, 0.6f, 1.f},
        {Ease::Flash, 2.f, 1.f, 2.f / 3.f, 0.5f},   // fading flashes fall back less
        {Ease::Flash, 2.f, -1.f, 2.f / 3.f, 0.5f},  // deepening ones start shallow
        {Ease::InFlash, 2.f, 0.f, 1.f / 6.f, 0.25f},
        {Ease::OutFlash, 2.f, 0.f, 1.f / 6.f, 0.75f},
        {Ease::InOutFlash, 2.f, 0.f, 1.f / 6.f, 0.5f},
        {Ease::InOutFlash, 2.f, 0.f, 1.f / 3.f, 1.f},
    };
    for (const auto& c : cases) {
        EXPECT_NEAR(EaseFunction(c.ease, c.t, c.flashes, c.period), c.expected, 1e-4f)
            << EaseName(c.ease) << " flashes " << c.flashes << " period " << c.period << " at " << c.t;
    }
}

TEST(Ease, NamesRoundTripAndUnknownNamesAreRefused) {
    for (int i = 0; i < kEaseCount; ++i) {
        const Ease ease = static_cast<Ease>(i);
        // Compares an optional with the enum value, so a name that fails to parse fails here too.
        // The assert ends the test at the first bad name.
        ASSERT_EQ(TryParseEase(EaseName(ease)), ease);
    }
    EXPECT_EQ(EaseName(Ease::InOutFlash), "InOutFlash");
    // Matching is case-sensitive: the right letters in lower case are not accepted.
    EXPECT_FALSE(TryParseEase("outquad").has_value());
    EXPECT_FALSE(TryParseEase("").has_value());
}

}  // namespace
}  // namespace tween
