/*
 * Walks the zones once with a running road height: each zone is lifted by the height left by the
 * one before, then sets the next.
 */
#include "game/level/RailSlideLayout.h"

#include <limits>

#include "platform/engine/Mathf.h"

namespace Vexa::Game::Components::RunnerLevel {

RailSlideLayout ComputeRailSlideLayout(const std::vector<RailZoneMeasures>& zones, float railSlideGapBeforeRails,
                                       float pathYOffsetBelowLastRail) {
    RailSlideLayout layout;
    float base = 0.f;
    for (const RailZoneMeasures& zone : zones) {
        // Float residue near zero counts as no lift.
        const float lift = engine::Mathf::Approximately(base, 0.f) ? 0.f : base;
        layout.zoneLifts.push_back(lift);
        // With an offset of 1, a last rail at 5 gives base 4; a next zone with its rail at 3 is
        // lifted by 4 and gives 6.
        base = zone.lastRailY + lift - pathYOffsetBelowLastRail;
        layout.gaps.push_back({zone.localStartZ - railSlideGapBeforeRails, zone.localEndZ, base});
        layout.roadHeights.push_back({zone.worldEndZ, 0.f, base});
    }
    // A second pass, because a segment ends where the next one starts.
    for (std::size_t i = 0; i < layout.roadHeights.size(); ++i)
        layout.roadHeights[i].endZ = i + 1 < layout.roadHeights.size() ? layout.roadHeights[i + 1].startZ
                                                                       : std::numeric_limits<float>::infinity();
    return layout;
}

}  // namespace Vexa::Game::Components::RunnerLevel
