// The records of combat: one DamageData per hit (created fresh, never pooled) and one record per
// damage-over-time application. Every damageable level object receives them.
#pragma once
#include <glm/vec3.hpp>

#include "game/combat/IDamageSource.h"

namespace Vexa::Game::Data::Local {

using Interfaces::IDamageSource;

struct DamageData {
    IDamageSource* DamageSource = nullptr;  // for a damage-over-time tick, the source of the application
    float Damage = 0.f;                     // final: bullet hits arrive rounded up
    bool IsCritical = false;                // always false for ticks
    glm::vec3 HitPoint{0.f};
    glm::vec3 HitNormal{0.f};  // area hits pass up, ticks leave it zero
    // The bullet's skill shots at the moment of the hit; receivers pick their visuals by them.
    bool IsBurnShotActive = false;
    bool IsElectricShotActive = false;
    bool IsExplosionShotActive = false;
    bool IsFreezeShotActive = false;
    bool IsToxicShotActive = false;
};

// Damage of each tick, total seconds, seconds between ticks, source, and the point every tick's
// number is shown at.
struct BurnEffectData {
    BurnEffectData(float _damage, float _duration, float _tickInterval, IDamageSource* _source, glm::vec3 _hitPoint)
        : BurnDamage(_damage),
          BurnDuration(_duration),
          TickInterval(_tickInterval),
          DamageSource(_source),
          HitPoint(_hitPoint) {}
    float BurnDamage;
    float BurnDuration;
    float TickInterval;
    IDamageSource* DamageSource;
    glm::vec3 HitPoint;
};

struct ElectricEffectData {
    ElectricEffectData(float _damage, float _duration, float _tickInterval, IDamageSource* _source, glm::vec3 _hitPoint)
        : ElectricDamage(_damage),
          ElectricDuration(_duration),
          TickInterval(_tickInterval),
          DamageSource(_source),
          HitPoint(_hitPoint) {}
    float ElectricDamage;
    float ElectricDuration;
    float TickInterval;
    IDamageSource* DamageSource;
    glm::vec3 HitPoint;
};

struct FreezeEffectData {
    FreezeEffectData(float _damage, float _duration, float _tickInterval, IDamageSource* _source, glm::vec3 _hitPoint)
        : FreezeDamage(_damage),
          FreezeDuration(_duration),
          TickInterval(_tickInterval),
          DamageSource(_source),
          HitPoint(_hitPoint) {}
    float FreezeDamage;
    float FreezeDuration;
    float TickInterval;
    IDamageSource* DamageSource;
    glm::vec3 HitPoint;
};

struct ToxicEffectData {
    ToxicEffectData(float _damage, float _duration, float _tickInterval, IDamageSource* _source, glm::vec3 _hitPoint)
        : ToxicDamage(_damage),
          ToxicDuration(_duration),
          TickInterval(_tickInterval),
          DamageSource(_source),
          HitPoint(_hitPoint) {}
    float ToxicDamage;
    float ToxicDuration;
    float TickInterval;
    IDamageSource* DamageSource;
    glm::vec3 HitPoint;
};

}  // namespace Vexa::Game::Data::Local
