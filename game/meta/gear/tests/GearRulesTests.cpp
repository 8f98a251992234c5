// The gear rules' fallbacks when table rows or values are missing, and the squad's gear sums
// that follow from the equipped pieces.
#include <gtest/gtest.h>

#include <climits>

#include "data/gear/DB_GearSlotConfig.h"
#include "data/gear/DB_GearSlotRarityTier.h"
#include "data/weapons/DB_StatParameters.h"
#include "game/combat/GearStatAggregator.h"
#include "game/testing/GearFixture.h"

namespace {

using namespace Vexa::Game::Components::Gear;
using Vexa::Game::Helpers::GearStatAggregator;

// These tests remove or damage rows of the gear tables and check that the resolvers still answer
// with usable levels, costs, caps and counts. They then equip a piece through the manager and read
// the squad's sums, which build on the same slot levels and rarity tiers. Most cases call the
// static resolvers directly, so they see a table change at once and need no manager.
class GearRules : public GearFixture {
protected:
    // The Earring slot without its row: every answer is the fallback.
    static void DropEarringRow() {
        DB_GearSlotConfig::MetaDefault()->DeleteRow(GearSlotConfigResolver::GetSlotRow(eGearSlotType::Earring));
    }
};

TEST_F(GearRules, MissingSlotRowsFallBackToFixedFormulas) {
    DropEarringRow();
    constexpr auto slot = eGearSlotType::Earring;
    // Without a row there is no stored level, and the slot reads as level 1.
    EXPECT_EQ(GearSlotConfigResolver::GetSlotLevel(slot), 1);
    struct BonusCase {
        int level;
        float percent;
    };
    // From level 1 the fallback is the level plus one, in percent: level 10 gives 11. Level 0
    // gives nothing, not 1.
    for (const BonusCase& c : {BonusCase{0, 0.f}, {1, 2.f}, {2, 3.f}, {10, 11.f}})
        EXPECT_FLOAT_EQ(GearSlotConfigResolver::GetLevelBonusPercent(slot, c.level), c.percent) << c.level;
    // The next level's gain, none below level 1 or from a saved level with no next.
    for (const BonusCase& c : {BonusCase{0, 0.f}, {1, 1.f}, {10, 1.f}, {INT_MAX, 0.f}})
        EXPECT_FLOAT_EQ(GearSlotConfigResolver::GetNextLevelBonusDelta(slot, c.level), c.percent) << c.level;
    const auto cost = GearSlotConfigResolver::GetUpgradeCostInfo(slot, eGearRarity::Rare, 3);
    // The fallback price is 5 stones times the current level, so going up from level 3 costs 15,
    // whatever the balance.
    EXPECT_EQ(cost.Cost, 15);
    EXPECT_EQ(cost.Currency, DB_Currency::E_GearStone());
    struct CapCase {
        eGearRarity rarity;
        int cap;
    };
    // The fallback cap is 10 for Base and grows by 10 with each rarity, up to 60 for Mythic.
    for (const CapCase& c : {CapCase{eGearRarity::Base, 10},
                             {eGearRarity::Common, 20},
                             {eGearRarity::Legendary, 50},
                             {eGearRarity::Mythic, 60}})
        EXPECT_EQ(GearSlotConfigResolver::GetMaxLevel(slot, c.rarity), c.cap) << static_cast<int>(c.rarity);
    EXPECT_EQ(GearSlotConfigResolver::GetDefaultStat(slot), DB_StatParameters::E_Damage());
    // Costs 5, 10, 15 from level 1: a balance of 20 pays the first two.
    EXPECT_EQ(GearSlotConfigResolver::GetTotalUpgradeCostToMaxAffordable(slot, eGearRarity::Common, 1,
                                                                         [](DB_Currency*) { return std::int64_t{20}; }),
              15);
    // An empty balance function means nothing can be afforded. The result is 0, and the function
    // must not be called.
    EXPECT_EQ(GearSlotConfigResolver::GetTotalUpgradeCostToMaxAffordable(slot, eGearRarity::Common, 1, {}), 0);
}

TEST_F(GearRules, StoredLevelsAndTierCapsReadThroughTheirFallbacks) {
    DB_GearSlotConfig* weapon = GearSlotConfigResolver::GetSlotRow(eGearSlotType::Weapon);
    // Stored levels below 1 are raised to 1 when read, while valid ones such as 5 pass unchanged.
    for (const auto& [stored, read] : {std::pair{-3, 1}, {0, 1}, {1, 1}, {5, 5}}) {
        weapon->SetCurrentLevel(stored);
        EXPECT_EQ(GearSlotConfigResolver::GetSlotLevel(eGearSlotType::Weapon), read) << stored;
    }
    // A cap of 0 in an existing tier row counts as not set, so the fixed Legendary cap of 50
    // applies, as it does when the row is missing.
    GearSlotConfigResolver::GetRarityTier(eGearSlotType::Weapon, eGearRarity::Legendary)->SetMaxLevel(0);
    EXPECT_EQ(GearSlotConfigResolver::GetMaxLevel(eGearSlotType::Weapon, eGearRarity::Legendary), 50);
    eGearRarity next = eGearRarity::Base;
    EXPECT_FALSE(GearSlotConfigResolver::TryGetNextRarity(eGearRarity::Mythic, next));
    // The output is written even when the call fails: it started as Base and now holds the rarity
    // passed in. Callers need the return value to know that there is no next one.
    EXPECT_EQ(next, eGearRarity::Mythic);
    EXPECT_TRUE(GearSlotConfigResolver::TryGetNextRarity(eGearRarity::Legendary, next));
    EXPECT_EQ(next, eGearRarity::Mythic);
}

TEST_F(GearRules, FlatAndPercentTiersCountWhereTheyBelong) {
    // The shipped Weapon slot: Rare Damage 5 %, Legendary TroopCount 1 flat, Mythic Damage 10 %.
    const auto mythic = GearSlotConfigResolver::GetActiveRarityBonuses(eGearSlotType::Weapon, eGearRarity::Mythic);
    // Rare gives 5 and Mythic 10, and the tiers add up to 15 percent.
    EXPECT_FLOAT_EQ(mythic.DamagePercent, 15.f) << "every tier from Common up to the rarity";
    EXPECT_FLOAT_EQ(mythic.TroopCount, 1.f);
    // Both flags are turned round, which shows that the two readers treat them differently: the
    // combined bonuses drop the troop tier but keep all the damage.
    GearSlotConfigResolver::GetRarityTier(eGearSlotType::Weapon, eGearRarity::Legendary)->SetIsFlatValue(false);
    GearSlotConfigResolver::GetRarityTier(eGearSlotType::Weapon, eGearRarity::Mythic)->SetIsFlatValue(true);
    const auto changed = GearSlotConfigResolver::GetActiveRarityBonuses(eGearSlotType::Weapon, eGearRarity::Mythic);
    EXPECT_FLOAT_EQ(changed.TroopCount, 0.f) << "a troop tier needs the flat flag";
    EXPECT_FLOAT_EQ(changed.DamagePercent, 15.f) << "the flag is not read for damage";
    // Asked for a single stat, the resolver does respect the flag. The Mythic 10 is now flat and
    // left out, so the 5 from Rare remains.
    EXPECT_FLOAT_EQ(GearSlotConfigResolver::GetActiveBonusForStat(eGearSlotType::Weapon, eGearRarity::Mythic,
                                                                  DB_StatParameters::E_Damage()),
                    5.f)
        << "a flat damage tier is no percent";
    EXPECT_FLOAT_EQ(
        GearSlotConfigResolver::GetActiveRarityBonuses(eGearSlotType::Weapon, eGearRarity::Base).DamagePercent, 0.f);
}

TEST_F(GearRules, SetRowsGiveCountsNamesAndUnlocks) {
    struct CountCase {
        int stored;
        int required;
    };
    // Counts outside 1 to 6 fall back to 6, one piece for each slot: both 8 and 0 read as 6, while
    // 3 is kept.
    for (const CountCase& c : {CountCase{8, 6}, {0, 6}, {3, 3}}) {
        Require(eGearSet::Robot, c.stored);
        EXPECT_EQ(GearSetConfig::GetRequiredEquippedCount(eGearSet::Robot), c.required) << c.stored;
    }
    GearSetConfig::GetSetRow(eGearSet::Titan)->SetDisplayName("");
    EXPECT_EQ(GearSetConfig::GetDisplayName(eGearSet::Titan), "TITAN");
    EXPECT_TRUE(GearSetUnlockConfig::IsGearUnlocked(Gear("Demon Boots")));
    // Locking King shuts off the Demon gear that was unlocked a moment ago, though the Demon set
    // itself was not touched.
    Lock(eGearSet::King);
    EXPECT_FALSE(GearSetUnlockConfig::IsGearSystemUnlocked());
    EXPECT_FALSE(GearSetUnlockConfig::IsGearUnlocked(Gear("Demon Boots")))
        << "the King set's era opens the whole system";
    // 42 lies outside the rarity enum, as a damaged value might, and gives opaque white instead of
    // failing.
    EXPECT_EQ(GearRarityConfig::GetColorHex(static_cast<eGearRarity>(42)), "#FFFFFFFF");
}

// What the squad's weapons read: nothing without gear, the slot level and rarity tiers with it.
TEST_F(GearRules, EquippedGearRaisesTheSquadsStatSums) {
    EXPECT_FLOAT_EQ(GearStatAggregator::GetDamageBonusPercent(), 0.f) << "no gear manager yet";
    Manager();
    // The manager now exists but nothing is equipped, so the sum is still 0.
    EXPECT_FLOAT_EQ(GearStatAggregator::GetDamageBonusPercent(), 0.f);
    Manager()->Equip(Manager()->GrantGear(Gear("Dragon Blade"), eGearRarity::Rare, 1));
    // The level part is read from the resolver and not written as a number, so a change to the
    // level table doesn't break the test. The extra 5 is the Rare damage tier of the Weapon slot.
    const float level = GearSlotConfigResolver::GetLevelBonusPercent(eGearSlotType::Weapon, 1);
    EXPECT_FLOAT_EQ(GearStatAggregator::GetDamageBonusPercent(), level + 5.f);
    EXPECT_FLOAT_EQ(GearStatAggregator::GetEquippedFightBoostValues().Damage, level + 5.f);
    // Damage is the one stat this piece raises, so the total over all stats equals the damage sum.
    EXPECT_FLOAT_EQ(GearStatAggregator::GetTotalGearStatPercent(), level + 5.f);
}

}  // namespace

namespace {

TEST_F(GearRules, KeyPurchasesOpenAsManyChestsAsKeysAllowUpToTheLimit) {
    DB_GearChest* chest = DB_GearChest::GetEntity(std::string_view("Rare Chest"));
    chest->SetMaxOpensPerClick(5);
    auto* wallet = Vexa::Game::Managers::WalletManager::Instance();
    struct Case {
        std::int64_t keys, opens;
    };
    // The smaller of the key balance and the click limit decides: 7 keys open 5 chests and 3 keys
    // open 3. With 0 keys nothing opens this way, and the key purchase is not offered.
    for (const Case& c : {Case{7, 5}, {3, 3}, {0, 0}}) {
        wallet->SetBalance(chest->KeyCurrency(), c.keys);
        EXPECT_EQ(GearChestDropConfig::ResolveKeyOpenCount(chest), c.opens) << c.keys;
        EXPECT_EQ(GearChestDropConfig::ShouldUseKeyPurchase(chest), c.keys > 0) << c.keys;
    }
    EXPECT_EQ(GearChestDropConfig::ResolveKeyOpenCount(nullptr), 0);
}

}  // namespace
