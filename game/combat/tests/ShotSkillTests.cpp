// Every shot skill of the shipped table, granted as the skill manager grants it, on a troop's
// animation shots: the bullets each shot sends out, the targets they reach and the marks their
// hits carry; and the clear after it leaves plain shots again.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "data/skills/DB_SkillDamageConfig.h"
#include "data/skills/DB_SkillsActive.h"
#include "game/finish/LevelEndColumnController.h"
#include "game/finish/SkillManager.h"
#include "game/finish/SkillRules.h"
#include "game/combat/tests/ShotFixture.h"
#include "platform/tabledb/ContentLoader.h"

using namespace shot;
using Vexa::Game::Managers::SkillManager;
using Vexa::Game::Managers::SkillRules;

namespace {

// What one animation shot does under a skill.
struct Effect {
    int bullets = 1;
    bool reachesFar = false;  // the bullet goes on past the first target to the one behind it
    bool burn = false, freeze = false, toxic = false, explosion = false, electric = false;
};

class ShotSkills : public ShotFixture {
protected:
    ShotSkills() {
        tabledb::ContentLoader::LoadTexts(db, {{"SkillsActive.json", ShippedTable("SkillsActive.json")},
                                               {"SkillDamageConfig.json", ShippedTable("SkillDamageConfig.json")}});
        skills = engine::GameObject::Create("SkillManager")->AddComponent<SkillManager>();
        DB_Weapons* row = CombatFixture::Weapon("Rifle", 10.f);
        SetStat(row, "ShootingRange", 50.f);
        weapon = MakeWeapon(row);
        weapon->Equip();
        weapon->StartShooting();
        Record(MakeTarget("Near", {0, 0, 5}), "Near");
        Record(MakeTarget("Far", {0, 0, 12}), "Far");
    }

    void Record(DamageDetector* target, const std::string& name) {
        target->ActionOnDamage.Subscribe([this, name](const DamageData& d) {
            if (d.HitNormal != glm::vec3(0.f)) taken.push_back({name, d});  // bullet and area hits, not ticks
        });
    }
    int BulletsOut() const {
        int out = 0;
        for (int i = 0; i < pools->transform()->childCount(); ++i)
            if (pools->transform()->GetChild(i)->gameObject()->activeSelf()) ++out;
        return out;
    }

    // One animation shot; what it did once its bullets have landed.
    Effect Shoot() {
        taken.clear();
        weapon->FireFromAnimation();
        h.StepSeconds(0.5f);  // every delayed shot is out and none is back in the pool yet
        Effect seen;
        seen.bullets = BulletsOut();
        h.StepSeconds(1.f);  // a bounce lands
        for (const auto& [target, d] : taken) {
            seen.reachesFar |= target == "Far";
            seen.burn |= d.IsBurnShotActive;
            seen.freeze |= d.IsFreezeShotActive;
            seen.toxic |= d.IsToxicShotActive;
            seen.explosion |= d.IsExplosionShotActive;
            seen.electric |= d.IsElectricShotActive;
        }
        h.StepSeconds(5.f);  // every bullet back in its pool, every slow motion over
        return seen;
    }

    static void ExpectEffect(const Effect& seen, const Effect& want) {
        EXPECT_EQ(seen.bullets, want.bullets);
        EXPECT_EQ(seen.reachesFar, want.reachesFar);
        EXPECT_EQ(seen.burn, want.burn);
        EXPECT_EQ(seen.freeze, want.freeze);
        EXPECT_EQ(seen.toxic, want.toxic);
        EXPECT_EQ(seen.explosion, want.explosion);
        EXPECT_EQ(seen.electric, want.electric);
    }

    SkillManager* skills = nullptr;
    WeaponController* weapon = nullptr;
    std::vector<std::pair<std::string, DamageData>> taken;
};

}  // namespace

