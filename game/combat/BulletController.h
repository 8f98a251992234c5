// A pooled bullet: armed with a per-shot record, it checks its range and sphere-casts ahead of
// itself in every physics step, hands damage, criticals and the skill shots' area and
// damage-over-time records to the target's detector, then stops, flies on (pierce) or jumps to
// the next target ahead (bounce). Stopped bullets go back to their pool.
#pragma once
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_set>

#include <glm/gtc/quaternion.hpp>
#include <glm/vec3.hpp>

#include "core/IPoolable.h"
#include "data/weapons/MB_WeaponBullet.h"
#include "game/combat/BulletWeaponData.h"
#include "game/combat/IDamageSource.h"
#include "platform/engine/Cloneable.h"
#include "platform/engine/Event.h"
#include "platform/engine/InstanceList.h"
#include "platform/engine/Ref.h"
#include "platform/tween/Tween.h"

// These types appear below only behind pointers and Ref, so forward declarations are enough and
// the header does not pull in their headers. Code that looks inside one of them must include its
// full definition.
class DB_SkillDamageConfig;
class DB_WeaponBullet;

namespace engine {
class Collider;
class Rigidbody;
class Transform;
}  // namespace engine
namespace Qd::Zelvo::Runtime {
class ZelvoPlayer;
}
namespace Vexa::Game::Components::Detectors {
class DamageDetector;
}
namespace Vexa::Game::Components::Weapons {
class WeaponController;
}

