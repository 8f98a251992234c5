/*
 * Checks a capsule's local values and builds its world-space form, a segment along one of the
 * object's axes with a radius. An accepted change is passed on with ShapeChanged; a refused one
 * leaves the capsule as it was.
 */
#include "platform/physics/CapsuleCollider.h"

#include <algorithm>
#include <cmath>

#include "platform/engine/Debug.h"

namespace engine {

void CapsuleCollider::SetCenter(const glm::vec3& center) { SetCenterOf(_center, center, "CapsuleCollider"); }

void CapsuleCollider::SetRadius(float radius) {
    if (!(radius >= 0.f) || !std::isfinite(radius)) {
        Debug::LogError("CapsuleCollider: the radius must be a number of 0 or more; the old radius is kept.", this);
        return;
    }
    _radius = radius;
    ShapeChanged();
}

void CapsuleCollider::SetHeight(float height) {
    if (!(height >= 0.f) || !std::isfinite(height)) {
        Debug::LogError("CapsuleCollider: the height must be a number of 0 or more; the old height is kept.", this);
        return;
    }
    _height = height;
    ShapeChanged();
}

void CapsuleCollider::SetDirection(int axis) {
    if (axis < 0 || axis > 2) {
        Debug::LogError("CapsuleCollider: the direction must be 0 (X), 1 (Y) or 2 (Z); the old direction is kept.",
                        this);
        return;
    }
    _direction = axis;
    ShapeChanged();
}

physics::Shape CapsuleCollider::WorldShape(const glm::mat4& m) const {
    glm::mat3 axes;
    glm::vec3 scale;
    AxesOf(m, axes, scale);
    const int k = _direction;
    // One radius serves both crosswise axes, so the larger scale wins: scales (1, 2, 3) along Y
    // give three times the radius.
    const float radius = _radius * std::max(scale[(k + 1) % 3], scale[(k + 2) % 3]);
    // The caps are part of the height: height 2 and radius 0.5 leave 0.5 each way. A height below
    // twice the radius gives 0, a sphere.
    const float halfSegment = std::max(0.5f * _height * scale[k] - radius, 0.f);
    const glm::vec3 centre(m * glm::vec4(_center, 1.f));
    return physics::MakeCapsule(centre - axes[k] * halfSegment, centre + axes[k] * halfSegment, radius);
}

}  // namespace engine
