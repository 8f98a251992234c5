// An obstacle on the runner path: bullets wear its health down and at 0 it hides its model. It
// pays nothing and ignores the squad's contact.
#pragma once
#include "game/combat/DamageData.h"
#include "game/level/RunnerObject.h"
#include "platform/engine/Cloneable.h"
#include "platform/engine/InstanceList.h"
#include "platform/engine/Event.h"
#include "platform/engine/Ref.h"

namespace Vexa::Game::Components::Detectors {
class DamageDetector;
class PlayerInteractionDetector;
}  // namespace Vexa::Game::Components::Detectors

namespace Vexa::Game::Components::Obstacles {

class ObstacleController : public engine::Cloneable<ObstacleController, RunnerObject>,
                           public engine::InstanceList<ObstacleController> {
public:
    std::unique_ptr<ObjectParameters> SerializeParameters() override;
    bool operator==(const ObstacleController&) const = default;
    // "MaxHealth" from the list when given and readable; then health is full.
    void DeserializeParameters(const ObjectParameters* _parameters) override;

    // The damage detector's action.
    void GetDamage(const Data::Local::DamageData& _damageData);
    // Hides the model and raises ActionHide.
    virtual void Hide();

    float Health() const { return health; }
    float MaxHealth() const { return maxHealth; }

    // After health was reduced (listeners may see it below 0), and when the obstacle hides.
    engine::Transient<engine::Event<const Data::Local::DamageData&>> ActionGetDamage;
    engine::Transient<engine::Event<>> ActionHide;
    // Any obstacle as its health runs out.
    inline static engine::Event<ObstacleController*> OnAnyObstacleDestroyed;

    // Scene values.
    engine::Ref<Detectors::DamageDetector> damageDetector;
    // The squad's contact; an obstacle ignores it.
    engine::Ref<Detectors::PlayerInteractionDetector> playerInteractionDetector;
    float maxHealth = 100.f;

protected:
    void OnEnable() override;
    void OnDisable() override;
    void InitLevelSettings() override { health = maxHealth; }

private:
    engine::Transient<float> health{0.f};
    engine::ScopedSubscription damageSubscription;  // last: the handler uses the members above
};

}  // namespace Vexa::Game::Components::Obstacles
