#include "data/world/CurrencyStackThresholds.h"

#include <algorithm>
#include <cmath>
#include <functional>

namespace Vexa::World::Data {

std::vector<float> StackBaseThresholds(const std::vector<int>& values) {
    std::vector<float> base(values.begin(), values.end());
    std::stable_sort(base.begin(), base.end(), std::greater<float>());
    return base;
}

std::vector<float> StackScaledThresholds(const std::vector<float>& base, float capacityMultiplier) {
    if (base.empty() || !(capacityMultiplier > 1.0f)) return base;
    // Floats throughout, as the stack holds its health: 1.1f * 10 is exactly 11 in float, but
    // 11.0000002 in double, whose ceiling would add a reward level.
    const float m = capacityMultiplier;
    const int rewards = static_cast<int>(base.size()) - 1;
    const float product = m * static_cast<float>(rewards);
    const int k = static_cast<int>(std::ceil(product));
    const float full = m * base.front();
    const float top = std::ceil(full);
    const float low = base.back();
    if (k <= 0) return {top};
    std::vector<float> scaled;
    scaled.reserve(k + 1);
    const float step = (top - low) / static_cast<float>(k);
    for (int i = 0; i <= k; ++i) {
        const float value = top - step * static_cast<float>(i);
        scaled.push_back(std::ceil(value));
    }
    return scaled;
}

int StackCrossedCount(const std::vector<float>& thresholds, float health) {
    for (int i = static_cast<int>(thresholds.size()) - 1; i >= 1; --i) {
        if (health <= thresholds[i]) return i;
    }
    return 0;
}

int StackPartsHiddenAt(int rewardNumber, int thresholdCount, int partCount) {
    if (partCount <= 0) return 0;
    if (rewardNumber >= thresholdCount - 1 || thresholdCount <= 2) return partCount;
    // In whole numbers: (1 / 49) * 49 in floating point lands just below 1, a part too few.
    const long long share = static_cast<long long>(partCount - 1) * rewardNumber / (thresholdCount - 2);
    return static_cast<int>(std::min<long long>(share, partCount - 1));
}

}  // namespace Vexa::World::Data
