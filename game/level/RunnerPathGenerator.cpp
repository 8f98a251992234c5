/*
 * Turns a road length into a mesh of box-like spans and sets the box colliders to match. Both
 * build paths cut the length at the same kind of boundaries, append one block per span to
 * PathMeshLists and upload the lists together with the material. The plain path goes through
 * RebuildMesh, which also places spans by the recorded forward-region offsets; the gap path leaves
 * spans out and lifts later ones. Each new build clears that offset history first, so offsets of
 * an earlier road cannot leak into it.
 */
#include "game/level/RunnerPathGenerator.h"

#include <algorithm>

#include <glm/vec2.hpp>

#include "platform/physics/BoxCollider.h"
#include "platform/render/Material.h"
#include "platform/render/Renderer.h"

namespace Vexa::Game::Components::RunnerPath {

namespace {

// Assets are owned by the resources registry; renderers only need to see them.
std::shared_ptr<engine::Material> Borrowed(engine::Material* material) {
    // The aliasing constructor with an empty owner gives a pointer that counts no references and
    // never deletes, so the material must outlive its use by the renderer.
    return std::shared_ptr<engine::Material>(std::shared_ptr<void>{}, material);
}

}  // namespace

void PathMeshLists::AppendBlock(float z0, float z1, float hw, float H, const glm::vec3& p, float depth,
                                const glm::vec3& o0, const glm::vec3& o1, float baseY) {
    // Texture u follows the position along the whole road, before any offset: with depth 40, a
    // span from 10 to 20 gets 0.25 to 0.5. A moved span therefore keeps its part of the texture.
    const float u0 = depth != 0.f ? z0 / depth : 0.f;
    const float u1 = depth != 0.f ? z1 / depth : 0.f;
    const float xL0 = -hw - p.x + o0.x, xR0 = hw - p.x + o0.x;
    const float xL1 = -hw - p.x + o1.x, xR1 = hw - p.x + o1.x;
    // With pivot y equal to H the top lands on baseY and the bottom H below it: H 1 and baseY 2
    // give 2 and 1.
    const float yT0 = H + baseY - p.y + o0.y, yB0 = baseY - p.y + o0.y;
    const float yT1 = H + baseY - p.y + o1.y, yB1 = baseY - p.y + o1.y;
    const float Z0 = z0 - p.z + o0.z, Z1 = z1 - p.z + o1.z;

    // Faces wound so that, with clockwise front faces, each looks outward.
    auto face = [&](glm::vec3 a, glm::vec3 b, glm::vec3 c, glm::vec3 d, glm::vec2 ua, glm::vec2 ub, glm::vec2 uc,
                    glm::vec2 ud, bool flipped) {
        // Must be read before the insert, as it is the index of the face's first vertex. Faces
        // share no vertices, which gives each its own texture coordinates.
        const auto i = static_cast<std::uint32_t>(vertices.size());
        vertices.insert(vertices.end(), {a, b, c, d});
        uv.insert(uv.end(), {ua, ub, uc, ud});
        if (flipped) triangles.insert(triangles.end(), {i, i + 2, i + 1, i, i + 3, i + 2});
        else triangles.insert(triangles.end(), {i, i + 1, i + 2, i, i + 2, i + 3});
    };
    face({xL0, yT0, Z0}, {xR0, yT0, Z0}, {xR1, yT1, Z1}, {xL1, yT1, Z1}, {u0, 1}, {u0, 0}, {u1, 0}, {u1, 1}, true);
    face({xL0, yB0, Z0}, {xR0, yB0, Z0}, {xR1, yB1, Z1}, {xL1, yB1, Z1}, {u0, 0}, {u0, 1}, {u1, 1}, {u1, 0}, false);
    face({xR0, yB0, Z0}, {xR0, yT0, Z0}, {xR1, yT1, Z1}, {xR1, yB1, Z1}, {u0, 0}, {u0, 1}, {u1, 1}, {u1, 0}, false);
    face({xL0, yB0, Z0}, {xL0, yT0, Z0}, {xL1, yT1, Z1}, {xL1, yB1, Z1}, {u0, 0}, {u0, 1}, {u1, 1}, {u1, 0}, true);
}

void RunnerPathGenerator::GeneratePath(float length) {
    if (segmentLength <= 0.f) return;
    // Has to precede RebuildMesh, which reads the history to split and move the spans.
    forwardRegionApplyHistory.Clear();
    RebuildMesh(length);
    Colliders().ConfigureSingleSlab(length, glm::vec3(0.f));
}

void RunnerPathGenerator::GeneratePathWithGaps(float length, const RailSlideGapList* gaps) {
    if (segmentLength <= 0.f) return;
    forwardRegionApplyHistory.Clear();
    // A gap road uses the main box alone, so the box left from an earlier forward-region offset is
    // switched off and emptied.
    if (forwardRegionBoxCollider) {
        forwardRegionBoxCollider->SetEnabled(false);
        forwardRegionBoxCollider->SetSize(glm::vec3(0.f));
    }
    if (gaps == nullptr || gaps->empty()) {
        GeneratePath(length);
        return;
    }

    RailSlideGapList normalized;
    for (const RailSlideGap& gap : *gaps) {
        // Accepts gaps given in either direction and trims them to the road: on length 40, a gap
        // from 50 to 30 becomes 30 to 40, and one from 45 to 50 shrinks to nothing and is dropped.
        // The inner max keeps the upper bound from falling below zero, which std::clamp does not
        // allow.
        const float lo = std::clamp(std::min(gap.startZ, gap.endZ), 0.f, std::max(length, 0.f));
        const float hi = std::clamp(std::max(gap.startZ, gap.endZ), 0.f, std::max(length, 0.f));
        if (hi > lo) normalized.push_back({lo, hi, gap.baseYAfter});
    }
    // Stable, so of two gaps with the same start the one listed first is still found first.
    std::stable_sort(normalized.begin(), normalized.end(),
                     [](const RailSlideGap& a, const RailSlideGap& b) { return a.startZ < b.startZ; });

    const std::vector<float> boundaries = PathOffsetHistory::BuildBoundaries(length, segmentLength);
    const glm::vec3 pivot{0.f, height, 0.f};
    PathMeshLists lists;
    float base = 0.f;
    for (std::size_t i = 1; i < boundaries.size(); ++i) {
        const float z0 = boundaries[i - 1];
        const float z1 = boundaries[i];
        // A span is left out only when one gap covers it whole. With a gap from 12 to 30, the span
        // 10 to 20 stays and 20 to 30 goes.
        const auto holder = std::find_if(normalized.begin(), normalized.end(), [&](const RailSlideGap& g) {
            return g.startZ <= z0 && g.startZ < z1 && g.endZ > z0 && g.endZ >= z1;
        });
        if (holder != normalized.end()) {
            // Heights are absolute, not added up: every later span stands at this one until
            // another gap replaces it.
            base = holder->baseYAfter;
            continue;
        }
        lists.AppendBlock(z0, z1, width * 0.5f, height, pivot, length, glm::vec3(0.f), glm::vec3(0.f), base);
    }
    UploadLists(lists, "RunnerPathMeshWithGaps");

    ResolveSceneReferences();
    if (boxCollider) {
        boxCollider->SetEnabled(true);
        // Centred half a height below zero, so the top of the box is at y = 0, as on the unlifted
        // mesh.
        boxCollider->SetCenter({0.f, -height / 2.f, length / 2.f});
        boxCollider->SetSize({width, height, std::max(length, 0.f)});
    }
}

void RunnerPathGenerator::RebuildMesh(float pathLength) {
    const std::vector<float> boundaries = PathOffsetHistory::BuildBoundaries(pathLength, segmentLength);
    const glm::vec3 pivot{0.f, height, 0.f};
    PathMeshLists lists;
    // A segment crossed by a cut comes back as several spans. Both ends of a span get the same
    // offset, so it moves without being sheared.
    for (std::size_t i = 1; i < boundaries.size(); ++i)
        for (const PathSpan& span : forwardRegionApplyHistory.SegmentSpans(boundaries[i - 1], boundaries[i]))
            lists.AppendBlock(span.z0, span.z1, width * 0.5f, height, pivot, pathLength, span.offset, span.offset);
    UploadLists(lists, "RunnerPathMesh");
}

void RunnerPathGenerator::UploadLists(PathMeshLists& lists, const char* meshName) {
    // The vertex and texture lists are moved out, so the caller must not use the lists afterwards.
    UploadMesh(meshName, std::move(lists.vertices), std::move(lists.uv), lists.triangles);
    if (meshRenderer && material != nullptr) meshRenderer->SetSharedMaterials({Borrowed(material)});
}

void RunnerPathGenerator::SetMaterial(engine::Material* newMaterial) {
    // Kept so that later uploads apply it again. Null is stored too, but leaves the renderer with
    // the material it has.
    material = newMaterial;
    ResolveSceneReferences();
    if (meshRenderer && material != nullptr) meshRenderer->SetSharedMaterials({Borrowed(material)});
}

}  // namespace Vexa::Game::Components::RunnerPath
