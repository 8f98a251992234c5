/*
 * Carries the XP of a broken part to the evolver slider and pays it there. A use starts with
 * OnGetFromPool, which clears the XP, so SetXP has to come after it; PlayAnimation then starts the
 * flight, and Land pays and returns the shard. In between, a level-finish listener can set
 * xpAmount to 0, which is how a late shard lands without pay.
 */
#include "game/track/CollectibleParticleController.h"

#include "core/EventManager.h"
#include "data/core/DB_EventBus.h"
#include "data/weapons/DB_IncrementalProperty.h"
#include "game/boot/ScreenHooks.h"
#include "game/combat/PoolManager.h"
#include "game/inventory/IncrementalManager.h"
#include "game/level/LevelManager.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Transform.h"
#include "platform/render/Renderer.h"
#include "platform/tween/Tween.h"

namespace Vexa::Game::Components::Collectibles {

// The copied materials need both a source renderer and a shard renderer; if either is missing, the
// default visual is shown. Just one of the two looks is left on.
void CollectibleParticleController::PrepareForCollectibleSpawn(engine::Transform* _layer1BreakPart) {
    engine::Renderer* source =
        _layer1BreakPart ? _layer1BreakPart->gameObject()->GetComponentInChildren<engine::Renderer>(true) : nullptr;
    engine::Renderer* shard = shardRenderer.get();
    if (source && shard) {
        shard->SetSharedMaterials(source->sharedMaterials());
        shard->SetEnabled(true);
        if (auto* v = visual.get()) v->SetActive(false);
        return;
    }
    if (shard) shard->SetEnabled(false);
    if (auto* v = visual.get()) v->SetActive(true);
}

void CollectibleParticleController::PlayAnimation() {
    const auto* level = RunnerLevel::LevelManager::TryGetInstance();
    // Covers a run that ended before take-off, which the listener below would not hear about.
    if (level && level->HasFinishedLevel()) xpAmount = 0.f;
    if (DB_EventBus* finish = DB_EventBus::E_OnLevelFinish(); finish && Core::Managers::EventManager::HasInstance())
        levelFinishListening =
            Core::Managers::EventManager::Listen(finish, [this](const Core::EventPayload*) { xpAmount = 0.f; });
    Fly();
}

// The run screen's water-jet evolver slider.
engine::Transform* CollectibleParticleController::FlightTarget() const {
    const auto& tracker = ScreenHooks::WaterJetEvolverSliderTracker();
    return tracker ? tracker() : nullptr;
}

void CollectibleParticleController::Land() {
    // Keeps a second landing in the same use from paying again; OnGetFromPool clears the flag.
    if (hasTriggeredXP) return;
    hasTriggeredXP = true;
    levelFinishListening.Reset();
    if (xpAmount > 0.f) {
        auto* incremental = StatsIncremental::IncrementalManager::Instance();
        if (DB_IncrementalProperty* row = DB_IncrementalProperty::E_WaterJetXP(); incremental && row)
            incremental->AddTemporaryXP(row, xpAmount);
    }
    // Listeners are told before the shard goes back to the pool, while it still belongs to this
    // use.
    ActionOnAnimationComplete.Invoke(this);
    Pooling::PoolManager::ReturnOrHide(this);
}

void CollectibleParticleController::OnGetFromPool() {
    xpAmount = 0.f;
    hasTriggeredXP = false;
    // The old tween is killed before the pose is reset, as it could otherwise move the model
    // again.
    if (auto* m = model.get()) tween::Kill(m);
    ResetPose();
    if (auto* v = visual.get()) v->SetActive(true);
    if (auto* shard = shardRenderer.get()) shard->SetEnabled(true);
}

void CollectibleParticleController::OnReturnToPool() {
    // Also covers a shard returned before it landed: a listener left behind could wipe the XP of
    // its next use.
    levelFinishListening.Reset();
    FlightParticle::OnReturnToPool();
}

}  // namespace Vexa::Game::Components::Collectibles
