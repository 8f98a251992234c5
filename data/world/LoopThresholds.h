// The level loop's harder health: while the game is looped, gate thresholds, currency stack
// thresholds and level-end column health grow by LoopThresholdMultiplier percent, rounded up.
#pragma once
#include <vector>

namespace Vexa::World::Data {

// ceil(value * (1 + percent / 100)); 100 raised by 10 percent is 110, not 111.
double LoopScaled(double value, int loopThresholdMultiplier);
// The same for a health held as a float; a result past the float range is infinite.
float LoopScaledHealth(float value, int loopThresholdMultiplier);
std::vector<float> LoopScaled(const std::vector<float>& values, int loopThresholdMultiplier);

}  // namespace Vexa::World::Data
