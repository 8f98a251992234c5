#include "game/combat/StatusEffectFxBinder.h"

#include "game/combat/DamageDetector.h"
#include "game/combat/DamageOverTimeEffects.h"

namespace Vexa::Game::Components::Effects {

namespace {

template <typename Effect>
void StopFollowing(StatusEffectFxBinder::Follow<Effect>& follow) {
    if (Effect* effect = follow.current.get()) {
        effect->OnEffectStarted.Unsubscribe(follow.started);
        effect->OnEffectEnded.Unsubscribe(follow.ended);
    }
    follow.current.reset();
    follow.started = follow.ended = 0;
}

template <typename Effect>
void OnCreated(StatusEffectFxBinder::Follow<Effect>& follow, Effect* effect) {
    if (!effect) return;
    StopFollowing(follow);
    follow.current = effect;
    Pooling::StatusFx* fx = follow.fx;
    follow.started = effect->OnEffectStarted.Subscribe([fx](Effect*) {
        if (fx) fx->Play();
    });
    follow.ended = effect->OnEffectEnded.Subscribe([&follow](Effect* ended) {
        if (follow.fx) follow.fx->Stop();
        if (follow.current.get() == ended) StopFollowing(follow);
    });
    if (effect->enabled() && fx) fx->Play();
}

template <typename Effect>
void Subscribe(StatusEffectFxBinder::Follow<Effect>& follow, engine::Event<Effect*>& created,
               Detectors::DamageDetector* detector) {
    follow.created = created.Subscribe([&follow](Effect* effect) { OnCreated(follow, effect); });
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

void StatusEffectFxBinder::Unbind() {
    if (!bound) return;
    bound = false;
    if (Detectors::DamageDetector* detector = damageDetector.get()) {
        detector->OnBurnEffectCreated.Unsubscribe(burn.created);
        detector->OnElectricEffectCreated.Unsubscribe(electric.created);
        detector->OnFreezeEffectCreated.Unsubscribe(freeze.created);
        detector->OnToxicEffectCreated.Unsubscribe(toxic.created);
    }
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
