// The blessings and funds of the shipped game: their managers in the level scene, their popups
// under the UI canvas, and their hub buttons on the stages page.
#pragma once

namespace engine {
class Transform;
}

namespace content {

// The blessings and fund managers, placed in the level scene.
void BuildBlessingFundManagers();
// The blessings popup (with its card template) and the funds popup (with its row template).
void BuildBlessingFundPopups(engine::Transform* canvas);
// "ButtonBlessings" and "ButtonFunds" on the stages page.
void BuildBlessingFundButtons(engine::Transform* stagesContainer);

}  // namespace content
