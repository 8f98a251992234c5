/*
 * Holds one static list of road heights, replaced as a whole and searched from the front.
 */
#include "game/level/RoadHeightManager.h"

namespace Vexa::Game::Components::RunnerLevel {

void RoadHeightManager::SetSegments(const std::vector<RoadHeightSegment>* segments) {
    if (segments == nullptr) {
        s_segments.clear();
        return;
    }
    s_segments = *segments;
}

std::optional<float> RoadHeightManager::TryGetRoadY(float z) {
    for (std::size_t i = 0; i < s_segments.size(); ++i) {
        const RoadHeightSegment& segment = s_segments[i];
        // The end is exclusive, so a z on the border of two adjoining segments takes the later
        // one's height.
        if (segment.startZ <= z && (z < segment.endZ || i + 1 == s_segments.size())) return segment.roadY;
    }
    return std::nullopt;
}

}  // namespace Vexa::Game::Components::RunnerLevel
