#include "game/track/FlightParticle.h"

#include <glm/gtc/quaternion.hpp>

#include "animation/ZelvoPlayer.h"
#include "animation/ZelvoPlayerEvents.h"
#include "platform/engine/Transform.h"

namespace Vexa::Game::Components::Collectibles {

void FlightParticle::Fly() {
    Qd::Zelvo::Runtime::ZelvoPlayer* show = fbShow.get();
    if (!show) {
        Land();
        return;
    }
    // The flight ends at its run-screen target once the run screen is in the game; until then
    // the animation keeps its authored end.
    RemoveArrivalHook();
    if (auto* events = show->GetZelvoPlayerEvents()) {
        engine::Ref<FlightParticle> self(this);
        arrivalHook = events->AddOnCompletePlaying([self] {
            if (self) self->Land();
        });
    }
    show->PlayAnimation();
}

void FlightParticle::RemoveArrivalHook() {
    if (arrivalHook == 0) return;
    if (auto* show = fbShow.get())
        if (auto* events = show->GetZelvoPlayerEvents()) events->RemoveOnCompletePlaying(arrivalHook);
    arrivalHook = 0;
}

void FlightParticle::ResetPose() {
    transform()->SetLocalScale(glm::vec3(1.f));
    if (auto* m = model.get()) {
        m->SetLocalScale(glm::vec3(1.f));
        m->SetLocalPosition(glm::vec3(0.f));
        m->SetLocalRotation(glm::quat(1.f, 0.f, 0.f, 0.f));
    }
}

}  // namespace Vexa::Game::Components::Collectibles
