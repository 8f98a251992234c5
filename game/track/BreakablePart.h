// Breakable parts of an obstacle's model: each breaks off, thrown by a small explosion, once the
// obstacle's health falls to its share, and all hide with the obstacle.
#pragma once
#include <vector>

#include "platform/engine/Behaviour.h"
#include "platform/engine/Cloneable.h"
#include "platform/engine/Event.h"
#include "platform/engine/Ref.h"

namespace engine {
class Rigidbody;
}
namespace Qd::Zelvo::Runtime {
class ZelvoPlayer;
}
namespace Vexa::Game::Data::Local {
struct DamageData;
}
namespace Vexa::Game::Components::Obstacles {
class ObstacleController;
}

namespace Vexa::Game::Components::Obstacles::BreakableParts {

class BreakablePart : public engine::Cloneable<BreakablePart, engine::Behaviour> {
public:
    void Init(float _breakHealth);
    void Break();
    // The hide animation when set, else the part is deactivated.
    void Hide();
    bool operator==(const BreakablePart&) const = default;

    bool IsBroken() const { return isBroken; }
    float BreakHealth() const { return breakHealth; }

    // Scene values.
    engine::Ref<engine::Rigidbody> rb;
    engine::Ref<Qd::Zelvo::Runtime::ZelvoPlayer> fbHide;
    float breakForce = 10.f;
    float breakRadius = 5.f;

private:
    engine::Transient<bool> isBroken{false};
    engine::Transient<float> breakHealth{0.f};
};

class BreakablePartController : public engine::Cloneable<BreakablePartController, engine::Behaviour> {
public:
    void OnGetDamage(const Data::Local::DamageData& _damageData);
    void OnObstacleHide();
    int BreakedPartsCount() const { return breakedPartsCount; }
    bool operator==(const BreakablePartController&) const = default;

    // Scene values, in break order.
    std::vector<engine::Ref<BreakablePart>> breakableParts;

protected:
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;

private:
    engine::Transient<engine::Ref<ObstacleController>> obstacleController;
    engine::Transient<int> breakedPartsCount{0};
    engine::ScopedSubscription damageSubscription, hideSubscription;  // last: the handlers use the members above
};

}  // namespace Vexa::Game::Components::Obstacles::BreakableParts
