// The engine's plain sprite for UI images: a rounded square drawn sliced to any size.
#pragma once
#include "platform/canvas/Sprite.h"

namespace engine {

inline const Sprite* DefaultUISprite() {
    static const Sprite sprite{"ui_default", Rect(0.f, 0.f, 32.f, 32.f), glm::vec4(10.f), 100.f, nullptr};
    return &sprite;
}

}  // namespace engine
