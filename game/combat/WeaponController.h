// A troop's weapon: bound to one weapons row, it computes its live stats from the row and every
// bonus source on each call, fires pooled bullets on its character's shoot events and adds the
// delayed extra shots of skills and the multishot chance.
#pragma once
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include <glm/gtc/quaternion.hpp>
#include <glm/vec3.hpp>

#include "data/weapons/MB_Weapons.h"
#include "data/weapons/eBulletMovementType.h"
#include "game/combat/BulletWeaponData.h"
#include "game/level/ConveyorController.h"
#include "platform/engine/Cloneable.h"
#include "platform/engine/Ref.h"
#include "platform/tasks/CancellationToken.h"
#include "platform/tasks/Task.h"

class DB_StatParameters;
class DB_Weapons;

namespace engine {
class MeshFilter;
class MeshRenderer;
class Transform;
}  // namespace engine
namespace Qd::Zelvo::Runtime {
class ZelvoPlayer;
}
namespace Vexa::Game::Components::Characters {
class CharacterManager;
}

namespace Vexa::Game::Components::Weapons {

using Bullets::BulletWeaponData;

class WeaponController : public engine::Cloneable<WeaponController, MB_Weapons>,
                         public RunnerPath::Conveyor::IConveyable {
public:
    // Live stats, recomputed on every call.
    float GetFireRate() const;
    float GetDamage() const;  // a whole number
    float GetRange() const;
    float GetCriticalChance() const;
    float GetCriticalMultiplier() const;
    float GetMultiShotChance() const;  // 0..100
    float GetPierceChance() const;     // 0..100
    static bool IsSkillActive(std::string_view _skillName);
    BulletWeaponData BuildBulletWeaponData() const;

    // Feedback and binding.
    void Spawn();
    void OnSpawnComplete() { isSpawnCompleted = true; }
    void Evolve(DB_Weapons* _weapon);
    DB_Weapons* WeaponRow() const;

    // Equipping and firing.
    void Equip();
    void Unequip();
    // Each start renews the cancellation of the delayed extra shots a stop cancelled.
    void StartShooting();
    void ResumeShooting();
    void PauseShooting() { canShoot = false; }
    void StopShooting();
    // One shot per frame at most, only while equipped and allowed to shoot.
    void FireFromAnimation();
    // Entry point for events bound on the template.
    void TriggerFire();

    bool IsEquipped() const { return equipped; }
    bool CanShoot() const { return canShoot; }
    bool IsSpawnCompleted() const { return isSpawnCompleted; }
    // The carrying character, looked up among the parents and remembered.
    Characters::CharacterManager* CharacterManager() const;
    engine::Transform* BulletSpawnPoint() const;
    eBulletMovementType bulletMovement() const;
    engine::Transform* Transform() const override;

    bool operator==(const WeaponController&) const = default;

    // Scene values.
    engine::Ref<engine::Transform> container;
    engine::Ref<engine::Transform> modelContainer;
    engine::Ref<engine::MeshFilter> meshFilter;
    engine::Ref<engine::MeshRenderer> meshRenderer;
    engine::Ref<Qd::Zelvo::Runtime::ZelvoPlayer> fbSpawn;
    engine::Ref<Qd::Zelvo::Runtime::ZelvoPlayer> fbEvolve;
    engine::Ref<Qd::Zelvo::Runtime::ZelvoPlayer> fbDestroy;
    engine::Ref<Qd::Zelvo::Runtime::ZelvoPlayer> fbFire;
    engine::Ref<engine::Transform> firePoint;
    float fireTime = 0.f;
    float throwAngle = 0.f;
    float CriticalDamageMultiplierBase = 2.f;
    bool drawGizmos = true;

protected:
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;
    void EntityChanged() override;

private:
    // Copies find their own parts again (see ChildPath).
    struct PartPaths {
        std::optional<std::string> container, modelContainer, meshFilter, meshRenderer, fbSpawn, fbEvolve, fbDestroy,
            fbFire, firePoint;
    };

    float WeaponStat(DB_StatParameters* _stat) const;
    void Fire(const glm::vec3& _position);
    void Fire(const glm::vec3& _position, const glm::quat& _direction);
    bool FireOne(const std::string& _poolId, const glm::vec3& _position, const glm::quat& _direction);
    std::string BulletPoolId() const;
    void FireMultiShotDelayed(glm::vec3 _position, glm::quat _direction, float _delay);
    tasks::Task<> DOFireMultiShotDelayed(glm::vec3 _position, glm::quat _direction, float _delay,
                                         tasks::CancellationToken _token);
    tasks::Task<> DOFire(tasks::CancellationToken _token);
    tasks::Task<> DOFireInstant(tasks::CancellationToken _token);
    tasks::Task<> DOFireCharged(tasks::CancellationToken _token);
    tasks::Task<> DOFireThrown(tasks::CancellationToken _token);
    tasks::Task<> DOFireArrow(tasks::CancellationToken _token);
    // The shared body of the three above.
    tasks::Task<> DOFireTimed(tasks::CancellationToken _token);
    tasks::CancellationToken ShootingToken() const;

    engine::Transient<bool> equipped{false};
    engine::Transient<bool> canShoot{false};
    engine::Transient<bool> isSpawnCompleted{false};
    engine::Transient<int> lastFireFromAnimationFrame{-1};
    engine::Transient<std::optional<tasks::CancellationTokenSource>> ctsShooting;
    engine::ScopedSubscription spawnCompleteHook;
    engine::Transient<std::unique_ptr<PartPaths>> pendingParts;
    mutable engine::Transient<engine::Ref<Characters::CharacterManager>> _characterManager;
};

}  // namespace Vexa::Game::Components::Weapons
