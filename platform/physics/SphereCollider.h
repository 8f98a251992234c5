// A sphere round a centre in the object's local space; the radius scales with the largest
// axis of the object's scale.
#pragma once
#include "platform/engine/Cloneable.h"
#include "platform/physics/Collider.h"

namespace engine {

class SphereCollider : public Cloneable<SphereCollider, Collider> {
public:
    glm::vec3 center() const { return _center; }
    void SetCenter(const glm::vec3& center);
    float radius() const { return _radius; }
    void SetRadius(float radius);  // negative or not a number: refused with an error

    physics::Shape WorldShape(const glm::mat4& localToWorld) const override;
    bool operator==(const SphereCollider&) const = default;

private:
    glm::vec3 _center{0.f};
    float _radius = 0.5f;
};

}  // namespace engine
