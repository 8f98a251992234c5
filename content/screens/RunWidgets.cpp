// Small animations of the run's widgets that other builders hang on their objects.
#include "animation/ZelvoPlayer.h"
#include "animation/ZelvoTimelineBuilder.h"
#include "animation/modules/ZelvoClipScale.h"
#include "content/screens/Screens.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Transform.h"

namespace content::screens {

// Builds the player and leaves playing it to the caller. The target should rest at scale 1,
// because the first clip starts from 1 and the second ends there, whatever scale it had before.
Qd::Zelvo::Runtime::ZelvoPlayer* BuildLevelUpPulse(engine::Transform* target) {
    auto* player = engine::GameObject::Create("FbLevelUp", target)->AddComponent<Qd::Zelvo::Runtime::ZelvoPlayer>();
    player->SetTimelineDuration(0.4f);
    auto& grow = Qd::Zelvo::Runtime::AddZelvoClip<Qd::Zelvo::Modules::ZelvoClipScale>(*player, 0.f, 0.2f);
    grow.Targets().AddTarget(target);
    Qd::Zelvo::Runtime::SetZelvoFromTo(grow.Scale(), glm::vec3(1.f), glm::vec3(1.2f));
    // Starts at 0.2 s, just as the growth ends, and from the same 1.2, so the scale has no jump
    // halfway.
    auto& shrink = Qd::Zelvo::Runtime::AddZelvoClip<Qd::Zelvo::Modules::ZelvoClipScale>(*player, 0.2f, 0.2f);
    shrink.Targets().AddTarget(target);
    Qd::Zelvo::Runtime::SetZelvoFromTo(shrink.Scale(), glm::vec3(1.2f), glm::vec3(1.f));
    return player;
}

}  // namespace content::screens
