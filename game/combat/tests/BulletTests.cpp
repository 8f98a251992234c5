/*
 * Fires pooled bullets through the physics step and checks which targets they reach, how much
 * damage arrives and when they stop; other tests check how a skill row becomes a damage
 * multiplier. The shooting tests place targets along +z, call Shoot, advance the harness and then
 * read the hits recorded by the base fixture. The multiplier tests call BulletController's static
 * functions on rows and detectors they build themselves, with no bullet in flight. Time has to be
 * stepped between a shot and its checks, because Fire only starts the flight.
 */
#include <gtest/gtest.h>

#include <stdexcept>

#include "data/skills/DB_SkillDamageConfig.h"
#include "data/skills/DB_SkillsActive.h"
#include "game/combat/tests/ShotFixture.h"
#include "game/finish/LevelEndColumnController.h"
#include "game/track/GateController.h"
#include "platform/physics/LayerMask.h"

using namespace shot;

namespace {

class Bullets : public ShotFixture {
protected:
    // Fires one bullet straight along +z from the origin and runs the physics for a while.
    BulletController* Shoot(float damage, float range, bool pierce = false, float critChance = 0.f,
                            float critMultiplier = 2.f) {
        Vexa::Game::Components::Bullets::BulletWeaponData data;
        data.Damage = damage;
        data.Range = range;
        data.PierceThisShot = pierce;
        data.CriticalChance = critChance;
        data.CriticalMultiplier = critMultiplier;
        // Keeps character skills out of the shot, so the damage a test expects follows from the
        // arguments alone.
        data.ApplyCharacterSkills = false;
        // The pool is keyed by the bullet's id as text. The quaternion takes w first, so (1, 0, 0,
        // 0) is no rotation and the shot goes along +z.
        auto* b = pools->Get<BulletController>(bullet->Id().ToString(), glm::vec3(0.f), glm::quat(1, 0, 0, 0));
        b->Fire(data, glm::vec3(0.f), glm::quat(1, 0, 0, 0));
        return b;
    }
    // Keeps the order in which hits were recorded and any repeats, so one comparison checks order,
    // count and double hits together.
    std::vector<std::string> HitNames() const {
        std::vector<std::string> names;
        for (const Hit& hit : hits) names.push_back(hit.target);
        return names;
    }
};

}  // namespace

TEST_F(Bullets, StraightShotHitsTheFirstTargetAndStopsThere) {
    MakeTarget("Near", {0, 0, 5});
    MakeTarget("Far", {0, 0, 10});
    BulletController* b = Shoot(9.f, 30.f);
    h.StepSeconds(1.f);
    // Stops the test here if nothing was hit, since the next lines read hits[0].
    ASSERT_EQ(hits.size(), 1u);
    EXPECT_EQ(hits[0].target, "Near");
    EXPECT_FLOAT_EQ(hits[0].damage, 9.f);
    EXPECT_FALSE(b->IsLive());
    h.StepSeconds(1.1f);  // back in its pool one second after it stopped
    // The pointer can still be read because the pool switches the object off and keeps it.
    EXPECT_FALSE(b->gameObject()->activeSelf());
}

TEST_F(Bullets, PiercingShotDamagesEachTargetOnce) {
    MakeTarget("Near", {0, 0, 5});
    MakeTarget("Far", {0, 0, 10});
    Shoot(4.f, 30.f, true);
    h.StepSeconds(2.f);
    // The nearer target comes first, and a second hit on either one would lengthen the list and
    // fail the comparison.
    EXPECT_EQ(HitNames(), (std::vector<std::string>{"Near", "Far"}));
}

TEST_F(Bullets, RangeEndsTheShotBeforeATargetBeyondIt) {
    MakeTarget("Beyond", {0, 0, 32});
    BulletController* b = Shoot(4.f, 30.f);
    // The wait must cover the whole 30 unit flight, otherwise IsLive would still be true for a
    // bullet on its way.
    h.StepSeconds(2.5f);
    EXPECT_TRUE(hits.empty());
    EXPECT_FALSE(b->IsLive());
}

