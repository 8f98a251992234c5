// The squad's water jets and what they clean in a cleaning zone: the selector on the squad keeps
// one cleaner per water jet of the era and shows the zone's chosen one; the cleaner plays the
// pressure-water sound in the zone and reports itself to the zone's end detector; a dirty weapon
// whose paint is washed off enough turns into a real weapon that jumps into the squad; a diamond
// under a washable layer flies to the run screen and adds cleaning-zone XP.
#pragma once
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/engine/Behaviour.h"
#include "platform/engine/Cloneable.h"
#include "platform/engine/Event.h"
#include "platform/engine/Ref.h"
#include "platform/render/paint/PaintableMeshTexture.h"
#include "platform/tasks/CancellationToken.h"
#include "platform/tasks/Task.h"

class DB_Era;
class DB_WaterJets;

namespace engine {
class BoxCollider;
class ChannelCounter;
class GameObject;
class MeshRenderer;
class PaintableMesh;
class Rigidbody;
class Transform;
}  // namespace engine
namespace Qd::Zelvo::Runtime {
class ZelvoPlayer;
}

namespace Vexa::Game::Components::Weapons {

class WeaponController;

// On the root of a water jet's template.
class WeaponCleanerController final : public engine::Cloneable<WeaponCleanerController, engine::Behaviour> {
public:
    void UpdateCleaningAreaLength();
    engine::Transform* CleanerParticleSpawnPoint() const { return cleanerParticleSpawnPoint.get(); }
    bool operator==(const WeaponCleanerController&) const = default;

    // Scene values.
    engine::Ref<engine::Transform> meshWater;
    engine::Ref<engine::Transform> cleanerParticleSpawnPoint;
    float cleaningAreaLength = 1.f;
    // The spray: while the squad is in a cleaning zone the shown cleaner washes the alpha paint
    // off every paintable surface within sprayRadius of its water, from the spawn point forward
    // over cleaningAreaLength.
    float sprayRadius = 0.75f;

protected:
    void Awake() override;
    void OnDestroy() override;
    void Update() override;

private:
    engine::Transient<bool> inCleaningZone{false};
    engine::ScopedSubscription enterHook, exitHook;
};

// The cleaner's trigger: reports the cleaner to a cleaning target's detector it touches.
class WeaponCleanerInteraction final : public engine::Cloneable<WeaponCleanerInteraction, engine::Behaviour> {
public:
    void ToggleInteraction(bool _enable);
    bool IsInteractionActive() const { return isInteractionActive; }
    WeaponCleanerController* GetWeaponCleanerController() const { return weaponCleanerController.get(); }
    bool operator==(const WeaponCleanerInteraction&) const = default;

    engine::Ref<engine::Rigidbody> rb;
    engine::Ref<engine::BoxCollider> col;
    bool isInteractionActive = true;

protected:
    void Awake() override;
    void Start() override;
    void OnTriggerEnter(engine::Collider* _other) override;

private:
    engine::Transient<engine::Ref<WeaponCleanerController>> weaponCleanerController;
};

// On the squad: one cleaner instance per water jet of the era, created inactive.
class WeaponCleanerSelector final : public engine::Cloneable<WeaponCleanerSelector, engine::Behaviour> {
public:
    void SetCleaner(DB_WaterJets* _cleaner);
    void DeactivateCleaner();
    void DestroyCleaner() { DeactivateCleaner(); }
    WeaponCleanerController* CurrentCleaner() const { return currentCleaner.get(); }
    DB_WaterJets* CurrentWaterJet() const { return currentWaterJet; }
    int InstanceCount() const { return static_cast<int>(cleanerInstances.size()); }
    bool operator==(const WeaponCleanerSelector&) const = default;

    // The squad's selector: the one under the player controller, none without a squad.
    static WeaponCleanerSelector* OfSquad();

protected:
    void Awake() override { InitializeCleanersForEra(nullptr); }

private:
    void InitializeCleanersForEra(DB_Era* _era);
    tasks::Task<> DOSpawnCleanersSpread(int _version);
    WeaponCleanerController* EnsureCleanerInstance(int _index);

    engine::Transient<engine::Ref<WeaponCleanerController>> currentCleaner;
    engine::Transient<std::map<int, engine::Ref<WeaponCleanerController>>> cleanerInstances;
    engine::Transient<std::vector<DB_WaterJets*>> currentEraWaterJets;
    engine::Transient<DB_Era*> cachedEra{nullptr};
    engine::Transient<DB_WaterJets*> currentWaterJet{nullptr};
    engine::Transient<int> spawnSpreadVersion{0};
    engine::Transient<tasks::CancellationTokenSource> lifetime;
};

// A dirty weapon in a cleaning zone.
class DirtyWeaponController final : public engine::Cloneable<DirtyWeaponController, engine::Behaviour> {
public:
    void EnableCleaning();
    void DisableCleaning();
    tasks::Task<> DOTransferWeaponAsync();
    // The alpha ratio of the counter: lower is cleaner.
    float CurrentCleanRatio() const;
    bool IsCleaned() const { return cleaned; }
    bool operator==(const DirtyWeaponController&) const = default;

    engine::Transient<engine::Event<>> ActionOnWeaponCleaned;

    // Scene values.
    engine::Ref<engine::MeshRenderer> meshRenderer;
    engine::Ref<engine::PaintableMesh> paintableMesh;
    engine::Ref<WeaponController> cleanWeaponController;
    float cleanSuccessRatio = 0.f;
    engine::Ref<engine::ChannelCounter> channelCounter;
    // Starts the clean check when the object is enabled (the zone's dirty weapons are cleanable
    // as soon as they are placed).
    bool enableCleaningOnEnable = true;

protected:
    void OnEnable() override;
    void OnDisable() override { CancelCheck(); }
    void OnDestroy() override { CancelCheck(); }

private:
    tasks::Task<> DOCheckIsWeaponCleaned(tasks::CancellationToken _token);
    void OnWeaponCleaned();
    void CancelCheck();

    engine::Transient<std::optional<tasks::CancellationTokenSource>> cts;
    engine::Transient<bool> cleaned{false};
};

// A diamond under a paintable layer in a cleaning zone: washed clear enough, it jumps into the
// run screen's cleaning-zone XP bar and pays its XP there.
class DiamondController final : public engine::Cloneable<DiamondController, engine::Behaviour> {
public:
    bool IsCollected() const { return isCollected; }
    bool IsMonitoring() const { return isMonitoring; }
    bool operator==(const DiamondController&) const = default;

    // Scene values.
    engine::Ref<engine::ChannelCounter> channelCounter;
    engine::PaintChannel channel = engine::PaintChannel::Red;
    float completeFillValue = 0.5f;
    engine::Ref<Qd::Zelvo::Runtime::ZelvoPlayer> fbOnCollect;
    float jumpPower = 1.f;
    int numJumps = 1;
    float jumpDuration = 0.8f;
    float diamondXp = 10.f;
    std::string splashParticleEffectPoolId = "DiamondSplashParticle";
    engine::Ref<engine::PaintableMeshTexture> paintableMeshTexture;

protected:
    void Update() override;
    void OnDisable() override { Release(); }
    void OnDestroy() override { Release(); }

private:
    void Collect();
    void AddCleaningZoneXP(float _xp);
    void Release();

    engine::Transient<bool> isMonitoring{true};
    engine::Transient<bool> isCollected{false};
    engine::ScopedSubscription levelFinishListening;
};

}  // namespace Vexa::Game::Components::Weapons
