/*
 * Runs one animated flight and turns its end into a single landing. Completion and stop both lead
 * to Arrive, and inFlight lets only the first of them through to Land. Subclasses supply the
 * target and what landing does.
 */
#include "game/track/FlightParticle.h"

#include <glm/gtc/quaternion.hpp>

#include "animation/ZelvoPlayer.h"
#include "animation/ZelvoPlayerEvents.h"
#include "animation/modules/ZelvoClipPosition.h"
#include "game/track/ZelvoReflectionCache.h"
#include "platform/engine/Transform.h"

namespace Vexa::Game::Components::Collectibles {

void FlightParticle::Fly() {
    Qd::Zelvo::Runtime::ZelvoPlayer* show = fbShow.get();
    if (!show) {
        // Nothing to fly: land at once, so the payload is not lost and the particle goes home.
        Land();
        return;
    }
    SetTarget(FlightTarget());
    RemoveArrivalHook();
    // A run still going ends before the hooks are on, so that its stop is not this flight's.
    if (show->IsPlayingRequested()) show->StopAnimation();
    if (auto* events = show->GetZelvoPlayerEvents()) {
        // The hooks hold a checked reference, so an event arriving after the particle is destroyed
        // does nothing.
        engine::Ref<FlightParticle> self(this);
        arrivalHook = events->AddOnCompletePlayingScoped([self] {
            if (self) self->Arrive();
        });
        stopHook = events->AddOnStopScoped([self] {
            if (self) self->Arrive();
        });
    }
    // Set before playing, so an animation that ends inside PlayAnimation still counts as an
    // arrival.
    inFlight = true;
    show->PlayAnimation();
}

void FlightParticle::Arrive() {
    if (!inFlight) return;
    // Hooks go first because Land may stop the animation again, which would otherwise re-enter
    // here.
    RemoveArrivalHook();
    Land();
}

void FlightParticle::SetTarget(engine::Transform* target) {
    Qd::Zelvo::Runtime::ZelvoPlayer* show = fbShow.get();
    if (!show) return;
    for (const auto& clip : show->GetClips()) {
        auto* update = dynamic_cast<Qd::Zelvo::Modules::ZelvoClipPositionUpdate*>(clip.get());
        // Only the first position clip with this name is retargeted; without one, the clips stay
        // as authored.
        if (update == nullptr || update->ClipName() != "Position2") continue;
        ZelvoReflectionCache::SetPositionTarget(&update->Position(), target);
        return;
    }
}

void FlightParticle::RemoveArrivalHook() {
    inFlight = false;
    arrivalHook.Reset();
    stopHook.Reset();
}

void FlightParticle::ResetPose() {
    // The root's position and rotation are left alone; only its scale and the model's local pose
    // are reset.
    transform()->SetLocalScale(glm::vec3(1.f));
    if (auto* m = model.get()) {
        m->SetLocalScale(glm::vec3(1.f));
        m->SetLocalPosition(glm::vec3(0.f));
        m->SetLocalRotation(glm::quat(1.f, 0.f, 0.f, 0.f));
    }
}

}  // namespace Vexa::Game::Components::Collectibles
