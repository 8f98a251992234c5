/*
 * Applies a forward offset in a fixed order: record it in the history, rebuild the mesh through
 * the derived class's RebuildMesh, then set up the box colliders. The mesh comes from the whole
 * history each time, so offsets add up without old vertices being edited. Component references are
 * looked up when first needed, and a second box is found or added only when a split calls for it.
 */
#include "game/level/ForwardRegionStrip.h"

#include <algorithm>
#include <memory>

#include "platform/engine/GameObject.h"
#include "platform/physics/BoxCollider.h"
#include "platform/render/Mesh.h"
#include "platform/render/MeshFilter.h"
#include "platform/render/Renderer.h"

namespace Vexa::Game::Components::RunnerPath {

void ForwardRegionStrip::ResolveSceneReferences() {
    // References already assigned are kept; only empty ones are searched for on this object.
    if (!meshFilter) meshFilter = GetComponent<engine::MeshFilter>();
    if (!meshRenderer) meshRenderer = GetComponent<engine::MeshRenderer>();
    if (!boxCollider) boxCollider = GetComponent<engine::BoxCollider>();
}

PathColliders ForwardRegionStrip::Colliders() {
    ResolveSceneReferences();
    return PathColliders{boxCollider.get(), forwardRegionBoxCollider.get(), width, height};
}

void ForwardRegionStrip::ApplyForwardRegionOffset(float cutLocalZ, const glm::vec3& offset, float pathLength) {
    if (!(pathLength > 0.f && segmentLength > 0.f)) return;
    // Clamped before it is recorded, so the history and the colliders work from the same cut
    // inside the road.
    const float cut = std::clamp(cutLocalZ, 0.f, pathLength);
    forwardRegionApplyHistory.Append(cut, offset);
    RebuildMesh(pathLength);
    // This has to come before Colliders(), which picks up the second box as it is at that moment.
    if (PathColliders::NeedsSplit(pathLength, cut, offset)) EnsureForwardBoxCollider();
    Colliders().ConfigureAfterSplit(pathLength, cut, offset);
}

void ForwardRegionStrip::EnsureForwardBoxCollider() {
    if (forwardRegionBoxCollider) return;
    ResolveSceneReferences();
    const std::vector<engine::BoxCollider*> boxes = GetComponents<engine::BoxCollider>();
    // The main box is skipped in the loop, so an object that holds nothing else falls through to
    // adding a new one.
    if (_anyOtherBoxServesForward || boxes.size() > 1)
        for (engine::BoxCollider* box : boxes)
            if (box != boxCollider.get()) {
                forwardRegionBoxCollider = box;
                return;
            }
    forwardRegionBoxCollider = gameObject()->AddComponent<engine::BoxCollider>();
}

float ForwardRegionStrip::ConvertVisualLocalZToParametricZ(float visualLocalZ) const {
    return forwardRegionApplyHistory.ConvertVisualLocalZToParametricZ(visualLocalZ);
}

void ForwardRegionStrip::UploadMesh(const char* meshName, std::vector<glm::vec3> vertices, std::vector<glm::vec2> uv,
                                    const std::vector<std::uint32_t>& triangles) {
    auto mesh = std::make_shared<engine::Mesh>(meshName);
    // Read before the vertices are moved into the mesh, after which the vector's size can no
    // longer be relied on.
    const bool wide = vertices.size() > engine::Mesh::k16BitVertexLimit;
    mesh->SetVertices(std::move(vertices));
    // Set before the triangles, so that indices beyond 16 bits have room when they arrive.
    mesh->SetIndexFormat(wide ? engine::IndexFormat::UInt32 : engine::IndexFormat::UInt16);
    mesh->SetUV(std::move(uv));
    mesh->SetTriangles(triangles);
    // Normals are derived from both vertices and triangles, so this follows both.
    mesh->RecalculateNormals();
    mesh->RecalculateBounds();
    ResolveSceneReferences();
    if (meshFilter) meshFilter->SetSharedMesh(std::move(mesh));
}

}  // namespace Vexa::Game::Components::RunnerPath
