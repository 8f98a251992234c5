// Builders of the game's scenes, registered with the scene manager by name.
#pragma once

namespace content {

// "SceneBoot" (the start-up chain, the event bus, the splash, settings and the shader marker),
// "SceneUI" (the top-layer UI, sound and haptics) and "SceneLevel" (wallet, migrations, review, cloud save, notifications).
void RegisterGameScenes();

}  // namespace content
