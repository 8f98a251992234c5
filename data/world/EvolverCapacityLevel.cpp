#include "data/world/EvolverCapacityLevel.h"

namespace Vexa::World::Data {

int CapacityLevel(const std::vector<std::int64_t>& thresholds, float totalXp) {
    const int n = static_cast<int>(thresholds.size());
    if (n == 0) return 1;
    // The thresholds are compared as 32-bit floats, as the XP total is one.
    auto at = [&](int i) { return static_cast<float>(thresholds[i]); };
    if (totalXp < at(0)) return 1;
    for (int i = 0; i + 1 < n; ++i) {
        if (at(i) <= totalXp && totalXp < at(i + 1)) return i + 1;
    }
    if (totalXp >= at(n - 1)) return n;
    return 1;
}

}  // namespace Vexa::World::Data
