/*
 * Gate health is kept as cumulative damage: a base power and a curve become a list of thresholds,
 * and a damage total is then looked up in that list. ComputeThresholds builds the list,
 * GetThresholdAt reads it and continues it past its end by formula, and
 * ResolveSegmentIndexForCumulativeDamage searches through GetThresholdAt, so both need the same
 * list and increment to agree. Nothing is stored between calls.
 */
#include "game/combat/GateHealthCalculator.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "data/core/DB_GameSettings.h"

namespace Vexa::Game::Helpers {

namespace {
const std::vector<std::int32_t> DEFAULT_WEAPON_GATE_CURVE{2, 2, 3, 3, 6, 9, 12, 15, 18, 20};
const std::vector<std::int32_t> DEFAULT_WATER_GATE_CURVE{1, 1, 2, 2, 3, 4, 5, 6, 7, 8};
}  // namespace

const std::vector<std::int32_t>& GateHealthCalculator::GetDefaultCurve(bool _isWaterGate) {
    return _isWaterGate ? DEFAULT_WATER_GATE_CURVE : DEFAULT_WEAPON_GATE_CURVE;
}

float GateHealthCalculator::ComputeBasePowerWeaponGate(float _effectiveDamage, int _troopCount) {
    return std::max(_effectiveDamage, 1.f) * static_cast<float>(std::max(_troopCount, 1));
}

float GateHealthCalculator::ComputeBasePowerWaterGate(float _effectiveDamage, int _capacityLevel) {
    return std::max(_effectiveDamage, 1.f) * static_cast<float>(std::max(_capacityLevel, 1));
}

// Each curve entry is scaled, rounded up on its own and added to the running sum. Base power 4
// with exponent 0.5 gives scale 2, so a curve of 2, 2, 3 gives thresholds 4, 8, 14. A missing or
// empty curve gives an empty list, which the lookups answer with 0.
std::vector<float> GateHealthCalculator::ComputeThresholds(float _basePower, float _exponent,
                                                           const std::vector<std::int32_t>* _curve) {
    std::vector<float> thresholds;
    if (!_curve || _curve->empty()) return thresholds;
    const float scale = std::pow(std::max(_basePower, 1.f), ResolveExponent(_exponent));
    thresholds.reserve(_curve->size());
    float running = 0.f;
    for (std::int32_t c : *_curve) {
        // A negative entry counts as 0 and repeats the threshold before it, so the list never
        // falls.
        running += std::ceil(scale * static_cast<float>(std::max(c, 0)));
        thresholds.push_back(running);
    }
    return thresholds;
}

float GateHealthCalculator::GetThresholdAt(int _index, const std::vector<float>* _thresholds,
                                           int _virtualSegmentIncrement) {
    if (!_thresholds || _thresholds->empty() || _index < 0) return 0.f;
    const int count = static_cast<int>(_thresholds->size());
    if (_index < count) return (*_thresholds)[_index];
    // Each virtual segment is inc longer than the one before it.
    const double k = static_cast<double>(_index - count + 1);
    const double last = _thresholds->back();
    // With thresholds 4, 8, 14 and an increment of 2 the last step is 6: index 3 (k = 1) gives 14
    // + 6 + 2 = 22, index 4 (k = 2) gives 14 + 12 + 6 = 32. Doubles keep k * (k + 1) from
    // overflowing an int.
    const double step = ResolveLastCurveSegmentHp(*_thresholds);
    const double inc = _virtualSegmentIncrement >= 1 ? _virtualSegmentIncrement : DEFAULT_VIRTUAL_SEGMENT_INCREMENT;
    return static_cast<float>(last + step * k + inc * k * (k + 1) / 2);
}

float GateHealthCalculator::ResolveLastCurveSegmentHp(const std::vector<float>& _thresholds) {
    const std::size_t n = _thresholds.size();
    if (n >= 2) return _thresholds[n - 1] - _thresholds[n - 2];
    return n == 1 ? _thresholds[0] : 0.f;
}

// Counts up from 0 while the next threshold is positive and within the damage, so damage below the
// second threshold gives 0. With thresholds 4, 8, 14 and an increment of 2, damage 25 passes 8, 14
// and 22 but not 32 and gives 3.
int GateHealthCalculator::ResolveSegmentIndexForCumulativeDamage(float _cumulativeDamage,
                                                                 const std::vector<float>* _thresholds,
                                                                 int _virtualSegmentIncrement) {
    if (!_thresholds || _thresholds->empty() || std::isnan(_cumulativeDamage)) return 0;
    auto reached = [&](int k) {
        const float next = GetThresholdAt(k + 1, _thresholds, _virtualSegmentIncrement);
        return next > 0.f && _cumulativeDamage >= next;
    };
    // The listed thresholds one by one: a flat or zero step ends the walk there.
    const int count = static_cast<int>(_thresholds->size());
    int k = 0;
    while (k + 1 < count) {
        if (!reached(k)) return k;
        ++k;
    }
    if (!reached(k)) return k;
    // Past the list the thresholds only grow: search for the first step not reached instead of
    // walking to it, so a huge (or infinite) damage ends at the largest index an int holds.
    constexpr int kMaxIndex = std::numeric_limits<int>::max() - 1;
    int low = k;  // reached
    int high = k + 1;
    while (reached(high)) {
        // Tested before the doubling below, which could otherwise overflow an int.
        if (high >= kMaxIndex / 2) {
            if (reached(kMaxIndex)) return kMaxIndex;
            low = high;
            high = kMaxIndex;
            break;
        }
        low = high;
        high *= 2;
    }
    // Throughout the halving low is reached and high is not, so high ends as the first index whose
    // next threshold is still ahead.
    while (high - low > 1) {
        const int mid = low + (high - low) / 2;
        if (reached(mid)) low = mid;
        else high = mid;
    }
    return high;
}

float GateHealthCalculator::ResolveExponent(float _dbExponent) {
    return _dbExponent > 0.f ? _dbExponent : DEFAULT_EXPONENT;
}

int GateHealthCalculator::ResolveVirtualSegmentIncrement() {
    const DB_GameSettings* settings = DB_GameSettings::E_Default();
    if (settings && settings->GateVirtualSegmentIncrement() > 0) return settings->GateVirtualSegmentIncrement();
    return DEFAULT_VIRTUAL_SEGMENT_INCREMENT;
}

}  // namespace Vexa::Game::Helpers
