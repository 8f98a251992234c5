// The arithmetic of a run's era progress: what one level-end column is worth, the progress bar
// before and after a run, and the era progression a finish reports.
#pragma once

class DB_Timeline;

namespace Vexa::Game::Components::RunnerLevel {

struct LevelProgressRules {
    // Percent of era progress one column is worth: 100 / slots, 0 without slots.
    static float ColumnValue(int totalColumnSlots);
    // Share of the era's columns destroyed while remainingColumns still stand, clamped to 0..100.
    static float Progress(int totalColumnSlots, int remainingColumns);
    // A win reports the target rounded half to even and clamped to 0..100; anything else 0.
    static int EraProgression(bool win, float targetProgress);
    // Whether eraIndex is the last era of the timeline (false without a timeline or eras).
    static bool IsLastEraOfTimeline(const DB_Timeline* timeline, int eraIndex);
};

}  // namespace Vexa::Game::Components::RunnerLevel
