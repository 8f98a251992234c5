/*
 * Builds cumulative damage thresholds from a weight curve and maps between step numbers and damage
 * in both directions. Past the listed thresholds both directions use the same quadratic
 * continuation, so they must keep sharing ContinuationOf and ContinuedAt to agree on where a step
 * begins.
 */
#include "data/world/GateThresholds.h"

#include <algorithm>
#include <climits>
#include <cmath>

namespace Vexa::World::Data {

const std::vector<int>& DefaultGateCurve(bool isWaterGate) {
    static const std::vector<int> water{1, 1, 2, 2, 3, 4, 5, 6, 7, 8};
    static const std::vector<int> weapon{2, 2, 3, 3, 6, 9, 12, 15, 18, 20};
    return isWaterGate ? water : weapon;
}

float ResolveGateExponent(float exponent) { return exponent > 0.0f ? exponent : 0.5f; }

int ResolveVirtualSegmentIncrement(int settingValue) { return settingValue > 0 ? settingValue : 2; }

std::vector<float> ComputeGateThresholds(float basePower, float exponent, const std::vector<int>& curve) {
    // Power below 1 counts as 1, so with a positive exponent the scale never falls under 1.
    const double scale = std::pow(std::max(static_cast<double>(basePower), 1.0), static_cast<double>(exponent));
    std::vector<float> thresholds;
    thresholds.reserve(curve.size());
    double sum = 0.0;
    for (int weight : curve) {
        // Each segment is rounded up before it is added. Power 4 with exponent 0.5 gives scale 2,
        // so weights 1, 1, 2 become thresholds 2, 4, 8. A negative weight adds nothing and repeats
        // the previous threshold.
        sum += std::ceil(scale * std::max(0, weight));
        thresholds.push_back(static_cast<float>(sum));
    }
    return thresholds;
}

namespace {

struct Continuation {
    double last;  // t(n - 1)
    double step;  // t(n - 1) - t(n - 2), or t(0) for a one-entry list
    double grow;  // added to every further segment
};

// Needs a non-empty list; both callers return early on an empty one.
Continuation ContinuationOf(const std::vector<float>& thresholds, int increment) {
    const size_t n = thresholds.size();
    const double last = thresholds[n - 1];
    const double step = n == 1 ? last : last - thresholds[n - 2];
    return {last, step, static_cast<double>(ResolveVirtualSegmentIncrement(increment))};
}

// Value m segments past the list, the growth summing to grow * (1 + ... + m). With last 20, step 5
// and grow 2, the next thresholds are 27 and 36, from segments of 7 and 9.
double ContinuedAt(const Continuation& c, double m) { return c.last + c.step * m + c.grow * m * (m + 1.0) / 2.0; }

}  // namespace

double GateThresholdAt(int index, const std::vector<float>& thresholds, int increment) {
    if (index < 0 || thresholds.empty()) return 0.0;
    const int n = static_cast<int>(thresholds.size());
    if (index < n) return thresholds[index];
    return ContinuedAt(ContinuationOf(thresholds, increment), static_cast<double>(index - n + 1));
}

int GateStepForDamage(double totalDamage, const std::vector<float>& thresholds, int increment) {
    const int n = static_cast<int>(thresholds.size());
    if (n == 0 || std::isnan(totalDamage)) return 0;
    int step = 0;
    // Starts at 1, so t(0) is not tested and step 0 covers damage on either side of it.
    for (int k = 1; k < n; ++k) {
        if (thresholds[k] <= 0.0f || thresholds[k] > totalDamage) return step;
        step = k;
    }
    // Past the list the thresholds grow without end: solve the quadratic, then settle the
    // rounding by checking its neighbours, instead of walking a huge total step by step.
    const Continuation c = ContinuationOf(thresholds, increment);
    if (c.last <= 0.0 || ContinuedAt(c, 1.0) <= 0.0 || ContinuedAt(c, 1.0) > totalDamage) return step;
    // Keeps n - 1 + m within int.
    const double limit = static_cast<double>(INT_MAX - n);
    if (!std::isfinite(totalDamage)) return INT_MAX;
    // Coefficients of ContinuedAt(m) = totalDamage. For last 20, step 5, grow 2 and total 30 they
    // are 1, 6 and -10; the root 1.36 floors to 1, and 27 <= 30 < 36 confirms it. The resolved
    // growth is above 0, so the division by 2a holds.
    const double a = c.grow / 2.0, b = c.step + c.grow / 2.0, rest = c.last - totalDamage;
    double m = std::floor((-b + std::sqrt(b * b - 4.0 * a * rest)) / (2.0 * a));
    // At least 1, because the check above already found the first continued threshold reached.
    m = std::clamp(m, 1.0, limit);
    while (m > 1.0 && ContinuedAt(c, m) > totalDamage) m -= 1.0;
    while (m < limit && ContinuedAt(c, m + 1.0) <= totalDamage) m += 1.0;
    return n - 1 + static_cast<int>(m);
}

}  // namespace Vexa::World::Data
