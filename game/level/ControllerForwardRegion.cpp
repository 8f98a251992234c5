// RunnerPathController: the forward-region offset over the road, conveyor, edges, environment,
// layout items and further roots, and the batching of the merged meshes' recombine.
#include <algorithm>
#include <functional>

#include <glm/geometric.hpp>

#include "game/finish/LevelEndController.h"
#include "game/level/ConveyorPathGenerator.h"
#include "game/level/EnvironmentGenerator.h"
#include "game/level/ForwardRegionPathUtilities.h"
#include "game/level/MeshCombiner.h"
#include "game/level/RunnerEdgePlacer.h"
#include "game/level/RunnerPathController.h"
#include "game/level/RunnerPathGenerator.h"
#include "game/runner/PlayerController.h"
#include "game/runner/RailSlideController.h"
#include "platform/canvas/RectTransform.h"
#include "platform/engine/Application.h"
#include "platform/engine/Debug.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/SceneManager.h"
#include "platform/engine/Transform.h"

namespace Vexa::Game::Components::RunnerPath {

namespace {

// The raw cut in a strip's own frame, turned parametric, then kept clear of the road's end.
float StripCut(const engine::Transform* frame, const glm::vec3& worldCut, float pathLength, const glm::vec3& offset,
               float segmentLength, const std::function<float(float)>& toParametric) {
    // Only z matters, as a strip runs along its own local z axis. An empty function skips the
    // conversion, which is what the call without a road relies on.
    float z = frame->InverseTransformPoint(worldCut).z;
    if (toParametric) z = toParametric(z);
    return ForwardRegionPathUtilities::ResolveCutLeavingForwardTail(z, pathLength, offset, segmentLength);
}

// The squad's moving root while playing; none without a player controller.
engine::Transform* PlayerContainer() {
    // Outside play this gives null, so callers fall back on the assigned anchor or leave it as it
    // is.
    if (!engine::Application::isPlaying()) return nullptr;
    auto* player = engine::SceneManager::FindFirstObjectByType<Player::PlayerController>();
    return player != nullptr ? player->CharacterRoot() : nullptr;
}

// A rail-slide zone moves as a whole: a part inside a zone (not the zone itself) is skipped.
bool IsInsideRailSlideZone(const engine::Transform* t) {
    // The search starts at the parent, so the zone's own transform does not count as inside. The
    // zone can then be shifted, and its parts follow as children.
    for (const engine::Transform* a = t->parent(); a != nullptr; a = a->parent())
        if (a->gameObject()->GetComponent<RailSlideZones::RailSlideController>() != nullptr) return true;
    return false;
}

}  // namespace

// The transform stays the default cut source for later offsets until another one is registered or
// it is destroyed.
void RunnerPathController::RegisterLastEnteredRailSlideZone(engine::Transform* railSlideZoneTransform) {
    lastEnteredRailSlideCutPlaneSource = railSlideZoneTransform;
}

// The moving container wins over the assigned field, so the cut follows the squad while playing.
engine::Transform* RunnerPathController::GetEffectiveCharacterAnchor() const {
    if (engine::Transform* container = PlayerContainer()) return container;
    return characterAnchor.get();
}

void RunnerPathController::RefreshForwardRegionAutoReferences() {
    // Without a container the field keeps its assigned value instead of being overwritten with
    // null.
    if (engine::Transform* container = PlayerContainer()) characterAnchor = container;
}

bool RunnerPathController::CanApplyForwardRegionOffset() const {
    return pathLength > 0.0001f && GetEffectiveCharacterAnchor() != nullptr;
}

void RunnerPathController::ApplyForwardRegionOffset() { ApplyForwardRegionOffset(forwardRegionOffsetLocal, nullptr); }

void RunnerPathController::ApplyForwardRegionOffset(const glm::vec3& offsetPathLocal,
                                                    engine::Transform* cutPlaneWorldPositionSource) {
    // The cut source is chosen in order: the caller's transform, the last entered rail-slide zone,
    // then the character anchor. Only if all three are null is the call dropped with a warning.
    engine::Transform* source = cutPlaneWorldPositionSource;
    if (source == nullptr) source = lastEnteredRailSlideCutPlaneSource.get();
    if (source == nullptr) source = GetEffectiveCharacterAnchor();
    if (source == nullptr) {
        engine::Debug::LogWarning(
            "RunnerPathController: No cut plane anchor (assign player, RailSlideZone entry, or "
            "pass cutPlaneWorldPositionSource).");
        return;
    }
    // The overload called below takes only a point, so this field carries the transform itself to
    // TryTranslateSectionsForCut, which needs it to find the zone. Calling the point overload
    // directly leaves the field empty and leads to a recombine.
    sectionFastPathCutSource = source;
    // The destructor clears the field on any way out, including the early return for a path length
    // that is not positive. A leftover source would let a later call with a bare point move the
    // wrong sections.
    struct ClearCutSource {
        engine::Ref<engine::Transform>& source;
        ~ClearCutSource() { source.reset(); }
    } clearAfterwards{sectionFastPathCutSource};
    ApplyForwardRegionOffset(offsetPathLocal, source->position());
}

engine::Transform* RunnerPathController::LevelRoot() const {
    // Without an assigned root, the topmost ancestor of this object serves as the level.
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
    // Layout items are measured in the frame of the first direct child named "LevelItems", or of
    // the level root if there is none.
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
    // Without a road the path root stands in as the frame, with a segment length of 1 and no
    // conversion of z.
    const float roadCut = road != nullptr
                              ? StripCut(road->transform(), P, pathLength, offsetPathLocal, road->SegmentLength(),
                                         [road](float z) { return road->ConvertVisualLocalZToParametricZ(z); })
                              : StripCut(pathRoot, P, pathLength, offsetPathLocal, 1.f, {});
    // The same plane is expressed once per frame: cutLocalZ for the path root, cutZ for the layout
    // root. A position must be compared with the cut of its own frame.
    const float cutLocalZ = pathRoot->InverseTransformPoint(P).z;
    const float cutZ = layoutRoot != nullptr ? layoutRoot->InverseTransformPoint(P).z : cutLocalZ;
    // Turns the path-local offset into a world vector; subtracting the position removes the
    // translation and keeps rotation and scale. With an unrotated root at z 10, an offset of 5
    // gives 15 - 10 = 5 at scale 1, and 20 - 10 = 10 at scale 2.
    const glm::vec3 W = pathRoot->TransformPoint(offsetPathLocal) - pathRoot->position();

    // Road and conveyor take the offset in path-local form with a parametric cut, whereas the
    // edges and the environment below take the world vector W.
    if (road != nullptr) road->ApplyForwardRegionOffset(roadCut, offsetPathLocal, pathLength);
    if (conveyor != nullptr) {
        const float conveyorCut =
            StripCut(conveyor->transform(), P, pathLength, offsetPathLocal, conveyor->SegmentLength(),
                     [conveyor](float z) { return conveyor->ConvertVisualLocalZToParametricZ(z); });
        conveyor->ApplyForwardRegionOffset(conveyorCut, offsetPathLocal, pathLength);
    }
    if (runnerEdgePlacer) runnerEdgePlacer->ApplyForwardRegionShift(pathRoot, cutLocalZ, W, eps, true);
    if (environmentGenerator) {
        // The plane is moved in world space before the conversion. TryRunSectionedCombine derives
        // its environment cuts the same way, and the two must agree or sections would split at a
        // different place from the shift.
        const float environmentCut = pathRoot->InverseTransformPoint(P + environmentCutPlaneWorldOffset).z;
        environmentGenerator->ApplyForwardRegionShift(pathRoot, environmentCut, W, eps, true);
    }

    if (autoShiftSiblingsUnderLevelRoot && R != nullptr && layoutRoot != nullptr) {
        const engine::Transform* edgeContainer = runnerEdgePlacer ? runnerEdgePlacer->Container() : nullptr;
        const engine::Transform* environmentContainer =
            environmentGenerator ? environmentGenerator->Container() : nullptr;
        // Walks parents before children. Moving a parent carries its children along, so a part
        // with an ancestor beyond the cut must not be moved again. With the cut at 10, a parent at
        // 12 moves and takes its child at 15 with it; a parent at 8 stays and the child at 15
        // moves by itself.
        std::function<void(engine::Transform*)> visit = [&](engine::Transform* t) {
            if (t == pathRoot || (edgeContainer != nullptr && t == edgeContainer) ||
                (environmentContainer != nullptr && t == environmentContainer))
                return;  // owned by their own shift, with everything under them
            // UI elements are not moved themselves, but their children are still visited below.
            const bool isUi = dynamic_cast<engine::RectTransform*>(t) != nullptr;
            if (!isUi && !IsInsideRailSlideZone(t) && layoutRoot->InverseTransformPoint(t->position()).z > cutZ + eps &&
                !ForwardRegionPathUtilities::HasForwardAncestorBeyondCut(t, layoutRoot, R, cutZ, eps, pathRoot))
                t->SetPosition(t->position() + W);
            for (int i = 0; i < t->childCount(); ++i) visit(t->GetChild(i));
        };
        visit(layoutRoot);
    }

    for (const engine::Ref<engine::Transform>& entry : additionalRootsToShift) {
        engine::Transform* r = entry.get();
        // Roots under the level root are left out here, so that they are not shifted a second time
        // by this list.
        if (r == nullptr || (R != nullptr && r->IsChildOf(R))) continue;
        std::function<void(engine::Transform*)> visit = [&](engine::Transform* t) {
            // These roots lie outside the level root, so they are measured in the path root's
            // frame against cutLocalZ instead of cutZ.
            if (!IsInsideRailSlideZone(t) && pathRoot->InverseTransformPoint(t->position()).z > cutLocalZ + eps &&
                !ForwardRegionPathUtilities::HasForwardAncestorBeyondCut(t, pathRoot, r, cutLocalZ, eps, nullptr))
                t->SetPosition(t->position() + W);
            for (int i = 0; i < t->childCount(); ++i) visit(t->GetChild(i));
        };
        visit(r);
    }

    if (LevelEnd::LevelEndController* levelEnd = levelEndController.get()) {
        engine::Transform* t = levelEnd->transform();
        // Uses the local position with the path-local cut and offset, so the parent's frame has to
        // agree with the path root's.
        if (t->localPosition().z > cutLocalZ + eps) t->SetLocalPosition(t->localPosition() + offsetPathLocal);
    }

    // Moving ready-made sections spares a recombine. If that is not possible the recombine is
    // owed: it runs now, or at EndCombineBatch while a batch is open.
    if (!TryTranslateSectionsForCut(W)) {
        combinersRefreshPending = true;
        if (!combineBatchActive) RunCombinersRefresh();
    }
}

bool RunnerPathController::TryTranslateSectionsForCut(const glm::vec3& worldOffset) {
    if (!engine::Application::isPlaying() || !sectionFastPathCutSource || sectionedZoneTransformsSorted.empty())
        return false;
    MeshCombiner* edges = runnerEdgePlacer ? runnerEdgePlacer->meshCombiner.get() : nullptr;
    MeshCombiner* scenery = environmentGenerator ? environmentGenerator->meshCombiner.get() : nullptr;
    if (edges == nullptr && scenery == nullptr) return false;
    // Both combiners are checked before either is moved. If one of them has no sections the call
    // refuses as a whole, so the recombine that follows does not meet half-shifted meshes.
    if ((edges != nullptr && !edges->HasSections()) || (scenery != nullptr && !scenery->HasSections())) return false;
    const engine::Transform* source = sectionFastPathCutSource.get();
    // The index of a zone is also the index of its cut. With zones at z 20, 50 and 80, a source
    // inside the one at 50 gives 1, and the sections beyond cut 1 are moved.
    for (std::size_t i = 0; i < sectionedZoneTransformsSorted.size(); ++i) {
        const engine::Transform* zone = sectionedZoneTransformsSorted[i].get();
        // A destroyed zone reads as null and is skipped, but it keeps its place so that the later
        // indices still match their cuts.
        if (zone == nullptr || !source->IsChildOf(zone)) continue;
        if (edges != nullptr) edges->TranslateSectionsBeyond(static_cast<int>(i), worldOffset);
        if (scenery != nullptr) scenery->TranslateSectionsBeyond(static_cast<int>(i), worldOffset);
        return true;
    }
    // The source belongs to no known zone, for example when the cut came from the character
    // anchor, so the caller has to recombine.
    return false;
}

// Builds the sections that TryTranslateSectionsForCut moves later. Returns false, with the stored
// zone list unchanged, when there is no root, no zone or no combiner.
bool RunnerPathController::TryRunSectionedCombine() {
    engine::Transform* R = LevelRoot();
    if (R == nullptr) return false;
    std::vector<RailSlideZones::RailSlideController*> found =
        R->gameObject()->GetComponentsInChildren<RailSlideZones::RailSlideController>(true);
    engine::Transform* pathRoot = transform();
    std::vector<std::pair<float, engine::Transform*>> zones;
    for (auto* zone : found)
        if (zone != nullptr)
            zones.emplace_back(pathRoot->InverseTransformPoint(zone->transform()->position()).z, zone->transform());
    if (zones.empty()) return false;
    // Ascending z gives cut and zone the same index; zones at equal z keep the order in which they
    // were found.
    std::stable_sort(zones.begin(), zones.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
    bool combined = false;
    if (runnerEdgePlacer && runnerEdgePlacer->meshCombiner) {
        std::vector<float> cuts;
        for (const auto& zone : zones) cuts.push_back(zone.first);
        runnerEdgePlacer->meshCombiner->CombineMeshesIntoSections(pathRoot, cuts, forwardRegionCutEpsilon);
        combined = true;
    }
    if (environmentGenerator && environmentGenerator->meshCombiner) {
        // Not sorted again: the same world offset shifts each cut by the same amount along the
        // path. If it adds 3, zones at 20 and 50 give cuts at 23 and 53, still in zone order.
        std::vector<float> cuts;
        for (const auto& zone : zones)
            cuts.push_back(pathRoot->InverseTransformPoint(zone.second->position() + environmentCutPlaneWorldOffset).z);
        environmentGenerator->meshCombiner->CombineMeshesIntoSections(pathRoot, cuts, forwardRegionCutEpsilon);
        combined = true;
    }
    if (!combined) return false;
    // Stored only after a combine has run, so the list describes the sections that now exist.
    sectionedZoneTransformsSorted.clear();
    for (const auto& zone : zones) sectionedZoneTransformsSorted.emplace_back(zone.second);
    return true;
}

void RunnerPathController::RunCombinersRefresh() {
    // Cleared before the work, as this run settles the recombine that was owed.
    combinersRefreshPending = false;
    if (runnerEdgePlacer && runnerEdgePlacer->meshCombiner)
        runnerEdgePlacer->meshCombiner->CombineMeshesRefreshingKnownSources(false);
    if (environmentGenerator && environmentGenerator->meshCombiner)
        environmentGenerator->meshCombiner->CombineMeshesRefreshingKnownSources(false);
}

void RunnerPathController::RequestCombinersRefresh() {
    // Inside a batch only the flag is set, so many requests end in a single recombine when the
    // batch closes.
    combinersRefreshPending = true;
    if (!combineBatchActive) RunCombinersRefresh();
}

// While playing, the batch's owed recombine becomes one combine into sections at the zones.
void RunnerPathController::EndCombineBatch() {
    // The batch is closed before anything else, so later requests run at once even if nothing was
    // owed here.
    combineBatchActive = false;
    if (!combinersRefreshPending) return;
    // Falls through to the plain refresh outside play, or when there are no zones or combiners to
    // build sections from.
    if (engine::Application::isPlaying() && TryRunSectionedCombine()) {
        combinersRefreshPending = false;
        return;
    }
    RunCombinersRefresh();
}

}  // namespace Vexa::Game::Components::RunnerPath
