/*
 * Follows damage from the detector to its listeners, both as single hits and as burn, freeze,
 * toxic and electric effects that repeat over time. The Target fixture subscribes to
 * ActionOnDamage and stores the damage and game time of what arrives, and the tests compare those
 * two lists after stepping the harness. Effects are components that ApplyBurnEffect and its
 * siblings start on the target, and their start and end events are counted apart from the hits.
 * One further test checks how the rarity colour is picked from the run weapon and the current era.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <limits>
#include <string>
#include <vector>

#include "platform/engine/testing/LogCapture.h"
#include "data/core/CoreCalculators.h"
#include "data/core/DB_PlayerProgress.h"
#include "data/core/DB_Timeline.h"
#include "data/core/ProgressCalculators.h"
#include "data/weapons/DB_Anvil.h"
#include "data/weapons/DB_AnvilWeaponRarity.h"
#include "data/world/DB_Era.h"
#include "game/combat/DamageDetector.h"
#include "game/combat/DamageOverTimeEffects.h"
#include "game/combat/tests/CombatFixture.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Time.h"
#include "platform/physics/SphereCollider.h"

using Vexa::Game::Components::Detectors::DamageDetector;
using Vexa::Game::Components::Effects::BurnEffect;
using Vexa::Game::Components::Effects::DamageOverTimeEffect;
using Vexa::Game::Components::Effects::ToxicEffect;
using Vexa::Game::Data::Local::BurnEffectData;
using Vexa::Game::Data::Local::DamageData;
using Vexa::Game::Data::Local::ToxicEffectData;

namespace {

// A target with a detector that records every delivered hit with the game time it came at.
class Target : public CombatFixture {
protected:
    Target() {
        object = engine::GameObject::Create("Target");
        detector = object->AddComponent<DamageDetector>();
        // The handler runs inside the delivering call, so a hit can be checked without a step in
        // between. Both lists grow together and share their indexes.
        detector->ActionOnDamage.Subscribe([this](const DamageData& d) {
            hits.push_back(d.Damage);
            times.push_back(engine::Time::time());
        });
    }
    // Gives the burn a null fourth argument and a fixed vector; the tests vary just damage,
    // duration and interval.
    BurnEffectData Burn(float damage, float duration, float interval) {
        return BurnEffectData(damage, duration, interval, nullptr, glm::vec3(1, 2, 3));
    }

    engine::GameObject* object = nullptr;
    DamageDetector* detector = nullptr;
    std::vector<float> hits;
    std::vector<float> times;
};

}  // namespace

TEST_F(Target, InactiveDetectorDropsHitsAndSwitchesItsColliders) {
    auto* collider = object->AddComponent<engine::SphereCollider>();
    // The collider is put in the detector's own list, which is what ToggleActivation is expected
    // to switch.
    detector->colliders.push_back(collider);
    DamageData hit;
    hit.Damage = 5;
    detector->ToggleActivation(false);
    detector->ApplyDamage(hit);
    EXPECT_TRUE(hits.empty());
    EXPECT_FALSE(collider->enabled());
    detector->ToggleActivation(true);
    detector->showFloatingText = false;  // no number, the handler still runs
    detector->ApplyDamage(hit);
    // One entry proves two things: the hit sent while inactive was dropped for good, and the later
    // one arrived.
    EXPECT_EQ(hits, std::vector<float>{5});
    EXPECT_TRUE(collider->enabled());
}

TEST_F(Target, RarityColourFollowsTheRunsFirstWeaponAndEra) {
    Vexa::Core::Data::RegisterCoreCalculators();
    // The era and colour caches are static, so answers left by earlier rows have to go before
    // these rows are read.
    Vexa::Game::Components::Player::Progress::CalculatedCurrentEra::ResetStatics();
    DamageDetector::ResetRarityColorCache();
    DB_Timeline* timeline = DB_Timeline::NewEntity([](DB_Timeline* r) { r->Setname("Timeline 1"); });
    auto era = [&](const char* name) {
        return DB_Era::NewEntity([&](DB_Era* r) {
            r->Setname(name);
            r->SetTimeline(timeline);
        });
    };
    // The eras are made in order under one timeline, so index 0 means the first and index 1 the
    // second.
    DB_Era* first = era("Era 1");
    DB_Era* second = era("Era 2");
    DB_PlayerProgress* progress = DB_PlayerProgress::NewEntity([](DB_PlayerProgress* r) { r->Setname("Default"); });
    DB_Weapons* pistol = Weapon("Pistol", 1);
    auto rarity = [](glm::vec4 colour) {
        return DB_AnvilWeaponRarity::NewEntity([&](DB_AnvilWeaponRarity* r) { r->SetRarityColor(colour); });
    };
    // The same pistol is on both eras' ladders with different colours, so a change of colour can
    // come only from the era.
    DB_Anvil::NewEntity(first, [&](DB_Anvil* r) {
        r->SetWeapon(pistol);
        r->SetRarity(rarity({1, 0, 0, 1}));
    });
    DB_Anvil::NewEntity(second, [&](DB_Anvil* r) {
        r->SetWeapon(pistol);
        r->SetRarity(rarity({0, 0, 1, 1}));
    });

    EXPECT_FALSE(DamageDetector::GetEquippedWeaponRarityColor().has_value());  // empty run inventory
    Temporary(pistol);
    EXPECT_EQ(DamageDetector::GetEquippedWeaponRarityColor(), glm::vec4(1, 0, 0, 1));
    // No cache reset follows: the colour has to turn from red to blue when the era index alone
    // changes.
    progress->SetCurrentEraIndex(1);
    EXPECT_EQ(DamageDetector::GetEquippedWeaponRarityColor(), glm::vec4(0, 0, 1, 1));
    // Swaps the weapon in the existing first slot. The new weapon has no ladder row in either era,
    // so the answer must become empty and not stay at the last colour.
    DB_PlayerWeaponInventoryTemporary::GetEntity(0)->SetWeapon(Weapon("Rifle", 1));  // not on the ladder
    EXPECT_FALSE(DamageDetector::GetEquippedWeaponRarityColor().has_value());
}

TEST_F(Target, TicksFallEveryIntervalAndEndAfterTheLast) {
    struct Case {
        float duration;
        float interval;
        int ticks;
    };
    // The count is duration divided by interval, rounded up, with the first tick at time 0. So 2.5
    // s every 1 s ticks at 0, 1 and 2, and 0.5 s every 1 s ticks once. An interval of 0 gives no
    // tick.
    for (const Case& c : {Case{3, 1, 3}, Case{2.5f, 1, 3}, Case{0.5f, 1, 1}, Case{3, 0, 0}}) {
        SCOPED_TRACE(testing::Message() << c.duration << "s every " << c.interval << "s");
        hits.clear();
        times.clear();
        int created = 0, started = 0, ended = 0;
        // The subscription is kept so that it can be removed below, because the handler refers to
        // counters that belong to this iteration.
        const engine::Subscription sub = detector->OnBurnEffectCreated.Subscribe([&](BurnEffect* e) {
            ++created;
            e->OnEffectStarted.Subscribe([&](BurnEffect*) { ++started; });
            e->OnEffectEnded.Subscribe([&](BurnEffect*) { ++ended; });
        });
        const float start = engine::Time::time();
        const BurnEffectData burn = Burn(4, c.duration, c.interval);
        detector->ApplyBurnEffect(&burn);
        EXPECT_EQ(created, 1);
        // Start and end are raised once even in the case that has no ticks.
        EXPECT_EQ(started, 1);
        EXPECT_EQ(hits.size(), c.ticks > 0 ? 1u : 0u);  // the first tick comes inside the call
        // The time beyond the duration leaves room for the end event and for the component's
        // removal.
        h.StepSeconds(c.duration + 1.5f);
        ASSERT_EQ(static_cast<int>(hits.size()), c.ticks);
        // The tolerance allows for ticks that land on a frame and not on the exact second.
        for (int i = 0; i < c.ticks; ++i) EXPECT_NEAR(times[i] - start, i * c.interval, 0.05f);
        EXPECT_EQ(ended, 1);
        EXPECT_EQ(object->GetComponent<BurnEffect>(), nullptr);  // removed after its end
        detector->OnBurnEffectCreated.Unsubscribe(sub);
    }
}

TEST_F(Target, ReapplyingRestartsTheRunningEffectInPlace) {
    int created = 0, started = 0, ended = 0;
    detector->OnBurnEffectCreated.Subscribe([&](BurnEffect* e) {
        ++created;
        e->OnEffectStarted.Subscribe([&](BurnEffect*) { ++started; });
        e->OnEffectEnded.Subscribe([&](BurnEffect*) { ++ended; });
    });
    const BurnEffectData first = Burn(4, 3, 1);
    detector->ApplyBurnEffect(&first);
    // By now the first burn has ticked at 0 s and at 1 s, which gives the two 4s expected below.
    h.StepSeconds(1.5f);
    BurnEffect* effect = object->GetComponent<BurnEffect>();
    const BurnEffectData second = Burn(9, 3, 1);
    detector->ApplyBurnEffect(&second);
    // The running component is reused, so its handlers stay attached: created stays at 1 while
    // started rises to 2.
    EXPECT_EQ(object->GetComponent<BurnEffect>(), effect);
    EXPECT_EQ(created, 1);
    EXPECT_EQ(started, 2);
    EXPECT_EQ(ended, 0);  // the replaced run ends silently
    EXPECT_EQ(hits, (std::vector<float>{4, 4, 9}));
    h.StepSeconds(3.f);
    // The new burn ticks at once and again 1 s and 2 s later, three 9s in all. A timer left over
    // from the first burn would add another 4.
    EXPECT_EQ(hits, (std::vector<float>{4, 4, 9, 9, 9}));
    EXPECT_EQ(ended, 1);
}

TEST_F(Target, StoppingKeepsTheComponentAndDeactivationEndsTheEffect) {
    int ended = 0;
    // Only burns are counted here, so the toxic effect's own end does not change the number.
    detector->OnBurnEffectCreated.Subscribe(
        [&](BurnEffect* e) { e->OnEffectEnded.Subscribe([&](BurnEffect*) { ++ended; }); });
    const BurnEffectData burn = Burn(4, 5, 1);
    detector->ApplyBurnEffect(&burn);
    const ToxicEffectData toxic(2, 5, 1, nullptr, glm::vec3(0));
    detector->ApplyToxicEffect(&toxic);  // runs beside the burn
    BurnEffect* effect = object->GetComponent<BurnEffect>();
    effect->StopBurn();
    // The second stop has nothing left to end and must not raise the event again.
    effect->StopBurn();
    EXPECT_EQ(ended, 1);
    h.StepSeconds(2.f);
    // Stopping by hand leaves the component on the target, unlike a burn that runs out, which is
    // removed.
    EXPECT_EQ(object->GetComponent<BurnEffect>(), effect);
    EXPECT_EQ(hits, (std::vector<float>{4, 2, 2, 2}));  // only the toxic keeps ticking

    detector->ApplyBurnEffect(&burn);
    object->SetActive(false);  // losing the target ends both, once
    // One end comes from StopBurn and one from the deactivation.
    EXPECT_EQ(ended, 2);
    // Null data must be ignored, here on a target that is also inactive.
    detector->ApplyBurnEffect(nullptr);
    // An interval of 0 has no meaningful count and gives the lowest int, which is below 1 and so
    // leads to no tick.
    EXPECT_EQ(DamageOverTimeEffect::TickCount(3, 0), std::numeric_limits<int>::min());
}

TEST_F(Target, EffectWithoutDetectorLogsAndStaysInert) {
    // The capture has to exist before the component is added, since the message is expected during
    // AddComponent.
    engine::testing::LogCapture log;
    engine::GameObject* bare = engine::GameObject::Create("Bare");
    BurnEffect* effect = bare->AddComponent<BurnEffect>();
    ASSERT_FALSE(log.lines.empty());
    EXPECT_NE(log.lines.back().find("[BurnEffect] DamageDetector component not found on Bare"), std::string::npos);
    int started = 0;
    effect->OnEffectStarted.Subscribe([&](BurnEffect*) { ++started; });
    const BurnEffectData burn = Burn(4, 3, 1);
    effect->ApplyBurn(&burn);
    // Without a detector the burn must not even report a start.
    EXPECT_EQ(started, 0);
}

// Every damage-over-time effect ticks duration / tick times, rounded up, the way the skill damage
// rows count: 0.3 s every 0.1 s is three ticks though the float quotient lies a hair above 3.
TEST_F(Target, EveryDamageOverTimeEffectTicksTheRowsCount) {
    using namespace Vexa::Game::Data::Local;
    struct Case {
        float duration, tick;
        int ticks;
    };
    // The second case is 1 / 0.4 = 2.5, rounded up to 3; the third divides evenly into 6.
    for (const Case& c : {Case{0.3f, 0.1f, 3}, Case{1.f, 0.4f, 3}, Case{3.f, 0.5f, 6}}) {
        SCOPED_TRACE(testing::Message() << c.duration << " / " << c.tick);
        hits.clear();
        // The damage value serves as a label: the four effects run together on one detector and
        // share one hit list, and 1 to 4 tell their ticks apart.
        const BurnEffectData burn(1, c.duration, c.tick, nullptr, glm::vec3(0));
        const FreezeEffectData freeze(2, c.duration, c.tick, nullptr, glm::vec3(0));
        const ToxicEffectData toxic(3, c.duration, c.tick, nullptr, glm::vec3(0));
        const ElectricEffectData electric(4, c.duration, c.tick, nullptr, glm::vec3(0));
        detector->ApplyBurnEffect(&burn);
        detector->ApplyFreezeEffect(&freeze);
        detector->ApplyToxicEffect(&toxic);
        detector->ApplyElectricEffect(&electric);
        h.StepSeconds(c.duration + 1.f);
        // Comparing floats for equality is fine here because small whole numbers are held exactly.
        for (float kind : {1.f, 2.f, 3.f, 4.f})
            EXPECT_EQ(std::count(hits.begin(), hits.end(), kind), c.ticks) << "effect of damage " << kind;
    }
}
