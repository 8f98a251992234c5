/*
 * Turns a speed into a count of wind effects and switches the windPS objects to match it.
 */
#include "game/runner/FXManager.h"

#include <algorithm>

#include "platform/engine/GameObject.h"

namespace Vexa::Game::Managers {

int FXManager::ResolveEnabledWindCount(float speed, int windCount, std::span<const float> thresholds) {
    if (speed <= 0.f || windCount <= 0) return 0;
    int count = windCount;
    // Effects beyond the end of a non-empty threshold list stay off.
    if (!thresholds.empty()) count = std::min(count, static_cast<int>(thresholds.size()));
    int enabled = 0;
    for (int i = 0; i < count; ++i) {
        const float threshold = static_cast<size_t>(i) < thresholds.size() ? thresholds[static_cast<size_t>(i)] : 0.f;
        // A later hit overwrites an earlier one: thresholds 5, 20, 10 at speed 12 give 3, although
        // 20 is not reached.
        if (threshold <= speed) enabled = i + 1;
    }
    return enabled;
}

int FXManager::ResolveEnabledWindCount(float speed) const {
    return ResolveEnabledWindCount(speed, static_cast<int>(windPS.size()), windSpeedThresholds);
}

void FXManager::UpdateWindBySpeed(float speed) {
    const int enabled = ResolveEnabledWindCount(speed);
    for (size_t i = 0; i < windPS.size(); ++i) {
        // An unset entry is skipped but keeps its index, so later effects keep their thresholds.
        if (engine::GameObject* wind = windPS[i].get()) wind->SetActive(speed > 0.f && static_cast<int>(i) < enabled);
    }
}

}  // namespace Vexa::Game::Managers
