// Finds the graphics under a screen point: raycast targets of active, enabled graphics below an
// active canvas whose rect contains the point, outside no enclosing RectMask2D, and not below a
// canvas group that stops raycasts. Results are top first: higher canvas sorting order, then
// later in the hierarchy (a child is drawn over its parent, a later sibling over an earlier one).
#pragma once
#include <cstdint>
#include <vector>

#include <glm/glm.hpp>

#include "platform/canvas/EventData.h"

namespace engine {

class GraphicRaycaster {
public:
    static void RaycastAll(const glm::vec2& screenPoint, std::vector<RaycastResult>& results);
    // The first of RaycastAll's results, found without walking the canvases that cannot hold it;
    // its depth counts within its root canvas.
    // With screenOnly, the canvases in the world (labels over level objects) are left out: only
    // what lies on the screen itself.
    static RaycastResult RaycastTop(const glm::vec2& screenPoint, bool screenOnly = false);
    // The root canvases shown now, as Canvas::allRootCanvases lists them, kept between calls
    // while they can be none other. `found` changes whenever they were found again: while it
    // stands, the list is the same. Valid until the next call.
    static const std::vector<Canvas*>& ShownRootCanvases(std::uint64_t* found = nullptr);
};

}  // namespace engine
