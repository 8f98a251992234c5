// Clips its descendants to its rect: headless nothing is drawn, but points outside the rect do
// not reach the graphics below it.
#pragma once
#include <glm/glm.hpp>

#include "platform/canvas/UIBehaviour.h"
#include "platform/engine/Cloneable.h"

namespace engine {

class RectMask2D : public Cloneable<RectMask2D, UIBehaviour> {
public:
    bool operator==(const RectMask2D&) const = default;
    RectMask2D() : Cloneable(eRole::RectMask) {}
    // Whether a screen point falls inside the mask's rect (seen through the camera when set).
    bool IsRaycastLocationValid(const glm::vec2& screenPoint, const class Camera* camera) const;
};

}  // namespace engine
