// An obstacle on the runner path: bullets wear its health down and at 0 it hides its model. It
// pays nothing and ignores the squad's contact.
#pragma once
#include "game/combat/DamageData.h"
#include "game/level/RunnerObject.h"
#include "game/track/ClonedRefs.h"
#include "platform/engine/Event.h"
#include "platform/engine/Ref.h"

namespace Vexa::Game::Components::Detectors {
class DamageDetector;
class PlayerInteractionDetector;
}  // namespace Vexa::Game::Components::Detectors

namespace Vexa::Game::Components::Obstacles {

class ObstacleController : public RunnerObject {
public:
    std::unique_ptr<ObjectParameters> SerializeParameters() override;
    std::unique_ptr<engine::Component> Clone() const override;
    // "MaxHealth" from the list when given and readable; then health is full.
    void DeserializeParameters(const ObjectParameters* _parameters) override;

    // The damage detector's action.
    void GetDamage(const Data::Local::DamageData& _damageData);
    // Hides the model and raises ActionHide.
    virtual void Hide();

    float Health() const { return health; }
    float MaxHealth() const { return maxHealth; }

    // After health was reduced (listeners may see it below 0), and when the obstacle hides.
    engine::Event<const Data::Local::DamageData&> ActionGetDamage;
    engine::Event<> ActionHide;

    // Scene values.
    engine::Ref<Detectors::DamageDetector> damageDetector;
    // The squad's contact; an obstacle ignores it.
    engine::Ref<Detectors::PlayerInteractionDetector> playerInteractionDetector;
    float maxHealth = 100.f;

protected:
    void Awake() override { clonedRefs.Resolve(transform()); }
    void OnEnable() override;
    void OnDisable() override;
    void InitLevelSettings() override { health = maxHealth; }

private:
    float health = 0.f;
    engine::Subscription damageSubscription = 0;
    Track::ClonedRefs clonedRefs;
};

}  // namespace Vexa::Game::Components::Obstacles
