#include "data/world/LoopThresholds.h"

#include <cmath>

namespace Vexa::World::Data {

double LoopScaled(double value, int loopThresholdMultiplier) {
    // Multiplying by (100 + percent) before dividing keeps whole results whole; 1 + percent / 100
    // is inexact for most percentages and the rounding up then adds a point.
    return std::ceil(value * (100.0 + loopThresholdMultiplier) / 100.0);
}

std::vector<float> LoopScaled(const std::vector<float>& values, int loopThresholdMultiplier) {
    std::vector<float> scaled;
    scaled.reserve(values.size());
    for (float value : values)
        scaled.push_back(static_cast<float>(LoopScaled(static_cast<double>(value), loopThresholdMultiplier)));
    return scaled;
}

}  // namespace Vexa::World::Data
