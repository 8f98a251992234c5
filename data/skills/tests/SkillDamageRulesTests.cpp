/*
 * Checks the pure rules behind skill damage: which row a key selects, how many ticks an effect
 * has, what each tick deals, and which multiplier applies to a target. The rules take plain values
 * or any type with the right accessors, so literal candidates and a small fake row are enough
 * here.
 */
#include "data/skills/SkillDamageRules.h"

#include <gtest/gtest.h>

namespace Vexa::Data {
namespace {

// An exact name wins before blanks and case are ignored. "explosive shot" therefore gives row 4,
// although row 3 comes first and matches once normalised. A key that is empty or all blanks gives
// -1 instead of matching every row.
TEST(SkillDamageRules, FindsRowsByExactThenNormalisedName) {
    const std::vector<SkillDamageCandidate> rows = {
        {"Ice Storm", "Freeze Shot"},  // found through its skill
        {"burn shot", ""},             // the key's words with a blank
        {"ToxicShotDeluxe", ""},       // the key followed by more letters
        {"ExplosiveShot", ""},
        {"explosive shot", ""},
    };
    struct Case {
        const char* key;
        int index;
    };
    const Case cases[] = {
        {"BurnShot", 1},       {"FreezeShot", 0},    {"ToxicShot", 2}, {"ExplosiveShot", 3},
        {"explosive shot", 4}, {"ElectricShot", -1}, {"", -1},         {"   ", -1},
    };
    for (const auto& c : cases)
        EXPECT_EQ(SkillDamageRules::FindRowIndex(c.key, rows), c.index) << "key \"" << c.key << "\"";
}

TEST(SkillDamageRules, NormalisedMatchTakesFirstRowInTableOrder) {
    // Row 0 matches through its skill name, with extra letters after the key, and row 1 through
    // its own name. Table order decides, not the closeness of the match.
    const std::vector<SkillDamageCandidate> rows = {{"Other", "Burn Shot II"}, {"Burn Shot", ""}};
    EXPECT_EQ(SkillDamageRules::FindRowIndex("BurnShot", rows), 0);
}

TEST(SkillDamageRules, TickCountRoundsUpAndTreatsNonPositiveTickAsNoDamageOverTime) {
    struct Case {
        float duration;
        float tick;
        int ticks;
    };
    // A part tick counts as a whole one: 1.0 / 0.4 is 2.5 and gives 3, and 2.0 / 3.0 gives 1. The
    // 0.3 / 0.1 case guards against rounding, since neither number is exact in binary and a
    // quotient just above 3 would round up to 4.
    const Case cases[] = {
        {3.0f, 0.5f, 6}, {1.0f, 0.4f, 3},  {0.3f, 0.1f, 3}, {2.0f, 3.0f, 1},
        {3.0f, 0.0f, 0}, {3.0f, -1.0f, 0}, {0.0f, 0.5f, 0}, {-2.0f, 0.5f, 0},
    };
    for (const auto& c : cases)
        EXPECT_EQ(SkillDamageRules::TickCount(c.duration, c.tick), c.ticks) << c.duration << " / " << c.tick;
}

TEST(SkillDamageRules, TickDamageRoundsUp) {
    // 10 * 0.25 is 2.5 and rounds up to 3, while the exact product 4 stays 4.
    EXPECT_FLOAT_EQ(SkillDamageRules::TickDamage(10.0f, 0.25f), 3.0f);
    EXPECT_FLOAT_EQ(SkillDamageRules::TickDamage(8.0f, 0.5f), 4.0f);
}

// Has the multiplier accessors that the rules read from a row; the fields are in the order the
// cases below fill them.
struct FakeConfig {
    float collect = 0, gate = 0, end = 0, aoe = 0;
    float CollectMult() const { return collect; }
    float GateMult() const { return gate; }
    float EndMult() const { return end; }
    float AOEMult() const { return aoe; }
};

TEST(SkillDamageRules, HitAndAreaMultipliersByTarget) {
    using T = eSkillDamageTarget;
    struct Case {
        FakeConfig row;
        T target;
        float hit;
        float area;
    };
    // A zero means different things per field: EndMult 0 falls back to CollectMult and AOEMult 0
    // falls back to the hit multiplier, but GateMult 0 is a real zero. For the last row, a gate
    // hit uses 1.5 while the area uses 0.6.
    const Case cases[] = {
        {{2.0f, 1.5f, 0.0f, 0.0f}, T::LevelEndColumn, 2.0f, 2.0f},  // EndMult 0: CollectMult
        {{2.0f, 1.5f, 3.0f, 0.0f}, T::LevelEndColumn, 3.0f, 3.0f},
        {{2.0f, 0.0f, 3.0f, 0.0f}, T::Gate, 0.0f, 0.0f},  // GateMult 0 applies
        {{2.0f, 1.5f, 3.0f, 0.0f}, T::Collectible, 2.0f, 2.0f},
        {{2.0f, 1.5f, 3.0f, 0.0f}, T::Other, 1.0f, 1.0f},  // a giant
        {{2.0f, 1.5f, 3.0f, 0.6f}, T::Other, 1.0f, 0.6f},
        {{2.0f, 1.5f, 3.0f, 0.6f}, T::Gate, 1.5f, 0.6f},
    };
    for (const auto& c : cases) {
        EXPECT_FLOAT_EQ(SkillDamageRules::HitMultiplier(c.row, c.target), c.hit);
        EXPECT_FLOAT_EQ(SkillDamageRules::AreaMultiplier(c.row, c.target), c.area);
    }
}

}  // namespace
}  // namespace Vexa::Data
