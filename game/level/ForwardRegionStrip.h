// What the road and the conveyor strip share: their scene values (size, segment length, mesh
// and collider references), the history of forward-region offsets they are rebuilt from, and
// the split of their box colliders at a cut.
#pragma once
#include <cstdint>
#include <vector>

#include <glm/vec2.hpp>
#include <glm/vec3.hpp>

#include "game/level/PathColliders.h"
#include "game/level/PathOffsetHistory.h"
#include "platform/engine/Behaviour.h"
#include "platform/engine/Cloneable.h"
#include "platform/engine/Ref.h"

namespace engine {
class BoxCollider;
class MeshFilter;
class MeshRenderer;
}  // namespace engine

namespace Vexa::Game::Components::RunnerPath {

class ForwardRegionStrip : public engine::Behaviour {
public:
    static constexpr float MinSegmentSpan = PathOffsetHistory::MinSegmentSpan;
    static constexpr float ForwardOffsetCutEpsilon = PathOffsetHistory::ForwardOffsetCutEpsilon;

    float SegmentLength() const { return segmentLength; }
    // Moves every span beyond the cut by the offset (on top of the earlier ones), rebuilds the
    // mesh and splits the colliders at the cut.
    void ApplyForwardRegionOffset(float cutLocalZ, const glm::vec3& offsetPathLocal, float pathLength);
    float ConvertVisualLocalZToParametricZ(float visualLocalZ) const;
    const PathOffsetHistory& History() const { return forwardRegionApplyHistory; }

    bool operator==(const ForwardRegionStrip&) const = default;

    // Scene values.
    float width = 1.f;
    float height = 0.2f;
    float segmentLength = 1.f;
    engine::Ref<engine::MeshFilter> meshFilter;
    engine::Ref<engine::MeshRenderer> meshRenderer;
    engine::Ref<engine::BoxCollider> boxCollider;
    engine::Ref<engine::BoxCollider> forwardRegionBoxCollider;

protected:
    ForwardRegionStrip(float defaultSegmentLength, bool anyOtherBoxServesForward)
        : segmentLength(defaultSegmentLength), _anyOtherBoxServesForward(anyOtherBoxServesForward) {}

    // Builds the mesh of [0, pathLength] from the offset history.
    virtual void RebuildMesh(float pathLength) = 0;

    void ResolveSceneReferences();
    PathColliders Colliders();
    void EnsureForwardBoxCollider();
    // A mesh of these lists on the mesh filter, with 32-bit indices once 16 bits do not reach.
    void UploadMesh(const char* meshName, std::vector<glm::vec3> vertices, std::vector<glm::vec2> uv,
                    const std::vector<std::uint32_t>& triangles);

    engine::Transient<PathOffsetHistory> forwardRegionApplyHistory;

private:
    // The conveyor takes any box collider other than the main one as its second; the road only
    // when its object holds more than one.
    bool _anyOtherBoxServesForward;
};

}  // namespace Vexa::Game::Components::RunnerPath
