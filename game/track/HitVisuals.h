// The hit visuals a shot level object shows (gates, currency stacks): the particle of each hit,
// picked by the hit's skill shot, and the status visuals that follow the damage-over-time
// effects on its detector while bound.
#pragma once
#include <memory>
#include <string>

#include "game/combat/DamageData.h"
#include "platform/engine/Ref.h"

namespace engine {
class Object;
class Transform;
}  // namespace engine
namespace Vexa::Game::Components::Detectors {
class DamageDetector;
}
namespace Vexa::Game::Components::Effects {
class StatusEffectFxBinder;
}
namespace Vexa::Game::Components::Pooling {
class StatusFx;
}

namespace Vexa::Game::Components::Track {

class HitVisuals {
public:
    struct Anchors {
        const engine::Ref<engine::Transform>* flame;
        const engine::Ref<engine::Transform>* electric;
        const engine::Ref<engine::Transform>* freeze;
        const engine::Ref<engine::Transform>* toxic;
        const engine::Ref<engine::Transform>* explosion;
    };
    // The anchors are read when a visual is first made; they must outlive this.
    explicit HitVisuals(Anchors _anchors);
    ~HitVisuals();
    HitVisuals(const HitVisuals&) = delete;
    HitVisuals& operator=(const HitVisuals&) = delete;

    Pooling::StatusFx* FlameFx();
    Pooling::StatusFx* ElectricFx();
    Pooling::StatusFx* FreezeFx();
    Pooling::StatusFx* ToxicFx();
    Pooling::StatusFx* ExplosionFx();

    // Enable: the four status visuals stop, the binder is made once and bound. Disable: unbound
    // and stopped.
    void Enable(Detectors::DamageDetector* _detector);
    void Disable();
    // Ends the followed effects, then the four status visuals.
    void StopAllEffects();
    // The particle of one hit from the pool manager (none while the hit's status visual already
    // plays); an explosion shot also plays the explosion visual once. A scene without the pool
    // shows nothing and warns once for its owner.
    void SpawnHit(const Data::Local::DamageData& _damageData, const std::string& _plainPoolId,
                  const engine::Object* _owner);

private:
    Pooling::StatusFx* Visual(std::unique_ptr<Pooling::StatusFx>& _slot, const char* _poolId,
                              const engine::Ref<engine::Transform>* _anchor);
    void StopStatusVisuals();
    void SpawnParticle(const Data::Local::DamageData& _damageData, const std::string& _plainPoolId,
                       const engine::Object* _owner);

    Anchors anchors;
    std::unique_ptr<Pooling::StatusFx> flameFx;
    std::unique_ptr<Pooling::StatusFx> electricFx;
    std::unique_ptr<Pooling::StatusFx> freezeFx;
    std::unique_ptr<Pooling::StatusFx> toxicFx;
    std::unique_ptr<Pooling::StatusFx> explosionFx;
    std::unique_ptr<Effects::StatusEffectFxBinder> fxBinder;
    bool warnedMissingPool = false;
};

}  // namespace Vexa::Game::Components::Track
