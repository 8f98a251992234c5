/*
 * Shows a pooled particle effect at an anchor, either held or as a one-shot. Play stores the taken
 * instance in activeEffect and Stop gives it back, so at most one is held at a time.
 */
#include "game/combat/StatusFx.h"

#include "game/combat/PoolManager.h"
#include "game/combat/PoolableParticleEffect.h"
#include "platform/engine/Transform.h"

namespace Vexa::Game::Components::Pooling {

StatusFx::StatusFx(std::string _poolId, engine::Transform* _anchor) : poolId(std::move(_poolId)), anchor(_anchor) {}

bool StatusFx::IsActive() const { return static_cast<bool>(activeEffect); }

void StatusFx::Play() {
    if (activeEffect || !anchor) return;
    PoolManager* manager = PoolManager::Instance();
    if (!manager) return;
    engine::Transform* at = anchor.get();
    // An id without pool or entry makes Get throw, and activeEffect then stays empty.
    activeEffect = manager->Get<PoolableParticleEffect>(poolId, at->position(), at->rotation());
    if (PoolableParticleEffect* effect = activeEffect.get()) effect->transform()->SetParent(at, true);
}

void StatusFx::Stop() {
    if (PoolableParticleEffect* effect = activeEffect.get()) effect->StopAndReturn();
    // Cleared because the returned instance may be taken by someone else, and so that Play can
    // take a new one.
    activeEffect.reset();
}

void StatusFx::PlayOneShot() {
    if (!anchor) return;
    PoolManager* manager = PoolManager::Instance();
    if (!manager) return;
    // Not stored, so calls may overlap and Stop doesn't reach it; its return depends on the
    // effect's own autoReturn.
    manager->Get<PoolableParticleEffect>(poolId, anchor->position(), anchor->rotation());
}

}  // namespace Vexa::Game::Components::Pooling
