/*
 * Turns segment boundaries, cut further into spans by the offset history, into the strip's vertex,
 * UV and index lists. GenerateConveyorPath starts over with an empty history, while the base class
 * calls RebuildMesh again whenever it appends an offset.
 */
#include "game/level/ConveyorPathGenerator.h"

#include <vector>

#include <glm/vec2.hpp>

#include "game/level/PathColliders.h"
#include "platform/render/Material.h"
#include "platform/render/Renderer.h"

namespace Vexa::Game::Components::RunnerPath::Conveyor {

void ConveyorPathGenerator::GenerateConveyorPath(float length) {
    // Written as a negated test so that NaN is rejected along with zero and negative lengths.
    if (!(length > 0.f && segmentLength > 0.f)) return;
    // Cleared before the rebuild, or the offsets of the previous strip would shift the new one.
    forwardRegionApplyHistory.Clear();
    RebuildMesh(length);
    Colliders().ConfigureSingleSlab(length, glm::vec3(0.f));
}

void ConveyorPathGenerator::RebuildMesh(float length) {
    const std::vector<float> boundaries = PathOffsetHistory::BuildBoundaries(length, segmentLength);
    const float hw = width / 2.f;
    std::vector<glm::vec3> vertices;
    std::vector<glm::vec2> uv;
    std::vector<std::uint32_t> triangles;
    for (std::size_t i = 1; i < boundaries.size(); ++i)
        for (const PathSpan& span : forwardRegionApplyHistory.SegmentSpans(boundaries[i - 1], boundaries[i])) {
            const glm::vec3& o = span.offset;
            // Each span gets four vertices of its own, so neighbours with different offsets can
            // come apart.
            const auto a = static_cast<std::uint32_t>(vertices.size());
            vertices.insert(vertices.end(), {{-hw + o.x, o.y, span.z0 + o.z},
                                             {hw + o.x, o.y, span.z0 + o.z},
                                             {hw + o.x, o.y, span.z1 + o.z},
                                             {-hw + o.x, o.y, span.z1 + o.z}});
            uv.insert(uv.end(), {{0.f, 0.f}, {1.f, 0.f}, {1.f, 1.f}, {0.f, 1.f}});
            // For the third quad a is 8, giving 8, 10, 9 and 8, 11, 10; both triangles wind the
            // same way.
            triangles.insert(triangles.end(), {a, a + 2, a + 1, a, a + 3, a + 2});
        }
    // The upload also looks up a missing meshRenderer, so it comes before the renderer is tested.
    UploadMesh("ConveyorPathMesh", std::move(vertices), std::move(uv), triangles);
    // The strip's material goes on even when none is set.
    if (meshRenderer)
        meshRenderer->SetSharedMaterials({std::shared_ptr<engine::Material>(std::shared_ptr<void>{}, Material)});
}

}  // namespace Vexa::Game::Components::RunnerPath::Conveyor
