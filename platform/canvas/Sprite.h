// A sprite asset as data: its pixel rect in its texture, nine-slice borders and pixels per unit.
#pragma once
#include <string>

#include <glm/glm.hpp>

#include "platform/canvas/Rect.h"

namespace engine {

class Texture;

struct Sprite {
    std::string name;
    Rect rect;              // pixels
    glm::vec4 border{0.f};  // left, bottom, right, top, pixels
    float pixelsPerUnit = 100.f;
    Texture* texture = nullptr;
};

}  // namespace engine
