/*
 * Builds a level in two stages: it resolves and checks the layout first, then clears the old level
 * and places a copy under LevelContainer. LoadLevel finds the layout through the player's
 * timeline, era and level indices, while LoadEventLevel takes it from an event. Initialize wraps
 * LoadLevel with the reset of player, weapon slots, skills and cameras. The placed copy is
 * recorded in placedRoots, whose first entry is the current level, and ClearLevel empties that
 * list together with the rail slide state.
 */
#include "game/level/LevelCreator.h"

#include <algorithm>
#include <fmt/format.h>
#include <limits>
#include <string>

#include "core/LogSystem.h"
#include "data/core/DB_PlayerProgress.h"
#include "data/core/DB_Timeline.h"
#include "data/core/ProgressCalculators.h"
#include "data/events/DB_GameEvent.h"
#include "data/world/DB_CameraSettings.h"
#include "data/world/DB_Era.h"
#include "data/world/DB_LevelPrefab.h"
#include "game/boot/ScreenHooks.h"
#include "game/combat/PlayerWeaponSpawner.h"
#include "game/finish/LevelEndController.h"
#include "game/finish/SkillManager.h"
#include "game/inventory/WeaponSlotManager.h"
#include "game/inventory/WeaponSlotUI.h"
#include "game/level/RailSlideLayout.h"
#include "game/level/RoadHeightManager.h"
#include "game/level/RunnerObject.h"
#include "game/level/RunnerPathController.h"
#include "game/runner/CharacterManager.h"
#include "game/runner/PlayerController.h"
#include "platform/engine/Application.h"
#include "platform/engine/Camera.h"
#include "platform/engine/Debug.h"
#include "platform/tabledb/Fields.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Instantiate.h"
#include "platform/engine/SceneManager.h"
#include "platform/engine/Transform.h"
#include "platform/render/Material.h"
#include "platform/render/camera/VirtualCamera.h"

