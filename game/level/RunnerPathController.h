// The procedural parts of one level's road, built in one call: the road mesh and colliders,
// the edges along both sides, the conveyor and the era environment. Every level template carries one; the
// controller of the level being built is the scene's Instance.
#pragma once
#include <memory>
#include <vector>

#include <glm/vec3.hpp>

#include "core/SingletonComponent.h"
#include "game/level/RailSlideGap.h"
#include "platform/engine/Cloneable.h"
#include "platform/engine/Ref.h"

namespace engine {
class Transform;
}
namespace Vexa::Game::Components::LevelEnd {
class LevelEndController;
}

namespace Vexa::Game::Components::RunnerPath {

namespace Conveyor {
class ConveyorController;
class ConveyorPathGenerator;
}  // namespace Conveyor
class EnvironmentGenerator;
class RunnerEdgePlacer;
class RunnerPathGenerator;

class RunnerPathController final
    : public engine::Cloneable<RunnerPathController, Core::Utilities::SingletonComponent<RunnerPathController>> {
public:
    static constexpr float EdgeSpacingOnBuild = 6.f;

    RunnerPathGenerator* GetRunnerPathGenerator() const { return runnerPathGenerator.get(); }
    RunnerEdgePlacer* GetRunnerEdgePlacer() const { return runnerEdgePlacer.get(); }
    EnvironmentGenerator* GetEnvironmentGenerator() const { return environmentGenerator.get(); }
    Conveyor::ConveyorPathGenerator* GetConveyorPathGenerator() const { return conveyorPathGenerator.get(); }
    Conveyor::ConveyorController* GetConveyorController() const { return conveyorController.get(); }
    LevelEnd::LevelEndController* GetLevelEndController() const { return levelEndController.get(); }
    bool IsInitialized() const { return isInitialized; }

    void InitializeEverything(float _pathLength) { InitializeEverything(_pathLength, nullptr); }
    // gaps may be null or empty: then the plain road and plain edges are built.
    void InitializeEverything(float _pathLength, const RailSlideGapList* gaps);
    void ApplyRailSlideGapLayoutOnly(float _pathLength, const RailSlideGapList* gaps) {
        InitializeEverything(_pathLength, gaps);
    }
    void GenerateRunnerPath(float _pathLength);
    void GenerateConveyorPath(float _pathLength);
    void StartConveyor();
    void PauseConveyor();
    void ResumeConveyor();
    void StopConveyor();
    void ClearAllExistingEdgesInHierarchy();

    // Forward-region offset: everything of the level beyond a cut plane moves by an offset given
    // in the controller's local frame (ControllerForwardRegion.cpp).
    void RegisterLastEnteredRailSlideZone(engine::Transform* railSlideZoneTransform);
    engine::Transform* GetEffectiveCharacterAnchor() const;
    void RefreshForwardRegionAutoReferences();
    bool CanApplyForwardRegionOffset() const;
    void ApplyForwardRegionOffset();
    // The cut is the source's world position: without one, the last entered zone, else the anchor.
    void ApplyForwardRegionOffset(const glm::vec3& offsetPathLocal, engine::Transform* cutPlaneWorldPositionSource);
    void ApplyForwardRegionOffset(const glm::vec3& offsetPathLocal, const glm::vec3& cutPlaneWorldPosition);
    // Inside a batch the recombine of merged meshes waits for EndCombineBatch.
    void BeginCombineBatch() { combineBatchActive = true; }
    void EndCombineBatch();
    void RequestCombinersRefresh();
    bool IsCombineBatchActive() const { return combineBatchActive; }
    bool IsCombinersRefreshPending() const { return combinersRefreshPending; }

    // Scene values; missing references are looked up in the controller's own hierarchy.
    engine::Ref<RunnerPathGenerator> runnerPathGenerator;
    engine::Ref<RunnerEdgePlacer> runnerEdgePlacer;
    engine::Ref<EnvironmentGenerator> environmentGenerator;
    engine::Ref<Conveyor::ConveyorPathGenerator> conveyorPathGenerator;
    engine::Ref<Conveyor::ConveyorController> conveyorController;
    engine::Ref<LevelEnd::LevelEndController> levelEndController;
    float pathLength = 0.f;
    engine::Ref<engine::Transform> lastEnteredRailSlideCutPlaneSource;
    engine::Ref<engine::Transform> characterAnchor;
    engine::Ref<engine::Transform> levelDynamicContentRoot;
    bool autoShiftSiblingsUnderLevelRoot = true;
    glm::vec3 forwardRegionOffsetLocal{0.f};
    glm::vec3 environmentCutPlaneWorldOffset{0.f};
    std::vector<engine::Ref<engine::Transform>> additionalRootsToShift;
    float forwardRegionCutEpsilon = 0.001f;

    bool operator==(const RunnerPathController&) const = default;

protected:
    void Start() override;

private:
    void ResolveSceneReferences();
    void RunCombinersRefresh();
    // The merged edge and environment meshes, cut into sections at the rail-slide zones, move
    // whole sections when an offset is cut at one of those zones.
    bool TryTranslateSectionsForCut(const glm::vec3& worldOffset);
    bool TryRunSectionedCombine();
    engine::Transform* LevelRoot() const;

    engine::Transient<bool> isInitialized{false};
    engine::Transient<bool> combineBatchActive{false};
    engine::Transient<bool> combinersRefreshPending{false};
    engine::Transient<std::vector<engine::Ref<engine::Transform>>> sectionedZoneTransformsSorted;
    engine::Transient<engine::Ref<engine::Transform>> sectionFastPathCutSource;
};

}  // namespace Vexa::Game::Components::RunnerPath
