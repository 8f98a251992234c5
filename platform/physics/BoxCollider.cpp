/*
 * Checks a box's local centre and size, stores what passes and builds the world-space box from
 * them on request.
 */
#include "platform/physics/BoxCollider.h"

#include <cmath>

#include "platform/engine/Debug.h"

namespace engine {

void BoxCollider::SetCenter(const glm::vec3& center) { SetCenterOf(_center, center, "BoxCollider"); }

void BoxCollider::SetSize(const glm::vec3& size) {
    // The negated comparison also catches NaN. All three sides are checked before the size is
    // stored, so a refused call changes nothing.
    for (int i = 0; i < 3; ++i)
        if (!(size[i] >= 0.f) || !std::isfinite(size[i])) {
            Debug::LogError("BoxCollider: every side of the size must be a number of 0 or more; the old size is kept.",
                            this);
            return;
        }
    _size = size;
    ShapeChanged();
}

physics::Shape BoxCollider::WorldShape(const glm::mat4& m) const {
    glm::mat3 axes;
    glm::vec3 scale;
    AxesOf(m, axes, scale);
    const glm::vec3 centre(m * glm::vec4(_center, 1.f));
    return physics::MakeBox(centre, axes, _size * scale * 0.5f);
}

}  // namespace engine
