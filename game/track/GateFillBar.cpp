/*
 * Turns accumulated damage into a level and a moving bar value. AddDamage only raises the total;
 * the header's Step later starts the catch-up, eases the value, counts the levels it passes and
 * sets the range through SetRange. Changes to thresholds or damage clear `settled`, without which
 * Step would return early and the bar would stay still.
 */
#include "game/track/GateFillBar.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>

#include "data/world/LoopThresholds.h"
#include "game/combat/GateHealthCalculator.h"

namespace Vexa::Game::Components::Gates {

using Helpers::GateHealthCalculator;

void GateFillBar::SetThresholds(std::vector<float> _thresholds) {
    modified = std::move(_thresholds);
    settled = false;
}

void GateFillBar::RebuildLoopScaled(int _loopThresholdMultiplier) {
    if (modified.empty()) return;
    // Scales from the unscaled list, so repeated calls do not compound.
    scaled = World::Data::LoopScaled(modified, _loopThresholdMultiplier);
    loopApplied = true;
    settled = false;
}

const std::vector<float>& GateFillBar::Effective() const { return loopApplied && !scaled.empty() ? scaled : modified; }

float GateFillBar::T(int _index) const {
    return GateHealthCalculator::GetThresholdAt(_index, &Effective(), virtualSegmentIncrement);
}

void GateFillBar::Reset() {
    settled = false;
    accumulated = 0.f;
    level = 0;
    const float floor = T(0);
    SetRange(0, 100.f, floor);
    animStart = animTarget = floor;
}

void GateFillBar::ResyncAfterRecalculation() {
    if (!HasThresholds() || level < 0) return;
    settled = false;
    level = GateHealthCalculator::ResolveSegmentIndexForCumulativeDamage(accumulated, &Effective(),
                                                                         virtualSegmentIncrement);
    SetRange(level, 100.f, accumulated);
    animStart = animTarget = accumulated;
}

void GateFillBar::AddDamage(float _damage) {
    accumulated = std::min(accumulated + _damage, std::numeric_limits<float>::max());
    settled = false;
}

// With level 64 and 70 the last level reached, low goes 65, 66, 68, the probe at 72 fails, and
// halving tries 70 and then 71 to return 70. The 64-bit sums keep low + span from overflowing near
// kMaxLevel.
int GateFillBar::LastLevelReached(float _value) const {
    // The thresholds never fall as the index grows: double the step while it is reached, then
    // halve the gap between the last level reached and the first one not reached.
    std::int64_t low = level + 1;
    std::int64_t high = 0;
    for (std::int64_t span = 1;; span *= 2) {
        if (low + span > kMaxLevel) {
            if (_value >= T(kMaxLevel)) return kMaxLevel;
            high = kMaxLevel;
            break;
        }
        if (!(_value >= T(static_cast<int>(low + span)))) {
            high = low + span;
            break;
        }
        low += span;
    }
    while (high - low > 1) {
        const std::int64_t mid = low + (high - low) / 2;
        if (_value >= T(static_cast<int>(mid))) low = mid;
        else high = mid;
    }
    return static_cast<int>(low);
}

void GateFillBar::BeginAnimationIfBehind(float _now) {
    if (accumulated > animTarget) {
        // Starts from the shown value, so a hit during a running animation continues without a
        // jump.
        animStart = bar.value;
        animTarget = accumulated;
        animStartTime = _now;
    }
}

float GateFillBar::AnimatedValue(float _now, float _duration) const {
    const float p = _duration <= 0.f ? 1.f : std::clamp((_now - animStartTime) / _duration, 0.f, 1.f);
    const float rest = 1.f - p;
    // Cubic ease-out: halfway through, rest is 0.5 and q is 0.875, so a climb from 0 to 100 shows
    // 87.5.
    const float q = std::clamp(1.f - rest * rest * rest, 0.f, 1.f);
    float v = animStart + (animTarget - animStart) * q;
    // Step settles on exact equality with the target, which rounding could otherwise miss.
    if (std::fabs(v - animTarget) < 0.01f) v = animTarget;
    return v;
}

void GateFillBar::SetRange(int _level, float _flatSpan, float _value) {
    bar.min = T(_level);
    const float next = T(_level + 1);
    // Equal thresholds would give a range of zero width: at 50 and 50 with a flat span of 10 it
    // becomes 50 to 60.
    bar.max = next > bar.min ? next : bar.min + _flatSpan;
    bar.value = std::clamp(_value, bar.min, bar.max);
}

}  // namespace Vexa::Game::Components::Gates

namespace Vexa::Game::Components::Gates {}  // namespace Vexa::Game::Components::Gates
