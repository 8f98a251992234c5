// RunnerPathController: the forward-region offset over the road, conveyor, edges, environment,
// layout items and further roots, and the batching of the merged meshes' recombine.
#include <functional>

#include <glm/geometric.hpp>

#include "game/level/ConveyorPathGenerator.h"
#include "game/level/EnvironmentGenerator.h"
#include "game/level/ForwardRegionPathUtilities.h"
#include "game/level/MeshCombiner.h"
#include "game/level/RunnerEdgePlacer.h"
#include "game/level/RunnerPathController.h"
#include "game/level/RunnerPathGenerator.h"
#include "platform/canvas/RectTransform.h"
#include "platform/engine/Debug.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Transform.h"

namespace Vexa::Game::Components::RunnerPath {

namespace {

// The raw cut in a strip's own frame, turned parametric, then kept clear of the road's end.
float StripCut(const engine::Transform* frame, const glm::vec3& worldCut, float pathLength, const glm::vec3& offset,
               float segmentLength, const std::function<float(float)>& toParametric) {
    float z = frame->InverseTransformPoint(worldCut).z;
    if (toParametric) z = toParametric(z);
    return ForwardRegionPathUtilities::ResolveCutLeavingForwardTail(z, pathLength, offset, segmentLength);
}

}  // namespace

void RunnerPathController::RegisterLastEnteredRailSlideZone(engine::Transform* railSlideZoneTransform) {
    lastEnteredRailSlideCutPlaneSource = railSlideZoneTransform;
}

// The squad's moving root takes over as anchor once the player controller exists.
engine::Transform* RunnerPathController::GetEffectiveCharacterAnchor() const { return characterAnchor.get(); }

void RunnerPathController::RefreshForwardRegionAutoReferences() {}

bool RunnerPathController::CanApplyForwardRegionOffset() const {
    return pathLength > 0.0001f && GetEffectiveCharacterAnchor() != nullptr;
}

void RunnerPathController::ApplyForwardRegionOffset() { ApplyForwardRegionOffset(forwardRegionOffsetLocal, nullptr); }

void RunnerPathController::ApplyForwardRegionOffset(const glm::vec3& offsetPathLocal,
                                                    engine::Transform* cutPlaneWorldPositionSource) {
    engine::Transform* source = cutPlaneWorldPositionSource;
    if (source == nullptr) source = lastEnteredRailSlideCutPlaneSource.get();
    if (source == nullptr) source = GetEffectiveCharacterAnchor();
    if (source == nullptr) {
        engine::Debug::LogWarning("RunnerPathController: No cut plane anchor (assign player, RailSlideZone entry, or "
                                  "pass cutPlaneWorldPositionSource).");
        return;
    }
    ApplyForwardRegionOffset(offsetPathLocal, source->position());
}

engine::Transform* RunnerPathController::LevelRoot() const {
    return levelDynamicContentRoot ? levelDynamicContentRoot.get() : transform()->root();
}

void RunnerPathController::ApplyForwardRegionOffset(const glm::vec3& offsetPathLocal, const glm::vec3& P) {
    if (pathLength <= 0.f) {
        engine::Debug::LogWarning("RunnerPathController: pathLength must be positive.");
        return;
    }
    ResolveSceneReferences();
    engine::Transform* pathRoot = transform();
    const float eps = forwardRegionCutEpsilon;

    engine::Transform* R = LevelRoot();
    engine::Transform* layoutRoot = nullptr;
    if (R != nullptr) {
        layoutRoot = R;
        for (int i = 0; i < R->childCount(); ++i)
            if (R->GetChild(i)->name() == "LevelItems") {
                layoutRoot = R->GetChild(i);
                break;
            }
    }

    RunnerPathGenerator* road = runnerPathGenerator.get();
    Conveyor::ConveyorPathGenerator* conveyor = conveyorPathGenerator.get();
    const float roadCut =
        road != nullptr
            ? StripCut(road->transform(), P, pathLength, offsetPathLocal, road->SegmentLength(),
                       [road](float z) { return road->ConvertVisualLocalZToParametricZ(z); })
            : StripCut(pathRoot, P, pathLength, offsetPathLocal, 1.f, {});
    const float cutLocalZ = pathRoot->InverseTransformPoint(P).z;
    const float cutZ = layoutRoot != nullptr ? layoutRoot->InverseTransformPoint(P).z : cutLocalZ;
    const glm::vec3 W = pathRoot->TransformPoint(offsetPathLocal) - pathRoot->position();

    if (road != nullptr) road->ApplyForwardRegionOffset(roadCut, offsetPathLocal, pathLength);
    if (conveyor != nullptr) {
        const float conveyorCut =
            StripCut(conveyor->transform(), P, pathLength, offsetPathLocal, conveyor->SegmentLength(),
                     [conveyor](float z) { return conveyor->ConvertVisualLocalZToParametricZ(z); });
        conveyor->ApplyForwardRegionOffset(conveyorCut, offsetPathLocal, pathLength);
    }
    if (runnerEdgePlacer) runnerEdgePlacer->ApplyForwardRegionShift(pathRoot, cutLocalZ, W, eps, true);
    if (environmentGenerator) {
        const float environmentCut = pathRoot->InverseTransformPoint(P + environmentCutPlaneWorldOffset).z;
        environmentGenerator->ApplyForwardRegionShift(pathRoot, environmentCut, W, eps, true);
    }

    if (autoShiftSiblingsUnderLevelRoot && R != nullptr && layoutRoot != nullptr) {
        const engine::Transform* edgeContainer = runnerEdgePlacer ? runnerEdgePlacer->Container() : nullptr;
        const engine::Transform* environmentContainer = environmentGenerator ? environmentGenerator->Container() : nullptr;
        std::function<void(engine::Transform*)> visit = [&](engine::Transform* t) {
            if (t == pathRoot || (edgeContainer != nullptr && t == edgeContainer) ||
                (environmentContainer != nullptr && t == environmentContainer))
                return;  // owned by their own shift, with everything under them
            const bool isUi = dynamic_cast<engine::RectTransform*>(t) != nullptr;
            if (!isUi && layoutRoot->InverseTransformPoint(t->position()).z > cutZ + eps &&
                !ForwardRegionPathUtilities::HasForwardAncestorBeyondCut(t, layoutRoot, R, cutZ, eps, pathRoot))
                t->SetPosition(t->position() + W);
            for (int i = 0; i < t->childCount(); ++i) visit(t->GetChild(i));
        };
        visit(layoutRoot);
    }

    for (const engine::Ref<engine::Transform>& entry : additionalRootsToShift) {
        engine::Transform* r = entry.get();
        if (r == nullptr || (R != nullptr && r->IsChildOf(R))) continue;
        std::function<void(engine::Transform*)> visit = [&](engine::Transform* t) {
            if (pathRoot->InverseTransformPoint(t->position()).z > cutLocalZ + eps &&
                !ForwardRegionPathUtilities::HasForwardAncestorBeyondCut(t, pathRoot, r, cutLocalZ, eps, nullptr))
                t->SetPosition(t->position() + W);
            for (int i = 0; i < t->childCount(); ++i) visit(t->GetChild(i));
        };
        visit(r);
    }

    combinersRefreshPending = true;
    if (!combineBatchActive) RunCombinersRefresh();
}

void RunnerPathController::RunCombinersRefresh() {
    combinersRefreshPending = false;
    if (runnerEdgePlacer && runnerEdgePlacer->meshCombiner) runnerEdgePlacer->meshCombiner->CombineMeshesRefreshingKnownSources(false);
    if (environmentGenerator && environmentGenerator->meshCombiner)
        environmentGenerator->meshCombiner->CombineMeshesRefreshingKnownSources(false);
}

void RunnerPathController::RequestCombinersRefresh() {
    combinersRefreshPending = true;
    if (!combineBatchActive) RunCombinersRefresh();
}

// Sections cut at the rail-slide zones replace the plain recombine once zones are placed.
void RunnerPathController::EndCombineBatch() {
    combineBatchActive = false;
    if (combinersRefreshPending) RunCombinersRefresh();
}

}  // namespace Vexa::Game::Components::RunnerPath
