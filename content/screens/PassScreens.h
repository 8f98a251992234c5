// The event pass and the season pass in the shipped game: their popups, the event pass banner
// and the season pass button on the stages page, and the managers.
#pragma once

namespace engine {
class Transform;
}

namespace content {

// The popups under the canvas, and the banner and button on the main screen's stages page.
void BuildPassScreens(engine::Transform* canvas);
// The event pass manager, placed in the level scene, and the season pass's start-up and shop
// hooks (that manager is made on demand).
void BuildPassManagers();

}  // namespace content
