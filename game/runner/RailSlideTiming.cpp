/*
 * Works out a slide's timing in stages that a caller chains: rarity rows become tier timings, the
 * passable rail count selects a duration and delay from them, and these lead to a starting speed
 * and a time per rail. The methods are static and keep no state between calls. Durations of 0.01
 * or less are treated as unset and lead to a fallback value.
 */
#include "game/runner/RailSlideTiming.h"

#include <algorithm>
#include <cmath>

#include "data/skills/DB_SkillRarity.h"

namespace Vexa::Game::Components::Player {

std::vector<RailTierTiming> RailSlideTiming::ReadTierTimings() {
    std::vector<RailTierTiming> tiers;
    const int count = DB_SkillRarity::CountEntities();
    tiers.reserve(static_cast<size_t>(std::max(0, count)));
    for (int i = 0; i < count; ++i) {
        RailTierTiming tier;
        if (const DB_SkillRarity* row = DB_SkillRarity::GetEntity(i)) {
            tier.railCount = row->RailCount();
            tier.slideDuration = row->SlideDuration();
            tier.decelerationStartDelay = row->DecelerationStartDelay();
        } else {
            // A missing row still takes a slot, so positions in the list keep matching the table.
            tier.railCount = 1;
            tier.slideDuration = 0.f;
            tier.decelerationStartDelay = 0.f;
        }
        tiers.push_back(tier);
    }
    return tiers;
}

RailSlideTimingResult RailSlideTiming::ResolveFromReachableTier(const std::vector<RailTierTiming>& tiers,
                                                                int passableRails) {
    RailSlideTimingResult result;
    if (passableRails < 1 || tiers.empty()) return result;

    std::vector<int> counts;
    std::vector<float> durations;
    std::vector<float> delays;
    int sum = 0;
    for (const RailTierTiming& tier : tiers) {
        // At least one rail per tier keeps the sum positive for the modulo below.
        counts.push_back(std::max(1, tier.railCount));
        durations.push_back(tier.slideDuration > 0.01f ? tier.slideDuration : defaultRailSlideDuration);
        delays.push_back(std::max(0.f, tier.decelerationStartDelay));
        sum += counts.back();
    }
    if (sum < 1) return result;

    // Turns the count into the zero-based place of the last passable rail within a cycle. With
    // tiers of 3, 4 and 5 rails, 5 passable rails give r = 4, and the running sum 7 first exceeds
    // it at tier 1.
    const int r = (passableRails - 1) % sum;
    size_t reached = 0;
    int running = 0;
    for (size_t i = 0; i < counts.size(); ++i) {
        running += counts[i];
        if (running > r) {
            reached = i;
            break;
        }
    }

    // Exactly one full cycle, 12 in that example, uses the last tier alone. 14 rails give r = 1,
    // so tier 0 is added to the last tier; further cycles add nothing more.
    if (passableRails > sum) {
        result.slideDuration = durations.back() + durations[reached];
        result.decelerationStartDelay = delays.back() + delays[reached];
    } else {
        result.slideDuration = durations[reached];
        result.decelerationStartDelay = delays[reached];
    }
    // Clamped after the addition, because the summed delay has to fit the summed duration.
    result.decelerationStartDelay = ClampDelay(result.decelerationStartDelay, result.slideDuration);
    return result;
}

float RailSlideTiming::EstimateDecelerationEaseArea(tween::Ease ease) {
    constexpr int kIntervals = 32;
    float sum = 0.f;
    for (int i = 0; i <= kIntervals; ++i) {
        const float t = static_cast<float>(i) / kIntervals;
        // The clamp keeps eases that overshoot from contributing negative speed or more than full
        // speed.
        const float value = std::clamp(1.f - tween::EaseFunction(ease, t), 0.f, 1.f);
        sum += (i == 0 || i == kIntervals) ? 0.5f * value : value;
    }
    return sum / kIntervals;
}

float RailSlideTiming::ClampDelay(float delay, float duration) {
    return std::clamp(delay, 0.f, std::max(0.f, duration - 0.01f));
}

float RailSlideTiming::ResolveInitialSpeed(float distance, float targetDuration, float delay, tween::Ease ease,
                                           float minMoveSpeed) {
    if (distance > 0.01f && targetDuration > 0.01f) {
        const float total = std::max(0.01f, targetDuration);
        const float hold = ClampDelay(delay, total);
        const float area = std::clamp(EstimateDecelerationEaseArea(ease), 0.f, 1.f);
        // Distance equals speed times this value, since the eased part covers only its area's
        // share of full-speed travel. For distance 15, duration 2.5, delay 0.5 and a Linear ease
        // it is 0.5 + 0.5 * 2 = 1.5, giving speed 10.
        const float effectiveTime = hold + area * std::max(0.01f, total - hold);
        if (effectiveTime > 0.0001f) return std::max(0.f, distance / effectiveTime);
    }
    return std::max(0.f, minMoveSpeed);
}

float RailSlideTiming::PerSegmentDuration(float targetDuration, int passableRails) {
    if (targetDuration <= 0.01f) return defaultRailPerSegmentDuration;
    return std::max(0.01f, targetDuration / static_cast<float>(std::max(1, passableRails)));
}

float RailSlideTiming::RailMoveDuration(int railIndex, int passableRails, float perSegmentDuration) {
    // With 5 passable rails, rail 2 has t = 0.5 and takes 0.7 + 0.25 * 1.3 = 1.025 times the base.
    // The divisor's floor of 1 covers a single passable rail.
    const float t =
        std::clamp(static_cast<float>(railIndex) / static_cast<float>(std::max(1, passableRails - 1)), 0.f, 1.f);
    return std::max(0.01f, (0.7f + std::min(1.f, t * t) * 1.3f) * perSegmentDuration);
}

float RailSlideTiming::NormalizedTime(float elapsed, float targetDuration) {
    if (targetDuration <= 0.01f) return 0.f;
    return std::clamp(elapsed / targetDuration, 0.f, 1.f);
}

}  // namespace Vexa::Game::Components::Player
