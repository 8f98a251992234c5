// The burn, electric, freeze and toxic effects: a component per kind that the target's detector
// adds on the first application and that deals its damage in ticks through that detector, so
// every tick reaches the target's handler like a hit. The four kinds behave alike; the freeze
// only deals damage.
#pragma once
#include <optional>
#include <string>

#include <glm/vec3.hpp>

#include "game/combat/DamageData.h"
#include "platform/engine/Behaviour.h"
#include "platform/engine/Event.h"
#include "platform/engine/Ref.h"
#include "platform/tasks/CancellationToken.h"
#include "platform/tasks/Task.h"

namespace Vexa::Game::Components::Detectors {
class DamageDetector;
}

namespace Vexa::Game::Components::Effects {

// The shared tick schedule. Each application restarts it: ticks fall at 0, interval, 2 intervals
// ... up to ceil(duration / interval) ticks, and the effect ends (ended event, component
// destroyed) right after the last one.
class DamageOverTimeEffect : public engine::Behaviour {
public:
    // Ends the running effect, raising the ended event once; the component stays.
    void StopEffect();
    // Ticks a duration and interval give; an infinite quotient gives none.
    static int TickCount(float _duration, float _interval);

    float TickDamage() const { return damage; }
    float Duration() const { return duration; }
    float TickInterval() const { return tickInterval; }

protected:
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

    void Apply(float _damage, float _duration, float _tickInterval, Interfaces::IDamageSource* _source,
               glm::vec3 _hitPoint);
    virtual const char* ErrorPrefix() const = 0;
    virtual void RaiseStarted() = 0;
    virtual void RaiseEnded() = 0;

private:
    tasks::Task<> DODamage(tasks::CancellationToken _token);
    void NotifyEndOnce();
    void Cleanup();

    float damage = 3.f;
    float duration = 3.f;
    float tickInterval = 1.f;
    engine::Ref<Detectors::DamageDetector> damageDetector;
    std::optional<tasks::CancellationTokenSource> cts;
    Interfaces::IDamageSource* damageSource = nullptr;
    glm::vec3 hitPoint{0.f};
    bool hasNotifiedEnd = false;
};

class BurnEffect final : public DamageOverTimeEffect {
public:
    void ApplyBurn(const Data::Local::BurnEffectData* _data);
    void StopBurn() { StopEffect(); }
    engine::Event<BurnEffect*> OnEffectStarted;
    engine::Event<BurnEffect*> OnEffectEnded;

protected:
    const char* ErrorPrefix() const override { return "[BurnEffect] DamageDetector component not found on "; }
    void RaiseStarted() override { OnEffectStarted.Invoke(this); }
    void RaiseEnded() override { OnEffectEnded.Invoke(this); }
};

class ElectricEffect final : public DamageOverTimeEffect {
public:
    void ApplyElectric(const Data::Local::ElectricEffectData* _data);
    void StopElectric() { StopEffect(); }
    engine::Event<ElectricEffect*> OnEffectStarted;
    engine::Event<ElectricEffect*> OnEffectEnded;

protected:
    const char* ErrorPrefix() const override { return "[ElectricEffect] DamageDetector component not found on "; }
    void RaiseStarted() override { OnEffectStarted.Invoke(this); }
    void RaiseEnded() override { OnEffectEnded.Invoke(this); }
};

class FreezeEffect final : public DamageOverTimeEffect {
public:
    void ApplyFreeze(const Data::Local::FreezeEffectData* _data);
    void StopFreeze() { StopEffect(); }
    engine::Event<FreezeEffect*> OnEffectStarted;
    engine::Event<FreezeEffect*> OnEffectEnded;

protected:
    const char* ErrorPrefix() const override { return "[FreezeEffect] DamageDetector component not found on "; }
    void RaiseStarted() override { OnEffectStarted.Invoke(this); }
    void RaiseEnded() override { OnEffectEnded.Invoke(this); }
};

class ToxicEffect final : public DamageOverTimeEffect {
public:
    void ApplyToxic(const Data::Local::ToxicEffectData* _data);
    void StopToxic() { StopEffect(); }
    engine::Event<ToxicEffect*> OnEffectStarted;
    engine::Event<ToxicEffect*> OnEffectEnded;

protected:
    const char* ErrorPrefix() const override { return "[ToxicEffect] DamageDetector component not found on "; }
    void RaiseStarted() override { OnEffectStarted.Invoke(this); }
    void RaiseEnded() override { OnEffectEnded.Invoke(this); }
};

}  // namespace Vexa::Game::Components::Effects
