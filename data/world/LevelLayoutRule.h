// Which layout row of an era a level plays, and the position a layout row stands for.
#pragma once
#include <compare>

namespace Vexa::World::Data {

// Index into an era's n layout rows for level index i: row i while i < n, then rows
// L .. n - 1 over and over, L being the era's loop index clamped to 0 .. n - 1. -1 when there
// is no row (n = 0 or a negative level index).
int LayoutRowIndex(int layoutCount, int levelLoopIndex, int levelIndex);

// (timeline row index, era position in its timeline, layout position in its era); positions
// compare timeline first, then era, then level.
struct LayoutPosition {
    int timeline = 0;
    int era = 0;
    int level = 0;
    auto operator<=>(const LayoutPosition&) const = default;
};

// The player is at or past a step's position (a permanent tutorial step is due from there on).
inline bool IsAtOrAfter(const LayoutPosition& player, const LayoutPosition& step) { return player >= step; }

}  // namespace Vexa::World::Data
