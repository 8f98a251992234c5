// A brush: paints (sets to full) or erases (sets to zero) one channel of every active paintable
// texture within a radius of a world point, as a spray does each frame it touches a surface.
#pragma once
#include <glm/glm.hpp>

#include "platform/render/paint/PaintableMeshTexture.h"

namespace engine {

struct PaintBrush {
    enum class Mode { Paint, Erase };
    PaintChannel channel = PaintChannel::Alpha;
    Mode mode = Mode::Erase;
    float radius = 0.5f;  // world units
    float opacity = 1.f;  // 0..1 of the way to the target value per stroke

    // One stroke at the point; returns the pixels changed over all textures.
    int PaintAt(const glm::vec3& worldPoint) const;
    // The same on one texture only.
    int PaintAt(PaintableMeshTexture& texture, const glm::vec3& worldPoint) const;
};

}  // namespace engine
