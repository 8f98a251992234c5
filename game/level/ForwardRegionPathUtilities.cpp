/*
 * Decides what lies beyond a cut, measured along the path root's local z, and moves it.
 * ShiftBeyondCut walks the tree and asks HasForwardAncestorBeyondCut about each candidate, because
 * moving a parent already carries its children. ResolveCutLeavingForwardTail works on numbers
 * alone and keeps a cut from falling at the very end of the road.
 */
#include "game/level/ForwardRegionPathUtilities.h"

#include <algorithm>
#include <functional>
#include <vector>

#include <glm/geometric.hpp>

#include "game/level/MeshCombinerSection.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Transform.h"

namespace Vexa::Game::Components::RunnerPath {

float ForwardRegionPathUtilities::ResolveCutLeavingForwardTail(float rawCutLocalZ, float pathLength,
                                                               const glm::vec3& offset, float segmentLength) {
    // The inner max keeps the upper bound from dropping below 0, which std::clamp does not allow.
    const float c = std::clamp(rawCutLocalZ, 0.f, std::max(pathLength, 0.f));
    // The squared length is compared, so offsets shorter than 0.0001 count as zero.
    if (glm::dot(offset, offset) < 1e-8f) return c;
    const float tail = std::max({0.01f, segmentLength * 0.01f, 0.01f});
    // With a road of 100 and segments of 10 the tail is 0.1, so a cut at 99.95 moves back to 99.9.
    // A road barely longer than the tail, or shorter, keeps its clamped cut.
    if (pathLength - c <= tail && pathLength > tail + MinParametricSpan) return std::max(pathLength - tail, 0.f);
    return c;
}

bool ForwardRegionPathUtilities::HasForwardAncestorBeyondCut(const engine::Transform* transform,
                                                             const engine::Transform* zProjectionRoot,
                                                             const engine::Transform* hierarchyStopExclusive,
                                                             float cutZ, float epsilon,
                                                             const engine::Transform* skipSubtreeRoot) {
    if (transform == nullptr || zProjectionRoot == nullptr) return false;
    for (const engine::Transform* parent = transform->parent(); parent != nullptr && parent != hierarchyStopExclusive;
         parent = parent->parent()) {
        // Skips this parent but keeps climbing, so ancestors above the skipped subtree still
        // count.
        if (skipSubtreeRoot != nullptr && parent->IsChildOf(skipSubtreeRoot)) continue;
        if (zProjectionRoot->InverseTransformPoint(parent->position()).z > cutZ + epsilon) return true;
    }
    return false;
}

void ForwardRegionPathUtilities::ShiftBeyondCut(engine::Transform* stopRoot, const engine::Transform* pathRoot,
                                                float cutLocalZ, const glm::vec3& worldOffset, float epsilon) {
    if (stopRoot == nullptr || pathRoot == nullptr) return;
    // Parents before children, with positions read as they are when each is reached.
    std::function<void(engine::Transform*)> visit = [&](engine::Transform* t) {
        for (int i = 0; i < t->childCount(); ++i) {
            engine::Transform* child = t->GetChild(i);
            const bool isSection = child->gameObject()->GetComponent<MeshCombinerSection>() != nullptr;
            // The ancestor walk stops before stopRoot because stopRoot itself is not moved; if it
            // counted, a container beyond the cut would keep everything below it in place.
            if (!isSection && pathRoot->InverseTransformPoint(child->position()).z > cutLocalZ + epsilon &&
                !HasForwardAncestorBeyondCut(child, pathRoot, stopRoot, cutLocalZ, epsilon, nullptr))
                child->SetPosition(child->position() + worldOffset);
            // Visited even when the child was not moved, since a child behind the cut or a section
            // may have descendants beyond it.
            visit(child);
        }
    };
    visit(stopRoot);
}

}  // namespace Vexa::Game::Components::RunnerPath
