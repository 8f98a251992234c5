/*
 * Checks the numbers derived from the equipped weapon and its bonuses: damage per shot, total DPS,
 * the King set factors and the cache in front of the stat rows. The tests fill the permanent and
 * run inventories and the percent rows through the fixture's helpers, then call the static
 * calculators, which read the current database. The permanent inventory takes the upgrade percent
 * alone, while the run inventory adds the in-run percent to it. Row order matters, since the
 * weapon in row 0 is the equipped one.
 */
#include <gtest/gtest.h>

#include "game/boot/GameManager.h"
#include "game/combat/GearStatAggregator.h"
#include "game/combat/PlayerStatEntityCache.h"
#include "game/combat/RunnerDamageCalculator.h"
#include "game/combat/tests/CombatFixture.h"
#include "platform/engine/GameObject.h"

using Vexa::Game::Components::Stats::PlayerStatEntityCache;
using Vexa::Game::Helpers::GearDpsCalculator;
using Vexa::Game::Helpers::GearStatAggregator;
using Vexa::Game::Helpers::RunnerDamageCalculator;
using Vexa::Game::Managers::GameManager;

class DamageCalculators : public CombatFixture {};

TEST_F(DamageCalculators, EquippedWeaponDamageAddsPercentsOnceAndRoundsUp) {
    Permanent(Weapon("Pistol", 10.f));
    Temporary(Weapon("Rifle", 7.f));
    Upgrade("Damage", 50.f);
    InRun("Damage", 25.f);
    struct Case {
        bool temporary;
        int expected;
    };
    // Permanent: 10 x 1.5; run: 7 x (1 + (50 + 25) / 100) = 12.25, rounded up.
    for (const Case& c : {Case{false, 15}, Case{true, 13}}) {
        SCOPED_TRACE(c.temporary ? "run inventory" : "permanent inventory");
        EXPECT_EQ(RunnerDamageCalculator::GetEquippedWeaponDamage(c.temporary), c.expected);
    }
    // Gate health goes by the permanent weapon, so the result is the pistol's 15 even though the
    // run inventory holds a rifle.
    EXPECT_EQ(RunnerDamageCalculator::GetEquippedWeaponDamageForGateHealth(), 15);
}

TEST_F(DamageCalculators, MissingWeaponOrDamageStatGivesZero) {
    EXPECT_EQ(RunnerDamageCalculator::GetEquippedWeapon(false), nullptr);
    EXPECT_EQ(RunnerDamageCalculator::GetEquippedWeaponDamage(true), 0);  // empty run inventory
    EXPECT_EQ(GearDpsCalculator::GetTotalDPS(true), 0);

    Permanent(nullptr);  // row 0 holds no weapon, row 1 does: only row 0 counts
    Permanent(Weapon("Pistol", 10.f));
    EXPECT_EQ(RunnerDamageCalculator::GetEquippedWeaponDamage(false), 0);

    // This weapon has no Damage stat row at all, which must count as zero base damage and not as a
    // failure.
    DB_Weapons* noDamage = DB_Weapons::NewEntity([](DB_Weapons* row) { row->Setname("Stick"); });
    Temporary(noDamage);
    EXPECT_EQ(RunnerDamageCalculator::GetBaseWeaponDamage(true), 0.f);
}

TEST_F(DamageCalculators, RunSkillPercentCountsOnlyForTheRunInventory) {
    Upgrade("Damage", 40.f);
    InRun("Damage", 30.f);
    // The starting values of -1 are no valid result here, so an output that the call failed to
    // write would show up.
    float upgrade = -1, skill = -1, prestige = -1;
    RunnerDamageCalculator::GetNonGearDamageBonusPercents(false, upgrade, skill, prestige);
    EXPECT_EQ(upgrade, 40.f);
    EXPECT_EQ(skill, 0.f);
    EXPECT_EQ(prestige, 0.f);
    // The same rows are read again for the run inventory, where the in-run 30 now counts.
    RunnerDamageCalculator::GetNonGearDamageBonusPercents(true, upgrade, skill, prestige);
    EXPECT_EQ(skill, 30.f);
}

