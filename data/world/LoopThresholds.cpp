#include "data/world/LoopThresholds.h"

#include <cmath>
#include <limits>

namespace Vexa::World::Data {

double LoopScaled(double value, int loopThresholdMultiplier) {
    // Multiplying by (100 + percent) before dividing keeps whole results whole; 1 + percent / 100
    // is inexact for most percentages and the rounding up then adds a point.
    return std::ceil(value * (100.0 + loopThresholdMultiplier) / 100.0);
}

float LoopScaledHealth(float value, int loopThresholdMultiplier) {
    const double scaled = LoopScaled(static_cast<double>(value), loopThresholdMultiplier);
    constexpr double kMax = std::numeric_limits<float>::max();
    if (scaled > kMax) return std::numeric_limits<float>::infinity();
    if (scaled < -kMax) return -std::numeric_limits<float>::infinity();
    return static_cast<float>(scaled);
}

std::vector<float> LoopScaled(const std::vector<float>& values, int loopThresholdMultiplier) {
    std::vector<float> scaled;
    scaled.reserve(values.size());
    for (float value : values) scaled.push_back(LoopScaledHealth(value, loopThresholdMultiplier));
    return scaled;
}

}  // namespace Vexa::World::Data
