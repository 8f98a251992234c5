// The live-event screens, managers and event levels of the shipped game.
#pragma once

namespace engine {
class Transform;
}

namespace content {

// The event hub, success and fail screens under the canvas.
void BuildEventScreens(engine::Transform* canvas);
// The game-event and premium-card managers, placed in the level scene.
void BuildLiveOpsManagers();
// The event level prefabs the game-event rows name.
void RegisterEventLevels();

}  // namespace content
