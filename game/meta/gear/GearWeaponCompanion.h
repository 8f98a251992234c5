// The gear piece in the Weapon slot as a companion weapon beside the squad: one visual per set,
// bullets of the set's bullet kind, damage and fire rate copied from the squad's lead weapon and
// scaled by the gear settings. It shoots only while the squad shoots during a run.
#pragma once
#include <optional>
#include <string>
#include <vector>

#include "core/EventListener.h"
#include "game/meta/companion/CompanionFeedbacks.h"
#include "game/meta/companion/CompanionShooting.h"
#include "data/gear/eGearSet.h"
#include "platform/engine/Behaviour.h"
#include "platform/engine/Event.h"
#include "platform/engine/Ref.h"

class DB_PlayerGearInventory;

namespace engine {
class GameObject;
class Transform;
}  // namespace engine

namespace Vexa::Game::Components::Weapons {
class WeaponController;
}

namespace Vexa::Game::Components::Pet {
class PetMovement;
}

namespace Qd::Zelvo::Runtime {
class ZelvoPlayer;
}

namespace Vexa::Game::Components::Gear {

struct GearWeaponVisualEntry {
    eGearSet gearSet = eGearSet::King;
    engine::GameObject* visualPrefab = nullptr;
};

class GearWeaponVisualCatalog {
public:
    // The first entry of the set that has a template.
    engine::GameObject* GetVisualPrefab(eGearSet _gearSet) const;
    std::vector<GearWeaponVisualEntry> setVisuals;
};

class GearWeaponBulletResolver {
public:
    static std::string BuildBulletEntityName(eGearSet _gearSet);
    // The text form of the set's bullet row id; empty without the row.
    static std::string ResolvePoolId(eGearSet _gearSet);
    static std::string ResolvePoolId(const DB_PlayerGearInventory* _equippedWeaponRow);
};

class GearWeaponDamageResolver {
public:
    static float ResolveDamage(const Weapons::WeaponController* _playerWeapon,
                               const DB_PlayerGearInventory* _equippedWeaponRow);
};

class GearWeaponShootController final : public engine::Behaviour {
public:
    static constexpr float MAX_SHOTS_PER_SECOND = Companion::MaxShotsPerSecond;
    static constexpr float IDLE_INTERVAL_SECONDS = Companion::IdleIntervalSeconds;

    void Initialize(DB_PlayerGearInventory* _equippedWeaponRow);
    void StartShooting() { canShoot = true; }
    void StopShooting() { canShoot = false; }
    bool CanShoot() const { return canShoot; }
    // Shots per second of the squad weapon scaled by the gear settings; 0 without a weapon.
    float GetFireRate() const;
    // Seconds between two turns of the loop.
    float GetShotInterval() const;
    static Weapons::WeaponController* GetPlayerWeapon();
    const std::string& ActivePoolId() const { return activeBulletPoolId; }

    engine::Transform* bulletSpawnPoint = nullptr;
    // Played on each shot.
    Qd::Zelvo::Runtime::ZelvoPlayer* fbFire = nullptr;
    // Raised on each shot, after the bullet left.
    engine::Event<> OnFired;

protected:
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void Update() override;

private:
    void FireOnce();

    DB_PlayerGearInventory* equippedWeaponRow = nullptr;
    std::string activeBulletPoolId;
    bool canShoot = false;
    bool looping = false;
    float untilNextTurn = 0.f;
};

class GearWeaponController final : public engine::Behaviour {
public:
    void TrySpawnOrUpdateVisual();
    void SyncShootingToPlayer();
    bool HasActiveWeaponCompanion() const;
    bool CanMirrorPlayerShooting() const;
    void RefreshFromLoadout();
    void TryPlaySpawnSequenceIfCompanionPresent();
    static GearWeaponController* TryFindInstance();

    engine::Transform* container = nullptr;
    GearWeaponVisualCatalog visualCatalog;
    // Appear, idle loop, disappear, and the turn to the track at the level start.
    Qd::Zelvo::Runtime::ZelvoPlayer* fbSpawn = nullptr;
    Qd::Zelvo::Runtime::ZelvoPlayer* fbIdle = nullptr;
    Qd::Zelvo::Runtime::ZelvoPlayer* fbDestroy = nullptr;
    Qd::Zelvo::Runtime::ZelvoPlayer* fbTurnAround = nullptr;
    engine::GameObject* SpawnedVisual() const { return spawnedVisual.get(); }
    std::optional<eGearSet> ActiveGearSet() const { return activeGearSet; }

protected:
    void Awake() override;
    void OnEnable() override;
    void Start() override;
    void OnDisable() override;
    void OnDestroy() override;

private:
    void CleanupVisualImmediate();
    void ShowContainer(bool _show);
    void SubscribeGear();
    void BindFollowTarget();
    void SnapMovement();
    void PlaySpawnThenIdleSequence();
    void StopShooting();

    GearWeaponShootController* shootController = nullptr;
    Pet::PetMovement* companionMovement = nullptr;
    engine::Ref<engine::GameObject> spawnedVisual;
    std::optional<eGearSet> activeGearSet;
    bool isSubscribed = false;
    bool listening = false;
    Core::EventListener levelLoadListener, levelStartListener, levelFinishListener;
    // Last: the handlers use the members above.
    Companion::FeedbackSequence feedbacks;
    engine::ScopedSubscription loadoutSubscription, startedSubscription, stoppedSubscription, enterZoneSubscription,
        exitZoneSubscription;
    std::vector<engine::ScopedSubscription> levelListenings;
};

}  // namespace Vexa::Game::Components::Gear
