// The road around rail-slide zones as pure arithmetic: from each zone's measures (effective
// start and end along the road, the height of its last rail) the road gaps, how far each zone
// is lifted, and the road heights behind the zones. Zones are given in road order.
#pragma once
#include <vector>

#include "game/level/RailSlideGap.h"
#include "game/level/RoadHeightManager.h"

namespace Vexa::Game::Components::RunnerLevel {

struct RailZoneMeasures {
    float localStartZ = 0.f;  // effective start, in the road generator's local z
    float localEndZ = 0.f;    // effective end, in the road generator's local z
    float worldEndZ = 0.f;    // effective end, world z (where the road height after it starts)
    float lastRailY = 0.f;    // world height of the last rail, before any lift
};

struct RailSlideLayout {
    RunnerPath::RailSlideGapList gaps;
    std::vector<float> zoneLifts;  // how far each zone is raised (0 for the first)
    std::vector<RoadHeightManager::RoadHeightSegment> roadHeights;
};

// Zone k + 1 is lifted to the landing height of zone k; the road after a zone lies
// pathYOffsetBelowLastRail below its (lifted) last rail; each gap starts railSlideGapBeforeRails
// before the zone. The last road height holds to infinity.
RailSlideLayout ComputeRailSlideLayout(const std::vector<RailZoneMeasures>& zones, float railSlideGapBeforeRails,
                                       float pathYOffsetBelowLastRail);

}  // namespace Vexa::Game::Components::RunnerLevel
