/*
 * Shows hits as pooled particles and drives five status visuals, each made on first use. Enable
 * hands four of them to a binder tied to the detector, while the explosion visual stays outside it
 * and is played by explosion hits. SpawnHit checks the same four visuals, so a skill hit adds no
 * particle while its matching visual is active.
 */
#include "game/track/HitVisuals.h"

#include <stdexcept>

#include <glm/gtc/quaternion.hpp>

#include "game/combat/PoolManager.h"
#include "game/combat/PoolableParticleEffect.h"
#include "game/combat/StatusEffectFxBinder.h"
#include "game/combat/StatusFx.h"
#include "platform/engine/Debug.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Transform.h"

namespace Vexa::Game::Components::Track {

using Pooling::StatusFx;
using Pooling::StatusFxPoolIds;

HitVisuals::HitVisuals(Anchors _anchors) : anchors(_anchors) {}
// Defined here because the header only forward-declares the types its unique_ptr members delete.
HitVisuals::~HitVisuals() = default;

StatusFx* HitVisuals::Visual(std::unique_ptr<StatusFx>& _slot, const char* _poolId,
                             const engine::Ref<engine::Transform>* _anchor) {
    // The anchor is read only on creation, so changing its Ref later does not move an existing
    // visual to another transform.
    if (!_slot) _slot = std::make_unique<StatusFx>(_poolId, _anchor ? _anchor->get() : nullptr);
    return _slot.get();
}
StatusFx* HitVisuals::FlameFx() { return Visual(flameFx, StatusFxPoolIds::Flame, anchors.flame); }
StatusFx* HitVisuals::ElectricFx() { return Visual(electricFx, StatusFxPoolIds::Electric, anchors.electric); }
StatusFx* HitVisuals::FreezeFx() { return Visual(freezeFx, StatusFxPoolIds::Freeze, anchors.freeze); }
StatusFx* HitVisuals::ToxicFx() { return Visual(toxicFx, StatusFxPoolIds::Toxic, anchors.toxic); }
StatusFx* HitVisuals::ExplosionFx() { return Visual(explosionFx, StatusFxPoolIds::Explosion, anchors.explosion); }

void HitVisuals::StopStatusVisuals() {
    // The accessors create missing visuals, so the four exist after this call even if no hit came
    // before.
    FlameFx()->Stop();
    ElectricFx()->Stop();
    FreezeFx()->Stop();
    ToxicFx()->Stop();
}

void HitVisuals::Enable(Detectors::DamageDetector* _detector) {
    StopStatusVisuals();
    if (!_detector) return;
    // The binder keeps the first detector it was given, so later calls must pass the same one.
    if (!fxBinder)
        fxBinder =
            std::make_unique<Effects::StatusEffectFxBinder>(_detector, FlameFx(), ElectricFx(), FreezeFx(), ToxicFx());
    fxBinder->Bind();
}

void HitVisuals::Disable() {
    if (fxBinder) fxBinder->Unbind();
    StopStatusVisuals();
}

void HitVisuals::StopAllEffects() {
    if (fxBinder) fxBinder->StopAllEffects();
    StopStatusVisuals();
}

void HitVisuals::SpawnHit(const Data::Local::DamageData& _damageData, const std::string& _plainPoolId,
                          const engine::Object* _owner) {
    SpawnParticle(_damageData, _plainPoolId, _owner);
    // Tested apart from the particle choice: a burning explosion shot plays this even when the
    // active flame suppressed its particle.
    if (_damageData.IsExplosionShotActive) ExplosionFx()->PlayOneShot();
}

void HitVisuals::SpawnParticle(const Data::Local::DamageData& _damageData, const std::string& _plainPoolId,
                               const engine::Object* _owner) {
    auto* pools = Pooling::PoolManager::Instance();
    if (!pools) return;
    std::string id;
    // The first matching flag wins. A hit with both burn and freeze set uses burn, and if the
    // flame is active it returns without trying freeze or the plain particle.
    if (_damageData.IsBurnShotActive) {
        if (FlameFx()->IsActive()) return;
        id = "BurnHitParticle";
    } else if (_damageData.IsElectricShotActive) {
        if (ElectricFx()->IsActive()) return;
        id = "ElectricHitParticle";
    } else if (_damageData.IsFreezeShotActive) {
        if (FreezeFx()->IsActive()) return;
        id = "FreezeHitParticle";
    } else if (_damageData.IsToxicShotActive) {
        if (ToxicFx()->IsActive()) return;
        id = "ToxicHitParticle";
    } else {
        id = _plainPoolId;
    }
    if (id.empty()) return;
    const glm::vec3 normal = _damageData.HitNormal;
    // A near-zero normal cannot be normalized, so it gets the identity rotation (w = 1) instead.
    const glm::quat look = glm::length(normal) > 1e-6f
                               ? glm::quatLookAt(glm::normalize(normal), glm::vec3(0.f, 1.f, 0.f))
                               : glm::quat(1.f, 0.f, 0.f, 0.f);
    try {
        if (auto* effect = pools->Get<Pooling::PoolableParticleEffect>(id, _damageData.HitPoint, look))
            effect->gameObject()->SetActive(true);
    } catch (const std::out_of_range&) {
        // One flag covers all pool ids, so after the first warning a different missing id stays
        // silent too.
        if (!warnedMissingPool) {
            warnedMissingPool = true;
            engine::Debug::LogWarning("No particle pool '" + id + "'; hits show no particle.", _owner);
        }
    }
}

}  // namespace Vexa::Game::Components::Track
