// Lines both road sides with copies of the era's edge template, spaced evenly, left out where
// they would reach into a rail-slide gap and lifted to the road's base height after each gap.
#pragma once
#include <memory>
#include <vector>

#include <glm/vec3.hpp>

#include "game/level/RailSlideGap.h"
#include "platform/engine/Behaviour.h"
#include "platform/engine/Cloneable.h"
#include "platform/engine/Ref.h"
#include "platform/engine/Routine.h"

namespace engine {
class GameObject;
class Transform;
}  // namespace engine

namespace Vexa::Game::Components::RunnerPath {

class MeshCombiner;

class RunnerEdgePlacer : public engine::Cloneable<RunnerEdgePlacer, engine::Behaviour> {
public:
    float EdgeSpacing() const { return edgeSpacing; }
    void SetEdgeSpacing(float spacing) { edgeSpacing = spacing; }
    engine::Transform* Container() const;

    void PlaceEdges(int segments, float depth, float halfWidth, const glm::vec3& pivotOffset);
    void PlaceEdges(int segments, float depth, float halfWidth, const glm::vec3& pivotOffset,
                    const RailSlideGapList* gaps, float segmentLength);
    // Destroys every placed edge and every child of the container.
    void ClearAllEdges();

    // Moves every edge beyond the cut (pathRoot's local z) by worldOffset, at once.
    void ApplyForwardRegionShift(engine::Transform* pathRoot, float cutLocalZ, const glm::vec3& worldOffset,
                                 float epsilon, bool deferCombine = false);
    // Combines one frame later; a request while one is pending is covered by it.
    void ScheduleCombineMeshes();

    // Whether [zStart, zEnd] overlaps a gap; touching ends do not overlap.
    static bool DoesRailSpanOverlapGap(float zStart, float zEnd, const RailSlideGapList* gaps);
    // The base height after the last gap (in list order) that ends at or before z; 0 otherwise.
    static float GetRoadBaseYAtPathZ(float z, const RailSlideGapList* gaps);

    const std::vector<engine::Ref<engine::GameObject>>& SpawnedEdges() const { return spawnedEdges; }

    // Scene values.
    engine::GameObject* EdgePrefab = nullptr;
    float edgeSpacing = 1.f;
    engine::Ref<engine::Transform> container;
    glm::vec3 leftOffset{0.f};
    glm::vec3 rightOffset{0.f};

    engine::Ref<MeshCombiner> meshCombiner;

    bool operator==(const RunnerEdgePlacer&) const = default;

private:
    engine::Routine CombineMeshesAfterFrame();
    engine::Transient<bool> combinePending{false};
    void Place(int segments, float depth, float halfWidth, const glm::vec3& pivot, const RailSlideGapList* gaps);

    engine::Transient<std::vector<engine::Ref<engine::GameObject>>> spawnedEdges;
};

}  // namespace Vexa::Game::Components::RunnerPath
