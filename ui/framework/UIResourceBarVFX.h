// The canvas fly-in of a resource bar: drives a UI particle image from an emitter to the bar's
// icon, starts the bar's count-up when the first particle lands and removes itself after the last.
#pragma once
#include <cstdint>

#include "platform/engine/Behaviour.h"
#include "platform/engine/Cloneable.h"
#include "platform/engine/Event.h"
#include "platform/engine/Ref.h"

namespace engine {
class ParticleImage;
class Transform;
}  // namespace engine

namespace Vexa::UI::Core::Components::ResourceBar {

class UIResourceBar;

class UIResourceBarVFX : public engine::Cloneable<UIResourceBarVFX> {
public:
    void Setup(int particleAmount, std::int64_t endValue, engine::Transform* emitterTransform,
               UIResourceBar* resourceBar);

    void OnFirstParticleFinished();
    void OnAnyParticleFinished();
    void OnLastParticleFinished();

    engine::ParticleImage* FlyInParticles() const { return flyInParticles.get(); }

    engine::Ref<engine::ParticleImage> flyInParticles;
    engine::Ref<UIResourceBar> resourceBar;
    std::int64_t endValue = 0;

    bool operator==(const UIResourceBarVFX&) const = default;

protected:
    // A fly-in cut short before its first particle landed still counts the bar up.
    void OnDisable() override { CountUpIfWaiting(); }
    void OnDestroy() override { CountUpIfWaiting(); }

private:
    void CountUpIfWaiting();

    engine::ScopedSubscription _first, _any, _last;
    engine::Transient<bool> _waitingForFirst{false};  // flying, the bar not yet counting up
};

}  // namespace Vexa::UI::Core::Components::ResourceBar
