// One pooled status visual (flame, electric, freeze, toxic, explosion, gate level-up) held at an
// anchor of its target, and the pool ids of those visuals.
#pragma once
#include <string>

#include "platform/engine/Ref.h"

namespace engine {
class Transform;
}

namespace Vexa::Game::Components::Pooling {

class PoolableParticleEffect;

struct StatusFxPoolIds {
    static constexpr const char* Flame = "StatusFlameFX";
    static constexpr const char* Electric = "StatusElectricFX";
    static constexpr const char* Freeze = "StatusFreezeFX";
    static constexpr const char* Toxic = "StatusToxicFX";
    static constexpr const char* Explosion = "ExplosiveShotFX";
    static constexpr const char* GateLevelUp = "GateLevelUpFX";
};

class StatusFx {
public:
    StatusFx(std::string _poolId, engine::Transform* _anchor);

    // While a held effect exists; owners skip their per-hit particle of the kind meanwhile.
    bool IsActive() const;
    // Takes one effect from the pool at the anchor and keeps it there; nothing while one is held.
    void Play();
    void Stop();
    // An effect left to itself at the anchor's pose.
    void PlayOneShot();

private:
    std::string poolId;
    engine::Ref<engine::Transform> anchor;
    engine::Ref<PoolableParticleEffect> activeEffect;
};

}  // namespace Vexa::Game::Components::Pooling
