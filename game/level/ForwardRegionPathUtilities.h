// Rules of the forward-region offset shared by the road parts: where a cut falls so that a
// span of road stays beyond it, whether a transform is already carried by an ancestor beyond
// the cut, and the shift of everything beyond a cut under one container.
#pragma once
#include <glm/vec3.hpp>

namespace engine {
class Transform;
}

namespace Vexa::Game::Components::RunnerPath {

class ForwardRegionPathUtilities {
public:
    static constexpr float MinParametricSpan = 0.0001f;

    // The cut clamped to the road; a cut in the last tail of the road is pulled back so that at
    // least the tail lies beyond it. A zero offset leaves the clamped cut.
    static float ResolveCutLeavingForwardTail(float rawCutLocalZ, float pathLength, const glm::vec3& offsetPathLocal,
                                              float segmentLength);
    // Walks up from the transform's parent (stopping before hierarchyStopExclusive), ignoring
    // skipSubtreeRoot and its descendants: true when a parent lies beyond the cut in the
    // projection root's z.
    static bool HasForwardAncestorBeyondCut(const engine::Transform* transform,
                                            const engine::Transform* zProjectionRoot,
                                            const engine::Transform* hierarchyStopExclusive, float cutZ, float epsilon,
                                            const engine::Transform* skipSubtreeRoot);
    // Moves, at once, every transform below stopRoot that lies beyond the cut and is not carried
    // by an ancestor; section objects of a mesh combiner are left to the combiner.
    static void ShiftBeyondCut(engine::Transform* stopRoot, const engine::Transform* pathRoot, float cutLocalZ,
                               const glm::vec3& worldOffset, float epsilon);
};

}  // namespace Vexa::Game::Components::RunnerPath
