// The pet beside the squad while a pet is owned: PetController shows the active row's model
// under its anchor and reacts to level, entitlement, zone and shooting notifications;
// PetMovement follows the squad with a sideways clamp; PetShootController fires pooled squad
// bullets whenever the squad fires.
#pragma once
#include <functional>
#include <string>
#include <vector>

#include <glm/vec3.hpp>

#include "core/EventListener.h"
#include "game/meta/companion/CompanionFeedbacks.h"
#include "game/meta/companion/CompanionShooting.h"
#include "platform/engine/Behaviour.h"
#include "platform/engine/Event.h"
#include "platform/engine/Ref.h"
#include "platform/tween/Ease.h"

class DB_PetSettings;

namespace engine {
class GameObject;
class Transform;
}  // namespace engine

namespace Qd::Zelvo::Runtime {
class ZelvoPlayer;
}

namespace Vexa::Game::Components::Weapons {
class WeaponController;
}

namespace Vexa::Game::Components::Bullets {
struct BulletWeaponData;
}

namespace Vexa::Game::Components::Pet {

// Eases its own object towards an offset from the target and trades sideways room for height at
// the edge of the range. It does nothing until a target is set, and clearing the target leaves it
// standing.
class PetMovement final : public engine::Behaviour {
public:
    void SetFollowTarget(engine::Transform* _target) { FollowTarget = _target; }
    void ClearFollowTarget() { FollowTarget = nullptr; }
    static float ComputeWorldXExcess(float _goalX, float _minX, float _maxX);
    glm::vec3 ComputeFollowGoalWorldPosition(bool _immediateDistribution);
    void SnapToFollowOffset();

    engine::Ref<engine::Transform> FollowTarget;
    // In the target's own axes, so the pet keeps its place at the squad's side when the squad
    // turns.
    glm::vec3 followOffset{-1.f, 0.f, -0.5f};
    // A rate per second for the exponential easing, not a duration: at 14 about 75 percent of a
    // fixed distance is closed in 0.1 s.
    float positionSmoothing = 14.f;
    // The bounds are in world X and apply to the pet, not to its target. minX must not exceed
    // maxX, as both go into std::clamp.
    float minX = -5.f;
    float maxX = 5.f;
    // Height gained per unit of X beyond the range: 2 units over give 0.4.
    float excessToLocalY = 0.2f;
    float excessToLocalZ = 0.f;
    // Eases the extras separately from the position, so the lift builds up gradually when the edge
    // is crossed.
    float clampDistributeSmoothing = 10.f;
    // State carried from frame to frame; a snap overwrites it.
    float smoothExtraLocalY = 0.f;
    float smoothExtraLocalZ = 0.f;

protected:
    void LateUpdate() override;
};

// Fires on its own timer as long as it is enabled, has a row and has leave to shoot. PetController
// grants and withdraws that leave; this class never checks the entitlement itself.
class PetShootController final : public engine::Behaviour {
public:
    static constexpr float MAX_SHOTS_PER_SECOND = Companion::MaxShotsPerSecond;
    static constexpr float IDLE_INTERVAL_SECONDS = Companion::IdleIntervalSeconds;

    void StartShooting() { canShoot = true; }
    void StopShooting() { canShoot = false; }
    // May be called while firing; the next pass reads damage, range and rate from the new row.
    void Initialize(DB_PetSettings* _settings) { activePetSettings = _settings; }
    bool CanShoot() const { return canShoot; }
    DB_PetSettings* ActivePetSettings() const { return activePetSettings; }
    float GetFireRate() const;
    // Seconds between two passes of the fire loop for a rate.
    static float GetShotInterval(float _rate);
    void FireOnce();
    static std::string TryResolveBulletPoolId(const engine::GameObject* _petBulletPrefab);
    static Weapons::WeaponController* GetPlayerWeapon();
    Bullets::BulletWeaponData BuildBulletWeaponData(const Weapons::WeaponController* _weapon) const;

    engine::Transform* bulletSpawnPoint = nullptr;
    DB_PetSettings* activePetSettings = nullptr;
    // Only permits shots; the loop keeps counting its waits while this is false.
    bool canShoot = false;
    // Raised after each shot left.
    engine::Event<> OnFired;

protected:
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void Update() override;

private:
    bool looping = false;
    // Seconds until the next pass of the loop, set anew after each due pass.
    float untilNextPass = 0.f;
};

// Ties the pet together: it owns the model's lifetime and decides when the movement and shooting
// components beside it may act. Those two are looked up in Awake and may be absent, so each use
// tests them.
class PetController final : public engine::Behaviour {
public:
    static const glm::vec3 PetMenuPhaseContainerEuler;

    static PetController* TryFindInstance();
    void TweenPetContainerStickGrowthScaleDown(float _duration, tween::Ease _ease);
    void TweenPetContainerScaleAfterRailLanding(float _uniformRestoreMultiplier, float _duration, tween::Ease _ease);
    void OnLevelFinishStopPetOnly();

    void TrySpawnOrUpdatePetVisual();
    void ApplyPetContainerFacing();
    bool CanPetMirrorPlayerShooting() const;
    void SyncPetShootingToPlayer();
    engine::GameObject* SpawnedPetVisual() const { return spawnedPetVisual.get(); }

    // Parent of the model, looked up by name when unset. Without it the model goes directly under
    // this object, and turning, hiding and scaling are skipped.
    engine::Transform* container = nullptr;
    Qd::Zelvo::Runtime::ZelvoPlayer* fbSpawn = nullptr;
    Qd::Zelvo::Runtime::ZelvoPlayer* fbIdle = nullptr;
    Qd::Zelvo::Runtime::ZelvoPlayer* fbDestroy = nullptr;
    Qd::Zelvo::Runtime::ZelvoPlayer* fbTurnAround = nullptr;

protected:
    void Awake() override;
    void OnEnable() override;
    void Start() override;
    void OnDisable() override;

private:
    void HandleLevelLoad();
    void HandleLevelStart();
    void HandleEntitlementChanged();
    void HandleEnterCleaningZone();
    void HandleExitCleaningZone();
    void HandleFinishScaleDownStarted();
    void ClearPetVisualWithoutDestroyFeedback();
    void DestroySpawnedVisualImmediate();
    void Cleanup();
    void PlaySpawnThenIdleSequence();
    void PlayIdle();
    void PlayDestroyThen(std::function<void()> _onComplete);
    void ForgetSpawnHandler();
    void StopShooting();

    PetMovement* petMovement = nullptr;
    PetShootController* petShootController = nullptr;
    engine::Ref<engine::GameObject> spawnedPetVisual;
    // Scale of the container as found in Awake; resets and restores start from it.
    glm::vec3 petContainerBaseLocalScale{1.f, 1.f, 1.f};
    // True from a scale-down until a restore, a level load or the removal of the model.
    bool petContainerSyncedWithExtraTroopStickGrowth = false;
    // Keeps OnEnable and OnDisable in pairs, so handlers are not subscribed twice.
    bool listening = false;
    Core::EventListener levelLoadListener, levelStartListener, levelFinishListener;
    // Last: the handlers use the members above.
    Companion::FeedbackSequence feedbacks;
    // Members are destroyed in reverse order, so these subscriptions go before the feedbacks and
    // listeners that their handlers rely on.
    engine::ScopedSubscription entitlementSub, enterZoneSub, exitZoneSub, scaleDownSub, startedSub, stoppedSub;
    std::vector<engine::ScopedSubscription> levelListenings;
};

}  // namespace Vexa::Game::Components::Pet
