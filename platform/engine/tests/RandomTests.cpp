/*
 * Checks the shared random generator behind Random: repeatable sequences, saved states, and the
 * bounds of its ranges and point samplers. The generator is one global state that each draw
 * advances, so the tests seed it where the sequence matters, and the fixture's harness surrounds
 * every test. Range and shape checks draw many samples and assert on each one.
 */
#include "platform/engine/Random.h"

#include <gtest/gtest.h>

#include <climits>
#include <set>
#include <vector>

#include "platform/engine/App.h"
#include "platform/engine/testing/Harness.h"

namespace engine {
namespace {

// Moves the shared generator on by n steps, so two calls in a row give different stretches of the
// same sequence.
std::vector<std::uint32_t> Draw(int n) {
    std::vector<std::uint32_t> out;
    for (int i = 0; i < n; ++i) out.push_back(Random::NextUInt());
    return out;
}

class RandomTest : public ::testing::Test {
protected:
    testing::Harness harness;
};

TEST_F(RandomTest, SameSeedSameSequence) {
    Random::InitState(42);
    const auto first = Draw(50);
    Random::InitState(42);
    EXPECT_EQ(Draw(50), first);
    Random::InitState(43);
    EXPECT_NE(Draw(50), first);

    Random::InitState(42);
    Draw(10);
    // Taken after ten draws, this state resumes at the eleventh number, not at the start of the
    // seed's sequence.
    const Random::State saved = Random::state();
    const auto next = Draw(10);
    Random::SetState(saved);
    EXPECT_EQ(Draw(10), next);

    // The harness reset reseeds with the default seed.
    App::ResetAll();
    // These draws must come before InitState below, which would overwrite the state the reset
    // left.
    const auto afterReset = Draw(5);
    Random::InitState(Random::DefaultSeed);
    EXPECT_EQ(Draw(5), afterReset);
}

TEST_F(RandomTest, AllZeroStateIsRefused) {
    // A generator built from shifts and xors would stay at zero forever from this state, so it
    // must be replaced by another one.
    Random::SetState({0, 0, 0, 0});
    EXPECT_NE(Random::state(), (Random::State{0, 0, 0, 0}));
    EXPECT_NE(Random::NextUInt(), Random::NextUInt());
}

TEST_F(RandomTest, IntRangeExcludesMaxAndCoversTheRest) {
    struct Case {
        int min, max;
    };
    // The widest case spans 2^32 - 1 values, which does not fit in an int, so the width cannot be
    // computed in plain int arithmetic.
    for (const Case c : {Case{0, 3}, Case{-2, 2}, Case{5, 6}, Case{INT_MIN, INT_MAX}, Case{INT_MAX - 2, INT_MAX}}) {
        SCOPED_TRACE(std::to_string(c.min) + ".." + std::to_string(c.max));
        std::set<int> seen;
        for (int i = 0; i < 2000; ++i) {
            const int v = Random::Range(c.min, c.max);
            ASSERT_GE(v, c.min);
            ASSERT_LT(v, c.max);
            seen.insert(v);
        }
        // Full coverage is expected just for narrow ranges: 0..3 must yield exactly 0, 1 and 2
        // within 2000 draws. The cast comes first because INT_MAX - INT_MIN would overflow an int.
        if (static_cast<long long>(c.max) - c.min <= 4) {
            EXPECT_EQ(seen.size(), static_cast<size_t>(c.max - c.min));
        }
    }
    // An empty or reversed integer range gives its first argument.
    EXPECT_EQ(Random::Range(4, 4), 4);
    EXPECT_EQ(Random::Range(9, 2), 9);
}

TEST_F(RandomTest, FloatRangeIncludesBothEnds) {
    // With the seed fixed, the extremes found below are the same on each run. Of 200000 even
    // draws, about 20 should fall within 1e-4 of each end.
    Random::InitState(7);
    float lo = 1.f, hi = 0.f;
    for (int i = 0; i < 200000; ++i) {
        const float v = Random::value();
        ASSERT_GE(v, 0.f);
        ASSERT_LE(v, 1.f);
        lo = std::min(lo, v);
        hi = std::max(hi, v);
    }
    EXPECT_LT(lo, 1e-4f);
    EXPECT_GT(hi, 1.f - 1e-4f);
    for (int i = 0; i < 1000; ++i) {
        const float v = Random::Range(-3.f, 5.f);
        ASSERT_GE(v, -3.f);
        ASSERT_LE(v, 5.f);
        // Unlike the integer form, reversed float ends still span the whole interval.
        const float reversed = Random::Range(5.f, -3.f);
        ASSERT_GE(reversed, -3.f);
        ASSERT_LE(reversed, 5.f);
    }
    EXPECT_EQ(Random::Range(2.5f, 2.5f), 2.5f);
}

TEST_F(RandomTest, SpherePointsAndCirclePoints) {
    Random::InitState(3);
    for (int i = 0; i < 1000; ++i) {
        ASSERT_LE(glm::length(Random::insideUnitSphere()), 1.f + 1e-6f);
        ASSERT_NEAR(glm::length(Random::onUnitSphere()), 1.f, 1e-5f);
        ASSERT_LE(glm::length(Random::insideUnitCircle()), 1.f + 1e-6f);
    }
}

}  // namespace
}  // namespace engine
