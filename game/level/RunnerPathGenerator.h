// The road of a level: one procedural slab along local +Z, cut into equal segments, with its
// box colliders. Built plain, with rail-slide gaps, or rebuilt from its history of
// forward-region offsets (every span beyond a cut moved by the offsets before it).
#pragma once
#include <memory>
#include <vector>

#include <cstdint>

#include <glm/vec2.hpp>
#include <glm/vec3.hpp>

#include "game/level/PathColliders.h"
#include "game/level/PathOffsetHistory.h"
#include "game/level/RailSlideGap.h"
#include "platform/engine/Behaviour.h"
#include "platform/engine/Ref.h"

namespace engine {
class BoxCollider;
class Material;
class Mesh;
class MeshFilter;
class MeshRenderer;
}  // namespace engine

namespace Vexa::Game::Components::RunnerPath {

// The block of one road span: top, bottom, right and left faces (16 vertices, 8 triangles).
struct PathMeshLists {
    std::vector<glm::vec3> vertices;
    std::vector<glm::vec2> uv;
    std::vector<std::uint32_t> triangles;

    // o0 and o1 displace the two ends; baseY lifts both top and bottom; pivot (0, H, 0) puts the
    // top at y = 0.
    void AppendBlock(float z0, float z1, float halfWidth, float thickness, const glm::vec3& pivot, float depth,
                     const glm::vec3& o0, const glm::vec3& o1, float baseY = 0.f);
};

class RunnerPathGenerator : public engine::Behaviour {
public:
    static constexpr float MinSegmentSpan = PathOffsetHistory::MinSegmentSpan;
    static constexpr float ForwardOffsetCutEpsilon = PathOffsetHistory::ForwardOffsetCutEpsilon;

    float Width() const { return width; }
    float Height() const { return height; }
    float SegmentLength() const { return segmentLength; }

    void GeneratePath(float length);
    void GeneratePathWithGaps(float length, const RailSlideGapList* gaps);
    void ApplyForwardRegionOffset(float cutLocalZ, const glm::vec3& offsetPathLocal, float pathLength);
    float ConvertVisualLocalZToParametricZ(float visualLocalZ) const;
    void SetMaterial(engine::Material* newMaterial);

    const PathOffsetHistory& History() const { return forwardRegionApplyHistory; }

    // Scene values.
    float width = 1.f;
    float height = 0.2f;
    float segmentLength = 1.f;
    engine::Material* material = nullptr;
    engine::Ref<engine::MeshFilter> meshFilter;
    engine::Ref<engine::MeshRenderer> meshRenderer;
    engine::Ref<engine::BoxCollider> boxCollider;
    engine::Ref<engine::BoxCollider> forwardRegionBoxCollider;

    std::unique_ptr<engine::Component> Clone() const override;

private:
    void ResolveSceneReferences();
    void BuildMeshFromBoundariesWithHistory(const std::vector<float>& boundaries, float depth);
    void UploadMesh(PathMeshLists& lists, const char* meshName);
    PathColliders Colliders();
    void EnsureForwardBoxCollider();

    PathOffsetHistory forwardRegionApplyHistory;
};

}  // namespace Vexa::Game::Components::RunnerPath
