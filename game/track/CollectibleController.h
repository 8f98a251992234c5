// A collectible pile on the runner path: every hit peels shell children off and sends shards to
// the run screen's water-jet evolver slider, each adding temporary water-jet XP on arrival; the
// shell comes back with its colours moved outward, or, without a second shell, the pile closes.
// CollectiblePart is a pooled physical piece of a pile that can be damaged, broken and collected.
#pragma once
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "core/EventListener.h"
#include "core/IPoolable.h"
#include "game/combat/DamageData.h"
#include "game/level/RunnerObject.h"
#include "game/track/BreakLayerShells.h"
#include "platform/engine/Cloneable.h"
#include "platform/engine/Event.h"
#include "platform/engine/Ref.h"
#include "platform/tasks/Task.h"
#include "platform/tween/Tween.h"

class DB_Era;
class DB_EventBus;

namespace engine {
class GameObject;
class Material;
class Rigidbody;
class Transform;
}  // namespace engine
namespace Vexa::Game::Components::Detectors {
class DamageDetector;
class PlayerInteractionDetector;
}  // namespace Vexa::Game::Components::Detectors
namespace Vexa::Game::Components::Weapons {
class WeaponInteraction;
}
namespace Vexa::Game::Components::Pooling {
class StatusFx;
}
namespace Vexa::Game::Components::Effects {
class StatusEffectFxBinder;
}

namespace Vexa::Game::Components::Collectibles {

class CollectibleController;
class CollectibleParticleController;

class CollectiblePart : public engine::Cloneable<CollectiblePart, engine::Behaviour>, public Pooling::IPoolable {
public:
    void Init(CollectibleController* _controller, float _maxHealth, float _xp);
    // The damage left over for the next part: 0 while the part survives.
    virtual float ApplyDamage(float _damage);
    virtual void Break();
    virtual void Collect();

    float Xp() const { return xp; }
    float Health() const { return health; }
    bool IsBroken() const { return health <= 0.f; }

    const std::string& PoolId() const override { return poolId; }
    void SetPoolId(std::string _poolId) override { poolId = std::move(_poolId); }
    void OnGetFromPool() override {}
    void OnReturnToPool() override {}
    bool operator==(const CollectiblePart&) const = default;

    // Scene values.
    std::string poolId;
    engine::Ref<Qd::Zelvo::Runtime::ZelvoPlayer> fbInteraction;
    engine::Ref<Qd::Zelvo::Runtime::ZelvoPlayer> fbAnyParticleFinished;

private:
    engine::Rigidbody* Body();

    engine::Transient<engine::Ref<engine::Rigidbody>> rb;
    engine::Transient<engine::Ref<CollectibleController>> controller;
    engine::Transient<float> maxHealth{0.f};
    engine::Transient<float> health{0.f};
    engine::Transient<float> xp{0.f};
};

class CollectibleController : public engine::Cloneable<CollectibleController, RunnerObject> {
public:
    CollectibleController();
    ~CollectibleController() override;

    std::unique_ptr<ObjectParameters> SerializeParameters() override { return nullptr; }
    bool operator==(const CollectibleController&) const = default;

    // Handlers of the detectors and the level finish.
    void OnDamage(const Data::Local::DamageData& _damageData);
    void OnPlayerInteraction(Weapons::WeaponInteraction* _weapon);
    void OnPlayerInteractionComplete(Weapons::WeaponInteraction* _weapon);
    void StopAllEffects();

    // Flies a part into the run screen's slider and collects it, granting its XP.
    void DOCollectPart(CollectiblePart* _part);
    static void AddEvolverCapacityXP(float _amount);
    tasks::Task<> SpawnPrefabsWithDelay(engine::GameObject* _template, int _count, float _collectedPartXp);
    static float GetCollectedPartXpTroopMultiplier();
    static int CalculateLevelPrefabIndex(int _levelIndex, const DB_Era* _era, int _levelPrefabCount);
    // Forgets the shard pool ids looked up per part template.
    static void ResetParticlePoolIdCache();

    bool IsClosed() const { return closed; }
    const BreakLayerShells& Shells() const { return shells; }
    float TargetAngleY() const { return targetAngleY; }

    // Scene values.
    engine::Ref<Detectors::DamageDetector> damageDetector;
    engine::Ref<Detectors::PlayerInteractionDetector> playerInteractionDetector;
    engine::Ref<engine::Transform> collectiblePartSpawnPosition;
    std::string hitParticleEffectPoolId = "CollectibleHitParticle";
    engine::Ref<engine::Transform> flameFxAnchor, electricFxAnchor, freezeFxAnchor, toxicFxAnchor, explosionFxAnchor;
    bool hideOneLayerChildPerHit = false;
    engine::Ref<engine::Transform> breakLayerRoot;
    engine::Ref<engine::Transform> breakLayerRootSecondary;
    engine::Ref<engine::Transform> breakInnerCoreRoot;
    engine::Ref<engine::Transform> breakMainVisualRoot;
    float breakMainVisualRotateStepY = 13.846154f;
    float breakMainVisualRotateSpeed = 360.f;
    std::vector<std::shared_ptr<engine::Material>> breakLayerMaterialCycle;
    float jumpPower = 1.f;
    int numJumps = 1;
    float jumpDuration = 0.8f;
    float spawnDelay = 0.1f;
    int maxPrefabCount = 15;

protected:
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;
    void InitLevelSettings() override;

private:
    Pooling::StatusFx* Fx(std::unique_ptr<Pooling::StatusFx>& _slot, const char* _poolId,
                          const engine::Ref<engine::Transform>& _anchor);
    void StopStatusVisuals();
    void TryCloseAfterAllBreakChildrenConsumed();
    void RotateBreakMainVisual();
    void SpawnHitParticleEffect(const Data::Local::DamageData& _damageData);
    DB_Era* Era();
    tasks::Task<> SpawnCollectibleParticles(std::string _poolId, int _count, float _xp,
                                            std::vector<engine::Ref<engine::Transform>> _parts,
                                            tasks::CancellationToken _token);
    void HandleCollectibleParticleAnimationComplete(CollectibleParticleController* _particle);

    engine::Transient<BreakLayerShells> shells;
    engine::Transient<std::vector<engine::Ref<engine::Transform>>> hiddenThisHit;
    engine::Transient<bool> closed{false};
    // Level finishes heard: a part flying when one comes carries XP of a run that has ended.
    engine::Transient<int> levelFinishes{0};
    engine::Transient<float> targetAngleY{0.f};
    engine::Transient<tween::Tween> rotateTween;
    engine::Transient<DB_Era*> cachedEra{nullptr};
    engine::Transient<std::unique_ptr<Pooling::StatusFx>> flameFx;
    engine::Transient<std::unique_ptr<Pooling::StatusFx>> electricFx;
    engine::Transient<std::unique_ptr<Pooling::StatusFx>> freezeFx;
    engine::Transient<std::unique_ptr<Pooling::StatusFx>> toxicFx;
    engine::Transient<std::unique_ptr<Pooling::StatusFx>> explosionFx;
    engine::Transient<std::unique_ptr<Effects::StatusEffectFxBinder>> binder;
    engine::Transient<tasks::CancellationTokenSource> lifetime;
    // Last: the handlers use the members above.
    engine::ScopedSubscription damageHook, interactionHook, interactionCompleteHook, levelFinishListening;
};

}  // namespace Vexa::Game::Components::Collectibles
