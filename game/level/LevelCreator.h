// Turns the player's progress indices into a built level: picks the era's layout, instantiates
// it under the level container, lays the road for it and hands every placed level object its
// parameters. Also fits the road to the layout's rail-slide zones (road heights).
#pragma once
#include <memory>
#include <optional>
#include <vector>

#include <glm/vec4.hpp>

#include "core/SingletonComponent.h"
#include "platform/engine/Ref.h"

class DB_Era;
class DB_GameEvent;

namespace engine {
class GameObject;
class Material;
class Transform;
class VirtualCamera;
}  // namespace engine

namespace Vexa::Game::Components::RunnerPath {
class RunnerPathController;
}

namespace Vexa::Game::Components::RunnerLevel::LevelCreation {

class LevelCreator final : public Core::Utilities::SingletonComponent<LevelCreator> {
public:
    // Resets the run and builds the current level; every level load calls it.
    void Initialize();
    // Builds the level of the current progress indices; stops silently on a missing row or object.
    void LoadLevel();
    void LoadEventLevel(const DB_GameEvent* gameEvent);
    void ClearLevel();

    // Layout row index for level index i of n layouts: i while i < n, then rows L .. n - 1 in
    // turn, L the era's loop index clamped to 0 .. n - 1; 0 without an era or layouts.
    static int CalculateLevelPrefabIndex(int _levelIndex, const DB_Era* _era, int _levelPrefabCount);
    static int LoopedLayoutIndex(int levelIndex, int levelLoopIndex, int layoutCount);
    void UpdateCameraBackgroundColor(const DB_Era* _era);
    // The first of the fog and base colour properties the material has, else its main colour;
    // opaque white without a material.
    static glm::vec4 GetColorFromMaterial(const engine::Material* _material);

    // After a stick-growth area regenerated its zone's rails: lays the road again for the
    // current zone lengths and aligns the level objects.
    void RegenerateAfterRailZoneChange();
    // The road length for the current zones: the authored length plus how much the last zone's
    // end moved since the build (at least 1).
    float ResolveTargetPathLength(const RunnerPath::RunnerPathController* pathController) const;

    float PathYOffsetBelowLastRail() const { return pathYOffsetBelowLastRail; }

    // The run's cameras, switched between by the camera controller; the sliding one may be absent.
    engine::VirtualCamera* VCamRunner() const { return vCamRunner.get(); }
    engine::VirtualCamera* VCamCleaning() const { return vCamCleaning.get(); }
    engine::VirtualCamera* VCamSliding() const { return vCamSliding.get(); }
    engine::VirtualCamera* VCamLevelStart() const { return vCamLevelStart.get(); }
    engine::VirtualCamera* VCamLevelEnd() const { return vCamLevelEnd.get(); }
    engine::VirtualCamera* VCamLevelEndProgress() const { return vCamLevelEndProgress.get(); }
    engine::GameObject* CurrentLevelRoot() const;

    // Scene values.
    engine::Ref<engine::Transform> LevelContainer;
    engine::Ref<engine::VirtualCamera> vCamRunner;
    engine::Ref<engine::VirtualCamera> vCamCleaning;
    engine::Ref<engine::VirtualCamera> vCamSliding;
    engine::Ref<engine::VirtualCamera> vCamLevelStart;
    engine::Ref<engine::VirtualCamera> vCamLevelEnd;
    engine::Ref<engine::VirtualCamera> vCamLevelEndProgress;
    float railSlideGapBeforeRails = 0.75f;
    float pathYOffsetBelowLastRail = 0.5f;
    float pathZOffsetBeforeFirstRailLevelStartOnly = 0.f;

    std::unique_ptr<engine::Component> Clone() const override;

private:
    void PrepareRoad(engine::GameObject* instance);
    void DeserializeLevelObjects(engine::GameObject* instance, bool includeInactive);
    void AlignLevelItemsToRoadSegments(engine::GameObject* levelRoot, bool preserveItemWorldY);

    std::vector<engine::Ref<engine::GameObject>> placedRoots;
    std::optional<float> initialPathLength;
};

}  // namespace Vexa::Game::Components::RunnerLevel::LevelCreation
