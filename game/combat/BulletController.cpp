/*
 * Carries a pooled bullet from launch to return and deals its damage. Fire stores the shot's data,
 * reads the skill flags, resets the body and launches it; from then on FixedUpdate checks the
 * range and HitTest sphere-casts ahead of the body. A hit passes through OnCastHit to
 * ApplySkillHitDamage, after which the bullet jumps to another target, pierces or stops. A jump is
 * a tween that raises a flag when it completes, and the next HitTest delivers the strike.
 * StopBullet ends the flight and hands the bullet back once. Rows, detectors and skill flags sit
 * in statics that bullets share.
 */
#include "game/combat/BulletController.h"

#include <array>
#include <cmath>
#include <unordered_map>
#include <vector>

#include "animation/ZelvoPlayer.h"
#include "data/skills/DB_SkillDamageConfig.h"
#include "data/skills/DB_SkillsActive.h"
#include "data/weapons/DB_WeaponBullet.h"
#include "game/combat/BulletPoolManager.h"
#include "game/combat/ChildPath.h"
#include "game/combat/CombatMath.h"
#include "game/combat/DamageDetector.h"
#include "game/combat/PlayerShooting.h"
#include "game/combat/PlayerStatEntityCache.h"
#include "game/combat/PlayerWeaponSpawner.h"
#include "game/combat/PoolManager.h"
#include "game/combat/PoolableParticleEffect.h"
#include "game/combat/RunnerDamageCalculator.h"
#include "game/combat/SkillTests.h"
#include "game/combat/WeaponController.h"
#include "game/finish/SkillManager.h"
#include "platform/engine/App.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Time.h"
#include "platform/engine/Transform.h"
#include "platform/physics/Collider.h"
#include "platform/physics/LayerMask.h"
#include "platform/physics/Physics.h"
#include "platform/physics/Rigidbody.h"
#include "platform/tween/Ease.h"
#include "platform/tween/PhysicsTweens.h"

