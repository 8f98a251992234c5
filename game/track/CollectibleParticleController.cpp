#include "game/track/CollectibleParticleController.h"

#include "animation/ZelvoPlayer.h"
#include "animation/ZelvoPlayerEvents.h"
#include "data/weapons/DB_IncrementalProperty.h"
#include "game/combat/PoolManager.h"
#include "game/inventory/IncrementalManager.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Transform.h"
#include "platform/render/Renderer.h"
#include "platform/tween/Tween.h"

namespace Vexa::Game::Components::Collectibles {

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
    Qd::Zelvo::Runtime::ZelvoPlayer* show = fbShow.get();
    // Pooled copies carry no animation player (it is not copied with its object): such a shard
    // lands at once so its XP is not lost.
    if (!show) {
        OnAnimationComplete();
        return;
    }
    // The flight ends at the run screen's evolver slider once the run screen is in the game;
    // until then the animation keeps its authored end.
    RemoveArrivalHook();
    if (auto* events = show->GetZelvoPlayerEvents()) {
        engine::Ref<CollectibleParticleController> self(this);
        arrivalHook = events->AddOnCompletePlayingScoped([self] {
            if (self) self->OnAnimationComplete();
        });
    }
    show->PlayAnimation();
}

void CollectibleParticleController::OnAnimationComplete() {
    if (hasTriggeredXP) return;
    hasTriggeredXP = true;
    if (xpAmount > 0.f) {
        auto* incremental = StatsIncremental::IncrementalManager::Instance();
        if (DB_IncrementalProperty* row = DB_IncrementalProperty::E_WaterJetXP(); incremental && row)
            incremental->AddTemporaryXP(row, xpAmount);
    }
    ActionOnAnimationComplete.Invoke(this);
    if (auto* pool = Pooling::PoolManager::Instance(); pool && !poolId.empty()) pool->Return(this);
}

void CollectibleParticleController::RemoveArrivalHook() { arrivalHook.Reset(); }

void CollectibleParticleController::OnGetFromPool() {
    xpAmount = 0.f;
    hasTriggeredXP = false;
    transform()->SetLocalScale(glm::vec3(1.f));
    if (auto* m = model.get()) {
        tween::Kill(m);
        m->SetLocalScale(glm::vec3(1.f));
        m->SetLocalPosition(glm::vec3(0.f));
        m->SetLocalRotation(glm::quat(1.f, 0.f, 0.f, 0.f));
    }
    if (auto* v = visual.get()) v->SetActive(true);
    if (auto* shard = shardRenderer.get()) shard->SetEnabled(true);
}

void CollectibleParticleController::OnReturnToPool() { RemoveArrivalHook(); }

}  // namespace Vexa::Game::Components::Collectibles