TEST_F(DamageCalculators, TotalDpsUsesTheFactor44) {
    Permanent(Weapon("Pistol", 10.f));
    Upgrade("Damage", 100.f);
    // Must not enter the permanent total: with it the result would be 10 x 44 x 2.5 = 1100 instead
    // of 880.
    InRun("Damage", 50.f);
    EXPECT_EQ(GearDpsCalculator::GetTotalDPS(false), 880);  // ceil(10 x 44 x 2.0)
    EXPECT_EQ(GearDpsCalculator::GetTotalDPS(true), 0);     // the run inventory is empty
    // Checks the grouping in threes; the shorter number below gets no separator.
    EXPECT_EQ(GearDpsCalculator::FormatTotalDPS(1234567), "DPS 1,234,567");
    EXPECT_EQ(GearDpsCalculator::FormatTotalDPS(880), "DPS 880");
}

TEST_F(DamageCalculators, KingFactorsNeedTheGiantContext) {
    // Asked before a manager is created, so the missing manager itself is the case under test.
    EXPECT_FALSE(GearStatAggregator::IsKingGiantTroopContextActive());  // no game manager
    GameManager* game = engine::GameObject::Create("GameManager")->AddComponent<GameManager>();
    struct Case {
        GameManager::eGameState state;
        bool active;
    };
    // Walks the manager through four states. The main menu and the running game count as active;
    // initializing and finish do not.
    for (const Case& c :
         {Case{GameManager::eGameState::Initializing, false}, Case{GameManager::eGameState::MainMenu, true},
          Case{GameManager::eGameState::Game, true}, Case{GameManager::eGameState::Finish, false}}) {
        game->GameState = c.state;
        EXPECT_EQ(GearStatAggregator::IsKingGiantTroopContextActive(), c.active) << static_cast<int>(c.state);
    }
    // Without an active King set bonus the values pass unchanged.
    EXPECT_EQ(GearStatAggregator::ApplyKingGiantTroopDamageMultiplier(100.f), 100.f);
    EXPECT_EQ(GearStatAggregator::ApplyKingGiantTroopFireRateMultiplier(2.f), 2.f);
    EXPECT_EQ(GearStatAggregator::GetTotalGearStatPercent(), 0.f);
}

TEST_F(DamageCalculators, StatCacheKeepsAnswersUntilInvalidated) {
    // The cache is static and outlives a single test, so it is emptied before this test's rows are
    // looked up.
    PlayerStatEntityCache::ResetForDomainReload();
    Upgrade("Damage", 10.f);
    DB_StatParameters* damage = Kind("Damage");
    EXPECT_EQ(PlayerStatEntityCache::GetBaseStat(damage), DB_StatsPlayerBase::GetEntity("Damage"));
    // A null kind answers null instead of being looked up.
    EXPECT_EQ(PlayerStatEntityCache::GetBaseStat(nullptr), nullptr);

    // A kind asked before its run-only row exists stays none until Invalidate.
    EXPECT_EQ(PlayerStatEntityCache::GetInLevelStat(damage), nullptr);
    InRun("Damage", 5.f);
    // The row has been added by now, but the remembered miss is still returned.
    EXPECT_EQ(PlayerStatEntityCache::GetInLevelStat(damage), nullptr);
    const int before = PlayerStatEntityCache::Version();
    PlayerStatEntityCache::Invalidate();
    // The version goes up by one with an invalidation, which lets a reader notice that answers it
    // kept are out of date.
    EXPECT_EQ(PlayerStatEntityCache::Version(), before + 1);
    EXPECT_EQ(PlayerStatEntityCache::GetInLevelStat(damage), DB_StatsPlayerInLevel::GetEntity("Damage"));

    PlayerStatEntityCache::ResetForDomainReload();
    // A reset differs from Invalidate in that it also puts the version back to 0.
    EXPECT_EQ(PlayerStatEntityCache::Version(), 0);
}
