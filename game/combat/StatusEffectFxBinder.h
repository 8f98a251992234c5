// Ties a detector's four damage-over-time kinds to four status visuals: a visual plays while an
// effect of its kind runs on the target and stops when it ends. Owned by a gate, collectible or
// currency collectible, bound while the owner is enabled.
#pragma once
#include "game/combat/StatusFx.h"
#include "platform/engine/Event.h"
#include "platform/engine/Ref.h"

namespace Vexa::Game::Components::Detectors {
class DamageDetector;
}

namespace Vexa::Game::Components::Effects {

class BurnEffect;
class ElectricEffect;
class FreezeEffect;
class ToxicEffect;

class StatusEffectFxBinder {
public:
    StatusEffectFxBinder(Detectors::DamageDetector* _damageDetector, Pooling::StatusFx* _flameFx,
                         Pooling::StatusFx* _electricFx, Pooling::StatusFx* _freezeFx, Pooling::StatusFx* _toxicFx);
    ~StatusEffectFxBinder();
    StatusEffectFxBinder(const StatusEffectFxBinder&) = delete;
    StatusEffectFxBinder& operator=(const StatusEffectFxBinder&) = delete;

    void Bind();
    void Unbind();
    // Stops every followed effect; their ended events stop the visuals.
    void StopAllEffects();
    bool IsBound() const { return bound; }

    // One kind: the effect followed and its visual.
    template <typename Effect>
    struct Follow {
        Pooling::StatusFx* fx = nullptr;
        engine::Ref<Effect> current;
        engine::ScopedSubscription started;
        engine::ScopedSubscription ended;
        engine::ScopedSubscription created;
    };

private:
    engine::Ref<Detectors::DamageDetector> damageDetector;
    Follow<BurnEffect> burn;
    Follow<ElectricEffect> electric;
    Follow<FreezeEffect> freeze;
    Follow<ToxicEffect> toxic;
    bool bound = false;
};

}  // namespace Vexa::Game::Components::Effects
