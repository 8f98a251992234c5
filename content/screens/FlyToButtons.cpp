/*
 * Builds an icon and its hidden start point on a layer, then adds a move clip and a shrink clip to
 * a player. That player is either a popup's own show animation or a new one made under the helper.
 * Both routes store it in the helper's fbShow before adding the clips. The helper sets the target
 * just before playback, from the popup's show event on one route and from PlayFlight on the other.
 */
#include "content/screens/FlyToButtons.h"

#include <memory>

#include <glm/vec3.hpp>

#include "animation/ZelvoPlayer.h"
#include "animation/ZelvoTimelineBuilder.h"
#include "animation/ZelvoValue.h"
#include "animation/modules/ZelvoClipPosition.h"
#include "animation/modules/ZelvoClipScale.h"
#include "content/screens/ScreenKit.h"
#include "platform/canvas/Image.h"
#include "platform/canvas/RectTransform.h"
#include "platform/engine/GameObject.h"
#include "ui/framework/FlyToButtonAnimHelpers.h"
#include "ui/framework/UIElement.h"

namespace content::screens {

namespace {

using Qd::Zelvo::Runtime::ZelvoPlayer;
using Qd::Zelvo::Runtime::ZelvoValue;
using Qd::Zelvo::Runtime::ZelvoValueType;
using Qd::Zelvo::Runtime::ZelvoValueVector3Type;

// Length of a standalone flight only; a flight added to a popup's show lasts as long as that show.
constexpr float kFlightSeconds = 0.5f;

// A world position read from the transform at each set-up of the clip.
std::unique_ptr<ZelvoValue<glm::vec3>> WorldPositionOf(engine::Transform* transform) {
    auto value = std::make_unique<ZelvoValue<glm::vec3>>(glm::vec3(0.f));
    value->SetValueType(ZelvoValueType::Target);
    value->SetVector3Type(ZelvoValueVector3Type::Position);
    value->SetTargetTransform(transform);
    return value;
}

}  // namespace

void AddFlightClips(ZelvoPlayer* player, engine::Transform* layer, glm::vec2 from, const engine::Sprite* sprite) {
    if (player == nullptr) return;
    engine::RectTransform* origin = Rect("FlyFrom", layer, from, {1, 1});
    engine::Image* icon = Icon("FlyIcon", layer, from, {120, 120});
    if (sprite != nullptr) icon->SetSprite(sprite);
    // Unseen until a flight starts, and again once it has landed.
    icon->transform()->SetLocalScale(glm::vec3(0.f));
    // Both clips span the whole timeline, so the player's duration must be final before this call.
    const float seconds = player->GetTimelineDuration();
    auto& move =
        Qd::Zelvo::Runtime::AddZelvoClip<Qd::Zelvo::Modules::ZelvoClipPosition>(*player, 0.f, seconds, "Position");
    move.Targets().AddTarget(icon->transform());
    move.SetSpace(Qd::Zelvo::Runtime::ZelvoSpace::World);
    auto& position = move.Position();
    position.SetEnabled(true);
    position.SetInterpolationType(Qd::Zelvo::Runtime::ZelvoInterpolationType::FromZeroToOne);
    // Both ends start on the same point, so a flight that is never aimed shrinks in place.
    position.SetZero(WorldPositionOf(origin));
    position.SetOne(WorldPositionOf(origin));
    auto& shrink =
        Qd::Zelvo::Runtime::AddZelvoClip<Qd::Zelvo::Modules::ZelvoClipScale>(*player, 0.f, seconds, "Shrink");
    shrink.Targets().AddTarget(icon->transform());
    Qd::Zelvo::Runtime::SetZelvoFromTo(shrink.Scale(), glm::vec3(1.f), glm::vec3(0.f));
}

// Without a show animation this returns before touching the helper, leaving its fbShow as it was.
void AddShowFlight(Vexa::UI::Core::Components::Element::UIElement* popup,
                   Vexa::Game::Helpers::FlyToButtonAnimHelper* helper, engine::Transform* layer, glm::vec2 from,
                   const engine::Sprite* sprite) {
    ZelvoPlayer* show = popup->FbShow.get();
    if (show == nullptr) return;
    helper->fbShow = show;
    AddFlightClips(show, layer, from, sprite);
    // The subscription holds a Ref and checks it at each show, since the helper may be gone by
    // then.
    engine::Ref<Vexa::Game::Helpers::FlyToButtonAnimHelper> ref(helper);
    popup->ActionShowStart.Subscribe([ref] {
        if (auto* h = ref.get()) h->SetTargetForPositionClip();
    });
}

void AddFlight(Vexa::Game::Helpers::FlyToButtonAnimHelper* helper, engine::Transform* layer, glm::vec2 from,
               const engine::Sprite* sprite) {
    auto* player = engine::GameObject::Create("FbFly", helper->transform())->AddComponent<ZelvoPlayer>();
    // Set before the clips are added, which read it and so run from 0 to 0.5 seconds.
    player->SetTimelineDuration(kFlightSeconds);
    helper->fbShow = player;
    AddFlightClips(player, layer, from, sprite);
}

// Meant for helpers set up by AddFlight: after AddShowFlight, fbShow is the popup's show, so this
// would play that whole animation. Does nothing without a helper or player.
void PlayFlight(Vexa::Game::Helpers::FlyToButtonAnimHelper* helper) {
    if (helper == nullptr || !helper->fbShow) return;
    helper->SetTargetForPositionClip();
    helper->fbShow->PlayAnimation();
}

}  // namespace content::screens
