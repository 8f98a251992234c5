// The arithmetic of one rail slide: how long it lasts for the rarity tier the stick can reach,
// the speed it starts at so that an eased slow-down covers the passable rails in that time, and
// how long each rail takes. The rail-slide controller feeds it and applies the results.
#pragma once
#include <vector>

#include "platform/tween/Ease.h"

namespace Vexa::Game::Components::Player {

// One rarity row as the slide timing reads it.
struct RailTierTiming {
    int railCount = 1;
    float slideDuration = 0.f;
    float decelerationStartDelay = 0.f;
};

struct RailSlideTimingResult {
    float slideDuration = 2.5f;
    float decelerationStartDelay = 0.f;
};

class RailSlideTiming {
public:
    static constexpr float defaultRailSlideDuration = 2.5f;
    static constexpr float defaultRailPerSegmentDuration = 0.25f;

    // The skill rarity rows in table order.
    static std::vector<RailTierTiming> ReadTierTimings();

    // Duration and delay of the tier holding the last passable rail; past one full cycle of
    // the tiers the last tier's values are added on top.
    static RailSlideTimingResult ResolveFromReachableTier(const std::vector<RailTierTiming>& tiers, int passableRails);

    // Mean of a 1 -> 0 ease over the slide (trapezoid rule, 33 samples); 0.5 for Linear.
    static float EstimateDecelerationEaseArea(tween::Ease ease);

    // The delay kept inside the duration: clamp(delay, 0, max(0, duration - 0.01)).
    static float ClampDelay(float delay, float duration);

    // Speed held for the delay, then eased down, that covers distance within targetDuration;
    // minMoveSpeed when distance or duration is unknown.
    static float ResolveInitialSpeed(float distance, float targetDuration, float delay, tween::Ease ease,
                                     float minMoveSpeed);

    // Base time to cross one rail.
    static float PerSegmentDuration(float targetDuration, int passableRails);

    // Time for rail railIndex: 0.7x the base on the first rail rising quadratically to 2x on
    // the last passable rail and beyond.
    static float RailMoveDuration(int railIndex, int passableRails, float perSegmentDuration);

    // elapsed / target clamped to 0..1; 0 for a target of 0.01 or less.
    static float NormalizedTime(float elapsed, float targetDuration);
};

}  // namespace Vexa::Game::Components::Player