TEST_F(Bullets, CriticalRollIncludesBothEnds) {
    struct Case {
        float chance;
        float expected;
        bool critical;
    } cases[] = {{100.f, 10.f, true}, {-1.f, 5.f, false}};
    for (const Case& c : cases) {
        hits.clear();
        engine::GameObject* target = MakeTarget("T", {0, 0, 5})->gameObject();
        bool critical = false;
        target->GetComponent<DamageDetector>()->ActionOnDamage.Subscribe(
            [&](const DamageData& d) { critical = d.IsCritical; });
        Shoot(5.f, 30.f, false, c.chance, 2.f);
        h.StepSeconds(1.f);
        ASSERT_EQ(hits.size(), 1u) << c.chance;
        EXPECT_FLOAT_EQ(hits[0].damage, c.expected);
        EXPECT_EQ(critical, c.critical);
        // The target goes before the iteration ends because its handler refers to this iteration's
        // critical flag. It also clears z = 5 for the next case's target.
        engine::Destroy(target);
        h.Step();
    }
}

TEST_F(Bullets, GroundStopsOnlyBulletsThatExplodeOnIt) {
    const int ground = engine::LayerMask::NameToLayer("Ground");
    // A layer mask holds one bit per layer index. The ground bit must be in it, or the floor would
    // be missed in both passes and the explode setting would make no difference.
    shooting->shootingLayerMask = engine::LayerMask((1 << kTargetLayer) | (1 << ground));
    engine::GameObject* floor = engine::GameObject::Create("Floor");
    floor->SetLayer(ground);
    // The floor stands at z = 5, between the muzzle and the target at z = 10, so a straight shot
    // has to cross it.
    floor->transform()->SetPosition({0, 0, 5});
    floor->AddComponent<engine::BoxCollider>()->SetSize({4, 1, 1});
    MakeTarget("Behind", {0, 0, 10});
    for (bool explode : {false, true}) {
        hits.clear();
        // Set before the shot is fired. With false the bullet passes the floor and the target
        // behind it records one hit; with true it ends at the floor and none is recorded.
        bullet->SetExplodeOnInteractGround(explode);
        Shoot(3.f, 30.f);
        h.StepSeconds(1.f);
        EXPECT_EQ(hits.size(), explode ? 0u : 1u) << explode;
    }
}

TEST_F(Bullets, UnknownBulletIdFailsAndANewPoolGrowsOnDemand) {
    EXPECT_THROW(pools->Get<BulletController>("no-such-bullet", glm::vec3(0), glm::quat(1, 0, 0, 0)),
                 std::out_of_range);
    EXPECT_EQ(pools->transform()->childCount(), 0);  // preload 0: nothing until asked
    auto* first = pools->Get<BulletController>(bullet->Id().ToString(), glm::vec3(0), glm::quat(1, 0, 0, 0));
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->PoolId(), bullet->Id().ToString());
    pools->Return(first->PoolId(), first);
    // Asking again after Return must hand back the same object, which shows that the pool reuses a
    // returned bullet before it makes another.
    EXPECT_EQ(pools->Get<BulletController>(bullet->Id().ToString(), glm::vec3(0), glm::quat(1, 0, 0, 0)), first);
}

