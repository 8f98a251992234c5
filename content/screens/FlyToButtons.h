// Flights to the main screen's buttons: an icon that flies from its place on a popup to the button
// a fly-to helper names and shrinks away there, retargeted by the helper just before it plays.
#pragma once
#include <glm/vec2.hpp>

namespace engine {
class Sprite;
class Transform;
}  // namespace engine
namespace Qd::Zelvo::Runtime {
class ZelvoPlayer;
}
namespace Vexa::UI::Core::Components::Element {
class UIElement;
}
namespace Vexa::Game::Helpers {
class FlyToButtonAnimHelper;
}

namespace content::screens {

// Adds the flight (its "Position" clip and its shrink) to the popup's show animation, on the
// helper's fbShow; each show aims it at the helper's button first. from is in layer's space.
void AddShowFlight(Vexa::UI::Core::Components::Element::UIElement* popup,
                   Vexa::Game::Helpers::FlyToButtonAnimHelper* helper, engine::Transform* layer, glm::vec2 from,
                   const engine::Sprite* sprite = nullptr);

// The flight as its own player on the helper, for PlayFlight to start.
void AddFlight(Vexa::Game::Helpers::FlyToButtonAnimHelper* helper, engine::Transform* layer, glm::vec2 from,
               const engine::Sprite* sprite = nullptr);
// Aims the helper's flight at its button and plays it.
void PlayFlight(Vexa::Game::Helpers::FlyToButtonAnimHelper* helper);

// The flight's clips on player: the icon "FlyIcon" from the "FlyFrom" point in layer to where the
// clip's end is aimed (as authored, it stays where it starts).
void AddFlightClips(Qd::Zelvo::Runtime::ZelvoPlayer* player, engine::Transform* layer, glm::vec2 from,
                    const engine::Sprite* sprite);

}  // namespace content::screens
