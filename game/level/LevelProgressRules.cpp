/*
 * Turns column counts into era progress as stateless arithmetic, with guards for empty or missing
 * input.
 */
#include "game/level/LevelProgressRules.h"

#include <algorithm>
#include <cmath>

#include "data/core/DB_Timeline.h"
#include "data/core/ProgressCalculators.h"

namespace Vexa::Game::Components::RunnerLevel {

float LevelProgressRules::ColumnValue(int totalColumnSlots) {
    return totalColumnSlots > 0 ? 100.f / static_cast<float>(totalColumnSlots) : 0.f;
}

float LevelProgressRules::Progress(int totalColumnSlots, int remainingColumns) {
    // With 8 slots and 3 columns standing, 12.5 * 5 gives 62.5; more columns standing than slots
    // gives a negative product, which the clamp raises to 0.
    const float value = ColumnValue(totalColumnSlots) * static_cast<float>(totalColumnSlots - remainingColumns);
    return std::clamp(value, 0.f, 100.f);
}

int LevelProgressRules::EraProgression(bool win, float targetProgress) {
    if (!win) return 0;
    // nearbyint follows the default rounding mode: halves go to the even neighbour.
    const float rounded = std::nearbyint(targetProgress);
    return static_cast<int>(std::clamp(rounded, 0.f, 100.f));
}

bool LevelProgressRules::IsLastEraOfTimeline(const DB_Timeline* timeline, int eraIndex) {
    if (timeline == nullptr) return false;
    const auto eras = timeline->RelatedEraListUsingTimelineRelation();
    if (!eras.has_value() || eras->empty()) return false;
    // With five eras, index 4 and anything above it count as last; the check above keeps an empty
    // list from matching index 0.
    return eraIndex >= static_cast<int>(eras->size()) - 1;
}

}  // namespace Vexa::Game::Components::RunnerLevel
