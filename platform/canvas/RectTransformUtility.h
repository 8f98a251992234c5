// Conversions between screen points and rects. A null camera means a screen-space overlay
// canvas, where world units are screen pixels.
#pragma once
#include <optional>

#include <glm/glm.hpp>

namespace engine {

class Camera;
class RectTransform;

class RectTransformUtility {
public:
    // The point on the rect's plane under the screen point, in the rect's local space; false when
    // the plane is edge-on to the view.
    static bool ScreenPointToLocalPointInRectangle(const RectTransform* rect, const glm::vec2& screenPoint,
                                                   const Camera* camera, glm::vec2& localPoint);
    static bool ScreenPointToWorldPointInRectangle(const RectTransform* rect, const glm::vec2& screenPoint,
                                                   const Camera* camera, glm::vec3& worldPoint);
    static glm::vec2 WorldToScreenPoint(const Camera* camera, const glm::vec3& worldPoint);
    static bool RectangleContainsScreenPoint(const RectTransform* rect, const glm::vec2& screenPoint,
                                             const Camera* camera = nullptr);
};

}  // namespace engine
