/*
 * Turns screen points into points on a rect's plane and back, and answers hit tests with them. The
 * world version casts a ray onto the plane, the local version carries the hit into the rect's own
 * space, and the containment test checks that local point. A failure in the first step passes up
 * as false with the output left unwritten. The mask's raycast filter rests on the same chain.
 */
#include "platform/canvas/RectTransformUtility.h"

#include <cmath>

#include "platform/canvas/RectMask2D.h"
#include "platform/canvas/RectTransform.h"
#include "platform/engine/Camera.h"

namespace engine {

bool RectTransformUtility::ScreenPointToWorldPointInRectangle(const RectTransform* rect, const glm::vec2& screenPoint,
                                                              const Camera* camera, glm::vec3& worldPoint) {
    if (!rect) return false;
    Ray ray;
    if (camera) {
        ray = camera->ScreenPointToRay(glm::vec3(screenPoint, 0.f));
    } else {
        // With no camera the ray starts 1000 units before the rect along z and keeps the screen x
        // and y. For a rect facing along z, t comes out as 1000.
        ray.origin = glm::vec3(screenPoint, rect->position().z - 1000.f);
        ray.direction = glm::vec3(0, 0, 1);
    }
    const glm::vec3 normal = rect->forward();
    const float denom = glm::dot(ray.direction, normal);
    // A ray almost parallel to the plane would make the division below blow up. The sign is
    // ignored, so a rect facing away is hit too.
    if (std::abs(denom) < 1e-6f) return false;
    const float t = glm::dot(rect->position() - ray.origin, normal) / denom;
    worldPoint = ray.GetPoint(t);
    return true;
}

bool RectTransformUtility::ScreenPointToLocalPointInRectangle(const RectTransform* rect, const glm::vec2& screenPoint,
                                                              const Camera* camera, glm::vec2& localPoint) {
    glm::vec3 world;
    if (!ScreenPointToWorldPointInRectangle(rect, screenPoint, camera, world)) return false;
    localPoint = glm::vec2(rect->InverseTransformPoint(world));
    return true;
}

glm::vec2 RectTransformUtility::WorldToScreenPoint(const Camera* camera, const glm::vec3& worldPoint) {
    if (!camera) return glm::vec2(worldPoint);
    return glm::vec2(camera->WorldToScreenPoint(worldPoint));
}

bool RectTransformUtility::RectangleContainsScreenPoint(const RectTransform* rect, const glm::vec2& screenPoint,
                                                        const Camera* camera) {
    glm::vec2 local;
    if (!ScreenPointToLocalPointInRectangle(rect, screenPoint, camera, local)) return false;
    return rect->rect().Contains(local);
}

bool RectMask2D::IsRaycastLocationValid(const glm::vec2& screenPoint, const Camera* camera) const {
    const RectTransform* rt = rectTransform();
    // A mask without a rect filters nothing out.
    return !rt || RectTransformUtility::RectangleContainsScreenPoint(rt, screenPoint, camera);
}

}  // namespace engine
