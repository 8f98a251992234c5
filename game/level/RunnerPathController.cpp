/*
 * Builds a level's road, edges, environment, conveyor and level end from one length and an
 * optional gap list. InitializeEverything resolves missing references, clears old edges, then
 * takes the era's material and edge template from its visuals row. The road comes before the edges
 * because their segment count, half width and pivot are read from it. Parts that are absent are
 * skipped, so a template may carry only some of them. The conveyor calls forward to the controller
 * once it is resolved.
 */
#include "game/level/RunnerPathController.h"

#include <cmath>

#include "data/core/DB_PlayerProgress.h"
#include "data/core/ProgressCalculators.h"
#include "data/weapons/EraTracks.h"
#include "data/world/DB_Era.h"
#include "data/world/DB_LevelPrefab.h"
#include "game/finish/LevelEndController.h"
#include "game/level/ConveyorController.h"
#include "game/level/ConveyorPathGenerator.h"
#include "game/level/EnvironmentGenerator.h"
#include "game/level/RunnerEdgePlacer.h"
#include "game/level/RunnerPathGenerator.h"
#include "platform/engine/Application.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Transform.h"

namespace Vexa::Game::Components::RunnerPath {

namespace {

// Entry 0 of the current era's level-visual rows serves every level of the era.
const DB_LevelPrefab* CurrentLevelVisuals() {
    // Null means there is no current era or it has no visual rows; the build then keeps the road's
    // own material and skips edges and environment.
    const DB_Era* era = Vexa::Data::EraTracks::CurrentEra();
    if (era == nullptr) return nullptr;
    const std::vector<DB_LevelPrefab*> visuals = era->LevelPrefab();
    return visuals.empty() ? nullptr : visuals.front();
}

}  // namespace

void RunnerPathController::ResolveSceneReferences() {
    // Only empty references are looked up, so one set in the scene wins and repeated calls change
    // nothing already found.
    if (!runnerPathGenerator) runnerPathGenerator = GetComponentInChildren<RunnerPathGenerator>(true);
    if (!runnerEdgePlacer) runnerEdgePlacer = GetComponentInChildren<RunnerEdgePlacer>(true);
    if (!environmentGenerator) environmentGenerator = GetComponentInChildren<EnvironmentGenerator>(true);
    if (!conveyorPathGenerator) conveyorPathGenerator = GetComponentInChildren<Conveyor::ConveyorPathGenerator>(true);
    if (!conveyorController) conveyorController = GetComponentInChildren<Conveyor::ConveyorController>(true);
    if (!levelEndController) levelEndController = GetComponentInChildren<LevelEnd::LevelEndController>(true);
}

void RunnerPathController::Start() {
    if (engine::Application::isPlaying()) RefreshForwardRegionAutoReferences();
}

void RunnerPathController::InitializeEverything(float _pathLength, const RailSlideGapList* gaps) {
    ResolveSceneReferences();
    if (engine::Application::isPlaying()) RefreshForwardRegionAutoReferences();
    pathLength = _pathLength;
    // Done before any placing and for every placer found, not just the referenced one, so old
    // edges go even when the era has no visuals and no new ones are placed.
    ClearAllExistingEdgesInHierarchy();

    const DB_LevelPrefab* visuals = CurrentLevelVisuals();
    RunnerPathGenerator* road = runnerPathGenerator.get();
    // Set before the road is generated, since the mesh upload applies the stored material again.
    if (road != nullptr && visuals != nullptr && visuals->PathMaterial() != nullptr)
        road->SetMaterial(visuals->PathMaterial());

    const bool withGaps = gaps != nullptr && !gaps->empty();
    if (road != nullptr) {
        if (withGaps) road->GeneratePathWithGaps(pathLength, gaps);
        else road->GeneratePath(pathLength);
    }

    if (visuals != nullptr) {
        if (visuals->EdgePrefab() != nullptr && runnerEdgePlacer && road != nullptr) {
            RunnerEdgePlacer* edges = runnerEdgePlacer.get();
            edges->EdgePrefab = visuals->EdgePrefab();
            edges->SetEdgeSpacing(EdgeSpacingOnBuild);
            // Rounds up so that a partial last segment counts: length 25 with segments of 10 gives
            // 3. A segment length of zero gives 0 instead of a division by zero.
            const int segments =
                road->SegmentLength() > 0.f ? static_cast<int>(std::ceil(pathLength / road->SegmentLength())) : 0;
            const float halfWidth = road->Width() * 0.5f;
            // The same pivot the road mesh uses, which puts the road's top at y = 0.
            const glm::vec3 pivot{0.f, road->Height(), 0.f};
            if (withGaps) edges->PlaceEdges(segments, pathLength, halfWidth, pivot, gaps, 0.f);
            else edges->PlaceEdges(segments, pathLength, halfWidth, pivot);
        }
        if (environmentGenerator) environmentGenerator->Init(visuals);
    }
    if (conveyorPathGenerator) conveyorPathGenerator->GenerateConveyorPath(pathLength);
    // The level end stands at the road's end, at the height after the last gap.
    if (LevelEnd::LevelEndController* levelEnd = levelEndController.get()) {
        // Takes the last entry in list order, so the caller's list must end with the gap farthest
        // along the road.
        const float y = withGaps ? gaps->back().baseYAfter : 0.f;
        levelEnd->transform()->SetLocalPosition({0.f, y, pathLength});
        levelEnd->Init();
    }
    isInitialized = true;
    // Comes last because the conveyor's path has to be generated first; outside play mode it stays
    // still.
    if (engine::Application::isPlaying()) StartConveyor();
}

void RunnerPathController::GenerateConveyorPath(float _pathLength) {
    ResolveSceneReferences();
    if (conveyorPathGenerator) conveyorPathGenerator->GenerateConveyorPath(_pathLength);
}

void RunnerPathController::StartConveyor() {
    if (conveyorController) conveyorController->StartConveyor();
}

void RunnerPathController::PauseConveyor() {
    if (conveyorController) conveyorController->PauseConveyor();
}

void RunnerPathController::ResumeConveyor() {
    if (conveyorController) conveyorController->ResumeConveyor();
}

void RunnerPathController::StopConveyor() {
    if (conveyorController) conveyorController->StopConveyor();
}

// Builds only the road, without gaps, and leaves the stored pathLength as it was, yet still marks
// the controller initialized.
void RunnerPathController::GenerateRunnerPath(float _pathLength) {
    ResolveSceneReferences();
    if (runnerPathGenerator) runnerPathGenerator->GeneratePath(_pathLength);
    isInitialized = true;
}

void RunnerPathController::ClearAllExistingEdgesInHierarchy() {
    for (RunnerEdgePlacer* placer : GetComponentsInChildren<RunnerEdgePlacer>(true)) placer->ClearAllEdges();
}

}  // namespace Vexa::Game::Components::RunnerPath
