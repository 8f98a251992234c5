// Dragon gear set: while its bonus is active each troop shows a barrier, and the squad's first
// level-end column hit of a level is absorbed: every barrier goes and the squad is pushed back
// instead of stopping.
#pragma once
#include <memory>
#include <vector>

#include "core/EventListener.h"
#include "platform/engine/Behaviour.h"
#include "platform/engine/Cloneable.h"
#include "platform/engine/Event.h"
#include "platform/engine/Ref.h"
#include "platform/tween/Ease.h"

namespace engine {
class GameObject;
class Transform;
}  // namespace engine

namespace Vexa::Game::Components::Player {

class PlayerBarrierController final : public engine::Cloneable<PlayerBarrierController, engine::Behaviour> {
public:
    // True when the hit was absorbed and must not end the run.
    static bool TryHandleSquadLevelEndObstacleHit();
    static void RefreshSquadBarriers();
    static void RemoveAllSquadBarriers();
    static bool SquadBarrierConsumed();
    static bool IsSquadKnockbackRunning();

    void TrySpawnBarrierIfNeeded();
    void TrySpawnBarrier();
    void RemoveBarrierVisual();
    bool TryConsumeBarrierVisual();
    bool BarrierSpawned() const { return barrierSpawned; }

    bool operator==(const PlayerBarrierController&) const = default;

    // Scene values.
    engine::Transient<engine::Ref<engine::Transform>> barrierAnchor;
    engine::Ref<engine::GameObject> barrierPrefab;
    float knockbackDistance = 3.f;
    float knockbackDuration = 0.35f;
    tween::Ease knockbackEase = tween::Ease::OutQuad;

protected:
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;

private:
    void DOSquadKnockback();
    void Listen(bool _start);

    engine::Transient<engine::Ref<engine::GameObject>> activeBarrierInstance;
    engine::Transient<bool> barrierSpawned{false};
    engine::Transient<Core::EventListener> levelStart, levelFinish, levelLoad, troopCount, setBonus;
    engine::Transient<std::vector<engine::ScopedSubscription>> listenings;  // last: the listeners use the members above
};

}  // namespace Vexa::Game::Components::Player
