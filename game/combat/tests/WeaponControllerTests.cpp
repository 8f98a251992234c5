/*
 * Checks how a weapon combines its stats, how its chances are rolled and when a shot really leaves
 * it. The stat tests need only a row and MakeWeapon, because the values are worked out from
 * tables. The firing tests use ReadyWeapon, which equips the weapon and starts its shooting, since
 * an animation shot needs both. Shots are counted as active bullets under the pool, and stepping
 * the harness lets delayed shots out and brings spent bullets back.
 */
#include <gtest/gtest.h>

#include "data/skills/DB_SkillsActive.h"
#include "data/skills/DB_SkillsPassive.h"
#include "data/world/DB_RunnerSettings.h"
#include "game/combat/SkillTests.h"
#include "game/combat/tests/ShotFixture.h"

using namespace shot;

namespace {

class Weapon : public ShotFixture {
protected:
    // Bullets taken from the pool and still out (active).
    int BulletsOut() const {
        int out = 0;
        // Relies on bullets staying children of the pool while they fly; returned ones are still
        // there but inactive.
        for (int i = 0; i < pools->transform()->childCount(); ++i)
            if (pools->transform()->GetChild(i)->gameObject()->activeSelf()) ++out;
        return out;
    }
    WeaponController* ReadyWeapon(float multiShot = 0.f) {
        // Qualified because inside this class the plain name Weapon means the class itself and
        // hides the base fixture's function.
        DB_Weapons* row = CombatFixture::Weapon("Rifle", 10.f);
        // At the bullet's speed of 20, a range of 50 is flown in 2.5 seconds, so the five-second
        // waits in the tests see each bullet back.
        SetStat(row, "ShootingRange", 50.f);
        // With 0 no stat row is added at all, which is the plain case of a weapon without the
        // stat.
        if (multiShot != 0.f) SetStat(row, "MultiShotChance", multiShot);
        WeaponController* weapon = MakeWeapon(row);
        weapon->Equip();
        weapon->StartShooting();
        return weapon;
    }
};

}  // namespace

TEST_F(Weapon, StatsCombineTheRowUpgradesRunValuesAndRunnerSettings) {
    DB_RunnerSettings::NewEntity([](DB_RunnerSettings* r) {
        r->Setname("Default");
        r->SetFireRateMultiplier(10.f);
    });
    DB_Weapons* row = CombatFixture::Weapon("Rifle", 10.f);
    SetStat(row, "FireRate", 2.f);
    SetStat(row, "ShootingRange", 30.f);
    SetStat(row, "CriticalChance", 5.f);
    SetStat(row, "CriticalDamage", 999.f);  // the row's own critical damage is never read
    Upgrade("FireRate", 50.f);
    InRun("FireRate", 25.f);
    Upgrade("Damage", 12.f);
    InRun("Damage", 10.f);
    Upgrade("ShootingRange", 50.f);  // range takes no upgrade
    Upgrade("CriticalChance", 10.f);
    InRun("CriticalChance", 1.f);
    Upgrade("CriticalDamage", 50.f);
    InRun("CriticalDamage", 25.f);
    WeaponController* weapon = MakeWeapon(row);

    // Upgrade and run value are summed before they multiply: 50 + 25 gives 1.75. The runner
    // setting of 10 percent is a separate factor of 1.1, so the result is 3.85.
    EXPECT_FLOAT_EQ(weapon->GetFireRate(), 2.f * 1.75f * 1.1f);
    EXPECT_FLOAT_EQ(weapon->GetDamage(), 13.f);  // 12.2 rounds up
    EXPECT_FLOAT_EQ(weapon->GetRange(), 30.f);
    // Chances add up as points: 5 + 10 + 1 = 16.
    EXPECT_FLOAT_EQ(weapon->GetCriticalChance(), 16.f);
    // 3.5 is 2 * 1.75, with the 50 and 25 percent summed first; the 999 on the row leaves no
    // trace.
    EXPECT_FLOAT_EQ(weapon->GetCriticalMultiplier(), 3.5f);

    // The upgrades set above still apply, but as percentages they have nothing to raise on a row
    // without stats.
    WeaponController* bare = MakeWeapon(DB_Weapons::NewEntity([](DB_Weapons* r) { r->Setname("Bare"); }));
    EXPECT_FLOAT_EQ(bare->GetFireRate(), 0.f);
    EXPECT_FLOAT_EQ(bare->GetDamage(), 0.f);
    EXPECT_FLOAT_EQ(bare->GetRange(), 0.f);
}

TEST_F(Weapon, ChanceStatsAreClampedToPercents) {
    // 100 + 50 is cut to 100 and -30 + 10 is raised to 0. In the last case 25 + 15 = 40 shows that
    // the upgrade adds points; as a percentage it would give 28.75.
    struct Case {
        float weapon, upgrade, expected;
    } cases[] = {{100.f, 50.f, 100.f}, {-30.f, 10.f, 0.f}, {25.f, 15.f, 40.f}};
    // Makes the two stat rows once, so the loop can look them up by name and just replace their
    // values.
    Upgrade("MultiShotChance", 0.f);
    Upgrade("PierceShotChance", 0.f);
    for (const Case& c : cases) {
        DB_Weapons* row = CombatFixture::Weapon("W", 1.f);
        SetStat(row, "MultiShotChance", c.weapon);
        SetStat(row, "PierceShotChance", c.weapon);
        upgradeValues[DB_StatsPlayerBase::GetEntity("MultiShotChance")] = c.upgrade;
        upgradeValues[DB_StatsPlayerBase::GetEntity("PierceShotChance")] = c.upgrade;
        WeaponController* weapon = MakeWeapon(row);
        EXPECT_FLOAT_EQ(weapon->GetMultiShotChance(), c.expected) << c.weapon << " + " << c.upgrade;
        EXPECT_FLOAT_EQ(weapon->GetPierceChance(), c.expected) << c.weapon << " + " << c.upgrade;
    }
}

