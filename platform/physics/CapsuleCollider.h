// A capsule along one local axis (0 = X, 1 = Y, 2 = Z): a segment grown by a radius, whose total
// length, end caps included, is the height.
#pragma once
#include "platform/engine/Cloneable.h"
#include "platform/physics/Collider.h"

namespace engine {

class CapsuleCollider : public Cloneable<CapsuleCollider, Collider> {
public:
    glm::vec3 center() const { return _center; }
    void SetCenter(const glm::vec3& center);
    float radius() const { return _radius; }
    void SetRadius(float radius);  // negative or not a number: refused with an error
    float height() const { return _height; }
    void SetHeight(float height);  // negative or not a number: refused with an error
    int direction() const { return _direction; }
    void SetDirection(int axis);  // other than 0, 1, 2: refused with an error

    physics::Shape WorldShape(const glm::mat4& localToWorld) const override;
    bool operator==(const CapsuleCollider&) const = default;

private:
    glm::vec3 _center{0.f};
    float _radius = 0.5f;
    float _height = 2.f;
    int _direction = 1;
};

}  // namespace engine
