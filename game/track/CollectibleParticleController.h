// A shard of a collectible pile: taken from its pool where a part broke, it plays its flight
// animation to the run screen and, on arrival, adds its water-jet XP once, tells the pile and
// goes back to its pool.
#pragma once
#include <memory>
#include <string>

#include "core/IPoolable.h"
#include "platform/engine/Behaviour.h"
#include "platform/engine/Cloneable.h"
#include "platform/engine/Event.h"
#include "platform/engine/Ref.h"

namespace engine {
class GameObject;
class Renderer;
class Transform;
}  // namespace engine
namespace Qd::Zelvo::Runtime {
class ZelvoPlayer;
}

namespace Vexa::Game::Components::Collectibles {

class CollectibleParticleController final : public engine::Cloneable<CollectibleParticleController, engine::Behaviour>,
                                            public Pooling::IPoolable {
public:
    // Takes the look of the broken part when it has a renderer, else shows the default look.
    void PrepareForCollectibleSpawn(engine::Transform* _layer1BreakPart);
    void SetXP(float _xp) { xpAmount = _xp; }
    void PlayAnimation();

    const std::string& PoolId() const override { return poolId; }
    void SetPoolId(std::string _poolId) override { poolId = std::move(_poolId); }
    void OnGetFromPool() override;
    void OnReturnToPool() override;
    bool operator==(const CollectibleParticleController&) const = default;

    // Raised once per use, on arrival.
    engine::Transient<engine::Event<CollectibleParticleController*>> ActionOnAnimationComplete;

    // Scene values.
    std::string poolId;
    engine::Ref<Qd::Zelvo::Runtime::ZelvoPlayer> fbShow;
    float xpAmount = 0.f;
    engine::Ref<engine::Transform> model;
    engine::Ref<engine::GameObject> visual;
    engine::Ref<engine::Renderer> shardRenderer;

protected:
    void OnDestroy() override { RemoveArrivalHook(); }

private:
    void OnAnimationComplete();
    void RemoveArrivalHook();

    engine::Transient<bool> hasTriggeredXP{false};
    engine::ScopedSubscription arrivalHook;
};

}  // namespace Vexa::Game::Components::Collectibles
