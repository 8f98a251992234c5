// A giant on the runner path: it walks ahead of the squad once the run starts, weaving from side
// to side; bullets wear it down, each health fraction it falls through lets one hand troop fall
// behind it, and at 0 it dies.
#pragma once
#include <vector>

#include <glm/vec3.hpp>

#include "core/EventListener.h"
#include "game/combat/DamageData.h"
#include "game/level/RunnerObject.h"
#include "platform/engine/Cloneable.h"
#include "platform/engine/InstanceList.h"
#include "platform/engine/Event.h"
#include "platform/engine/Ref.h"
#include "platform/tween/Ease.h"

class DB_EventBus;
class DB_Weapons;

namespace engine {
class Animator;
class GameObject;
class Text;
class Transform;
}  // namespace engine
namespace Vexa::Game::Components::Detectors {
class DamageDetector;
}
namespace Vexa::Game::Components::Weapons {
class WeaponInteraction;
}

namespace Vexa::Game::Components::Giant {

class GiantDroppedTroopPickup;

class GiantController : public engine::Cloneable<GiantController, RunnerObject>,
                        public engine::InstanceList<GiantController> {
public:
    static constexpr float DefaultMoveSpeed = 8.f;
    static constexpr float AnimationCrossFadeDuration = 0.2f;
    static constexpr const char* AnimIdle = "Idle";
    static constexpr const char* AnimWalking = "Walking";
    static constexpr const char* AnimInjured = "Injured";
    static constexpr const char* AnimDie = "Die";
    static constexpr const char* PickupColliderName = "GiantPickupCollider";
    static constexpr float PickupColliderSize = 1.5f;
    static constexpr float PickupColliderHeight = 2.f;

    // Level object.
    std::unique_ptr<ObjectParameters> SerializeParameters() override;
    void DeserializeParameters(const ObjectParameters* _parameters) override;
    bool operator==(const GiantController&) const = default;

    // Play.
    void OnDamage(const Data::Local::DamageData& _damageData);
    void OnLevelStart(const Core::EventPayload* _payload);
    void DisableDamageDetection();
    bool IsDefeated() const { return isDefeated; }
    bool IsInjured() const { return isInjured; }
    bool CanMove() const { return canMove; }
    float CurrentHealth() const { return currentHealth; }
    int NextDropIndex() const { return nextDropIndex; }
    int ZigzagDirection() const { return zigzagDirection; }
    // A squad troop touched a fallen troop: the squad adopts it, or it stays touchable.
    void CollectDroppedTroop(GiantDroppedTroopPickup* _pickup, DB_Weapons* _weapon,
                             Weapons::WeaponInteraction* _weaponInteraction);
    void RemoveDroppedTroopHandle(GiantDroppedTroopPickup* _pickup);
    // Removes every fallen troop still on the track (the level manager, before a rebuild).
    static void DestroyAllDroppedTroops();
    // Re-applies the squad's speed multiplier to every giant that took the run speed at start.
    static void ApplyRunnerBoostMultiplierToAllSyncedGiants();
    // In a giant hunt every live giant reads its maximum health again, refills and redraws its bar.
    static void RefreshAllGiantHuntHealth();
    // Any giant as it is defeated.
    inline static engine::Event<GiantController*> OnAnyGiantDefeated;

    // Where the troop of `_slot` of `_count` hand troops lands: one row behind the giant,
    // centred on it.
    static glm::vec3 DropLandingPoint(const glm::vec3& _giantPosition, const glm::vec3& _dropWorldOffset, int _slot,
                                      int _count, float _spacing);
    // The thresholds (highest first) a fall of the health fraction from `_previous` to
    // `_current` crosses, walked from `_fromIndex`; one troop drops per crossing.
    static int CrossedDropThresholds(const std::vector<float>& _thresholds, int _fromIndex, float _previous,
                                     float _current);

    // Scene values.
    int giantIndex = 0;
    float maxHealth = 500.f;
    float injureThreshold = 100.f;
    float moveSpeed = DefaultMoveSpeed;
    bool syncMoveSpeedWithPlayerOnLevelStart = true;
    float zigzagAmplitude = 1.f;
    float zigzagSpeedRatio = 0.2f;
    float minX = -3.75f;
    float maxX = 3.75f;
    std::vector<float> healthDropThresholds{0.75f, 0.5f, 0.25f};
    std::vector<DB_Weapons*> dropWeapons;
    engine::GameObject* characterPrefab = nullptr;
    std::vector<engine::Ref<engine::Transform>> handSockets;
    glm::vec3 dropWorldOffset{0.f, 0.f, -2.f};
    float dropHorizontalSpacing = 1.2f;
    float dropFallDuration = 0.55f;
    tween::Ease dropFallEase = tween::Ease::InQuad;
    engine::Ref<engine::Animator> animator;
    engine::Ref<Detectors::DamageDetector> damageDetector;
    engine::Ref<engine::Text> txtHealth;

    // The hand troops in socket order and the fallen ones still on the track.
    struct HandTroopVisual {
        engine::Ref<engine::GameObject> Root;
        DB_Weapons* Weapon = nullptr;
    };
    const std::vector<HandTroopVisual>& HandTroops() const { return handTroopVisuals; }
    const std::vector<engine::Ref<engine::GameObject>>& DroppedTroops() const { return activeDroppedTroops; }

protected:
    void OnEnable() override;
    void OnDisable() override;
    void Update() override;
    void InitLevelSettings() override;

private:
    // The giant hunt's health for this giant's index, then a full bar.
    void ApplyGiantHuntHealthFromDatabase();
    void ApplyRunnerBoostMultiplier();
    void InitHandTroops();
    void ClearHandTroops();
    void ClearDroppedTroops();
    void DropNextTroop();
    void SetupDroppedTroopPickup(engine::GameObject* _troop, DB_Weapons* _weapon, int _slot);
    void ConfigureHandVisual(engine::GameObject* _troop, DB_Weapons* _weapon);
    bool DieAnimationComplete() const;
    void TryEnterInjuredState();
    void Die();
    void RefreshHealthUI();
    void RefreshMovementAnimation();
    void PlayAnimationState(const char* stateName);
    void SetDamageDetectionActive(bool _active);

    engine::Transient<float> currentHealth{0.f};
    engine::Transient<int> nextDropIndex{0};
    engine::Transient<bool> canMove{false};
    engine::Transient<bool> isDefeated{false};
    engine::Transient<bool> isInjured{false};
    engine::Transient<bool> isPlayingDieAnimation{false};
    engine::Transient<bool> awaitingDieEnd{false};
    engine::Transient<int> zigzagDirection{1};
    engine::Transient<float> startX{0.f};
    engine::Transient<float> syncedRunnerMoveSpeed{0.f};
    engine::Transient<float> syncedRunnerBoostMultiplier{1.f};
    engine::Transient<bool> hasSyncedRunnerMoveSpeed{false};
    engine::Transient<std::vector<HandTroopVisual>> handTroopVisuals;
    engine::Transient<std::vector<engine::Ref<engine::GameObject>>> activeDroppedTroops;

    inline static std::vector<engine::Ref<GiantController>> activeGiants;
    // Last: the handlers use the members above.
    engine::ScopedSubscription damageSubscription, levelStartListening;
};

}  // namespace Vexa::Game::Components::Giant
