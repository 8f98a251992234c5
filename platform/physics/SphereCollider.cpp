/*
 * Keeps a sphere's local centre and radius and builds the world-space shape from them and a given
 * matrix.
 */
#include "platform/physics/SphereCollider.h"

#include <algorithm>
#include <cmath>

#include "platform/engine/Debug.h"

namespace engine {

void SphereCollider::SetCenter(const glm::vec3& center) { SetCenterOf(_center, center, "SphereCollider"); }

void SphereCollider::SetRadius(float radius) {
    if (!(radius >= 0.f) || !std::isfinite(radius)) {
        Debug::LogError("SphereCollider: the radius must be a number of 0 or more; the old radius is kept.", this);
        return;
    }
    _radius = radius;
    ShapeChanged();
}

physics::Shape SphereCollider::WorldShape(const glm::mat4& m) const {
    glm::mat3 axes;
    glm::vec3 scale;
    AxesOf(m, axes, scale);
    const glm::vec3 centre(m * glm::vec4(_center, 1.f));
    // A sphere has one radius, so the largest axis scale decides: 0.5 under a scale of (1, 3, 2)
    // becomes 1.5.
    return physics::MakeSphere(centre, _radius * std::max({scale.x, scale.y, scale.z}));
}

}  // namespace engine