TEST_F(Bullets, SkillConfigurationsResolveByNameThenByNormalisedNameOrSkill) {
    auto* skill = DB_SkillsActive::NewEntity([](DB_SkillsActive* r) { r->Setname("Freeze Shot"); });
    DB_SkillDamageConfig::NewEntity([](DB_SkillDamageConfig* r) { r->Setname("Burn Shot Config"); });
    // The name "Ice" has nothing in common with "FreezeShot", so this row can be found only
    // through its linked skill, whose name matches once the space is dropped.
    DB_SkillDamageConfig::NewEntity([&](DB_SkillDamageConfig* r) {
        r->Setname("Ice");
        r->SetSkill(skill);
    });
    auto* exact = DB_SkillDamageConfig::NewEntity([](DB_SkillDamageConfig* r) { r->Setname("ToxicShot"); });
    EXPECT_EQ(BulletController::ResolveSkillDamageConfig("ToxicShot"), exact);
    // Matches "Burn Shot Config" although the spaces and the "Config" ending are absent from the
    // name asked for.
    EXPECT_EQ(BulletController::ResolveSkillDamageConfig("BurnShot")->name(), "Burn Shot Config");
    EXPECT_EQ(BulletController::ResolveSkillDamageConfig("FreezeShot")->name(), "Ice");
    EXPECT_EQ(BulletController::ResolveSkillDamageConfig(""), nullptr);
    // A miss is remembered until the caches are reset.
    EXPECT_EQ(BulletController::ResolveSkillDamageConfig("ElectricShot"), nullptr);
    DB_SkillDamageConfig::NewEntity([](DB_SkillDamageConfig* r) { r->Setname("ElectricShot"); });
    // The row exists by now, but the earlier miss is still the answer.
    EXPECT_EQ(BulletController::ResolveSkillDamageConfig("ElectricShot"), nullptr);
    BulletController::ResetStaticSkillCaches();
    EXPECT_NE(BulletController::ResolveSkillDamageConfig("ElectricShot"), nullptr);
}

TEST_F(Bullets, SkillMultipliersForAnOrdinaryTarget) {
    auto* config = DB_SkillDamageConfig::NewEntity([](DB_SkillDamageConfig* r) {
        r->Setname("C");
        r->SetGateMult(3.f);
        r->SetDoTMult(0.25f);
    });
    DamageDetector* target = MakeTarget("Plain", {0, 0, 50});
    EXPECT_FLOAT_EQ(BulletController::GetInstantDamageMultiplier(nullptr, target), 1.f);
    // The row's gate multiplier of 3 is left out because this target is no gate.
    EXPECT_FLOAT_EQ(BulletController::GetInstantDamageMultiplier(config, target), 1.f);
    EXPECT_FLOAT_EQ(BulletController::GetAoeDamageMultiplier(config, target), 1.f);  // AOEMult 0 falls back
    config->SetAOEMult(1.5f);
    EXPECT_FLOAT_EQ(BulletController::GetAoeDamageMultiplier(config, target), 1.5f);
    EXPECT_FLOAT_EQ(BulletController::CalculateDotDamage(config, 10.f), 3.f);  // 2.5 rounds up
    // Without a row the damage is not scaled, yet it is still rounded up: 10.2 gives 11.
    EXPECT_FLOAT_EQ(BulletController::CalculateDotDamage(nullptr, 10.2f), 11.f);
}

TEST_F(Bullets, GateTargetsTakeTheGateMultiplierAndColumnsFallBackToCollect) {
    auto* config = DB_SkillDamageConfig::NewEntity([](DB_SkillDamageConfig* r) {
        r->Setname("C");
        r->SetGateMult(3.f);
        r->SetCollectMult(2.f);
    });
    engine::GameObject* gate = engine::GameObject::Create("Gate");
    gate->AddComponent<Vexa::Game::Components::Gates::GateController>();
    engine::GameObject* part = engine::GameObject::Create("Part", gate->transform());
    // The detector sits on a child while the gate component is on its parent, so the gate type has
    // to be found up the hierarchy.
    auto* gateDetector = part->AddComponent<DamageDetector>();
    engine::GameObject* column = engine::GameObject::Create("Column");
    column->AddComponent<Vexa::Game::Components::LevelEnd::LevelEndColumnController>();
    auto* columnDetector = column->AddComponent<DamageDetector>();

    EXPECT_TRUE(gateDetector->IsGateTargetType());
    EXPECT_FALSE(gateDetector->IsLevelEndColumnTarget());
    EXPECT_FLOAT_EQ(BulletController::GetInstantDamageMultiplier(config, gateDetector), 3.f);
    // With no area multiplier set, the area value falls back to the target's instant multiplier,
    // here 3, and not to a plain 1.
    EXPECT_FLOAT_EQ(BulletController::GetAoeDamageMultiplier(config, gateDetector), 3.f);  // AOEMult 0
    EXPECT_TRUE(columnDetector->IsLevelEndColumnTarget());
    EXPECT_FLOAT_EQ(BulletController::GetInstantDamageMultiplier(config, columnDetector), 2.f);  // EndMult 0
}
