// The shipped weapon, anvil and stat content holds together as the game reads it.
#include <gtest/gtest.h>

#include <set>

#include "data/core/DB_Currency.h"
#include "data/weapons/DB_Anvil.h"
#include "data/weapons/DB_AnvilCraftCosts.h"
#include "data/weapons/DB_AnvilWeaponRarity.h"
#include "data/weapons/DB_IncrementalProperty.h"
#include "data/weapons/DB_StatParameters.h"
#include "data/weapons/DB_StatsPlayerBase.h"
#include "data/weapons/DB_StatsPlayerInLevel.h"
#include "data/weapons/DB_WeaponBonusSettings.h"
#include "data/weapons/DB_WeaponBullet.h"
#include "data/weapons/DB_WeaponList.h"
#include "data/weapons/DB_WeaponStats.h"
#include "data/weapons/DB_Weapons.h"
#include "data/weapons/WeaponStatLookup.h"
#include "game/testing/ShippedDatabase.h"
#include "data/world/DB_Era.h"
#include "game/testing/RowChecks.h"

namespace Vexa::Data {
namespace {

// The files whose load problems count against this test; ProblemsIn compares these names with the
// file name in each reported problem, so a new content file has to be added here to be covered.
const std::set<std::string> kWeaponFiles = {"Weapons.json",
                                            "WeaponBullet.json",
                                            "WeaponStats.json",
                                            "WeaponList.json",
                                            "Anvil.json",
                                            "AnvilCraftCosts.json",
                                            "AnvilWeaponRarity.json",
                                            "WeaponBonusSettings.json",
                                            "StatParameters.json",
                                            "StatsPlayerInLevel.json",
                                            "StatsPlayerBase.json",
                                            "Upgrade.json",
                                            "UpgradeCostvalue.json",
                                            "IncrementalProperty.json",
                                            "Incremental.json",
                                            "IncrementalCostValue.json"};

TEST(WeaponsContent, LoadsWithoutProblems) {
    Testing::ShippedDatabase shipped;
    // Adds one failure per problem and carries on, so a single run lists them all.
    for (const auto& p : shipped.ProblemsIn(kWeaponFiles)) ADD_FAILURE() << p;
}

TEST(WeaponsContent, NamedRowsTheCodeReachesExist) {
    Testing::ShippedDatabase shipped;
    // These rows are reached by fixed accessors in code. A renamed or removed row would give null
    // there, and WeaponStatValue would quietly read 0 for a null kind.
    for (auto* kind :
         {DB_StatParameters::E_FireRate(), DB_StatParameters::E_ShootingRange(), DB_StatParameters::E_Income(),
          DB_StatParameters::E_Damage(), DB_StatParameters::E_CriticalDamage(), DB_StatParameters::E_CriticalChance(),
          DB_StatParameters::E_MultiShotChance(), DB_StatParameters::E_TroopCount(),
          DB_StatParameters::E_PierceShotChance(), DB_StatParameters::E_GameSpeed()})
        EXPECT_NE(kind, nullptr);
    EXPECT_NE(DB_StatsPlayerBase::E_TroopCount(), nullptr);
    EXPECT_NE(DB_IncrementalProperty::E_Income(), nullptr);
    EXPECT_NE(DB_IncrementalProperty::E_WaterJetXP(), nullptr);
    EXPECT_NE(DB_WeaponBonusSettings::E_Default(), nullptr);
    // Every stat row is found by its kind and names its own kind.
    Testing::ForEveryRow<DB_StatsPlayerBase>([](DB_StatsPlayerBase* base) {
        // Must hold before the next line, which reads the name through the pointer.
        ASSERT_NE(base->Stat(), nullptr) << base->name();
        // A base stat and its kind are separate rows tied together by having the same name.
        EXPECT_EQ(base->Stat()->name(), base->name());
    });
    Testing::ForEveryRow<DB_StatsPlayerInLevel>([](DB_StatsPlayerInLevel* row) {
        ASSERT_NE(row->Stat(), nullptr) << row->name();
        // The in-level stats ship at zero; any other value in the content fails here.
        EXPECT_FLOAT_EQ(row->Value(), 0.0f);
    });
    // The bullet's row name is built from the set's name, so "King" looks up "KingBullet".
    for (const char* set : {"King", "Dragon", "Demon", "Robot", "Alien", "Titan"})
        EXPECT_NE(DB_WeaponBullet::GetEntity(std::string(set) + "Bullet"), nullptr) << set;
}

TEST(WeaponsContent, LadderOfWeaponsAcrossAllRarities) {
    Testing::ShippedDatabase shipped;
    EXPECT_GE(DB_Weapons::CountEntities(), 12);
    Testing::ForEveryRow<DB_Weapons>([](DB_Weapons* weapon) {
        SCOPED_TRACE(weapon->name());
        EXPECT_NE(weapon->Bullet(), nullptr);
        // WeaponStatValue gives 0 for a missing row as well as for a stored 0, so "above 0" checks
        // both that the weapon has the stat and that it is usable. The same goes for the next two.
        EXPECT_GT(WeaponStatValue(weapon, DB_StatParameters::E_Damage()), 0.0f);
        EXPECT_GT(WeaponStatValue(weapon, DB_StatParameters::E_FireRate()), 0.0f);
        EXPECT_GT(WeaponStatValue(weapon, DB_StatParameters::E_ShootingRange()), 0.0f);
    });
    // One exact figure, which catches a change of scale that the "above 0" checks would let
    // through.
    EXPECT_FLOAT_EQ(WeaponStatValue(DB_Weapons::GetEntity("Pistol"), DB_StatParameters::E_Damage()), 10.0f);
    std::set<std::string> rarities;
    Testing::ForEveryRow<DB_Anvil>([&](DB_Anvil* recipe) {
        // Recipes without a rarity are skipped here; the per-era test below is the one that
        // rejects them.
        if (recipe->Rarity() != nullptr) rarities.insert(recipe->Rarity()->name());
    });
    // The comparison is exact, so an unused rarity and an unexpected new one both fail. The order
    // written here does not matter in a set.
    EXPECT_EQ(rarities, (std::set<std::string>{"Base", "Common", "Rare", "Epic", "Legendary"}));
}

// Per era: recipes with weapons, rarities and priced crafts; three of a recipe merge into a
// stronger weapon; the weapon list starts with the first recipe's weapon; every anvil level up
// to the complete anvil has its rarity row.
TEST(WeaponsContent, EveryEraHasAnAnvilLadder) {
    Testing::ShippedDatabase shipped;
    // An empty era table would otherwise run the loop zero times and pass.
    ASSERT_GT(DB_Era::CountEntities(), 0);
    for (int i = 0; i < DB_Era::CountEntities(); ++i) {
        DB_Era* era = DB_Era::GetEntity(i);
        SCOPED_TRACE(era->name());
        const auto recipes = era->Anvil();
        // An ASSERT, since recipes[0] is read further down and needs at least one recipe.
        ASSERT_FALSE(recipes.empty());
        // Starts again for each era, so damage has to rise within an era but may drop from one era
        // to the next. Starting at 0 also requires the first recipe's weapon to have damage.
        float previousDamage = 0.0f;
        for (DB_Anvil* recipe : recipes) {
            ASSERT_NE(recipe->Weapon(), nullptr) << recipe->name();
            ASSERT_NE(recipe->Rarity(), nullptr) << recipe->name();
            // Freshly loaded content must not carry any crafting progress.
            EXPECT_EQ(recipe->CraftedAmount(), 0);
            const auto costs = recipe->CraftCosts();
            EXPECT_FALSE(costs.empty()) << recipe->name();
            for (DB_AnvilCraftCosts* cost : costs) {
                EXPECT_GT(cost->Cost(), 0);
                EXPECT_EQ(cost->Currency(), DB_Currency::E_Cash());
            }
            const float damage = WeaponStatValue(recipe->Weapon(), DB_StatParameters::E_Damage());
            // Strictly greater: recipes of 10, 20 and 20 damage would fail at the third.
            EXPECT_GT(damage, previousDamage) << recipe->name();
            previousDamage = damage;
        }
        const auto list = era->WeaponList();
        ASSERT_FALSE(list.empty());
        // With this, EraStartingWeapon gives the same weapon from the list as it would from its
        // anvil fallback.
        EXPECT_EQ(list[0]->weaponData(), recipes[0]->Weapon());
        // One row more than there are recipes: an era with five recipes needs at least six. The
        // count is of the whole rarity table, which is not kept per era, so the era with the most
        // recipes sets the minimum.
        EXPECT_GE(DB_AnvilWeaponRarity::CountEntities(), static_cast<int>(recipes.size()) + 1);
    }
}

}  // namespace
}  // namespace Vexa::Data
