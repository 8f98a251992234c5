/*
 * Places box colliders so that a slab's top face lies at the strip's local height 0 plus any
 * offset. A negligible offset or a cut at either end needs one box; otherwise the main box ends at
 * the cut and the forward box covers the displaced rest.
 */
#include "game/level/PathColliders.h"

#include <algorithm>

#include <glm/geometric.hpp>

#include "platform/physics/BoxCollider.h"

namespace Vexa::Game::Components::RunnerPath {

namespace {
constexpr float kSpan = 0.0001f;
}

void PathColliders::ConfigureSingleSlab(float depth, const glm::vec3& offset) const {
    // Switched off first, so a forward box left from an earlier split cannot stay solid.
    if (forward != nullptr) {
        forward->SetEnabled(false);
        forward->SetSize(glm::vec3(0.f));
    }
    if (main == nullptr) return;
    main->SetEnabled(true);
    main->SetCenter({offset.x, offset.y - height / 2.f, offset.z + depth / 2.f});
    main->SetSize({width, height, std::max(depth, 0.f)});
}

bool PathColliders::NeedsSplit(float pathLength, float cutLocalZ, const glm::vec3& offset) {
    const float cut = std::clamp(cutLocalZ, 0.f, std::max(pathLength, 0.f));
    // The limit is on squared length: 1e-8 means an offset shorter than 0.0001.
    if (glm::dot(offset, offset) < 1e-8f || pathLength - cut < kSpan) return false;
    return cut > kSpan;
}

void PathColliders::ConfigureAfterSplit(float pathLength, float cutLocalZ, const glm::vec3& offset) const {
    const float cut = std::clamp(cutLocalZ, 0.f, std::max(pathLength, 0.f));
    if (glm::dot(offset, offset) < 1e-8f || pathLength - cut < kSpan) {
        ConfigureSingleSlab(pathLength, glm::vec3(0.f));
        return;
    }
    if (cut <= kSpan || forward == nullptr) {
        ConfigureSingleSlab(pathLength, cut <= kSpan ? offset : glm::vec3(0.f));
        return;
    }
    if (main != nullptr) {
        main->SetEnabled(true);
        main->SetCenter({0.f, -height / 2.f, cut / 2.f});
        main->SetSize({width, height, cut});
    }
    // With length 10, cut 4 and offset z 2, the centre is 4 + 3 + 2 = 9 and the depth 6, so the
    // slab spans 6 to 12.
    forward->SetEnabled(true);
    forward->SetCenter({offset.x, offset.y - height / 2.f, cut + (pathLength - cut) / 2.f + offset.z});
    forward->SetSize({width, height, pathLength - cut});
}

}  // namespace Vexa::Game::Components::RunnerPath
