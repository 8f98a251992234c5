#include "game/level/ConveyorPathGenerator.h"

#include <algorithm>
#include <vector>

#include <glm/vec2.hpp>

#include "game/level/PathColliders.h"
#include "platform/engine/GameObject.h"
#include "platform/physics/BoxCollider.h"
#include "platform/render/Material.h"
#include "platform/render/Mesh.h"
#include "platform/render/MeshFilter.h"
#include "platform/render/Renderer.h"

namespace Vexa::Game::Components::RunnerPath::Conveyor {

void ConveyorPathGenerator::ResolveSceneReferences() {
    if (!meshFilter) meshFilter = GetComponent<engine::MeshFilter>();
    if (!meshRenderer) meshRenderer = GetComponent<engine::MeshRenderer>();
    if (!boxCollider) boxCollider = GetComponent<engine::BoxCollider>();
}

void ConveyorPathGenerator::GenerateConveyorPath(float length) {
    if (!(length > 0.f && segmentLength > 0.f)) return;
    forwardRegionApplyHistory.Clear();
    BuildMeshFromBoundariesWithHistory(length);
    ResolveSceneReferences();
    PathColliders{boxCollider.get(), forwardRegionBoxCollider.get(), width, height}.ConfigureSingleSlab(length, glm::vec3(0.f));
}

void ConveyorPathGenerator::BuildMeshFromBoundariesWithHistory(float length) {
    const std::vector<float> boundaries = PathOffsetHistory::BuildBoundaries(length, segmentLength);
    const float hw = width / 2.f;
    std::vector<glm::vec3> vertices;
    std::vector<glm::vec2> uv;
    std::vector<std::uint32_t> triangles;
    for (std::size_t i = 1; i < boundaries.size(); ++i)
        for (const PathSpan& span : forwardRegionApplyHistory.SegmentSpans(boundaries[i - 1], boundaries[i])) {
            const glm::vec3& o = span.offset;
            const auto a = static_cast<std::uint32_t>(vertices.size());
            vertices.insert(vertices.end(), {{-hw + o.x, o.y, span.z0 + o.z},
                                             {hw + o.x, o.y, span.z0 + o.z},
                                             {hw + o.x, o.y, span.z1 + o.z},
                                             {-hw + o.x, o.y, span.z1 + o.z}});
            uv.insert(uv.end(), {{0.f, 0.f}, {1.f, 0.f}, {1.f, 1.f}, {0.f, 1.f}});
            triangles.insert(triangles.end(), {a, a + 2, a + 1, a, a + 3, a + 2});
        }
    auto mesh = std::make_shared<engine::Mesh>("ConveyorPathMesh");
    const bool wide = vertices.size() > engine::Mesh::k16BitVertexLimit;
    mesh->SetVertices(std::move(vertices));
    mesh->SetIndexFormat(wide ? engine::IndexFormat::UInt32 : engine::IndexFormat::UInt16);
    mesh->SetUV(std::move(uv));
    mesh->SetTriangles(triangles);
    mesh->RecalculateNormals();
    mesh->RecalculateBounds();
    ResolveSceneReferences();
    if (meshFilter) meshFilter->SetSharedMesh(std::move(mesh));
    // The strip's material goes on even when none is set.
    if (meshRenderer)
        meshRenderer->SetSharedMaterials({std::shared_ptr<engine::Material>(std::shared_ptr<void>{}, Material)});
}

void ConveyorPathGenerator::ApplyForwardRegionOffset(float cutLocalZ, const glm::vec3& offset, float pathLength) {
    if (!(pathLength > 0.f && segmentLength > 0.f)) return;
    const float cut = std::clamp(cutLocalZ, 0.f, pathLength);
    forwardRegionApplyHistory.Append(cut, offset);
    BuildMeshFromBoundariesWithHistory(pathLength);
    if (PathColliders::NeedsSplit(pathLength, cut, offset)) EnsureForwardBoxCollider();
    ResolveSceneReferences();
    PathColliders{boxCollider.get(), forwardRegionBoxCollider.get(), width, height}.ConfigureAfterSplit(pathLength, cut, offset);
}

void ConveyorPathGenerator::EnsureForwardBoxCollider() {
    if (forwardRegionBoxCollider) return;
    ResolveSceneReferences();
    // Unlike the road, any box collider other than the main one serves.
    for (engine::BoxCollider* box : GetComponents<engine::BoxCollider>())
        if (box != boxCollider.get()) {
            forwardRegionBoxCollider = box;
            return;
        }
    forwardRegionBoxCollider = gameObject()->AddComponent<engine::BoxCollider>();
}

float ConveyorPathGenerator::ConvertVisualLocalZToParametricZ(float visualLocalZ) const {
    return forwardRegionApplyHistory.ConvertVisualLocalZToParametricZ(visualLocalZ);
}

std::unique_ptr<engine::Component> ConveyorPathGenerator::Clone() const {
    auto copy = std::make_unique<ConveyorPathGenerator>();
    copy->meshFilter = meshFilter;
    copy->meshRenderer = meshRenderer;
    copy->boxCollider = boxCollider;
    copy->forwardRegionBoxCollider = forwardRegionBoxCollider;
    copy->width = width;
    copy->height = height;
    copy->segmentLength = segmentLength;
    copy->Material = Material;
    return copy;
}

}  // namespace Vexa::Game::Components::RunnerPath::Conveyor
