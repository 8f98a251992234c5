// A shard of a collectible pile: taken from its pool where a part broke, it plays its flight
// animation to the run screen and, on arrival, adds its water-jet XP once, tells the pile and
// goes back to its pool.
#pragma once
#include <memory>
#include <string>

#include "game/track/FlightParticle.h"

namespace engine {
class GameObject;
class Renderer;
}  // namespace engine

namespace Vexa::Game::Components::Collectibles {

class CollectibleParticleController final : public engine::Cloneable<CollectibleParticleController, FlightParticle> {
public:
    // Takes the look of the broken part when it has a renderer, else shows the default look.
    void PrepareForCollectibleSpawn(engine::Transform* _layer1BreakPart);
    void SetXP(float _xp) { xpAmount = _xp; }
    // Flies to the run screen. The XP is the run's: a shard of a run that has ended, or that
    // ends while it flies, lands without it.
    void PlayAnimation();

    void OnGetFromPool() override;
    void OnReturnToPool() override;
    bool operator==(const CollectibleParticleController&) const = default;

    // Raised once per use, on arrival.
    engine::Transient<engine::Event<CollectibleParticleController*>> ActionOnAnimationComplete;

    // Scene values.
    float xpAmount = 0.f;
    engine::Ref<engine::GameObject> visual;
    engine::Ref<engine::Renderer> shardRenderer;

private:
    engine::Transform* FlightTarget() const override;
    void Land() override;

    engine::Transient<bool> hasTriggeredXP{false};
    engine::ScopedSubscription levelFinishListening;
};

}  // namespace Vexa::Game::Components::Collectibles
