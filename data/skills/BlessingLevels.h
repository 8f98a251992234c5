// How a blessing's BlessingLevelTable is read and climbed: rows are found by their Level, never
// by position, and a blessing's CurrentLevel of 0 (never activated) reads as level 1.
#pragma once
#include <algorithm>
#include <cstdint>
#include <limits>
#include <vector>

#include "data/skills/LevelRows.h"

namespace Vexa::Data {

// The row of max(1, level); without one, the row with the highest Level (the last of equals),
// so a level past the table reads as the top level. None for an empty table.
template <class Row>
Row* CurrentBlessingLevelRow(const std::vector<Row*>& rows, int level) {
    if (Row* row = FirstRowOfLevel(rows, std::max(1, level))) return row;
    return HighestLevelRow(rows, eLevelTie::Last);
}

// The row of max(1, level) + 1; none when the blessing is at its highest level.
template <class Row>
Row* NextBlessingLevelRow(const std::vector<Row*>& rows, int level) {
    return RowOfNextLevel(rows, std::max(1, level));
}

struct BlessingProgress {
    int CurrentLevel = 0;
    int CurrentXP = 0;
    bool operator==(const BlessingProgress&) const = default;
};

// Adds an activation's XP and climbs while the current level's XPThreshold is met. A threshold
// below 1 keeps the level for good, and at the top level the XP stops at its threshold.
template <class Row>
BlessingProgress AddBlessingXP(const std::vector<Row*>& rows, BlessingProgress progress, int gain) {
    if (gain <= 0) return progress;
    progress.CurrentLevel = std::max(progress.CurrentLevel, 1);
    // Held at INT_MAX rather than wrapping below 0 on a level that is never left.
    progress.CurrentXP = static_cast<int>(
        std::min<std::int64_t>(static_cast<std::int64_t>(progress.CurrentXP) + gain, std::numeric_limits<int>::max()));
    // Each climb moves to a higher Level, so the walk ends within the table.
    for (;;) {
        const Row* current = CurrentBlessingLevelRow(rows, progress.CurrentLevel);
        if (current == nullptr) break;
        const int threshold = current->XPThreshold();
        if (threshold < 1 || progress.CurrentXP < threshold) break;
        const Row* next = NextBlessingLevelRow(rows, progress.CurrentLevel);
        if (next == nullptr) {
            progress.CurrentXP = threshold;
            break;
        }
        progress.CurrentXP -= threshold;
        progress.CurrentLevel = next->Level();
    }
    return progress;
}

}  // namespace Vexa::Data
