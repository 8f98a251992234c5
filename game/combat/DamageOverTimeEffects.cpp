/*
 * Runs damage over time as a coroutine that sends ticks through the DamageDetector on the same
 * object. Apply stores the values, replaces a running schedule and starts DODamage, which ticks
 * first and waits afterwards. Cancelling cts ends a schedule from outside; one that runs out ends
 * in Cleanup, which raises the ended event and destroys the component. The concrete effects just
 * unpack their own record into Apply.
 */
#include "game/combat/DamageOverTimeEffects.h"

#include <cmath>
#include <limits>

#include "core/CancellationTokenSourceExtensions.h"
#include "game/combat/DamageDetector.h"
#include "platform/engine/Debug.h"
#include "platform/engine/GameObject.h"
#include "platform/tasks/FrameAwaitables.h"
#include "data/skills/SkillDamageRules.h"

namespace Vexa::Game::Components::Effects {

using Core::Utilities::CancellationTokenSourceExtensions;

int DamageOverTimeEffect::TickCount(float _duration, float _interval) {
    // A positive duration and tick count as the skill damage rows do: 0.3 s every 0.1 s is 3 ticks,
    // not the 4 that the float quotient's hair above 3 would round up to.
    if (_duration > 0.f && _interval > 0.f) return Vexa::Data::SkillDamageRules::TickCount(_duration, _interval);
    // Reached when a value is zero, negative or NaN. 0 s every 0.5 s gives 0 and 1 s every -0.5 s
    // gives -2; the tick loop runs for neither.
    const double quotient = std::ceil(static_cast<double>(_duration) / static_cast<double>(_interval));
    // An infinite or undefined quotient (interval 0) counts as the smallest integer: no tick.
    if (!std::isfinite(quotient) || quotient < std::numeric_limits<int>::min()) return std::numeric_limits<int>::min();
    // Converting a double beyond the range of int is undefined, so it is clamped first.
    if (quotient > std::numeric_limits<int>::max()) return std::numeric_limits<int>::max();
    return static_cast<int>(quotient);
}

void DamageOverTimeEffect::Awake() {
    damageDetector = GetComponent<Detectors::DamageDetector>();
    if (!damageDetector) engine::Debug::LogError(std::string(ErrorPrefix()) + gameObject()->name());
}

void DamageOverTimeEffect::OnEnable() {
    CancellationTokenSourceExtensions::CancelAndDispose(cts);
    cts.emplace();
    hasNotifiedEnd = false;
}

void DamageOverTimeEffect::OnDisable() {
    CancellationTokenSourceExtensions::CancelAndDispose(cts);
    NotifyEndOnce();
}

void DamageOverTimeEffect::OnDestroy() { CancellationTokenSourceExtensions::CancelAndDispose(cts); }

// A new application overwrites the old one instead of stacking: remaining ticks are lost and the
// count starts over with the new values.
void DamageOverTimeEffect::Apply(float _damage, float _duration, float _tickInterval,
                                 Interfaces::IDamageSource* _source, glm::vec3 _hitPoint) {
    if (!damageDetector) return;
    damage = _damage;
    duration = _duration;
    tickInterval = _tickInterval;
    damageSource = _source;
    hitPoint = _hitPoint;
    hasNotifiedEnd = false;
    // Ends a schedule still running without its ended event.
    CancellationTokenSourceExtensions::CancelAndDispose(cts);
    cts.emplace();
    RaiseStarted();
    DODamage(cts->Token()).Forget();
}

void DamageOverTimeEffect::StopEffect() {
    CancellationTokenSourceExtensions::CancelAndDispose(cts);
    NotifyEndOnce();
}

tasks::Task<> DamageOverTimeEffect::DODamage(tasks::CancellationToken _token) {
    if (!damageDetector || !cts) co_return;
    // Keep the component alive-checked across waits: it may be destroyed meanwhile.
    engine::Ref<DamageOverTimeEffect> self(this);
    // Waits fall only between ticks: 0.3 s every 0.1 s ticks at about 0, 0.1 and 0.2 s and ends
    // right after the third. A count of zero or less goes straight to Cleanup.
    const int n = TickCount(duration, tickInterval);
    for (int i = 0; i < n; ++i) {
        Detectors::DamageDetector* detector = damageDetector.get();
        if (!detector || !detector->gameObject()->activeInHierarchy()) {
            Cleanup();
            co_return;
        }
        Data::Local::DamageData tick;
        tick.DamageSource = damageSource;
        tick.Damage = damage;
        tick.HitPoint = hitPoint;
        detector->ApplyDamage(tick);
        // The hit runs the owner's handlers, which may destroy this component; no member may be
        // touched before this check.
        if (!self) co_return;
        if (i < n - 1) {
            try {
                co_await tasks::Delay(static_cast<int>(std::lround(tickInterval * 1000.f)), tasks::DelayType::DeltaTime,
                                      tasks::ePlayerLoopTiming::Update, _token);
            } catch (const tasks::OperationCanceled&) {
                // No Cleanup here: after a reapplication it would destroy the component the new
                // schedule runs on. StopEffect and OnDisable raise the ended event themselves.
                co_return;
            }
            if (!self) co_return;
        }
    }
    Cleanup();
}

void DamageOverTimeEffect::NotifyEndOnce() {
    if (hasNotifiedEnd) return;
    // Set before raising, so a listener that calls StopEffect does not raise the event a second
    // time.
    hasNotifiedEnd = true;
    RaiseEnded();
}

void DamageOverTimeEffect::Cleanup() {
    NotifyEndOnce();
    // Ended listeners may already have destroyed the component or its object, hence the checks.
    if (engine::IsLive(this) && engine::IsLive(gameObject())) engine::Destroy(this);
}

// Here and in the three methods below, a null record leaves a running schedule as it is.
void BurnEffect::ApplyBurn(const Data::Local::BurnEffectData* _data) {
    if (_data) Apply(_data->BurnDamage, _data->BurnDuration, _data->TickInterval, _data->DamageSource, _data->HitPoint);
}

void ElectricEffect::ApplyElectric(const Data::Local::ElectricEffectData* _data) {
    if (_data)
        Apply(_data->ElectricDamage, _data->ElectricDuration, _data->TickInterval, _data->DamageSource,
              _data->HitPoint);
}

void FreezeEffect::ApplyFreeze(const Data::Local::FreezeEffectData* _data) {
    if (_data)
        Apply(_data->FreezeDamage, _data->FreezeDuration, _data->TickInterval, _data->DamageSource, _data->HitPoint);
}

void ToxicEffect::ApplyToxic(const Data::Local::ToxicEffectData* _data) {
    if (_data)
        Apply(_data->ToxicDamage, _data->ToxicDuration, _data->TickInterval, _data->DamageSource, _data->HitPoint);
}

}  // namespace Vexa::Game::Components::Effects