namespace Vexa::Game::Components::RunnerLevel::LevelCreation {

using RunnerPath::RunnerPathController;

// The result only says whether a level was built; the resets before it happen either way. Player,
// slot manager and skill manager are each optional, and a missing one just skips its part.
bool LevelCreator::Initialize() {
    auto* player = engine::SceneManager::FindFirstObjectByType<Player::PlayerController>();
    if (player != nullptr) player->Init();
    auto* slots = Managers::WeaponSlotManager::TryGetInstance();
    if (slots != nullptr)
        for (const auto& slot : slots->weaponSlots)
            if (slot) slot->ClearIcon();
    if (player != nullptr && player->playerWeaponSpawner) player->playerWeaponSpawner->ResetWeapons();
    // Comes after the icons are cleared and the weapons reset, so the slots are refreshed from the
    // new state and not from the last level's.
    if (slots != nullptr) slots->RefreshAllSlots();
    if (auto* skills = Managers::SkillManager::TryGetInstance()) skills->ClearAllSkills();

    if (vCamLevelEnd) vCamLevelEnd->gameObject()->SetActive(false);
    if (vCamRunner) vCamRunner->gameObject()->SetActive(true);
    if (vCamSliding) vCamSliding->gameObject()->SetActive(false);
    const bool built = LoadLevel();

    // The level-end progress camera watches the new level's end.
    engine::GameObject* root = CurrentLevelRoot();
    // Looked up after LoadLevel, because a successful load replaces the root. If the load failed
    // on its data, the old level is still placed and the camera follows that one's end.
    RunnerPathController* path = root != nullptr ? root->GetComponentInChildren<RunnerPathController>(false) : nullptr;
    if (vCamLevelEndProgress && path != nullptr && path->GetLevelEndController() != nullptr)
        vCamLevelEndProgress->SetFollow(path->GetLevelEndController()->transform());
    return built;
}

// Calls for characters other than the main one are ignored, so they cannot take the camera away
// from it.
void LevelCreator::SetSlidingFollow(Characters::CharacterManager* character) {
    if (!vCamSliding || character == nullptr || !character->IsMainCharacter()) return;
    vCamSliding->SetFollow(character->transform());
    vCamSliding->SetLookAt(character->transform());
}

engine::GameObject* LevelCreator::CurrentLevelRoot() const {
    return placedRoots.empty() ? nullptr : placedRoots.front().get();
}

int LevelCreator::CalculateLevelPrefabIndex(int _levelIndex, const DB_Era* _era, int _levelPrefabCount) {
    if (_era == nullptr) return 0;
    return LoopedLayoutIndex(_levelIndex, _era->LevelLoopIndex(), _levelPrefabCount);
}

// Plays the layouts once in order, then repeats those from levelLoopIndex on. With 5 layouts and a
// loop index of 2, levels 0 to 4 map to themselves, 5, 6 and 7 give 2, 3 and 4, and 8 gives 2
// again. A negative level index comes back unchanged, so the caller has to check the range.
int LevelCreator::LoopedLayoutIndex(int levelIndex, int levelLoopIndex, int layoutCount) {
    const int n = layoutCount;
    if (n <= 0) return 0;
    if (levelIndex < n) return levelIndex;
    // Keeping loop at n - 1 or below makes n - loop at least 1, so the modulo never divides by
    // zero. A loop index past the end repeats the last layout.
    const int loop = std::clamp(levelLoopIndex, 0, n - 1);
    return loop + (levelIndex - n) % (n - loop);
}

bool LevelCreator::LoadLevel() {
    // Logs and returns false in one step, so that each check below can leave with a single return.
    auto fail = [](const std::string& why) {
        engine::Debug::LogError("[LevelCreator] LoadLevel: " + why);
        return false;
    };
    const DB_PlayerProgress* progress = DB_PlayerProgress::E_Default();
    if (progress == nullptr) return fail("no player progress row.");
    const int t = progress->CurrentTimelineIndex();
    const int e = progress->CurrentEraIndex();
    const int i = progress->CurrentLevelIndex();
    // The index is checked against the row count before the lookup, which lets the log tell an
    // index out of range from a missing row.
    if (t < 0 || t >= DB_Timeline::CountEntities()) return fail(fmt::format("timeline index {} is out of range.", t));
    const DB_Timeline* timeline = Core::Data::TimelineAt(t);
    if (timeline == nullptr) return fail(fmt::format("timeline {} is missing.", t));
    const std::vector<DB_Era*> eras = Core::Data::ErasOfTimeline(timeline);
    if (e < 0 || e >= static_cast<int>(eras.size()))
        return fail(fmt::format("era index {} is out of range for timeline {}.", e, timeline->name()));
    const DB_Era* era = eras[e];
    const std::vector<DB_LevelPrefab*> layouts = era->LevelPrefab();
    if (layouts.empty()) return fail("era " + era->name() + " has no level layouts.");
    const int index = CalculateLevelPrefabIndex(i, era, static_cast<int>(layouts.size()));
    // The range test also catches a negative level index passed through by the loop rule; a row
    // inside the range may still be null.
    if (index < 0 || index >= static_cast<int>(layouts.size()) || layouts[index] == nullptr)
        return fail(fmt::format("era {} has no layout row at {}.", era->name(), index));
    engine::GameObject* layoutObject = layouts[index]->LevelPrefab();
    if (layoutObject == nullptr)
        return fail(fmt::format("layout {} of era {} has no template (\"{}\" is not registered or did not build).",
                                layouts[index]->name(), era->name(),
                                DB_LevelPrefab::_LevelPrefab()->Path(layouts[index]->RowIndex())));

    UpdateCameraBackgroundColor(era);
    // The layout checks are done by this point, so bad progress or era data leaves the old level
    // in place instead of an empty container.
    ClearLevel();
    if (!engine::Application::isPlaying()) return false;  // nothing is placed outside play
    engine::GameObject* instance = engine::Instantiate(layoutObject, LevelContainer.get());
    if (instance == nullptr) return fail("the layout could not be copied into the level container.");
    placedRoots.emplace_back(instance);

    const bool hasZones = PrepareRoad(instance);
    DeserializeLevelObjects(instance, true);
    RunnerPathController* path = CurrentPathController();
    // Without zones or a usable path the items are aligned right away. Otherwise that is left out
    // and the rail slide phases are applied by a coroutine.
    if (!hasZones || path == nullptr || path->GetRunnerPathGenerator() == nullptr) {
        AlignLevelItemsToRoadSegments(instance, false);
    } else if (engine::Application::isPlaying()) {
        // Raised before the coroutine starts, so that its code finds the flag already set however
        // early it runs.
        railSlideLoadYPhasePending = true;
        StartCoroutine(CoDeferredApplyAllRailSlideForwardPhasesOnLoad());
    }
    CheckTutorials();
    return true;
}

void LevelCreator::CheckTutorials() {
    // The hook may be empty, so it is tested before it is called.
    if (const auto& check = ScreenHooks::CheckTutorials()) check();
}

void LevelCreator::DeserializeLevelObjects(engine::GameObject* instance, bool includeInactive) {
    // LoadLevel includes inactive objects here, while LoadEventLevel leaves them out.
    for (RunnerObject* object : instance->GetComponentsInChildren<RunnerObject>(includeInactive))
        object->DeserializeParameters(nullptr);
}

// Reads neither the player's progress nor an era, so the camera background stays as it was. A
// missing event or layout returns before ClearLevel, which keeps the current level.
void LevelCreator::LoadEventLevel(const DB_GameEvent* gameEvent) {
    if (gameEvent == nullptr) {
        engine::Debug::LogError("[LevelCreator] LoadEventLevel: gameEvent is null.");
        return;
    }
    engine::GameObject* layoutObject = gameEvent->LevelPrefab();
    if (layoutObject == nullptr) {
        engine::Debug::LogError("[LevelCreator] LoadEventLevel: LevelPrefab is null for event '" + gameEvent->name() +
                                "'.");
        return;
    }
    ClearLevel();
    if (!engine::Application::isPlaying()) return;
    engine::GameObject* instance = engine::Instantiate(layoutObject, LevelContainer.get());
    if (instance == nullptr) return;
    placedRoots.emplace_back(instance);
    RunnerPathController* path = instance->GetComponentInChildren<RunnerPathController>(false);
    // The length comes from the layout's own path controller; one of zero or less means the road
    // is not initialized here.
    if (path != nullptr && path->pathLength > 0.f) path->InitializeEverything(path->pathLength, nullptr);
    DeserializeLevelObjects(instance, false);
    CheckTutorials();
}

void LevelCreator::ClearLevel() {
    // Outside play the container's children stay, but the list and the rail slide state below are
    // still reset.
    if (engine::Application::isPlaying() && LevelContainer) {
        std::vector<engine::GameObject*> children;
        // Gathered into a list first, so destroying a child cannot upset the walk by index.
        for (int c = 0; c < LevelContainer->childCount(); ++c)
            children.push_back(LevelContainer->GetChild(c)->gameObject());
        for (engine::GameObject* child : children) engine::Destroy(child);
    }
    placedRoots.clear();
    ResetRailSlideState();
}

void LevelCreator::UpdateCameraBackgroundColor(const DB_Era* _era) {
    // The background colour is optional: each missing piece on the way to the camera ends the
    // method quietly, without holding up the level load.
    if (_era == nullptr || _era->EraFogMaterial() == nullptr) return;
    const DB_CameraSettings* settings = DB_CameraSettings::GetEntity(std::string("Main"));
    if (settings == nullptr || settings->Camera() == nullptr) return;
    engine::Camera* camera = settings->Camera()->GetComponent<engine::Camera>();
    if (camera == nullptr) return;
    camera->SetBackgroundColor(GetColorFromMaterial(_era->EraFogMaterial()));
}

glm::vec4 LevelCreator::GetColorFromMaterial(const engine::Material* _material) {
    if (_material == nullptr) return {1.f, 1.f, 1.f, 1.f};
    // The first property the material has wins, so one with both _BaseColor and _Color gives
    // _BaseColor. If it has none of them, the material's own color() is used.
    for (const char* property : {"_FogColor", "_BaseColor", "_Color", "_TintColor", "_MainColor"})
        if (_material->HasProperty(property)) return _material->GetColor(property);
    return _material->color();
}

}  // namespace Vexa::Game::Components::RunnerLevel::LevelCreation
