// Health thresholds of money and gem stacks: the largest is the stack's full health, each
// smaller one a level at which the stack pays one reward and hides a share of its parts.
#pragma once
#include <vector>

namespace Vexa::World::Data {

// The era's Threshold values as floats, largest first.
std::vector<float> StackBaseThresholds(const std::vector<int>& values);
// The list with a capacity multiplier m (on looped levels, of the loop-scaled base): unchanged
// for m <= 1; otherwise ceil(m * (n - 1)) reward levels evenly from ceil(m * full health) down to
// the lowest base value. Worked in 32-bit floats, as the stack holds its health.
std::vector<float> StackScaledThresholds(const std::vector<float>& base, float capacityMultiplier);
// Reward levels a health has crossed: the largest i >= 1 with health <= T[i]; 0 with fewer than
// two entries or none crossed.
int StackCrossedCount(const std::vector<float>& thresholds, float health);
// Parts hidden once reward j (from 1) is paid, of `partCount` parts, for a list of
// `thresholdCount` entries; the last reward hides them all.
int StackPartsHiddenAt(int rewardNumber, int thresholdCount, int partCount);

}  // namespace Vexa::World::Data
