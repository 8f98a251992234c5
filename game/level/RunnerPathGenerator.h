// The road of a level: one procedural slab along local +Z, cut into equal segments, with its
// box colliders. Built plain, with rail-slide gaps, or rebuilt from its history of
// forward-region offsets (every span beyond a cut moved by the offsets before it).
#pragma once
#include <memory>
#include <vector>

#include <cstdint>

#include <glm/vec2.hpp>
#include <glm/vec3.hpp>

#include "game/level/ForwardRegionStrip.h"
#include "game/level/RailSlideGap.h"

namespace engine {
class Material;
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

class RunnerPathGenerator : public engine::Cloneable<RunnerPathGenerator, ForwardRegionStrip> {
public:
    RunnerPathGenerator() : Cloneable(1.f, false) {}

    float Width() const { return width; }
    float Height() const { return height; }

    void GeneratePath(float length);
    void GeneratePathWithGaps(float length, const RailSlideGapList* gaps);
    void SetMaterial(engine::Material* newMaterial);

    // Scene values (beside the strip's).
    engine::Material* material = nullptr;

    bool operator==(const RunnerPathGenerator&) const = default;

protected:
    void RebuildMesh(float pathLength) override;

private:
    void UploadLists(PathMeshLists& lists, const char* meshName);
};

}  // namespace Vexa::Game::Components::RunnerPath
