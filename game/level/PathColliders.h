// Box colliders of a procedural strip: one slab over the whole strip, or after a forward-region
// offset a main slab up to the cut and a second, displaced slab beyond it.
#pragma once
#include <glm/vec3.hpp>

namespace engine {
class BoxCollider;
}

namespace Vexa::Game::Components::RunnerPath {

struct PathColliders {
    engine::BoxCollider* main = nullptr;
    engine::BoxCollider* forward = nullptr;  // may be null until a split needs it
    float width = 1.f;
    float height = 0.2f;

    void ConfigureSingleSlab(float depth, const glm::vec3& fullPathOffset) const;
    // Whether an offset at this cut needs the second collider (else one slab serves).
    static bool NeedsSplit(float pathLength, float cutLocalZ, const glm::vec3& offsetPathLocal);
    void ConfigureAfterSplit(float pathLength, float cutLocalZ, const glm::vec3& offsetPathLocal) const;
};

}  // namespace Vexa::Game::Components::RunnerPath
