// A money or gem stack on the runner path: bullets lower its health, each reward level reached
// pays Cash (money stack, with every income bonus) or Diamonds (gem stack) at once and hides the
// next share of its visible parts.
#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "core/EventListener.h"
#include "game/combat/DamageData.h"
#include "game/level/RunnerObject.h"
#include "game/track/CurrencyStackHealth.h"
#include "platform/engine/Cloneable.h"
#include "platform/engine/Event.h"
#include "platform/engine/Ref.h"

class DB_Currency;
class DB_StatPrestige;
class DB_EventBus;

namespace engine {
class GameObject;
class Transform;
}  // namespace engine
namespace Vexa::Game::Components::Detectors {
class DamageDetector;
class PlayerInteractionDetector;
}  // namespace Vexa::Game::Components::Detectors

namespace Vexa::Game::Components::Pooling {
class StatusFx;
}
namespace Vexa::Game::Components::Track {
class HitVisuals;
}

namespace Vexa::Game::Components::Collectibles {

class CurrencyCollectibleController : public engine::Cloneable<CurrencyCollectibleController, RunnerObject> {
public:
    void InitializeCurrencyCollectible(DB_LevelObject* _levelObjectPrefab, DB_Currency* _currencyType);
    std::unique_ptr<ObjectParameters> SerializeParameters() override { return nullptr; }
    bool operator==(const CurrencyCollectibleController&) const = default;

    // Handlers.
    void OnDamage(const Data::Local::DamageData& _damageData);
    // Contact pays nothing.
    void OnPlayerInteraction();

    // The income factor of a money stack's reward: base and in-level Income stats, one after
    // the other.
    static float GetIncomeMultiplier();
    // A reward amount as a grant: rounded up, held to the 32-bit range (never negative).
    static std::int32_t RewardAmount(float _value);

    const CurrencyStackHealth& Health() const { return health; }

    // Visuals.
    Pooling::StatusFx* FlameFx();
    Pooling::StatusFx* ExplosionFx();
    void StopAllEffects();

    CurrencyCollectibleController();
    ~CurrencyCollectibleController() override;

    // Scene values.
    engine::Ref<Detectors::DamageDetector> damageDetector;
    engine::Ref<Detectors::PlayerInteractionDetector> playerInteractionDetector;
    engine::Ref<Qd::Zelvo::Runtime::ZelvoPlayer> fbInteraction;
    std::vector<engine::Ref<engine::GameObject>> gameObjectList;
    DB_Currency* currencyType = nullptr;
    int currencyPerDeactivation = 10;
    std::string hitParticleEffectPoolId = "CollectibleHitParticle";
    engine::Ref<engine::Transform> flameFxAnchor;
    engine::Ref<engine::Transform> electricFxAnchor;
    engine::Ref<engine::Transform> freezeFxAnchor;
    engine::Ref<engine::Transform> toxicFxAnchor;
    engine::Ref<engine::Transform> explosionFxAnchor;

protected:
    void OnEnable() override;
    void OnDisable() override;
    void InitLevelSettings() override;

private:
    bool IsMoneyStack() const;
    bool IsGemStack() const;
    // None (0) while no capacity bonus applies.
    float CapacityMultiplier() const;
    void ApplyLoopThresholdMultiplierIfNeeded();
    void GiveThresholdReward();
    void HandleOnLevelLoad(const Core::EventPayload* _payload);
    void OnLevelFinish(const Core::EventPayload* _payload);
    // A capacity level bought while the stack stands resizes it at once.
    void OnPrestigeStatUpgraded(const DB_StatPrestige* _stat, int _level);

    engine::Transient<CurrencyStackHealth> health;
    engine::Transient<std::unique_ptr<Track::HitVisuals>> visuals;
    // Last: the handlers use the members above.
    engine::ScopedSubscription damageSubscription, interactionSubscription, levelLoadListening, levelFinishListening;
    engine::ScopedSubscription prestigeStatSubscription;
};

}  // namespace Vexa::Game::Components::Collectibles
