// What a ray or sphere cast reports for one collider.
#pragma once
#include <glm/glm.hpp>

namespace engine {

class Collider;
class Rigidbody;
class Transform;

struct RaycastHit {
    Collider* collider = nullptr;
    glm::vec3 point{0.f};   // on the collider's surface
    glm::vec3 normal{0.f};  // surface normal at the point, facing the caster
    float distance = 0.f;   // along the cast direction

    Rigidbody* rigidbody() const;
    Transform* transform() const;
};

enum class QueryTriggerInteraction { UseGlobal, Ignore, Collide };

}  // namespace engine
