// A box with a centre and a size in the object's local space, turned and scaled with the object.
#pragma once
#include "platform/engine/Cloneable.h"
#include "platform/physics/Collider.h"

namespace engine {

class BoxCollider : public Cloneable<BoxCollider, Collider> {
public:
    glm::vec3 center() const { return _center; }
    void SetCenter(const glm::vec3& center);
    glm::vec3 size() const { return _size; }
    void SetSize(const glm::vec3& size);  // a negative or not-a-number component: refused with an error

    physics::Shape WorldShape(const glm::mat4& localToWorld) const override;
    bool operator==(const BoxCollider&) const = default;

private:
    glm::vec3 _center{0.f};
    glm::vec3 _size{1.f};
};

}  // namespace engine
