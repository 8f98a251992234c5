/*
 * Builds a play-once timeline of two clips on a new child of root and returns its player. Both
 * clips move the model: the first lifts it by pop, the second starts where that ends and takes it
 * to a target transform.
 */
#include "content/prefabs/FlightAnimation.h"

#include <memory>

#include <glm/vec3.hpp>

#include "animation/ZelvoPlayer.h"
#include "animation/ZelvoTimelineBuilder.h"
#include "animation/ZelvoValue.h"
#include "animation/modules/ZelvoClipPosition.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Transform.h"

namespace content {

using namespace Qd::Zelvo::Runtime;

ZelvoPlayer* AddFlightAnimation(engine::Transform* root, engine::Transform* model, float pop, float seconds) {
    auto* player = engine::GameObject::Create("FbShow", root)->AddComponent<ZelvoPlayer>();
    player->SetTimelineDuration(seconds);
    player->SetPlayLoopType(ZelvoPlayLoopType::Once);
    // The pop takes 30% of the time and the flight the rest: 1 second splits into 0.3 and 0.7.
    const float popSeconds = seconds * 0.3f;
    auto& up = AddZelvoClip<Qd::Zelvo::Modules::ZelvoClipPosition>(*player, 0.f, popSeconds, "Position");
    up.Targets().AddTarget(model);
    up.SetSpace(ZelvoSpace::Self);
    SetZelvoFromCurrent(up.Position(), ZelvoInterpolationType::FromCurrentByOne, glm::vec3(0.f, pop, 0.f));
    auto& fly = AddZelvoClip<Qd::Zelvo::Modules::ZelvoClipPositionUpdate>(*player, popSeconds, seconds - popSeconds,
                                                                          "Position2");
    fly.Targets().AddTarget(model);
    fly.SetSpace(ZelvoSpace::World);
    SetZelvoFromCurrent(fly.Position(), ZelvoInterpolationType::FromCurrentToOne, glm::vec3(0.f));
    // Replaces the zero end point set above with one taken from root's position, so the end
    // follows a transform instead of a fixed point.
    auto end = std::make_unique<ZelvoValue<glm::vec3>>(glm::vec3(0.f));
    end->SetValueType(ZelvoValueType::Target);
    end->SetVector3Type(ZelvoValueVector3Type::Position);
    end->SetTargetTransform(root);
    fly.Position().SetOne(std::move(end));
    return player;
}

}  // namespace content
