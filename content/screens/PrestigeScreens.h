// The prestige layouts: the prestige button and the post-prestige presentation on the stages
// page, the prestige popup with one row per prestige stat, the confirmation and the info popup.
#pragma once

namespace engine {
class Transform;
}

namespace content::screens {

void BuildPrestigeScreens(engine::Transform* canvas, engine::Transform* stagesContainer);

}  // namespace content::screens
