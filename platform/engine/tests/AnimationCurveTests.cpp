/*
 * Checks curve evaluation against a table of hand-computed values, and that AddKey inserts by time
 * and returns the new key's index.
 */
#include <gtest/gtest.h>

#include "platform/engine/AnimationCurve.h"

namespace engine {
namespace {

TEST(AnimationCurve, EvaluatesBetweenKeysAndHoldsTheEnds) {
    struct Case {
        const char* name;
        AnimationCurve curve;
        float time;
        float expected;
    };
    // The linear curve from (0, 0) to (2, 4) rises by 2 per unit of time, so time 0.5 gives 1. The
    // ease curve matches 3t² - 2t³: at 0.25 that is 0.1875 - 0.03125 = 0.15625. The unsorted keys
    // would give 10 at time 0 if they were used in the order written. The two keys at time 1 form
    // a span of zero width, and the later one starts the next span.
    const Case cases[] = {
        {"linear middle", AnimationCurve::Linear(0, 0, 2, 4), 1.f, 2.f},
        {"linear quarter", AnimationCurve::Linear(0, 0, 2, 4), 0.5f, 1.f},
        {"before the first key", AnimationCurve::Linear(1, 3, 2, 4), 0.f, 3.f},
        {"after the last key", AnimationCurve::Linear(0, 0, 1, 5), 9.f, 5.f},
        {"ease in-out middle", AnimationCurve::EaseInOut(0, 0, 1, 1), 0.5f, 0.5f},
        {"ease in-out starts slow", AnimationCurve::EaseInOut(0, 0, 1, 1), 0.25f, 0.15625f},
        {"constant", AnimationCurve::Constant(0, 1, 7), 0.3f, 7.f},
        {"empty", AnimationCurve(), 0.5f, 0.f},
        {"one key", AnimationCurve({{0.5f, 2.f, 0.f, 0.f}}), 3.f, 2.f},
        {"keys out of order", AnimationCurve({{1, 10, 0, 0}, {0, 0, 0, 0}}), 0.f, 0.f},
        {"a step of equal times", AnimationCurve({{0, 0, 0, 0}, {1, 0, 0, 0}, {1, 5, 0, 0}, {2, 5, 0, 0}}), 1.5f, 5.f},
    };
    for (const auto& c : cases) EXPECT_NEAR(c.curve.Evaluate(c.time), c.expected, 1e-5f) << c.name;
}

TEST(AnimationCurve, AddKeyKeepsTimeOrder) {
    AnimationCurve curve;
    EXPECT_EQ(curve.AddKey(1.f, 1.f), 0);
    // Time 0 goes before the existing key, so the index is 0 again; 0.5 then lands between the
    // two.
    EXPECT_EQ(curve.AddKey(0.f, 0.f), 0);
    EXPECT_EQ(curve.AddKey(0.5f, 2.f), 1);
    ASSERT_EQ(curve.length(), 3);
    EXPECT_FLOAT_EQ(curve.keys()[1].value, 2.f);
    EXPECT_FLOAT_EQ(curve.Evaluate(0.5f), 2.f);
}

}  // namespace
}  // namespace engine
