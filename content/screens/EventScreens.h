// The live-event screens, managers and event levels of the shipped game.
#pragma once

namespace engine {
class Transform;
}
namespace Vexa::UI::Core::Components::Pagination {
class UIPagination;
}

namespace content {

// The event hub, success and fail screens under the canvas.
void BuildEventScreens(engine::Transform* canvas);
// The game event popup and the popup of what a quick win or sweep paid.
void BuildEventPopups(engine::Transform* canvas);
// The main screen's collection page with the giant-hunt button, and its tab on the bar.
void BuildCollectionPage(engine::Transform* pages, Vexa::UI::Core::Components::Pagination::UIPagination* pagination,
                         engine::Transform* bar);
// The game-event and premium-card managers, placed in the level scene.
void BuildLiveOpsManagers();
// The event level prefabs the game-event rows name.
void RegisterEventLevels();

}  // namespace content
