// The flow screens and popups of the UI scene, one builder each, laid out for the 1080x1920
// reference canvas. BuildScreens places them all (and the event system) under the UI canvas.
#pragma once
#include <filesystem>

namespace Qd::Zelvo::Runtime {
class ZelvoPlayer;
}
namespace engine {
class Scene;
class Transform;
}  // namespace engine

namespace content {

void BuildScreens(engine::Scene& scene, engine::Transform* canvas);

namespace screens {
// In drawing order: later ones cover earlier ones.
void BuildMainScreen(engine::Transform* canvas);
void BuildRunScreen(engine::Transform* canvas);
void BuildCompleteScreen(engine::Transform* canvas);
void BuildEraCompleteScreen(engine::Transform* canvas);
void BuildFailScreen(engine::Transform* canvas);
void BuildSettingsPopup(engine::Transform* canvas);
void BuildEnergyPopup(engine::Transform* canvas);
void BuildNextEraPopup(engine::Transform* canvas);
void BuildEraInfoPopup(engine::Transform* canvas);
void BuildCloudSavePrompt(engine::Transform* canvas);
void BuildFloatingTexts(engine::Transform* canvas);
void BuildAlertToasts(engine::Transform* canvas);
void BuildTransitionScreen(engine::Transform* canvas);
void BuildRenderStatsLabel(engine::Transform* canvas);
// The developer overlays (the render stats label) are built only while this is on (--dev-overlays).
void SetDeveloperOverlays(bool shown);
bool DeveloperOverlays();
// The skill card templates, registered with Resources under the rarity rows' names.
void RegisterSkillCards();
// The sprites the shipped table rows name, from their content folder.
void RegisterUISprites(const std::filesystem::path& databaseDir);
// A short grow-and-back pulse of target, built under it.
Qd::Zelvo::Runtime::ZelvoPlayer* BuildLevelUpPulse(engine::Transform* target);
}  // namespace screens

}  // namespace content
