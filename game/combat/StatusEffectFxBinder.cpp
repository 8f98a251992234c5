/*
 * Keeps four status visuals in step with the damage-over-time effects of one detector. Bind
 * listens for newly created effects and picks up those already present; OnCreated then follows an
 * effect through its started and ended events. The callbacks hold references to the binder's
 * Follow members, so the binder has to stay at its address while bound.
 */
#include "game/combat/StatusEffectFxBinder.h"

#include "game/combat/DamageDetector.h"
#include "game/combat/DamageOverTimeEffects.h"

namespace Vexa::Game::Components::Effects {

namespace {

// Leaves the created subscription in place, so the next effect of the kind is still noticed.
template <typename Effect>
void StopFollowing(StatusEffectFxBinder::Follow<Effect>& follow) {
    follow.started.Reset();
    follow.ended.Reset();
    follow.current.reset();
}

template <typename Effect>
void OnCreated(StatusEffectFxBinder::Follow<Effect>& follow, Effect* effect) {
    if (!effect) return;
    // Lets go of the previous effect first, so that its events no longer drive the visual.
    StopFollowing(follow);
    follow.current = effect;
    Pooling::StatusFx* fx = follow.fx;
    follow.started = effect->OnEffectStarted.SubscribeScoped([fx](Effect*) {
        if (fx) fx->Play();
    });
    follow.ended = effect->OnEffectEnded.SubscribeScoped([&follow](Effect* ended) {
        if (follow.fx) follow.fx->Stop();
        // Only the effect being followed may end the following; another one must not clear its
        // subscriptions.
        if (follow.current.get() == ended) StopFollowing(follow);
    });
    // An effect already running may have raised its started event before the subscription. A
    // second Play is harmless, since StatusFx ignores it while it holds an effect.
    if (effect->enabled() && fx) fx->Play();
}

template <typename Effect>
void Subscribe(StatusEffectFxBinder::Follow<Effect>& follow, engine::Event<Effect*>& created,
               Detectors::DamageDetector* detector) {
    follow.created = created.SubscribeScoped([&follow](Effect* effect) { OnCreated(follow, effect); });
    // Covers an effect created before binding, for which no created event will come; a null result
    // is ignored.
    OnCreated(follow, detector->GetComponent<Effect>());
}

}  // namespace

StatusEffectFxBinder::StatusEffectFxBinder(Detectors::DamageDetector* _damageDetector, Pooling::StatusFx* _flameFx,
                                           Pooling::StatusFx* _electricFx, Pooling::StatusFx* _freezeFx,
                                           Pooling::StatusFx* _toxicFx)
    : damageDetector(_damageDetector) {
    burn.fx = _flameFx;
    electric.fx = _electricFx;
    freeze.fx = _freezeFx;
    toxic.fx = _toxicFx;
}

StatusEffectFxBinder::~StatusEffectFxBinder() { Unbind(); }

void StatusEffectFxBinder::Bind() {
    Detectors::DamageDetector* detector = damageDetector.get();
    if (bound || !detector) return;
    bound = true;
    Subscribe(burn, detector->OnBurnEffectCreated, detector);
    Subscribe(electric, detector->OnElectricEffectCreated, detector);
    Subscribe(freeze, detector->OnFreezeEffectCreated, detector);
    Subscribe(toxic, detector->OnToxicEffectCreated, detector);
}

// Ends the listening without stopping a visual that is playing. StopAllEffects has to come before
// this: afterwards no effect is followed and no ended event arrives.
void StatusEffectFxBinder::Unbind() {
    if (!bound) return;
    bound = false;
    burn.created.Reset();
    electric.created.Reset();
    freeze.created.Reset();
    toxic.created.Reset();
    StopFollowing(burn);
    StopFollowing(electric);
    StopFollowing(freeze);
    StopFollowing(toxic);
}

void StatusEffectFxBinder::StopAllEffects() {
    if (BurnEffect* e = burn.current.get()) e->StopBurn();
    if (ElectricEffect* e = electric.current.get()) e->StopElectric();
    if (FreezeEffect* e = freeze.current.get()) e->StopFreeze();
    if (ToxicEffect* e = toxic.current.get()) e->StopToxic();
}

}  // namespace Vexa::Game::Components::Effects
