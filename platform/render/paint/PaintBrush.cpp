/*
 * Turns a brush's settings into PaintSphere calls, on one texture or on every registered one, and
 * adds up the changed pixels.
 */
#include "platform/render/paint/PaintBrush.h"

#include <vector>

#include "platform/engine/Ref.h"

namespace engine {

int PaintBrush::PaintAt(PaintableMeshTexture& texture, const glm::vec3& worldPoint) const {
    // An inactive object or component takes no paint and reports 0 changes.
    if (!texture.isActiveAndEnabled()) return 0;
    return texture.PaintSphere(worldPoint, radius, channel, mode == Mode::Paint ? 1.f : 0.f, opacity);
}

int PaintBrush::PaintAt(const glm::vec3& worldPoint) const {
    int changed = 0;
    for (PaintableMeshTexture* t : PaintableMeshTexture::all())
        if (IsLive(t)) changed += PaintAt(*t, worldPoint);
    return changed;
}

}  // namespace engine
