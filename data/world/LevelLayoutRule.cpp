/*
 * Maps an unbounded level index onto a finite list of rows by repeating its tail.
 */
#include "data/world/LevelLayoutRule.h"

#include <algorithm>

namespace Vexa::World::Data {

int LayoutRowIndex(int layoutCount, int levelLoopIndex, int levelIndex) {
    if (layoutCount <= 0 || levelIndex < 0) return -1;
    if (levelIndex < layoutCount) return levelIndex;
    const int loopStart = std::clamp(levelLoopIndex, 0, layoutCount - 1);
    // The clamp keeps the divisor at least 1. With 5 rows and loop index 2, level 9 plays row 2 +
    // 4 % 3 = 3.
    return loopStart + (levelIndex - layoutCount) % (layoutCount - loopStart);
}

}  // namespace Vexa::World::Data