TEST_F(Weapon, PierceRollFollowsThePierceChance) {
    // 0 and 100 leave nothing to luck, so the repeated rolls give the same answer on each run.
    for (float chance : {0.f, 100.f}) {
        DB_Weapons* row = CombatFixture::Weapon("W", 7.f);
        SetStat(row, "PierceShotChance", chance);
        WeaponController* weapon = MakeWeapon(row);
        for (int i = 0; i < 20; ++i) {
            const auto data = weapon->BuildBulletWeaponData();
            EXPECT_EQ(data.PierceThisShot, chance == 100.f);
            EXPECT_FLOAT_EQ(data.Damage, 7.f);
            EXPECT_TRUE(data.ApplyCharacterSkills);
        }
    }
}

TEST_F(Weapon, AnimationShotsNeedBothGatesAndComeOncePerFrame) {
    WeaponController* weapon = ReadyWeapon();
    weapon->FireFromAnimation();
    // Second call in the same frame: it adds no bullet.
    weapon->FireFromAnimation();
    EXPECT_EQ(BulletsOut(), 1);

    weapon->PauseShooting();
    // A new frame, so the next refusal comes from the pause and not from the limit of one shot per
    // frame.
    h.Step();
    weapon->FireFromAnimation();
    EXPECT_EQ(BulletsOut(), 1);
    weapon->ResumeShooting();
    weapon->Unequip();
    weapon->FireFromAnimation();
    EXPECT_EQ(BulletsOut(), 1);
    weapon->Equip();
    // Still the frame of the two refused calls above: a refused shot does not use up the frame, so
    // this one goes out.
    weapon->FireFromAnimation();
    EXPECT_EQ(BulletsOut(), 2);

    weapon->firePoint = nullptr;  // no muzzle: no shot, no message
    // Without this step the frame's shot would already be spent, and the missing muzzle would not
    // be what is tested.
    h.Step();
    weapon->FireFromAnimation();
    EXPECT_EQ(BulletsOut(), 2);
}

TEST_F(Weapon, CertainMultishotAddsOneDelayedShotThatAStopDropsAndAStartRenews) {
    WeaponController* weapon = ReadyWeapon(100.f);
    weapon->FireFromAnimation();
    EXPECT_EQ(BulletsOut(), 1);
    // The extra waits at this point and is out after 0.12 seconds in total, so its delay lies
    // between the two checks.
    h.StepSeconds(0.05f);
    EXPECT_EQ(BulletsOut(), 1);
    h.StepSeconds(0.07f);
    EXPECT_EQ(BulletsOut(), 2);

    // A stop drops the extra still waiting.
    h.StepSeconds(5.f);  // every bullet out of range and back in the pool
    ASSERT_EQ(BulletsOut(), 0);
    weapon->FireFromAnimation();
    // Comes in the same frame as the shot: the first bullet is already out and stays, while the
    // waiting extra is dropped. The 0.3 seconds after it are well past the delay.
    weapon->StopShooting();
    h.StepSeconds(0.3f);
    EXPECT_EQ(BulletsOut(), 1);

    // Started again without a disable: the shots after the start get their extras again.
    h.StepSeconds(5.f);
    ASSERT_EQ(BulletsOut(), 0);
    // A stop must drop just the extras pending at that moment; if it blocked later ones too, the
    // count below would stay at 1.
    weapon->StartShooting();
    weapon->FireFromAnimation();
    h.StepSeconds(0.3f);
    EXPECT_EQ(BulletsOut(), 2);
}

TEST_F(Weapon, SkillNamesMatchWithoutSpacesOrCaseAndOnlyForActiveSkills) {
    using Vexa::Game::Components::Weapons::SkillTests;
    auto* active = DB_SkillsActive::NewEntity([](DB_SkillsActive* r) { r->Setname("Piercing Shot Plus"); });
    auto* passive = DB_SkillsPassive::NewEntity([](DB_SkillsPassive* r) { r->Setname("TripleShot"); });
    // The null entry has to be skipped, and the passive row bears the exact name TripleShot so
    // that only its kind can rule it out.
    const std::vector<tabledb::Row*> acquired{nullptr, active, passive};
    // A key also matches a longer name that contains it: PiercingShot finds Piercing Shot Plus
    // once spaces and case are ignored.
    struct Case {
        const char* key;
        bool matches;
    } cases[] = {{"PiercingShot", true},
                 {"piercing shot", true},
                 {"Piercing Shot Plus", true},
                 {"TripleShot", false},
                 {"BounceShot", false}};
    for (const Case& c : cases) EXPECT_EQ(SkillTests::AnyActiveSkillMatches(acquired, c.key), c.matches) << c.key;
}
