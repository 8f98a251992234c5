/*
 * Guards indexed access to the line's points: the count sets the valid range, and an index outside
 * it is logged against this renderer and never reaches the vector.
 */
#include "platform/render/LineRenderer.h"

#include <fmt/format.h>

#include "platform/engine/Debug.h"

namespace engine {

// Points below the new count keep their values. A negative count becomes 0, as casting it to
// size_t would ask for an enormous vector.
void LineRenderer::SetPositionCount(int count) {
    _positions.resize(static_cast<std::size_t>(count < 0 ? 0 : count), glm::vec3(0.f));
}

void LineRenderer::SetPosition(int index, const glm::vec3& position) {
    if (index < 0 || index >= positionCount()) {
        Debug::LogError(fmt::format("LineRenderer '{}': position {} is out of range ({} positions); raise the "
                                    "position count first",
                                    name(), index, positionCount()),
                        this);
        return;
    }
    _positions[static_cast<std::size_t>(index)] = position;
}

glm::vec3 LineRenderer::GetPosition(int index) const {
    if (index < 0 || index >= positionCount()) {
        Debug::LogError(fmt::format("LineRenderer '{}': position {} is out of range ({} positions)", name(), index,
                                    positionCount()),
                        this);
        return glm::vec3(0.f);
    }
    return _positions[static_cast<std::size_t>(index)];
}

}  // namespace engine
