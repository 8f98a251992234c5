/*
 * Pins the numeric and naming rules of skill cards and the rarity bar with fixed inputs and
 * results. The SkillRules tests need no object and mostly loop over small tables, streaming the
 * input to identify a failing row. The last test is different: it drives one stateful record
 * through a sequence of fills, so each check depends on the calls before it.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "game/finish/RarityCycleRecord.h"
#include "game/finish/SkillRules.h"
#include "platform/engine/testing/LogCapture.h"

using Vexa::Game::Managers::SkillRules;
using Vexa::Game::UI::Components::RarityCycleRecord;

namespace {
// 0, then the totals of Base .. Legendary.
const std::vector<float> T = {0.f, 10.f, 30.f, 60.f, 100.f, 150.f};
// A view, not a copy, of the default fill points. Together with T it puts totals 10, 30, 60, 100
// and 150 at fills 0.15, 0.35, 0.55, 0.75 and 0.95.
const std::span<const float> F(SkillRules::DefaultFillThresholds);
}  // namespace

// Between two totals the fill is linear: 20 lies halfway from 10 to 30, so it gives 0.15 + 0.5 *
// 0.2 = 0.25. Negative experience gives 0, and anything past the last total stays at 0.95.
TEST(SkillRules, ExperienceMapsOntoTheFiveFillSteps) {
    struct Case {
        float xp;
        float fill;
    } cases[] = {{-5.f, 0.f},   {0.f, 0.f},    {5.f, 0.075f},  {10.f, 0.15f},  {20.f, 0.25f},  {30.f, 0.35f},
                 {60.f, 0.55f}, {80.f, 0.65f}, {100.f, 0.75f}, {125.f, 0.85f}, {150.f, 0.95f}, {1e6f, 0.95f}};
    for (const auto& c : cases) EXPECT_NEAR(SkillRules::ConvertXPToVisualFill(c.xp, T, F), c.fill, 1e-5f) << c.xp;
}

TEST(SkillRules, ShortOrFlatThresholdsStillGiveAFill) {
    // Reaching the last total present gives the top fill, even when the table is one entry short;
    // with the full table 100 would read 0.75.
    const std::vector<float> missingLegendary = {0.f, 10.f, 30.f, 60.f, 100.f};
    EXPECT_FLOAT_EQ(SkillRules::ConvertXPToVisualFill(100.f, missingLegendary, F), 0.95f);
    // The value 10 matches two entries, and the later one decides: 0.35, not 0.15.
    const std::vector<float> flat = {0.f, 10.f, 10.f, 60.f};
    EXPECT_FLOAT_EQ(SkillRules::ConvertXPToVisualFill(10.f, flat, F), 0.35f);  // zero-width step lands on its point
    EXPECT_FLOAT_EQ(SkillRules::ConvertXPToVisualFill(5.f, std::vector<float>{0.f}, F), 0.95f);
    EXPECT_FLOAT_EQ(SkillRules::ConvertXPToVisualFill(5.f, std::vector<float>{}, F), 0.f);
}

// The amount is the gap between neighbouring totals: step 3 gives 100 - 60 = 40. Steps outside 0
// to 4 are clamped, so -3 acts as 0 and 9 as 4.
TEST(SkillRules, RailStepAddsOneRarityStep) {
    struct Case {
        int step;
        float amount;
    } cases[] = {{-3, 10.f}, {0, 10.f}, {1, 20.f}, {3, 40.f}, {4, 50.f}, {9, 50.f}};
    for (const auto& c : cases) EXPECT_FLOAT_EQ(SkillRules::RailSlideStepAmount(c.step, T, 5), c.amount) << c.step;
    // Step 3 lies beyond this table, and the falling table below would give 5 - 10 = -5; both must
    // read 0.
    EXPECT_FLOAT_EQ(SkillRules::RailSlideStepAmount(3, std::vector<float>{0.f, 10.f, 30.f}, 5), 0.f);
    EXPECT_FLOAT_EQ(SkillRules::RailSlideStepAmount(1, std::vector<float>{0.f, 10.f, 5.f}, 5), 0.f);
}

// Critical damage is kept in percent points: a multiplier of 1.5 becomes (1.5 - 1) * 100 = 50 and
// a plain 0.2 becomes 20. Game speed converts the multiplier but keeps a plain 7. The other stats
// in the table pass through unchanged.
TEST(SkillRules, PassiveValuesConvertPerStatAndEffect) {
    using E = eSkillValueEffectType;
    struct Case {
        const char* stat;
        float value;
        E type;
        float amount;
    } cases[] = {
        {"CriticalDamage", 1.5f, E::Multiply, 50.f},
        {"CriticalDamage", 0.2f, E::Plus, 20.f},
        {"CriticalDamage", 15.f, E::Percent, 15.f},
        {"GameSpeed", 1.2f, E::Multiply, 20.f},
        {"GameSpeed", 7.f, E::Plus, 7.f},
        {"FireRate", 1.5f, E::Multiply, 1.5f},
        {"Damage", 12.f, E::Percent, 12.f},
        {"PierceShotChance", 3.f, E::Plus, 3.f},
    };
    for (const auto& c : cases)
        EXPECT_NEAR(SkillRules::ConvertPassiveValue(c.stat, c.value, c.type), c.amount, 1e-4f) << c.stat;
    EXPECT_EQ(SkillRules::StatEventName("CriticalDamage"), "OnPlayerCriticalMultiplierUpdate");
    EXPECT_EQ(SkillRules::StatEventName("ShootingRange"), "OnPlayerRangeUpdate");
    EXPECT_TRUE(SkillRules::StatEventName("MultiShotChance").empty());
    EXPECT_TRUE(SkillRules::IsSupportedPassiveStat("GameSpeed"));
    EXPECT_FALSE(SkillRules::IsSupportedPassiveStat("ShootingRange"));
    EXPECT_FALSE(SkillRules::IsSupportedPassiveStat("TroopCount"));
}

// Step 1 applies half of the percentage and step 2 all of it: 20 gives 1.1, then 1.2. Other steps,
// and values of zero or below, leave the speed at 1.
TEST(SkillRules, GameSpeedActsOnlyAtAFasterBoostStep) {
    struct Case {
        float value;
        int step;
        float multiplier;
    } cases[] = {{20.f, 0, 1.f}, {20.f, 1, 1.1f}, {20.f, 2, 1.2f}, {0.f, 2, 1.f}, {-10.f, 2, 1.f}, {20.f, 7, 1.f}};
    for (const auto& c : cases)
        EXPECT_NEAR(SkillRules::GameSpeedBlendMultiplier(c.value, c.step), c.multiplier, 1e-5f) << c.value << c.step;
}

// Rule order matters when a name holds several keywords: "Double Triple Shot" is a triple shot,
// and "Double Soldiers" clones while "Add Soldiers" adds. A name without a known keyword gives an
// empty type.
TEST(SkillRules, SkillTypeComesFromTheFirstMatchingKeyword) {
    struct Case {
        const char* name;
        const char* type;
    } cases[] = {
        {"Burn Shot", "BurnShot"},
        {"Triple Shot", "TripleShot"},
        {"Double Triple Shot", "TripleShot"},
        {"Meteor  Shower", "MeteorShower"},
        {"Shower of Meteor", "MeteorShower"},
        {"Add Troop 3", "AddTroop"},
        {"Add Soldiers", "AddTroop"},
        {"Cash Honour", "GrantCash"},
        {"Get Diamonds", "GrantDiamond"},
        {"Double Soldiers", "CloneTroops"},
        {"Add Orb", "AddBullet"},
        {"Craft 8", "CraftBurst"},
        {"Add Weapon", "AddWeapon"},
        {"Unlock Timeline 2", "UnlockTimeline"},
        {"Unlock", "UnlockTimeline"},
        {"FIRE RATE PER TROOP", "FireRatePerTroop"},
        {"Mystery", ""},
        {"", ""},
    };
    for (const auto& c : cases) EXPECT_EQ(SkillRules::GetSkillTypeFromName(c.name), c.type) << c.name;
    EXPECT_TRUE(SkillRules::IsUniqueSkillType("meteorshower"));
    EXPECT_FALSE(SkillRules::IsUniqueSkillType("AddTroop"));
    EXPECT_FALSE(SkillRules::IsUniqueSkillType(""));
}

TEST(SkillRules, MutualExclusionKeepsOneMemberPerGroup) {
    const std::vector<std::string> held = {"DoubleShot", "AddTroop"};
    EXPECT_TRUE(SkillRules::IsExcludedByMutualExclusion("TripleShot", held));
    EXPECT_FALSE(SkillRules::IsExcludedByMutualExclusion("DoubleShot", held));  // unique filter handles repeats
    EXPECT_FALSE(SkillRules::IsExcludedByMutualExclusion("PiercingShot", held));
    EXPECT_TRUE(SkillRules::IsExcludedByMutualExclusion("BounceShot", {"PiercingShot"}));
    EXPECT_FALSE(SkillRules::IsExcludedByMutualExclusion("BounceShot", {}));
}

TEST(SkillRules, NameParametersAndTroopAndCraftCounts) {
    std::string p1, p2;
    SkillRules::ParseSkillParameters("Unlock Timeline 2 Era  3", "", p1, p2);
    EXPECT_EQ(p1, "2");
    EXPECT_EQ(p2, "3");
    // Without a number in the name the troop count comes from the rarity, 2 for Epic; a number in
    // the name wins over it.
    SkillRules::ParseSkillParameters("Add Troop", "Epic", p1, p2);
    EXPECT_EQ(p1, "2");
    SkillRules::ParseSkillParameters("AddTroop x5", "Epic", p1, p2);
    EXPECT_EQ(p1, "5");
    // p1 still holds "5" here, so the empty result shows that the outputs are cleared.
    SkillRules::ParseSkillParameters("Burn Shot", "Epic", p1, p2);
    EXPECT_TRUE(p1.empty() && p2.empty());

    // Sources are tried in order: a positive value, a positive number in the text, then the
    // rarity. Both "x" and "0" are passed over.
    EXPECT_EQ(SkillRules::ResolveAddTroopCount(4, "9", "Epic"), 4);
    EXPECT_EQ(SkillRules::ResolveAddTroopCount(0, "9", "Epic"), 9);
    EXPECT_EQ(SkillRules::ResolveAddTroopCount(0, "x", "Epic"), 2);
    EXPECT_EQ(SkillRules::ResolveAddTroopCount(0, "", "Legendary"), 3);
    EXPECT_EQ(SkillRules::ResolveAddTroopCount(-1, "0", ""), 1);

    struct Case {
        const char* name;
        int value;
        const char* rarity;
        bool ok;
        int count;
    } cases[] = {{"Add Weapon", 0, "Rare", true, 10},  {"Add Weapon", 0, "Epic", true, 15},
                 {"Add Weapon", 7, "Epic", true, 7},   {"Add Weapon", 0, "Legendary", false, 0},
                 {"Add Weapon", 0, nullptr, false, 0}, {"Add Troop", 5, "Rare", false, 0}};
    for (const auto& c : cases) {
        std::string rarity = c.rarity ? c.rarity : "";
        std::string warning;
        // Starts at -1 so that the 0 expected from failing rows proves the output is written on
        // failure too.
        int count = -1;
        EXPECT_EQ(SkillRules::TryGetAddWeaponCraftCount(c.name, c.value, c.rarity ? &rarity : nullptr, count, &warning),
                  c.ok)
            << c.name << c.value;
        EXPECT_EQ(count, c.count);
        // A weapon skill that yields no count must leave a warning; another kind of skill is
        // declined silently.
        EXPECT_EQ(warning.empty(), c.ok || std::string(c.name) == "Add Troop");
    }
}

TEST(SkillRules, CardValueLine) {
    using E = eSkillValueEffectType;
    EXPECT_EQ(SkillRules::FormatValue(15.f, E::Percent), "+15%");
    EXPECT_EQ(SkillRules::FormatValue(1.5f, E::Multiply), "x1.5");
    EXPECT_EQ(SkillRules::FormatValue(5.f, E::Plus), "+5");
    EXPECT_EQ(SkillRules::FormatValue(0.1f, E::Plus), "+0.1");
}

TEST(RarityCycleRecord, RecordsTheHighestCardPerCycleAndAlternatesCycles) {
    // Must exist before the first Apply to catch the line checked further down.
    engine::testing::LogCapture log;
    RarityCycleRecord record;
    int cycleEnds = 0;
    std::vector<int> ups, downs;
    record.onCycleEnd = [&] { ++cycleEnds; };
    record.onCardMoveUp = [&](int k) { ups.push_back(k); };
    record.onCardMoveDown = [&](int k) { downs.push_back(k); };

    record.Apply(0.35f);  // exactly Common
    EXPECT_EQ(record.GetReachedRarityIndex(), 1);
    record.Apply(0.35f);  // same card: nothing
    record.Apply(0.2f);   // lower fill: card moves down, record stays
    EXPECT_EQ(record.GetEarnedCardsByCycle(), (std::map<int, int>{{0, 1}}));
    record.Apply(0.95f);  // Legendary ends cycle 0
    EXPECT_EQ(cycleEnds, 1);
    EXPECT_EQ(record.CurrentCycleIndex(), 1);
    EXPECT_EQ(record.GetReachedRarityIndex(), -1);
    record.Apply(0.6f);  // Rare in cycle 1
    EXPECT_EQ(record.GetEarnedCardsByCycle(), (std::map<int, int>{{0, 4}, {1, 2}}));
    record.Apply(0.1f);  // below Base: the active card moves down
    EXPECT_EQ(record.GetReachedRarityIndex(), -1);
    // Index 0 comes from the drop to 0.2, where Common goes down and Base comes up in its place.
    // The later rise from Base to Legendary reports no move down.
    EXPECT_EQ(ups, (std::vector<int>{1, 0, 4, 2}));
    EXPECT_EQ(downs, (std::vector<int>{1, 2}));
    EXPECT_TRUE(log.Contains("[UIRarityBar] Earned card recorded (last threshold) - cycleIndex: 0, thresholdIndex: 4"));

    record.Apply(0.95f);  // cycle 1 done; a third cycle writes cycle 0 again
    record.Apply(0.95f);
    EXPECT_EQ(record.GetEarnedCardsByCycle(), (std::map<int, int>{{0, 4}, {1, 4}}));
    // The index stands at 1 here, after cycles 0, 1 and 0 have ended, so reading 0 below shows
    // that Reset rewinds it.
    record.Reset();
    EXPECT_TRUE(record.GetEarnedCardsByCycle().empty());
    EXPECT_EQ(record.CurrentCycleIndex(), 0);
}
