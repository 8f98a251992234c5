/*
 * Lines both sides of a road with copies of an edge prefab and hands them to an optional mesh
 * combiner. Every placement first clears the old edges, then spawns the new ones, skipping
 * rail-slide gaps and following the road height behind them. In play the combine waits a frame;
 * otherwise it runs at once. A forward-region shift moves the existing edges instead of placing
 * them anew.
 */
#include "game/level/RunnerEdgePlacer.h"

#include "game/level/ForwardRegionPathUtilities.h"
#include "game/level/MeshCombiner.h"
#include "platform/engine/Application.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Instantiate.h"
#include "platform/engine/Transform.h"

namespace Vexa::Game::Components::RunnerPath {

namespace {

void DestroyNowOrAtFrameEnd(engine::Object* object) {
    if (engine::Application::isPlaying()) engine::Destroy(object);
    else engine::DestroyImmediate(object);
}

}  // namespace

// Without a container the edges hang under this object itself, and clearing then removes all of
// its children.
engine::Transform* RunnerEdgePlacer::Container() const { return container ? container.get() : transform(); }

void RunnerEdgePlacer::PlaceEdges(int segments, float depth, float halfWidth, const glm::vec3& pivotOffset) {
    Place(segments, depth, halfWidth, pivotOffset, nullptr);
}

void RunnerEdgePlacer::PlaceEdges(int segments, float depth, float halfWidth, const glm::vec3& pivotOffset,
                                  const RailSlideGapList* gaps, float /*segmentLength*/) {
    // A null list becomes an empty one, which gives the same row as no list: no overlaps and base
    // height 0.
    static const RailSlideGapList kNoGaps;
    Place(segments, depth, halfWidth, pivotOffset, gaps != nullptr ? gaps : &kNoGaps);
}

void RunnerEdgePlacer::Place(int /*segments*/, float depth, float halfWidth, const glm::vec3& pivot,
                             const RailSlideGapList* gaps) {
    ClearAllEdges();
    // Checked after clearing, so unusable settings leave no old edges behind. A spacing of 0 would
    // keep z at 0 and the loop below would never end.
    if (EdgePrefab == nullptr || edgeSpacing <= 0.f || depth < 0.f) return;
    engine::Transform* parent = Container();
    for (const float side : {-1.f, 1.f}) {
        const glm::vec3& offset = side < 0.f ? leftOffset : rightOffset;
        // Counted in steps so that long roads do not drift from accumulated float error.
        for (int step = 0;; ++step) {
            const float z = static_cast<float>(step) * edgeSpacing;
            if (z > depth && step > 0) break;
            float baseY = 0.f;
            if (gaps != nullptr) {
                // Skips the piece but goes on along the road. With spacing 4 and a gap from 6 to
                // 11, the pieces at 4 and 8 are left out and the row resumes at 12, at the height
                // after the gap.
                if (DoesRailSpanOverlapGap(z, z + edgeSpacing, gaps)) continue;
                baseY = GetRoadBaseYAtPathZ(z, gaps);
            }
            engine::GameObject* edge = engine::Instantiate(EdgePrefab, parent);
            if (edge == nullptr) return;
            edge->transform()->SetLocalPosition(
                {side * halfWidth - pivot.x + offset.x, baseY - pivot.y + offset.y, offset.z + (z - pivot.z)});
            spawnedEdges.emplace_back(edge);
        }
    }
    if (!meshCombiner) return;
    // Destroyed edges last until the end of the frame in play, so combining now could still pick
    // them up.
    if (engine::Application::isPlaying()) ScheduleCombineMeshes();
    else meshCombiner->CombineMeshes(false);
}

void RunnerEdgePlacer::ClearAllEdges() {
    for (auto it = spawnedEdges.rbegin(); it != spawnedEdges.rend(); ++it)
        if (*it) DestroyNowOrAtFrameEnd(it->get());
    spawnedEdges.clear();
    // Removes children the list does not know about as well. They are collected first, because
    // immediate destruction changes the child list while it is being walked.
    engine::Transform* parent = Container();
    std::vector<engine::GameObject*> children;
    for (int i = 0; i < parent->childCount(); ++i) children.push_back(parent->GetChild(i)->gameObject());
    for (engine::GameObject* child : children)
        if (engine::IsLive(child)) DestroyNowOrAtFrameEnd(child);
}

void RunnerEdgePlacer::ApplyForwardRegionShift(engine::Transform* pathRoot, float cutLocalZ,
                                               const glm::vec3& worldOffset, float epsilon, bool deferCombine) {
    if (pathRoot == nullptr) return;
    ForwardRegionPathUtilities::ShiftBeyondCut(Container(), pathRoot, cutLocalZ, worldOffset, epsilon);
    // The last combine may have switched its sources off, so a plain gather could miss them. With
    // deferCombine set, the mesh stays as it was until the caller combines.
    if (!deferCombine && meshCombiner) meshCombiner->CombineMeshesRefreshingKnownSources(false);
}

void RunnerEdgePlacer::ScheduleCombineMeshes() {
    // Several placements within the wait share one combine.
    if (combinePending) return;
    combinePending = true;
    StartCoroutine(CombineMeshesAfterFrame());
}

engine::Routine RunnerEdgePlacer::CombineMeshesAfterFrame() {
    co_yield nullptr;
    // Cleared only after the wait, so a later placement can schedule again.
    combinePending = false;
    if (meshCombiner) meshCombiner->CombineMeshes(false);
}

// Both comparisons are strict: a piece from 0 to 4 stays beside a gap that starts at 4.
bool RunnerEdgePlacer::DoesRailSpanOverlapGap(float zStart, float zEnd, const RailSlideGapList* gaps) {
    if (gaps == nullptr) return false;
    for (const RailSlideGap& gap : *gaps)
        if (gap.startZ < zEnd && gap.endZ > zStart) return true;
    return false;
}

// The last gap ended by z wins, which relies on the list being in road order; before the first
// gap's end the height is 0.
float RunnerEdgePlacer::GetRoadBaseYAtPathZ(float z, const RailSlideGapList* gaps) {
    if (gaps == nullptr) return 0.f;
    float baseY = 0.f;
    for (const RailSlideGap& gap : *gaps)
        if (gap.endZ <= z) baseY = gap.baseYAfter;
    return baseY;
}

}  // namespace Vexa::Game::Components::RunnerPath
