// Builders of the game's scenes, registered with the scene manager by name.
#pragma once

namespace content {

// "SceneBoot" (the start-up chain, the event bus, the splash, settings, the shader marker and the
// analytics, ad, attribution and store services), "SceneUI" (the top-layer UI, sound and haptics
// with their lists, the ad test screen) and "SceneLevel" (wallet, migrations, review, cloud save,
// notifications, the level).
void RegisterGameScenes();

}  // namespace content