namespace Vexa::Game::Components::Bullets {

using Data::Local::BurnEffectData;
using Data::Local::DamageData;
using Data::Local::ElectricEffectData;
using Data::Local::FreezeEffectData;
using Data::Local::ToxicEffectData;
using engine::RigidbodyConstraints;
using Weapons::ChildPath;
using Weapons::SkillTests;

namespace {

// Shared by every bullet; used only within one call.
std::array<engine::Collider*, 64> s_overlapBuffer{};
// Scratch space for one area sweep, which clears both before use: the set drops detectors met
// twice, the vector keeps them in the order found.
std::unordered_set<const DamageDetector*> s_processedDetectors;
std::vector<DamageDetector*> s_aoeDetectors;

// A shared copy of the character's active skills, valid for the stat version in
// s_skillFlagsVersion. It saves asking for seven skills again on each hit while that version
// stands; -1 means the flags must be read anew.
bool s_piercingShotActive = false;
bool s_bounceShotActive = false;
bool s_burnShotActive = false;
bool s_freezeShotActive = false;
bool s_toxicShotActive = false;
bool s_explosiveShotActive = false;
bool s_electricShotActive = false;
int s_skillFlagsVersion = -1;
std::unordered_map<std::string, DB_SkillDamageConfig*> s_skillConfigCache;
int s_groundLayer = -1;
std::shared_ptr<engine::PhysicMaterial> cachedBulletPhysicsMaterial;
// Keyed by address, but an entry counts only while its collider is the same live object: a
// collider made later at a freed address never reads another object's detector.
struct CachedDetector {
    engine::Ref<engine::Collider> collider;
    engine::Ref<DamageDetector> detector;
};
std::unordered_map<const engine::Collider*, CachedDetector> s_detectorByCollider;

// The static local makes the registration happen once however often this runs. It is called on the
// ways into the caches, so the hook is in place before they hold anything.
void HookReset() {
    static const bool hooked = [] {
        engine::App::AddResetHook(&BulletController::ResetStaticSkillCaches);
        return true;
    }();
    (void)hooked;
}

// Made on first use and shared, so a change to it reaches each bullet that carries it. Bounciness
// 0 with the Minimum rule keeps shots from springing off surfaces.
const std::shared_ptr<engine::PhysicMaterial>& BulletMaterial() {
    if (!cachedBulletPhysicsMaterial) {
        cachedBulletPhysicsMaterial = std::make_shared<engine::PhysicMaterial>();
        cachedBulletPhysicsMaterial->dynamicFriction = 1.f;
        cachedBulletPhysicsMaterial->staticFriction = 1.f;
        cachedBulletPhysicsMaterial->bounciness = 0.f;
        cachedBulletPhysicsMaterial->frictionCombine = engine::PhysicMaterialCombine::Maximum;
        cachedBulletPhysicsMaterial->bounceCombine = engine::PhysicMaterialCombine::Minimum;
    }
    return cachedBulletPhysicsMaterial;
}

// Colliders touching the sphere; falls back to an allocating query when the buffer fills up.
std::vector<engine::Collider*> Overlap(const glm::vec3& center, float radius, int mask) {
    const int count = engine::Physics::OverlapSphereNonAlloc(center, radius, s_overlapBuffer, mask);
    // A count of 64 may mean exactly 64 hits or a cut-off list, so it also takes the second query.
    if (count >= static_cast<int>(s_overlapBuffer.size())) return engine::Physics::OverlapSphere(center, radius, mask);
    return std::vector<engine::Collider*>(s_overlapBuffer.begin(), s_overlapBuffer.begin() + count);
}

}  // namespace

// Skills and configuration.

bool BulletController::IsSkillActive(std::string_view _skillName) { return SkillTests::IsSkillActive(_skillName); }

// Tries the exact row name first, then the first row whose own name or whose skill's name contains
// the normalized key. The answer is cached under the key as given, even when it is null, so a row
// added later is not found until ResetStaticSkillCaches runs. An empty key gives null and is not
// cached.
DB_SkillDamageConfig* BulletController::ResolveSkillDamageConfig(const std::string& _skillKey) {
    HookReset();
    if (_skillKey.empty()) return nullptr;
    if (auto it = s_skillConfigCache.find(_skillKey); it != s_skillConfigCache.end()) return it->second;
    DB_SkillDamageConfig* found = DB_SkillDamageConfig::GetEntity(std::string_view(_skillKey));
    if (!found) {
        const std::string key = SkillTests::Normalize(_skillKey);
        found = DB_SkillDamageConfig::FindEntity([&](DB_SkillDamageConfig* row) {
            if (SkillTests::Normalize(row->name()).find(key) != std::string::npos) return true;
            DB_SkillsActive* skill = row->Skill();
            return skill && SkillTests::Normalize(skill->name()).find(key) != std::string::npos;
        });
    }
    s_skillConfigCache.emplace(_skillKey, found);
    return found;
}

DamageDetector* BulletController::ResolveDamageDetector(engine::Collider* _collider) {
    HookReset();
    if (!_collider) return nullptr;
    // An entry counts if its collider and its detector are both still alive; otherwise it is
    // dropped and the lookup starts over.
    if (auto it = s_detectorByCollider.find(_collider); it != s_detectorByCollider.end()) {
        if (it->second.collider.get() == _collider)
            if (DamageDetector* live = it->second.detector.get()) return live;
        s_detectorByCollider.erase(it);
    }
    // The collider's own detector wins over one on a parent. A miss is not cached, so a detector
    // added later is still found.
    DamageDetector* detector = _collider->GetComponent<DamageDetector>();
    if (!detector) detector = _collider->GetComponentInParent<DamageDetector>();
    if (detector)
        s_detectorByCollider[_collider] = {engine::Ref<engine::Collider>(_collider),
                                           engine::Ref<DamageDetector>(detector)};
    return detector;
}

// The checks go from special to general. A level-end column uses EndMult only when it is above 0,
// otherwise CollectMult: with EndMult 0 and CollectMult 0.5 it gets 0.5. Other target kinds, like
// a missing row or target, leave the damage unchanged at 1.
float BulletController::GetInstantDamageMultiplier(const DB_SkillDamageConfig* _config, const DamageDetector* _target) {
    if (!_config || !_target) return 1.f;
    if (_target->IsLevelEndColumnTarget())
        return _config->EndMult() > 0.f ? _config->EndMult() : _config->CollectMult();
    if (_target->IsGateTargetType()) return _config->GateMult();
    if (_target->IsCollectibleTargetType()) return _config->CollectMult();
    return 1.f;
}

// A positive AOEMult overrides the multiplier by target kind; at 0 or below, area damage is scaled
// as a direct hit would be.
float BulletController::GetAoeDamageMultiplier(const DB_SkillDamageConfig* _config, const DamageDetector* _target) {
    if (!_config) return 1.f;
    return _config->AOEMult() > 0.f ? _config->AOEMult() : GetInstantDamageMultiplier(_config, _target);
}

// Rounds up, so a small fraction still costs a whole point: base 10 with DoTMult 0.25 gives 3.
// Without a row it is the rounded base.
float BulletController::CalculateDotDamage(const DB_SkillDamageConfig* _config, float _baseDamage) {
    return _config ? std::ceil(_baseDamage * _config->DoTMult()) : std::ceil(_baseDamage);
}

void BulletController::ClearColliderDetectorCache() { s_detectorByCollider.clear(); }

// Setting the version to -1 is enough to retire the shared skill flags, since the next hit that
// applies character skills reads them again. The row and detector caches hold pointers into state
// that a reset may replace, so they are emptied.
void BulletController::ResetStaticSkillCaches() {
    s_skillFlagsVersion = -1;
    s_skillConfigCache.clear();
    s_groundLayer = -1;
    s_detectorByCollider.clear();
}

// Runs at launch and again on each hit; the cache keeps that cheap, and after a reset the bullet
// picks up fresh rows instead of its old pointers.
void BulletController::ResolveConfigs() {
    burnShotConfig = ResolveSkillDamageConfig(SKILL_KEY_BURN_SHOT);
    freezeShotConfig = ResolveSkillDamageConfig(SKILL_KEY_FREEZE_SHOT);
    toxicShotConfig = ResolveSkillDamageConfig(SKILL_KEY_TOXIC_SHOT);
    explosiveShotConfig = ResolveSkillDamageConfig(SKILL_KEY_EXPLOSIVE_SHOT);
    electricShotConfig = ResolveSkillDamageConfig(SKILL_KEY_ELECTRIC_SHOT);
}

// Pooling and launch.

void BulletController::OnGetFromPool() {
    // The scale is read before ResetContainer writes it back. This relies on OnReturnToPool having
    // restored it, since a jump cut short can leave the body up to 1.5 times its size.
    if (engine::Rigidbody* body = bulletContainer.get()) defaultScale = body->transform()->localScale();
    ResetContainer();
}

void BulletController::OnReturnToPool() {
    sourceWeaponController = nullptr;
    ResetContainer();
}

void BulletController::SetSourceWeapon(Weapons::WeaponController* _weapon) { sourceWeaponController = _weapon; }

// Clears the running flag itself, so hits are no longer held back by a jump that has ended early.
void BulletController::KillBounceTween() {
    bounceJumpSequence.Kill();
    bounceJumpSequence = {};
    bounceJumpRunning = false;
}

// Brings the body back to the root with no motion, no jump and no pending target. It also switches
// the body's object on again, which StopBullet had switched off.
void BulletController::ResetContainer() {
    KillBounceTween();
    pendingBounceTarget = nullptr;
    shouldHitPendingTarget = false;
    engine::Rigidbody* body = bulletContainer.get();
    if (!body) return;
    body->SetVelocity(glm::vec3(0.f));
    body->SetAngularVelocity(glm::vec3(0.f));
    engine::Transform* t = body->transform();
    t->SetLocalPosition(glm::vec3(0.f));
    t->SetLocalRotation(glm::quat(1, 0, 0, 0));
    t->SetLocalScale(defaultScale);
    body->gameObject()->SetActive(true);
}

// Starts one shot. The per-shot state is cleared before anything can hit, the flags are read
// before the body is set up because collider, gravity and constraints depend on them, and the body
// is reset before the force is added, since VelocityChange adds to whatever velocity is left.
void BulletController::Fire(const BulletWeaponData& _data, const glm::vec3& _position, const glm::quat& _rotation) {
    HookReset();
    bulletWeaponData = _data;
    transform()->SetPosition(_position);
    transform()->SetRotation(_rotation);
    if (engine::Transform* muzzle = muzzleContainer.get()) {
        muzzle->SetPosition(_position);
        muzzle->SetRotation(_rotation);
    }
    bulletStartPosition = _position;
    lastValidForwardDirection = _rotation * glm::vec3(0, 0, 1);
    // Holds what this shot has already struck; left over from an earlier flight, it would make the
    // bullet ignore those targets.
    hitTargets.clear();
    pendingBounceTarget = nullptr;
    shouldHitPendingTarget = false;
    bounceCount = 0;
    returnPending = false;

    // With character skills off, the other skills are all off, and PierceThisShot alone can make
    // the bullet pierce.
    if (_data.ApplyCharacterSkills) {
        isPiercingShotActive = IsSkillActive("PiercingShot") || _data.PierceThisShot;
        isBounceShotActive = IsSkillActive("BounceShot");
        isBurnShotActive = IsSkillActive(SKILL_KEY_BURN_SHOT);
        isFreezeShotActive = IsSkillActive(SKILL_KEY_FREEZE_SHOT);
        isToxicShotActive = IsSkillActive(SKILL_KEY_TOXIC_SHOT);
        isExplosiveShotActive = IsSkillActive(SKILL_KEY_EXPLOSIVE_SHOT);
        isElectricShotActive = IsSkillActive(SKILL_KEY_ELECTRIC_SHOT);
    } else {
        isPiercingShotActive = _data.PierceThisShot;
        isBounceShotActive = isBurnShotActive = isFreezeShotActive = isToxicShotActive = isExplosiveShotActive =
            isElectricShotActive = false;
    }
    ResolveConfigs();
    ResetContainer();

    engine::Rigidbody* body = bulletContainer.get();
    if (body) {
        if (engine::Collider* collider = body->GetComponent<engine::Collider>()) {
            // A trigger does not push against what it touches, so a piercing or bouncing bullet is
            // not stopped by physics; its hits come from the sphere cast.
            if (isPiercingShotActive || isBounceShotActive) collider->SetIsTrigger(true);
            else collider->SetSharedMaterial(BulletMaterial());
        }
    }
    hitCastActive = true;
    if (Qd::Zelvo::Runtime::ZelvoPlayer* spin = fbRotation.get()) spin->PlayAnimation();
    if (!body) return;

    DB_WeaponBullet* row = dynamic_cast<DB_WeaponBullet*>(Entity());
    const eBulletMovementType movement = row ? row->MovementType() : eBulletMovementType::Straight;
    // Straight bullets fly level and keep to their lane on X, others fall under gravity. Bounce
    // Shot overrides both: X is left free so the bullet can turn towards a target at the side, and
    // Y is frozen with gravity off.
    if (movement == eBulletMovementType::Straight) {
        body->SetUseGravity(false);
        body->SetConstraints(isBounceShotActive
                                 ? RigidbodyConstraints::FreezePositionY
                                 : RigidbodyConstraints::FreezePositionX | RigidbodyConstraints::FreezePositionY);
    } else {
        body->SetUseGravity(!isBounceShotActive);
        body->SetConstraints(isBounceShotActive ? RigidbodyConstraints::FreezePositionY
                                                : RigidbodyConstraints::FreezePositionX);
    }
    const glm::vec3 forward = muzzleContainer ? muzzleContainer->forward() : lastValidForwardDirection;
    // A bullet without a row gets speed 0, so it does not leave the muzzle.
    body->AddForce(forward * (row ? row->Speed() : 0.f), engine::ForceMode::VelocityChange);
}

// The physics step.

void BulletController::FixedUpdate() {
    if (!hitCastActive) return;
    engine::Rigidbody* body = bulletContainer.get();
    if (!body) return;
    // Range is the straight distance from the launch point. It stops counting after the first
    // bounce, when the number of jumps and the search radius limit the flight instead.
    if (!(isBounceShotActive && bounceCount >= 1) &&
        glm::distance(body->transform()->position(), bulletStartPosition) > bulletWeaponData.Range) {
        StopBullet();
        return;
    }
    HitTest();
}

// Keeps lastValidForwardDirection usable for the cast and for piercing. A bullet without Bounce
// Shot that is moving backwards on Z is relaunched along the last good direction; otherwise the
// direction follows the velocity once it is above 0.1, which avoids dividing by a length near
// zero. During a jump the tween moves the body, so nothing is read.
void BulletController::CheckVelocity(DB_WeaponBullet* _row) {
    engine::Rigidbody* body = bulletContainer.get();
    if (!body || (isBounceShotActive && bounceJumpRunning)) return;
    const glm::vec3 velocity = body->velocity();
    if (!isBounceShotActive && velocity.z < 0.f) {
        body->SetVelocity(lastValidForwardDirection * (_row ? _row->Speed() : 0.f));
        body->transform()->SetRotation(LookRotation(lastValidForwardDirection));
        return;
    }
    const float speed = glm::length(velocity);
    if (speed > 0.1f && ((!isBounceShotActive && velocity.z > 0.f) || (isBounceShotActive && !bounceJumpRunning)))
        lastValidForwardDirection = velocity / speed;
}

void BulletController::HitTest() {
    DB_WeaponBullet* row = dynamic_cast<DB_WeaponBullet*>(Entity());
    CheckVelocity(row);
    engine::Rigidbody* body = bulletContainer.get();
    // Set when a jump completes. The target may have been destroyed or struck in the meantime;
    // then the nearest fresh target ahead is tried, as long as bounces are left.
    if (shouldHitPendingTarget) {
        shouldHitPendingTarget = false;
        DamageDetector* target = pendingBounceTarget.get();
        pendingBounceTarget = nullptr;
        if (target && !hitTargets.contains(target)) {
            HitBounceTarget(target);
            return;
        }
        const glm::vec3 here = body->transform()->position();
        DamageDetector* next = FindNearestTargetInRadius(here, bounceSearchRadius, here);
        if (next && bounceCount < MAX_BOUNCE_COUNT) {
            StartBounceTween(here, next);
            ++bounceCount;
        } else {
            StopBullet();
        }
        return;
    }
    const float speed = row ? row->Speed() : 0.f;
    // Looks two physics steps ahead, so a fast bullet does not skip a thin target: at speed 30 and
    // a step of 0.02 s that is 1.2 units, unless MIN_CAST_DISTANCE is larger.
    const float distance = std::max(speed * engine::Time::fixedDeltaTime() * 2.f, MIN_CAST_DISTANCE);
    const glm::vec3 velocity = body->velocity();
    // A bouncing bullet may travel sideways, so its cast follows the actual velocity unless that
    // is tiny or points backwards.
    const glm::vec3 direction = isBounceShotActive && glm::length(velocity) > 0.1f && velocity.z >= 0.f
                                    ? glm::normalize(velocity)
                                    : lastValidForwardDirection;
    engine::RaycastHit hit;
    if (engine::Physics::SphereCast(body->transform()->position(), SPHERE_CAST_RADIUS, direction, hit, distance,
                                    ShootingLayerMask()))
        OnCastHit(hit.collider, hit.point, hit.normal, row);
}

void BulletController::OnCastHit(engine::Collider* _collider, const glm::vec3& _point, const glm::vec3& _normal,
                                 DB_WeaponBullet* _row) {
    // Looked up on first use and kept until a reset sets it back to -1.
    if (s_groundLayer < 0) s_groundLayer = engine::LayerMask::NameToLayer("Ground");
    // Ground ends the flight just for bullets whose row asks for it. Otherwise a ground collider
    // is treated like any other, and without a detector it is ignored.
    if (_collider && _collider->gameObject()->layer() == s_groundLayer && _row && _row->ExplodeOnInteractGround()) {
        StopBullet();
        PlayHitExplosionEffect(_point, _normal);
        return;
    }
    DamageDetector* target = ResolveDamageDetector(_collider);
    if (!target || hitTargets.contains(target)) return;
    // While jumping towards a live target the bullet passes over whatever lies between; the strike
    // comes when the jump completes.
    if (isBounceShotActive && bounceJumpRunning && pendingBounceTarget) return;

    // The damage call may refresh the skill flags, so the branches below act on the skills held
    // now, not on those at launch. It is told not to play the effect, because each branch places
    // it; an explosive hit with its row plays its own, hence the checks below.
    ApplySkillHitDamage(target, _point, _normal, false);
    if (isBounceShotActive) {
        if (!isExplosiveShotActive) PlayHitExplosionEffect(_point, _normal);
        if (bounceCount == 0)
            if (Qd::Zelvo::Runtime::ZelvoPlayer* spin = fbRotation.get()) spin->StopAnimation();
        // The first strike makes the count 1 and the second makes it 2, so a third strike ends the
        // flight: a shot that finds a new target each time bounces twice and strikes three.
        if (bounceCount <= 1) {
            KillBounceTween();
            engine::Rigidbody* body = bulletContainer.get();
            body->SetVelocity(glm::vec3(0.f));
            body->SetAngularVelocity(glm::vec3(0.f));
            // The next jump starts at the point of contact, not where the cast began.
            body->transform()->SetPosition(_point);
            BounceOnFrom(_point, target->transform()->position());
        } else {
            StopBullet();
        }
        return;
    }
    if (isPiercingShotActive) {
        if (!isExplosiveShotActive) PlayHitExplosionEffect(_point, _normal);
        // Moves the body just past the contact so the next cast starts beyond it. A second
        // collider of the same target is still skipped, through hitTargets.
        bulletContainer->transform()->SetPosition(_point + 0.1f * lastValidForwardDirection);
        return;
    }
    StopBullet();
    if (!isExplosiveShotActive) PlayHitExplosionEffect(_point, _normal);
}

void BulletController::BounceOnFrom(const glm::vec3& _from, const glm::vec3& _reference) {
    DamageDetector* next = FindNearestTargetInRadius(_from, bounceSearchRadius, _reference);
    if (next) {
        StartBounceTween(_from, next);
        ++bounceCount;
    } else {
        StopBullet();
    }
}

// Nearest to _position among the targets not yet struck that lie strictly further along Z than
// _reference, so a bounce never turns back. From z 10 with targets at 9 and 13 it takes the one at
// 13, though the other is closer. Of equal distances the first found wins, and null means there is
// none.
DamageDetector* BulletController::FindNearestTargetInRadius(const glm::vec3& _position, float _radius,
                                                            const glm::vec3& _reference) const {
    DamageDetector* best = nullptr;
    float bestDistance = 0.f;
    for (engine::Collider* collider : Overlap(_position, _radius, ShootingLayerMask())) {
        DamageDetector* detector = ResolveDamageDetector(collider);
        if (!detector || hitTargets.contains(detector)) continue;
        const glm::vec3 at = detector->transform()->position();
        if (!(at.z > _reference.z)) continue;
        const float d = glm::distance(at, _position);
        if (!best || d < bestDistance) {
            best = detector;
            bestDistance = d;
        }
    }
    return best;
}

// Starts the jump and remembers its target; the strike is left to HitTest. A null target makes it
// search by itself, and the bullet stops if nothing is found. Callers count the bounce, not this
// method.
void BulletController::StartBounceTween(const glm::vec3& _start, DamageDetector* _target) {
    if (!_target) _target = FindNearestTargetInRadius(_start, bounceSearchRadius, _start);
    if (!_target) {
        StopBullet();
        return;
    }
    engine::Rigidbody* body = bulletContainer.get();
    if (!body) return;
    pendingBounceTarget = _target;
    const glm::vec3 targetPosition = _target->transform()->position();
    const glm::vec3 direction = SafeNormalize(targetPosition - _start);
    lastValidForwardDirection = direction;
    // The launch constraints freeze position axes, which would hold the body back from its arc.
    // During the jump just rotation is frozen, and the old value is put back on completion.
    savedConstraints = static_cast<int>(body->constraints());
    body->SetConstraints(RigidbodyConstraints::FreezeRotation);
    body->SetUseGravity(false);
    // The tilt turns around the axis level with the ground and square to the flight, so the nose
    // moves up and down without swerving.
    const glm::vec3 horizontal = SafeNormalize(glm::vec3(direction.x, 0.f, direction.z));
    const glm::vec3 axis = glm::cross(horizontal, glm::vec3(0, 1, 0));
    jumpStartScale = body->transform()->localScale();
    // The callbacks run later and check this reference first, because the bullet may be gone by
    // then.
    engine::Ref<BulletController> self(this);
    bounceJumpRunning = true;
    bounceJumpSequence = tween::DOJump(body, targetPosition, bounceJumpPower, 1, bounceJumpDuration);
    bounceJumpSequence.SetEase(tween::Ease::OutQuad)
        .SetLink(gameObject())
        .OnUpdate([self, horizontal, axis]() {
            if (!self) return;
            const float p = self->bounceJumpSequence.ElapsedPercentage();
            float angle = 0.f, factor = 1.f;
            // The nose goes from 45 degrees up through level to 45 degrees down, while the size
            // grows to 1.5 and shrinks back. At p 0.25 that is 22.5 degrees and 1.25, at p 0.75 it
            // is -22.5 degrees and 1.25; both halves meet at 0 degrees and 1.5.
            if (p < 0.5f) {
                const float a = std::clamp(2.f * p, 0.f, 1.f);
                angle = 45.f - 45.f * a;
                factor = 1.f + 0.5f * a;
            } else {
                const float a = std::clamp(2.f * (p - 0.5f), 0.f, 1.f);
                angle = -45.f * a;
                factor = 1.5f - 0.5f * a;
            }
            engine::Rigidbody* b = self->bulletContainer.get();
            if (!b) return;
            b->transform()->SetLocalScale(self->jumpStartScale * factor);
            glm::vec3 tilted = horizontal;
            // A jump straight up or down has no horizontal part and therefore no axis; normalizing
            // a zero vector would give NaN and spoil the rotation.
            if (glm::dot(axis, axis) > 1e-12f)
                tilted = glm::angleAxis(glm::radians(angle), glm::normalize(axis)) * horizontal;
            if (glm::dot(tilted, tilted) > 1e-12f) {
                b->transform()->SetRotation(LookRotation(tilted));
                if (engine::Transform* muzzle = self->muzzleContainer.get()) muzzle->SetRotation(LookRotation(tilted));
            }
        })
        .OnComplete([self, direction]() {
            if (!self) return;
            self->bounceJumpSequence = {};
            self->bounceJumpRunning = false;
            // Only a flag, so the damage is dealt in the physics step with the other hits and not
            // inside the tween's callback.
            self->shouldHitPendingTarget = true;
            if (engine::Rigidbody* b = self->bulletContainer.get()) {
                b->transform()->SetLocalScale(self->jumpStartScale);
                b->SetConstraints(static_cast<RigidbodyConstraints>(self->savedConstraints.get()));
            }
            // The bullet flies on in the jump's direction until the next HitTest, so it also has a
            // velocity if it is neither stopped nor sent on a new jump.
            self->MoveInDirection(direction);
        });
}

// The strike at the end of a jump. There was no cast, so the target's own position stands in for
// the contact point and up for the normal, and the damage call is asked to play the effect. It
// follows the same count as OnCastHit and then looks for a target ahead of this one.
void BulletController::HitBounceTarget(DamageDetector* _target) {
    if (!_target || hitTargets.contains(_target)) return;
    const glm::vec3 at = _target->transform()->position();
    ApplySkillHitDamage(_target, at, glm::vec3(0, 1, 0), true);
    if (bounceCount <= 1) {
        KillBounceTween();
        engine::Rigidbody* body = bulletContainer.get();
        body->SetVelocity(glm::vec3(0.f));
        body->SetAngularVelocity(glm::vec3(0.f));
        body->transform()->SetPosition(at);
        BounceOnFrom(at, at);
    } else {
        StopBullet();
    }
}

// Applies Fire's rules for gravity and constraints again, as a jump had replaced them. The
// velocity is set outright rather than added, so whatever speed the body had left does not matter.
void BulletController::MoveInDirection(const glm::vec3& _direction) {
    engine::Rigidbody* body = bulletContainer.get();
    if (!body) return;
    const glm::vec3 direction = SafeNormalize(_direction);
    lastValidForwardDirection = direction;
    DB_WeaponBullet* row = dynamic_cast<DB_WeaponBullet*>(Entity());
    const eBulletMovementType movement = row ? row->MovementType() : eBulletMovementType::Straight;
    if (isBounceShotActive) {
        body->SetUseGravity(false);
        body->SetConstraints(RigidbodyConstraints::FreezePositionY);
    } else if (movement == eBulletMovementType::Straight) {
        body->SetUseGravity(false);
        body->SetConstraints(RigidbodyConstraints::FreezePositionX | RigidbodyConstraints::FreezePositionY);
    } else {
        body->SetUseGravity(true);
        body->SetConstraints(RigidbodyConstraints::FreezePositionX);
    }
    body->SetVelocity(direction * (row ? row->Speed() : 0.f));
}

// May be reached more than once in a flight; returnPending lets only the first call hand the
// bullet back, since a second return could put the same bullet in the pool twice. The body is
// hidden at once, even though the bullet object itself goes back through the pool manager.
void BulletController::StopBullet() {
    hitCastActive = false;
    KillBounceTween();
    if (engine::Rigidbody* body = bulletContainer.get()) {
        body->SetVelocity(glm::vec3(0.f));
        body->gameObject()->SetActive(false);
    }
    if (returnPending) return;
    returnPending = true;
    if (Pooling::BulletPoolManager* pools = Pooling::BulletPoolManager::Instance())
        pools->Return(EntityId().ToString(), this, 1.f);
}

// Damage.

int BulletController::ShootingLayerMask() const {
    Player::PlayerShooting* shooting = Player::PlayerShooting::Current();
    return shooting ? shooting->ShootingLayerMask().value() : 0;
}

// Reads the weapon at the moment of the hit, so an upgrade made in flight counts. The order is the
// source weapon, the strongest weapon in the squad, the equipped weapon and last the damage stored
// at launch; values of 0 or less pass on to the next. With the source weapon gone and squad
// weapons of 8 and 12, the base is 12. Without character skills the stored damage is used as it
// is.
float BulletController::GetEffectiveBaseDamage() const {
    if (!bulletWeaponData.ApplyCharacterSkills) return bulletWeaponData.Damage;
    if (Weapons::WeaponController* weapon = sourceWeaponController.get()) {
        const float d = weapon->GetDamage();
        if (d > 0.f) return d;
    }
    float best = 0.f;
    if (Player::PlayerWeaponSpawner* squad = Player::PlayerWeaponSpawner::Current())
        for (const auto& point : squad->WeaponPoints())
            if (point)
                if (Weapons::WeaponController* weapon = point->weaponController.get())
                    best = std::max(best, weapon->GetDamage());
    if (best > 0.f) return best;
    const int equipped = Helpers::RunnerDamageCalculator::GetEquippedWeaponDamage(true);
    if (equipped > 0) return static_cast<float>(equipped);
    return bulletWeaponData.Damage > 0.f ? bulletWeaponData.Damage : 0.f;
}

// Packs one hit together with the bullet's current skill flags, so the receiver can tell which
// skills took part. The target must not be null.
void BulletController::Deliver(DamageDetector* _target, float _damage, bool _critical, const glm::vec3& _point,
                               const glm::vec3& _normal) {
    DamageData data;
    data.DamageSource = this;
    data.Damage = _damage;
    data.IsCritical = _critical;
    data.HitPoint = _point;
    data.HitNormal = _normal;
    data.IsBurnShotActive = isBurnShotActive;
    data.IsElectricShotActive = isElectricShotActive;
    data.IsExplosionShotActive = isExplosiveShotActive;
    data.IsFreezeShotActive = isFreezeShotActive;
    data.IsToxicShotActive = isToxicShotActive;
    _target->ApplyDamage(data);
}

// Deals one strike: refresh the flags, roll the critical once, then choose between an area hit and
// a plain one. Explosive goes before electric. It also adds the target to hitTargets, which the
// callers rely on to avoid striking it twice.
void BulletController::ApplySkillHitDamage(DamageDetector* _target, const glm::vec3& _point, const glm::vec3& _normal,
                                           bool _playEffect) {
    if (bulletWeaponData.ApplyCharacterSkills) {
        const int version = Stats::PlayerStatEntityCache::Version();
        // Stats that change in flight raise the version, and the first hit after that reads the
        // skills again for the bullets that follow. A bullet without character skills keeps the
        // flags from its launch.
        if (s_skillFlagsVersion != version) {
            s_piercingShotActive = IsSkillActive("PiercingShot");
            s_bounceShotActive = IsSkillActive("BounceShot");
            s_burnShotActive = IsSkillActive(SKILL_KEY_BURN_SHOT);
            s_freezeShotActive = IsSkillActive(SKILL_KEY_FREEZE_SHOT);
            s_toxicShotActive = IsSkillActive(SKILL_KEY_TOXIC_SHOT);
            s_explosiveShotActive = IsSkillActive(SKILL_KEY_EXPLOSIVE_SHOT);
            s_electricShotActive = IsSkillActive(SKILL_KEY_ELECTRIC_SHOT);
            s_skillFlagsVersion = version;
        }
        isPiercingShotActive = s_piercingShotActive || bulletWeaponData.PierceThisShot;
        isBounceShotActive = s_bounceShotActive;
        isBurnShotActive = s_burnShotActive;
        isFreezeShotActive = s_freezeShotActive;
        isToxicShotActive = s_toxicShotActive;
        isExplosiveShotActive = s_explosiveShotActive;
        isElectricShotActive = s_electricShotActive;
    }
    ResolveConfigs();
    const bool critical = SkillTests::RollPercent(bulletWeaponData.CriticalChance);

    if (isExplosiveShotActive && explosiveShotConfig) {
        if (Managers::SkillManager* skills = Managers::SkillManager::Instance()) skills->TryApplyExplosiveSlowMotion();
        PrimaryAreaHit(_target, _point, _normal, explosiveShotConfig, true, critical);
        return;
    }
    // Explosive held without its row also keeps the electric hit from running; both then end in
    // the plain hit below.
    if (isElectricShotActive && !isExplosiveShotActive && electricShotConfig) {
        PrimaryAreaHit(_target, _point, _normal, electricShotConfig, _playEffect, critical);
        return;
    }
    // An area skill held without its damage row hits as a plain skill shot, with no effects.
    const bool areaSkillWithoutRow = isExplosiveShotActive || isElectricShotActive;
    const float base = GetEffectiveBaseDamage();
    float skillMultiplier = 1.f;
    // Only one skill scales the direct hit: burn before freeze before toxic. The lasting effects
    // further down are not exclusive, so a bullet with all three applies all three.
    if (isBurnShotActive && burnShotConfig) skillMultiplier = GetInstantDamageMultiplier(burnShotConfig, _target);
    else if (isFreezeShotActive && freezeShotConfig)
        skillMultiplier = GetInstantDamageMultiplier(freezeShotConfig, _target);
    else if (isToxicShotActive && toxicShotConfig)
        skillMultiplier = GetInstantDamageMultiplier(toxicShotConfig, _target);
    const float crit = critical ? bulletWeaponData.CriticalMultiplier : 1.f;
    // Rounded up once, after all factors: base 7 with a critical multiplier of 1.5 gives 11.
    Deliver(_target, std::ceil(crit * base * skillMultiplier), critical, _point, _normal);
    hitTargets.insert(_target);
    // The lasting effects take the plain base, so a critical or a target multiplier does not raise
    // them.
    if (!areaSkillWithoutRow) ApplyDotRecords(_target, _point, isBurnShotActive, true, false, base);
    if (_playEffect) PlayHitExplosionEffect(_point, _normal);
}

// Strikes the target directly, then sweeps the area around the contact point. The target's lasting
// effects come from that sweep, not from the direct hit.
void BulletController::PrimaryAreaHit(DamageDetector* _target, const glm::vec3& _point, const glm::vec3& _normal,
                                      const DB_SkillDamageConfig* _config, bool _playEffect, bool _critical) {
    const float base = GetEffectiveBaseDamage();
    const bool critical = _critical;  // rolled once by the hit
    const float crit = critical ? bulletWeaponData.CriticalMultiplier : 1.f;
    Deliver(_target, std::ceil(crit * GetInstantDamageMultiplier(_config, _target) * base), critical, _point, _normal);
    hitTargets.insert(_target);
    ApplySkillAoeDamage(_point, _config, true, true, isElectricShotActive);
    if (_playEffect) PlayHitExplosionEffect(_point, _normal);
}

// Damages each detector in the radius once, however many colliders it has. Earlier strikes are not
// excluded, so the target hit directly takes area damage too if it is within reach. Each target
// rolls its own critical.
void BulletController::ApplySkillAoeDamage(const glm::vec3& _center, const DB_SkillDamageConfig* _config, bool _burn,
                                           bool _freezeAndToxic, bool _electric) {
    if (!_config) return;
    const float base = GetEffectiveBaseDamage();
    const std::vector<engine::Collider*> colliders = Overlap(_center, _config->AOERadius(), ShootingLayerMask());
    s_processedDetectors.clear();
    s_aoeDetectors.clear();
    for (engine::Collider* collider : colliders)
        if (DamageDetector* detector = ResolveDamageDetector(collider))
            if (s_processedDetectors.insert(detector).second) s_aoeDetectors.push_back(detector);
    // Damage may run handlers that start other queries; walk a copy.
    const std::vector<DamageDetector*> targets = s_aoeDetectors;
    for (DamageDetector* detector : targets) {
        const bool critical = SkillTests::RollPercent(bulletWeaponData.CriticalChance);
        float damage = GetAoeDamageMultiplier(_config, detector) * base;
        if (critical) damage *= bulletWeaponData.CriticalMultiplier;
        const glm::vec3 at = detector->transform()->position();
        Deliver(detector, std::ceil(damage), critical, at, glm::vec3(0, 1, 0));
        // Area victims count as struck, so a later bounce or pierce passes them by.
        hitTargets.insert(detector);
        ApplyDotRecords(detector, at, _burn, _freezeAndToxic, _electric, base);
    }
}

// Adds the lasting effects that are both asked for by the caller and active on the bullet;
// electric depends on the argument and its row alone. An explosive bullet burns with the explosive
// row's values, even if Burn Shot is held as well. The records are locals, so the pointers handed
// over are valid just for the length of each call.
void BulletController::ApplyDotRecords(DamageDetector* _target, const glm::vec3& _point, bool _burn,
                                       bool _freezeAndToxic, bool _electric, float _base) {
    if (_burn && (isExplosiveShotActive || isBurnShotActive)) {
        const DB_SkillDamageConfig* config = isExplosiveShotActive ? explosiveShotConfig : burnShotConfig;
        if (config) {
            const BurnEffectData record(CalculateDotDamage(config, _base), config->DoTDuration(), config->DoTTick(),
                                        this, _point);
            _target->ApplyBurnEffect(&record);
        }
    }
    if (_freezeAndToxic && isFreezeShotActive && freezeShotConfig) {
        const FreezeEffectData record(CalculateDotDamage(freezeShotConfig, _base), freezeShotConfig->DoTDuration(),
                                      freezeShotConfig->DoTTick(), this, _point);
        _target->ApplyFreezeEffect(&record);
    }
    if (_freezeAndToxic && isToxicShotActive && toxicShotConfig) {
        const ToxicEffectData record(CalculateDotDamage(toxicShotConfig, _base), toxicShotConfig->DoTDuration(),
                                     toxicShotConfig->DoTTick(), this, _point);
        _target->ApplyToxicEffect(&record);
    }
    if (_electric && electricShotConfig) {
        const ElectricEffectData record(CalculateDotDamage(electricShotConfig, _base),
                                        electricShotConfig->DoTDuration(), electricShotConfig->DoTTick(), this, _point);
        _target->ApplyElectricEffect(&record);
    }
}

void BulletController::PlayHitExplosionEffect(const glm::vec3& _point, const glm::vec3& _normal) const {
    Pooling::PoolManager* pools = Pooling::PoolManager::Instance();
    if (!pools) return;
    // Only a missing pool is tolerated here; any other exception passes on to the caller.
    try {
        pools->Get<Pooling::PoolableParticleEffect>(HIT_EXPLOSION_POOL_ID, _point, LookRotation(_normal));
    } catch (const std::out_of_range&) {
        // No hit particle pool in this scene: the hit shows no effect.
    }
}

// Copies.

void BulletController::Awake() {
    // Resolves the stored part paths below this bullet's own root, so that a copy works on its own
    // children and not on those of its source. It runs once, since the paths are dropped at the
    // end. A path that leads nowhere leaves its part null, which is why most methods check the
    // body first.
    if (!pendingParts) return;
    engine::Transform* root = transform();
    engine::Transform* bodyAt = ChildPath::Resolve(root, pendingParts->bulletContainer);
    engine::Transform* colliderAt = ChildPath::Resolve(root, pendingParts->bulletCollider);
    engine::Transform* spinAt = ChildPath::Resolve(root, pendingParts->fbRotation);
    container = ChildPath::Resolve(root, pendingParts->container);
    muzzleContainer = ChildPath::Resolve(root, pendingParts->muzzleContainer);
    bulletContainer = bodyAt ? bodyAt->gameObject()->GetComponent<engine::Rigidbody>() : nullptr;
    bulletCollider = colliderAt ? colliderAt->gameObject()->GetComponent<engine::Collider>() : nullptr;
    fbRotation = spinAt ? spinAt->gameObject()->GetComponent<Qd::Zelvo::Runtime::ZelvoPlayer>() : nullptr;
    pendingParts.reset();
}

}  // namespace Vexa::Game::Components::Bullets
