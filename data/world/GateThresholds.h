// Gate health maths: the cumulative damage thresholds of a gate's steps, from its curve, the
// era's exponent and the squad's power, and their endless continuation past the curve.
#pragma once
#include <vector>

namespace Vexa::World::Data {

// Used when a gate row has no curve.
const std::vector<int>& DefaultGateCurve(bool isWaterGate);

// Exponent of the power scaling: the table value when above 0, else 0.5.
float ResolveGateExponent(float exponent);
// Growth of each segment past the curve: the setting when above 0, else 2.
int ResolveVirtualSegmentIncrement(int settingValue);

// t(k) = sum over j <= k of ceil(max(P, 1)^e * max(0, c_j)); empty for an empty curve.
std::vector<float> ComputeGateThresholds(float basePower, float exponent, const std::vector<int>& curve);

// Threshold of step `index`: listed (loop-scaled first on looped levels), or continued past the
// list with segments that grow by `increment` (resolved as above); 0 for a negative index or an
// empty list.
double GateThresholdAt(int index, const std::vector<float>& thresholds, int increment);
// The step a damage total has reached: the largest k with every t(1) .. t(k) above 0 and at
// most the total.
int GateStepForDamage(double totalDamage, const std::vector<float>& thresholds, int increment);

}  // namespace Vexa::World::Data
