// One destructible column on a level-end platform: its health (table value, level loop,
// prestige obstacle factor, meteor-shower cuts), the damage it takes, and the reward it pays
// through the death queue once destroyed.
#pragma once
#include <cstdint>
#include <memory>
#include <string>

#include "core/EventListener.h"
#include "game/combat/DamageData.h"
#include "platform/engine/Behaviour.h"
#include "platform/engine/Cloneable.h"
#include "platform/engine/Event.h"
#include "platform/engine/Ref.h"
#include "platform/tasks/CancellationToken.h"
#include "platform/tasks/Task.h"
#include "platform/tween/Ease.h"

class DB_LevelEndColumn;

namespace engine {
class GameObject;
class Text;
class Transform;
}  // namespace engine

namespace Qd::Zelvo::Runtime {
class ZelvoPlayer;
}

namespace Vexa::Game::Components::Detectors {
class DamageDetector;
class PlayerInteractionDetector;
}  // namespace Vexa::Game::Components::Detectors

namespace Vexa::Game::Components::Weapons {
class WeaponInteraction;
}
namespace Vexa::Game::Components::Track {
class HitVisuals;
}
namespace Vexa::Game::Components::Pooling {
class StatusFx;
}

namespace Vexa::Game::Components::LevelEnd {

class LevelEndPlatformController;

class LevelEndColumnController final : public engine::Cloneable<LevelEndColumnController, engine::Behaviour> {
public:
    LevelEndColumnController();
    ~LevelEndColumnController() override;

    // Set-up.
    void Init(float healthMultiplier, DB_LevelEndColumn* levelEndEntity, int rowIndex, int columnPosition,
              bool isGemReward, float savedHealth);
    void SetPlatformController(LevelEndPlatformController* platform);
    LevelEndPlatformController* PlatformController() const { return platformController.get(); }

    // Health.
    void UpdateText();
    void HideMeteorShowerFloatingFeedback();
    void RecalculateHealth();
    void ApplyLoopThresholdMultiplierIfNeeded();
    bool ApplySkillHealthMultiplier(float multiplier);
    static float RoundHealthStandard(float value);
    bool IsDestroyed() const { return isDestroyed; }
    float CurrentHealth() const { return currentHealth; }
    float BaseHealth() const { return baseHealth; }
    bool IsGemReward() const { return isGemReward; }
    int RowIndex() const { return rowIndex; }
    int ColumnPosition() const { return columnPosition; }

    // Damage and destruction.
    void OnDamage(const Game::Data::Local::DamageData& damage);
    void Destroy();
    void ProcessDeferredDestruction();
    void GiveReward();
    void TryDropHeroUpgradeCurrency();
    float GetIncomeMultiplier() const;
    static std::int64_t ApplyGearDiamondBonus(std::int64_t amount);
    void GivePrestigeCurrency();
    // A troop touched the column: the run ends here.
    void OnPlayerInteraction(Weapons::WeaponInteraction* troop);
    // The hit's particle from the pools, picked by its shot (none while its status visual plays).
    void SpawnHitParticleEffect(const Game::Data::Local::DamageData& damage);
    // Ends the burn, electric, freeze and toxic effects followed and their visuals.
    void StopAllEffects();
    // The status visuals, made on first use at their anchors.
    Pooling::StatusFx* FlameFx();
    Pooling::StatusFx* ElectricFx();
    Pooling::StatusFx* FreezeFx();
    Pooling::StatusFx* ToxicFx();
    Pooling::StatusFx* ExplosionFx();
    // Grows the column in from scale zero (the rebuild after a prestige).
    tasks::Task<> PlaySpawnAnimation(float duration, float delay, tween::Ease ease, tasks::CancellationToken token);

    // Editor values.
    engine::Ref<Detectors::DamageDetector> damageDetector;
    engine::Ref<Detectors::PlayerInteractionDetector> playerInteractionDetector;
    std::string hitParticleEffectPoolId = "LevelEndParticle";
    engine::Ref<Qd::Zelvo::Runtime::ZelvoPlayer> fbDestroy;
    engine::Ref<Qd::Zelvo::Runtime::ZelvoPlayer> fbMeteorShower;
    engine::Ref<engine::Transform> flameFxAnchor, electricFxAnchor, freezeFxAnchor, toxicFxAnchor, explosionFxAnchor;
    engine::Ref<engine::Text> txtHealth;
    engine::Ref<engine::Text> txt_FloatingText;
    engine::Ref<engine::GameObject> moneyGO;
    engine::Ref<engine::GameObject> gemGO;

    // Missing detectors and health text are found under the column's own object when it wakes.
    bool operator==(const LevelEndColumnController&) const = default;

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    engine::Transient<DB_LevelEndColumn*> levelEndEntity{nullptr};
    engine::Transient<engine::Ref<LevelEndPlatformController>> platformController;
    engine::Transient<float> currentHealth{0.f};
    engine::Transient<float> baseHealth{0.f};
    engine::Transient<int> rowIndex{0};
    engine::Transient<int> columnPosition{0};
    engine::Transient<bool> isDestroyed{false};
    engine::Transient<bool> isGemReward{false};
    engine::Transient<bool> loopThresholdMultiplierApplied{false};
    engine::Transient<std::unique_ptr<Track::HitVisuals>> visuals;
    engine::Transient<Core::EventListener> onLevelFinish;
    // Last: the handlers use the members above.
    engine::ScopedSubscription damageSubscription, interactionSubscription, levelFinishListening;
};

// The prestige obstacle factor p; 1 without the prestige manager.
float ObstacleHealthMultiplier();

}  // namespace Vexa::Game::Components::LevelEnd
