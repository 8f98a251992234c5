// Breakable parts of an obstacle's model: each breaks off, thrown by a small explosion, once the
// obstacle's health falls to its share, and all hide with the obstacle.
#pragma once
#include <vector>

#include "platform/engine/Behaviour.h"
#include "platform/engine/Event.h"
#include "platform/engine/Ref.h"
#include "game/track/ClonedRefs.h"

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

class BreakablePart : public engine::Behaviour {
public:
    void Init(float _breakHealth);
    void Break();
    // The hide animation when set, else the part is deactivated.
    void Hide();
    std::unique_ptr<engine::Component> Clone() const override;

    bool IsBroken() const { return isBroken; }
    float BreakHealth() const { return breakHealth; }

    // Scene values.
    engine::Ref<engine::Rigidbody> rb;
    engine::Ref<Qd::Zelvo::Runtime::ZelvoPlayer> fbHide;
    float breakForce = 10.f;
    float breakRadius = 5.f;

protected:
    void Awake() override { clonedRefs.Resolve(transform()); }

private:
    Track::ClonedRefs clonedRefs;
    bool isBroken = false;
    float breakHealth = 0.f;
};

class BreakablePartController : public engine::Behaviour {
public:
    void OnGetDamage(const Data::Local::DamageData& _damageData);
    void OnObstacleHide();
    int BreakedPartsCount() const { return breakedPartsCount; }
    std::unique_ptr<engine::Component> Clone() const override;

    // Scene values, in break order.
    std::vector<engine::Ref<BreakablePart>> breakableParts;

protected:
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;

private:
    engine::Ref<ObstacleController> obstacleController;
    int breakedPartsCount = 0;
    engine::Subscription damageSubscription = 0;
    engine::Subscription hideSubscription = 0;
    Track::ClonedRefs clonedRefs;
};

}  // namespace Vexa::Game::Components::Obstacles::BreakableParts