TEST_F(ShotSkills, EveryShippedShotSkillChangesTheShotsUntilTheClear) {
    // What each skill type does to one shot; the types that act elsewhere (troops, crafts,
    // currency, the level end) are not walked here.
    const std::map<std::string, Effect> byType = {
        {"DoubleShot", {.bullets = 2}},         {"TripleShot", {.bullets = 3}},
        {"PiercingShot", {.reachesFar = true}}, {"BounceShot", {.reachesFar = true}},
        {"BurnShot", {.burn = true}},           {"FreezeShot", {.freeze = true}},
        {"ToxicShot", {.toxic = true}},         {"ExplosiveShot", {.explosion = true}},
        {"ElectricShot", {.electric = true}},   {"MultiShot", {}},  // held, but nothing fires for it
    };
    ASSERT_GT(DB_SkillsActive::CountEntities(), 0);
    {
        SCOPED_TRACE("no skill");
        ExpectEffect(Shoot(), {});
    }
    std::set<std::string> walked;
    for (int i = 0; i < DB_SkillsActive::CountEntities(); ++i) {
        DB_SkillsActive* skill = DB_SkillsActive::GetEntity(i);
        const std::string type = SkillRules::GetSkillTypeFromName(skill->name());
        Effect want;
        if (auto it = byType.find(type); it != byType.end()) want = it->second;
        else if (type == "AddBullet") want.bullets = 1 + std::max(skill->Value(), 1);
        else continue;
        SCOPED_TRACE(skill->name());
        walked.insert(type);
        skills->TestGrantShot(SkillRules::Normalize(skill->name()).c_str(), type.c_str());
        ASSERT_EQ(skills->AcquiredSkillsCount(), 1);
        ASSERT_EQ(skills->AcquiredSkills()[0], skill);
        ExpectEffect(Shoot(), want);
        skills->ClearAllSkills();
        ExpectEffect(Shoot(), {});
    }
    // Every kind of shot skill is shipped, and each was walked.
    for (const auto& [type, effect] : byType) EXPECT_EQ(walked.count(type), 1u) << type;
    EXPECT_EQ(walked.count("AddBullet"), 1u);
}

// An area shot skill held without its damage row hits as a plain skill shot: the burn row's
// multiplier for a level-end column, no area damage, no effect and no slow motion; for each of
// the two area skills.
TEST_F(ShotSkills, AnAreaSkillWithoutItsDamageRowHitsAsAPlainSkillShot) {
    DB_SkillDamageConfig* burn = BulletController::ResolveSkillDamageConfig("BurnShot");
    ASSERT_NE(burn, nullptr);
    ASSERT_GT(burn->EndMult(), 1.f);
    for (const char* key : {"ExplosiveShot", "ElectricShot"}) {
        DB_SkillDamageConfig* row = DB_SkillDamageConfig::GetEntity(std::string_view(key));
        ASSERT_NE(row, nullptr) << key;
        DB_SkillDamageConfig::MetaDefault()->DeleteRow(row);
    }
    engine::GameObject* column = engine::GameObject::Create("Column");
    column->SetLayer(kTargetLayer);
    column->transform()->SetPosition({0, 0, 2});
    column->AddComponent<engine::BoxCollider>()->SetSize(glm::vec3(1.f));
    column->AddComponent<Vexa::Game::Components::LevelEnd::LevelEndColumnController>();
    auto* detector = column->AddComponent<DamageDetector>();
    ASSERT_TRUE(detector->IsLevelEndColumnTarget());
    Record(detector, "Column");
    int effects = 0;
    detector->OnBurnEffectCreated.Subscribe([&](auto*) { ++effects; });
    detector->OnElectricEffectCreated.Subscribe([&](auto*) { ++effects; });

    Shoot();
    ASSERT_EQ(taken.size(), 1u);
    const float plain = taken[0].second.Damage;
    for (const char* area : {"explosiveshot", "electricshot"}) {
        SCOPED_TRACE(area);
        skills->TestGrantShot("burnshot", "BurnShot");
        skills->TestGrantShot(area, area);
        ASSERT_EQ(skills->AcquiredSkillsCount(), 2);
        taken.clear();
        weapon->FireFromAnimation();
        h.StepSeconds(0.5f);
        EXPECT_FALSE(skills->IsExplosiveSlowMotionActive());
        h.StepSeconds(1.f);
        ASSERT_EQ(taken.size(), 1u) << "an area hit without its row";
        EXPECT_EQ(taken[0].first, "Column");
        EXPECT_FLOAT_EQ(taken[0].second.Damage, std::ceil(plain * burn->EndMult()));
        EXPECT_EQ(effects, 0);
        h.StepSeconds(5.f);
        skills->ClearAllSkills();
    }
}
