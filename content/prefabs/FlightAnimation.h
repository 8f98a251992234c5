// The flight of a pooled particle to the run screen: the model pops up from where the particle
// was taken, then flies to its end ("Position2"), which the particle turns to its run-screen
// widget before each flight. As authored the flight comes back to the particle's own place.
#pragma once

namespace engine {
class Transform;
}
namespace Qd::Zelvo::Runtime {
class ZelvoPlayer;
}

namespace content {

Qd::Zelvo::Runtime::ZelvoPlayer* AddFlightAnimation(engine::Transform* root, engine::Transform* model, float pop,
                                                    float seconds);

}  // namespace content
