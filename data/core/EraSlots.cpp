/*
 * Steps through eras by index, asking a callback how many eras a timeline has. Each rule first
 * checks its starting point against that count and answers nullopt when the step leaves the
 * content.
 */
#include "data/core/EraSlots.h"

namespace Vexa::Core::Data {

namespace {

// Eras of timeline t, or 0 when t is outside the table.
int ErasOf(int timelineCount, const EraCountOf& eraCount, int t) {
    if (t < 0 || t >= timelineCount || !eraCount) return 0;
    const int count = eraCount(t);
    return count > 0 ? count : 0;
}

}  // namespace

std::optional<EraSlot> CurrentEraSlot(int timelineCount, const EraCountOf& eraCount, int t, int e) {
    const int n = ErasOf(timelineCount, eraCount, t);
    if (n == 0 || e < 0 || e >= n) return std::nullopt;
    return EraSlot{t, e};
}

std::optional<EraSlot> NextEraSlot(int timelineCount, const EraCountOf& eraCount, int t, int e) {
    const int n = ErasOf(timelineCount, eraCount, t);
    if (n == 0 || e < 0 || e >= n) return std::nullopt;
    if (e < n - 1) return EraSlot{t, e + 1};
    // With 3 eras, e = 2 moves on to era 0 of t + 1. An empty timeline there ends the walk; it is
    // not skipped.
    if (ErasOf(timelineCount, eraCount, t + 1) == 0) return std::nullopt;
    return EraSlot{t + 1, 0};
}

std::optional<EraSlot> PrevEraSlot(int timelineCount, const EraCountOf& eraCount, int t, int e) {
    const int n = ErasOf(timelineCount, eraCount, t);
    if (n == 0 || e < 1 || e > n) return std::nullopt;
    return EraSlot{t, e - 1};
}

}  // namespace Vexa::Core::Data
