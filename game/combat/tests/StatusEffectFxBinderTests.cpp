/*
 * Applies burn and toxic effects to a gate and checks that the binder starts and stops the
 * matching looping visuals. An effect enters through the detector, the binder follows it there,
 * and the StatusFx of its kind shows a visual from the pool registered under the same id. The
 * pools must therefore exist before a StatusFx plays. The binder is handed pointers to the
 * StatusFx objects, so each test declares those first and they are destroyed after it.
 */
#include <gtest/gtest.h>

#include "game/combat/DamageDetector.h"
#include "game/combat/PoolManager.h"
#include "game/combat/PoolableParticleEffect.h"
#include "game/combat/StatusEffectFxBinder.h"
#include "game/combat/StatusFx.h"
#include "game/combat/tests/CombatFixture.h"
#include "platform/engine/GameObject.h"
#include "platform/render/ParticleSystem.h"

using Vexa::Game::Components::Detectors::DamageDetector;
using Vexa::Game::Components::Effects::StatusEffectFxBinder;
using Vexa::Game::Components::Pooling::PoolableParticleEffect;
using Vexa::Game::Components::Pooling::PoolManager;
using Vexa::Game::Components::Pooling::StatusFx;
using Vexa::Game::Components::Pooling::StatusFxPoolIds;
using Vexa::Game::Data::Local::BurnEffectData;
using Vexa::Game::Data::Local::ToxicEffectData;

namespace {

// A gate with a detector, looping status visuals for burn and toxic, and a pool of each.
class Binder : public CombatFixture {
protected:
    Binder() {
        engine::GameObject* holder = engine::GameObject::Create("PoolManager");
        // Kept inactive until both entries are added, so the manager wakes with its pools
        // described.
        holder->SetActive(false);
        auto* pools = holder->AddComponent<PoolManager>();
        for (const char* id : {StatusFxPoolIds::Flame, StatusFxPoolIds::Toxic}) {
            engine::GameObject* templ = engine::GameObject::Create(std::string(id) + "Template");
            // A looping system does not run out by itself, so when a flame goes out in a test, the
            // effect's end or a stop has caused it.
            templ->AddComponent<engine::ParticleSystem>()->main().loop = true;
            auto* effect = templ->AddComponent<PoolableParticleEffect>();
            templ->SetActive(false);
            pools->poolEntries.push_back(PoolManager::PoolEntry::Of(id, effect, 0));
        }
        holder->SetActive(true);
        gate = engine::GameObject::Create("Gate");
        detector = gate->AddComponent<DamageDetector>();
    }
    // The duration is in seconds. The detector gets a pointer to a local that is valid just for
    // the call.
    void Burn(float duration) {
        const BurnEffectData burn(1.f, duration, 0.5f, nullptr, glm::vec3(0.f));
        detector->ApplyBurnEffect(&burn);
    }

    engine::GameObject* gate = nullptr;
    DamageDetector* detector = nullptr;
};

}  // namespace

TEST_F(Binder, VisualPlaysWhileItsEffectRunsAndOnlyWhileBound) {
    StatusFx flame(StatusFxPoolIds::Flame, gate->transform());
    StatusFx toxic(StatusFxPoolIds::Toxic, gate->transform());
    // Slots without a visual are null; burn comes first and toxic last.
    StatusEffectFxBinder binder(detector, &flame, nullptr, nullptr, &toxic);
    binder.Bind();
    Burn(1.f);
    EXPECT_TRUE(flame.IsActive());
    EXPECT_FALSE(toxic.IsActive());
    // Runs 0.2 seconds past the one-second burn, leaving room for the tick that ends it.
    h.StepSeconds(1.2f);
    EXPECT_FALSE(flame.IsActive());

    Burn(1.f);  // the same component again: followed without a new created event
    EXPECT_TRUE(flame.IsActive());
    // No time has passed since the burn was applied, so the flame goes out through the stop and
    // not because the burn ended.
    binder.StopAllEffects();
    EXPECT_FALSE(flame.IsActive());

    // Both routes have to be cut: the burn component was already followed, while the toxic effect
    // is the first of its kind on this detector.
    binder.Unbind();
    Burn(1.f);
    const ToxicEffectData poison(1.f, 1.f, 0.5f, nullptr, glm::vec3(0.f));
    detector->ApplyToxicEffect(&poison);
    EXPECT_FALSE(flame.IsActive());
    EXPECT_FALSE(toxic.IsActive());
}

TEST_F(Binder, BindingFollowsAnEffectThatAlreadyRuns) {
    Burn(2.f);
    StatusFx flame(StatusFxPoolIds::Flame, gate->transform());
    StatusEffectFxBinder binder(detector, &flame, nullptr, nullptr, nullptr);
    // The burn began before the binder existed, so Bind has to look for running effects as well as
    // wait for new ones.
    binder.Bind();
    EXPECT_TRUE(flame.IsActive());
    // An effect picked up late must also be followed to its end: 2.2 seconds is past its duration
    // of 2.
    h.StepSeconds(2.2f);
    EXPECT_FALSE(flame.IsActive());
}