namespace Vexa::Game::Components::Bullets {

using Detectors::DamageDetector;

// The class passes itself to Cloneable and InstanceList as a template argument, so each base is
// stamped out for bullets alone and any static state in it is not shared with other classes.
class BulletController : public engine::Cloneable<BulletController, MB_WeaponBullet>,
                         public Pooling::IPoolable,
                         public Interfaces::IDamageSource,
                         public engine::InstanceList<BulletController> {
public:
    // A cast of this radius also touches things beside the path: a collider whose edge lies 0.1
    // off the centre line is hit, one 0.2 off is missed.
    static constexpr float SPHERE_CAST_RADIUS = 0.15f;
    static constexpr float MIN_CAST_DISTANCE = 0.5f;
    static constexpr int MAX_BOUNCE_COUNT = 2;
    // The skill keys are plain character pointers, so == between two of them compares addresses,
    // not text. IsSkillActive takes them without a copy, while ResolveSkillDamageConfig needs a
    // std::string and builds a temporary for each call made with a key.
    static constexpr const char* SKILL_KEY_BURN_SHOT = "BurnShot";
    static constexpr const char* SKILL_KEY_FREEZE_SHOT = "FreezeShot";
    static constexpr const char* SKILL_KEY_TOXIC_SHOT = "ToxicShot";
    static constexpr const char* SKILL_KEY_EXPLOSIVE_SHOT = "ExplosiveShot";
    static constexpr const char* SKILL_KEY_ELECTRIC_SHOT = "ElectricShot";
    static constexpr const char* HIT_EXPLOSION_POOL_ID = "GateHitParticle";

    // Pooling.
    const std::string& PoolId() const override { return poolId; }
    void SetPoolId(std::string _poolId) override { poolId = std::move(_poolId); }
    void OnGetFromPool() override;
    void OnReturnToPool() override;

    // Arms and launches; the firing weapon sets itself as the source first.
    void Fire(const BulletWeaponData& _data, const glm::vec3& _position, const glm::quat& _rotation);
    // Fire has no weapon parameter, so the source can only come through here; without this call a
    // shot has just what sourceWeaponController already holds.
    void SetSourceWeapon(Weapons::WeaponController* _weapon);
    // Reports the hit-cast flag, not whether the object is shown. The two change separately, so a
    // visible bullet need not be live.
    bool IsLive() const { return hitCastActive; }
    int BounceCount() const { return bounceCount; }
    bool IsPiercing() const { return isPiercingShotActive; }
    bool IsBouncing() const { return isBounceShotActive; }

    // Class-wide helpers and caches.
    static bool IsSkillActive(std::string_view _skillName);
    static DB_SkillDamageConfig* ResolveSkillDamageConfig(const std::string& _skillKey);
    static DamageDetector* ResolveDamageDetector(engine::Collider* _collider);
    static float GetInstantDamageMultiplier(const DB_SkillDamageConfig* _config, const DamageDetector* _target);
    static float GetAoeDamageMultiplier(const DB_SkillDamageConfig* _config, const DamageDetector* _target);
    static float CalculateDotDamage(const DB_SkillDamageConfig* _config, float _baseDamage);
    // The skill manager calls this when it clears all skills.
    static void ClearColliderDetectorCache();
    // Once when the game loads.
    static void ResetStaticSkillCaches();

    // Compares by value, bases first and then the members in declaration order. To ask whether two
    // pointers mean the same bullet, compare the pointers. A new member joins the comparison by
    // itself, and one without an == of its own deletes this operator.
    bool operator==(const BulletController&) const = default;

    // Scene values.
    engine::Ref<engine::Transform> container;
    engine::Ref<engine::Transform> muzzleContainer;
    engine::Ref<engine::Rigidbody> bulletContainer;
    engine::Ref<engine::Collider> bulletCollider;
    engine::Ref<Qd::Zelvo::Runtime::ZelvoPlayer> fbRotation;
    float bounceSearchRadius = 10.f;
    float bounceJumpPower = 2.f;
    float bounceJumpDuration = 0.5f;

    // Any bullet as its object is shown (out of its pool) and hidden (back in it).
    inline static engine::Event<BulletController*, bool> OnAnyBulletShown;

protected:
    void Awake() override;
    void OnEnable() override { OnAnyBulletShown.Invoke(this, true); }
    // A listener that kept the pointer from the true call should let go of it here, because the
    // same object, at the same address, comes back for a later shot.
    void OnDisable() override { OnAnyBulletShown.Invoke(this, false); }
    void FixedUpdate() override;

private:
    // One optional path for each Ref of the same name above. An unset entry differs from a path
    // that is present but empty, so test for presence, not for length.
    struct PartPaths {
        std::optional<std::string> container, muzzleContainer, bulletContainer, bulletCollider, fbRotation;
    };

    void ResetContainer();
    void ResolveConfigs();
    // The bullet's row (DB_WeaponBullet or null) is looked up once a step and handed on.
    void CheckVelocity(DB_WeaponBullet* _row);
    void HitTest();
    // _row may be null here, just as in CheckVelocity, so check it before reading from it.
    void OnCastHit(engine::Collider* _collider, const glm::vec3& _point, const glm::vec3& _normal,
                   DB_WeaponBullet* _row);
    // Being const, this can read hitTargets but not add to it; marking a target as hit is left to
    // the non-const methods.
    DamageDetector* FindNearestTargetInRadius(const glm::vec3& _position, float _radius,
                                              const glm::vec3& _reference) const;
    void StartBounceTween(const glm::vec3& _start, DamageDetector* _target);
    void HitBounceTarget(DamageDetector* _target);
    // After a bounce hit at _from: jump on to the next target ahead, or stop.
    void BounceOnFrom(const glm::vec3& _from, const glm::vec3& _reference);
    void MoveInDirection(const glm::vec3& _direction);
    void StopBullet();
    void KillBounceTween();

    void ApplySkillHitDamage(DamageDetector* _target, const glm::vec3& _point, const glm::vec3& _normal,
                             bool _playEffect);
    // The critical flag arrives already decided, as it does in Deliver.
    void PrimaryAreaHit(DamageDetector* _target, const glm::vec3& _point, const glm::vec3& _normal,
                        const DB_SkillDamageConfig* _config, bool _playEffect, bool _critical);
    // Freeze and toxic share one flag, so this call cannot say which of them is active; the
    // separate isFreezeShotActive and isToxicShotActive can. The three bools sit side by side, and
    // the compiler will not notice if two are swapped.
    void ApplySkillAoeDamage(const glm::vec3& _center, const DB_SkillDamageConfig* _config, bool _burn,
                             bool _freezeAndToxic, bool _electric);
    void ApplyDotRecords(DamageDetector* _target, const glm::vec3& _point, bool _burn, bool _freezeAndToxic,
                         bool _electric, float _base);
    void Deliver(DamageDetector* _target, float _damage, bool _critical, const glm::vec3& _point,
                 const glm::vec3& _normal);
    float GetEffectiveBaseDamage() const;
    void PlayHitExplosionEffect(const glm::vec3& _point, const glm::vec3& _normal) const;
    // A bit mask, not a layer index: layers 3 and 5 together give 8 + 32 = 40.
    int ShootingLayerMask() const;

    std::string poolId;
    // The initialisers from here on run once, when the object is built, not each time it leaves
    // the pool. Whatever must start fresh for a shot has to be set again in code: a bounceCount
    // left at 2 would still be 2 on the next shot.
    engine::Transient<BulletWeaponData> bulletWeaponData;
    engine::Transient<glm::vec3> bulletStartPosition{0.f};
    engine::Transient<bool> hitCastActive{false};
    engine::Transient<bool> returnPending{false};
    // Starts as a unit vector, so there is a usable direction before the bullet has moved; a zero
    // vector could not be normalised.
    engine::Transient<glm::vec3> lastValidForwardDirection{0, 0, 1};
    engine::Transient<glm::vec3> lastPosition{0.f};
    engine::Transient<glm::vec3> defaultScale{1.f};
    engine::Transient<glm::vec3> jumpStartScale{1.f};
    // Holds bare addresses, so a second insert of the same detector changes nothing and an entry
    // does not keep its detector alive. Use entries for lookup, not to reach the detector.
    engine::Transient<std::unordered_set<const DamageDetector*>> hitTargets;
    engine::Transient<int> bounceCount{0};
    engine::Transient<bool> isPiercingShotActive{false};
    engine::Transient<bool> isBounceShotActive{false};
    engine::Transient<bool> isBurnShotActive{false};
    engine::Transient<bool> isFreezeShotActive{false};
    engine::Transient<bool> isToxicShotActive{false};
    engine::Transient<bool> isExplosiveShotActive{false};
    engine::Transient<bool> isElectricShotActive{false};
    // Not owned, and null until set. Nothing in the types ties a config to its flag, so
    // isBurnShotActive being true does not prove that burnShotConfig is non-null.
    engine::Transient<DB_SkillDamageConfig*> burnShotConfig{nullptr};
    engine::Transient<DB_SkillDamageConfig*> freezeShotConfig{nullptr};
    engine::Transient<DB_SkillDamageConfig*> toxicShotConfig{nullptr};
    engine::Transient<DB_SkillDamageConfig*> explosiveShotConfig{nullptr};
    engine::Transient<DB_SkillDamageConfig*> electricShotConfig{nullptr};
    engine::Transient<tween::Tween> bounceJumpSequence;
    engine::Transient<bool> bounceJumpRunning{false};
    engine::Transient<int> savedConstraints{0};
    engine::Transient<engine::Ref<DamageDetector>> pendingBounceTarget;
    engine::Transient<bool> shouldHitPendingTarget{false};
    engine::Transient<engine::Ref<Weapons::WeaponController>> sourceWeaponController;
    // Null when no paths are waiting, which costs a bullet one pointer instead of five optional
    // strings. Being a unique_ptr, it cannot be shared by plain copying between two bullets.
    engine::Transient<std::unique_ptr<PartPaths>> pendingParts;
};

}  // namespace Vexa::Game::Components::Bullets
