// Turns the player's progress indices into a built level: picks the era's layout, instantiates
// it under the level container, lays the road for it and hands every placed level object its
// parameters. Also fits the road to the layout's rail-slide zones (road heights).
#pragma once
#include <map>
#include <memory>
#include <optional>
#include <vector>

#include <glm/vec3.hpp>
#include <glm/vec4.hpp>

#include "core/SingletonComponent.h"
#include "game/level/RailSlideGap.h"
#include "platform/engine/Cloneable.h"
#include "platform/engine/Ref.h"
#include "platform/engine/Routine.h"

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
namespace Vexa::Game::Components::RailSlideZones {
class RailSlideController;
}
namespace Vexa::Game::Components::Characters {
class CharacterManager;
}

namespace Vexa::Game::Components::RunnerLevel::LevelCreation {

class LevelCreator final : public engine::Cloneable<LevelCreator, Core::Utilities::SingletonComponent<LevelCreator>> {
public:
    // Resets the run and builds the current level; every level load calls it.
    // False when no level was placed (the reason is logged).
    bool Initialize();
    // Builds the level of the current progress indices; stops silently on a missing row or object.
    bool LoadLevel();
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

    // Rail-slide zones (LevelCreatorRailSlide.cpp). The road is fitted to the zones: each zone
    // gets a road gap, the road behind it lies at its landing height, and everything ahead of
    // it moves by its length; the road heights are published through RoadHeightManager.
    using RailZone = RailSlideZones::RailSlideController;
    using ZoneList = std::vector<RailZone*>;

    // After a stick-growth area regenerated its zone's rails: lays the road again for the
    // current zone lengths and aligns the level objects.
    void RegenerateAfterRailZoneChange();
    // After the squad entered a stick-growth area: moves the forward region by how much its
    // zone's length changed since it was last applied.
    void NotifyStickGrowthRailZSpanSyncFromWater(engine::Component* stickGrowthArea);
    void NotifyStickGrowthForwardRegionZPhase(engine::Component* stickGrowthArea);
    bool TryGetGroundSegmentExtraLengthWorldZ(RailZone* zone, float& deltaWorldZ) const;

    // The road length for the current zones: the authored length plus how much the last zone's
    // end moved since the build (at least 1).
    float ResolveTargetPathLength(const RunnerPath::RunnerPathController* pathController) const;
    float ResolveTargetPathLength(const RunnerPath::RunnerPathController* pathController,
                                  const ZoneList& railZones) const;
    // Gaps (start, end, road height after) in the road generator's local z; lifts the zones
    // and publishes the road heights. zonesToApply limits how many zones count (all when < 0).
    RunnerPath::RailSlideGapList BuildRailSlideGaps(RunnerPath::RunnerPathController* pathController,
                                                    const ZoneList& railZones,
                                                    engine::GameObject* restoreLevelRootFirst = nullptr,
                                                    int zonesToApply = -1);
    // The same gaps with running heights, without moving anything.
    RunnerPath::RailSlideGapList ComputeRailSlideGapLayoutPreview(RunnerPath::RunnerPathController* pathController,
                                                                  const ZoneList& railZones) const;
    static float GetLastRailZoneEndZ(const ZoneList& railZones);
    static float GetZoneEffectiveWorldStartZ(RailZone* zone);
    static float GetZoneEffectiveWorldEndZ(RailZone* zone);
    static float GetLastRailWorldYForZone(RailZone* zone);
    // The zones of a level root (inactive ones too) in order of their effective start.
    static ZoneList RailZonesInOrder(engine::GameObject* levelRoot);
    void RestoreRailSlideZonesToCapturedInitialHeights(engine::GameObject* levelRoot);
    void AlignLevelItemsToRoadSegments(engine::GameObject* levelRoot, bool preserveItemWorldY);
    bool TryApplyRailSlideForwardRegionYPhase(RailZone* zone);
    bool TryCompleteRailSlideForwardRegionZPhaseForZone(RailZone* zone);
    bool TryApplyRailSlideForwardZSpanDeltaFromCurrentWaterLayout(RailZone* zone);

    // Phase state, for the rail slide and tests.
    int RailSlideForwardApplyNextIndex() const { return railSlideForwardApplyNextIndex; }
    bool IsRailSlideLoadPhasePending() const { return railSlideLoadYPhasePending; }
    bool IsAwaitingStickZPhase() const { return railSlideAwaitingStickZPhase; }

    float PathYOffsetBelowLastRail() const { return pathYOffsetBelowLastRail; }

    // The run's cameras, switched between by the camera controller; the sliding one may be absent.
    engine::VirtualCamera* VCamRunner() const { return vCamRunner.get(); }
    engine::VirtualCamera* VCamCleaning() const { return vCamCleaning.get(); }
    engine::VirtualCamera* VCamSliding() const { return vCamSliding.get(); }
    engine::VirtualCamera* VCamLevelStart() const { return vCamLevelStart.get(); }
    engine::VirtualCamera* VCamLevelEnd() const { return vCamLevelEnd.get(); }
    engine::VirtualCamera* VCamLevelEndProgress() const { return vCamLevelEndProgress.get(); }
    engine::GameObject* CurrentLevelRoot() const;
    // The sliding camera follows and looks at the main character; other characters are ignored.
    void SetSlidingFollow(Characters::CharacterManager* character);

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

    bool operator==(const LevelCreator&) const = default;

private:
    // The tutorial looks at the built level: due steps show, finished ones hide.
    static void CheckTutorials();
    // Returns whether the layout has rail-slide zones (their phases then follow the build).
    bool PrepareRoad(engine::GameObject* instance);
    void DeserializeLevelObjects(engine::GameObject* instance, bool includeInactive);
    void ResetRailSlideState();
    bool CanTryRailSlide(RailZone* zone) const;
    RunnerPath::RunnerPathController* CurrentPathController() const;
    int ZoneIndex(RailZone* zone) const;
    glm::vec3 LengthVectorRunnerLocal(RailZone* zone, const RunnerPath::RailSlideGapList& preview, int index,
                                      bool withStartOnlyOffset) const;
    engine::Routine CoDeferredApplyAllRailSlideForwardPhasesOnLoad();
    engine::Routine CoDeferredApplyNextRailSlideYPhaseAfterZ(int nextIndex);

    engine::Transient<std::vector<engine::Ref<engine::GameObject>>> placedRoots;
    engine::Transient<std::map<RailZone*, float>> initialZoneYPositions;
    engine::Transient<std::optional<float>> initialLevelEndY;
    engine::Transient<std::optional<float>> initialLastRailZoneEndZ;
    engine::Transient<std::optional<float>> initialPathLength;
    engine::Transient<int> railSlideForwardApplyNextIndex{0};
    engine::Transient<bool> railSlideAwaitingStickZPhase{false};
    engine::Transient<glm::vec3> railSlidePendingZOffsetRunnerLocal{0.f};
    engine::Transient<bool> railSlideLoadYPhasePending{false};
    engine::Transient<bool> railSlideBatchApplyForwardRegionsOnLoad{false};
    engine::Transient<std::map<RailZone*, glm::vec3>> railSlideAppliedForwardZSpanRunnerByZone;
};

}  // namespace Vexa::Game::Components::RunnerLevel::LevelCreation
