/*
 * Applies the layout rule to table rows and turns rows or player progress into comparable
 * positions. One direction goes from era and level index to a layout row, the other from a layout
 * row back through its era and timeline to three indices. Missing links end in null or an empty
 * optional, so callers must check the result.
 */
#include "data/world/LevelLayouts.h"

#include <algorithm>
#include <vector>

#include "data/core/DB_PlayerProgress.h"
#include "data/core/DB_Timeline.h"
#include "data/core/ProgressCalculators.h"
#include "data/world/DB_Era.h"
#include "data/world/DB_LevelPrefab.h"
#include "data/world/DB_Tutorial.h"

namespace Vexa::World::Data {

DB_LevelPrefab* LayoutRowFor(const DB_Era* era, int levelIndex) {
    if (era == nullptr) return nullptr;
    const std::vector<DB_LevelPrefab*> layouts = era->LevelPrefab();
    const int index = LayoutRowIndex(static_cast<int>(layouts.size()), era->LevelLoopIndex(), levelIndex);
    return index < 0 ? nullptr : layouts[index];
}

DB_LevelPrefab* CurrentLayoutRow(const DB_PlayerProgress* progress) {
    if (progress == nullptr) return nullptr;
    using Game::Components::Player::Progress::EraFromValue;
    // No era check is needed here, as LayoutRowFor handles null.
    return LayoutRowFor(EraFromValue(progress->CurrentEra()), progress->CurrentLevelIndex());
}

std::optional<LayoutPosition> LayoutPositionOf(const DB_LevelPrefab* layout) {
    if (layout == nullptr) return std::nullopt;
    const DB_Era* era = layout->Era();
    if (era == nullptr) return std::nullopt;
    const DB_Timeline* timeline = era->Timeline();
    if (timeline == nullptr || timeline->RowIndex() < 0) return std::nullopt;

    const std::vector<DB_Era*> eras = Core::Data::ErasOfTimeline(timeline);
    // Eras are matched with Equals, whereas the layout below is matched by pointer.
    const auto eraAt = std::find_if(eras.begin(), eras.end(), [&](const DB_Era* e) { return e->Equals(era); });
    if (eraAt == eras.end()) return std::nullopt;
    const std::vector<DB_LevelPrefab*> layouts = era->LevelPrefab();
    const auto layoutAt = std::find(layouts.begin(), layouts.end(), layout);
    if (layoutAt == layouts.end()) return std::nullopt;
    // Iterator distances give zero-based places within the two lists.
    return LayoutPosition{timeline->RowIndex(), static_cast<int>(eraAt - eras.begin()),
                          static_cast<int>(layoutAt - layouts.begin())};
}

// Progress indices are taken as they stand, without a table lookup. The level is not folded back
// by the loop rule: at level 9 of an era with 5 layouts the position keeps 9, so it still compares
// as past each layout of that era.
std::optional<LayoutPosition> PlayerPosition(const DB_PlayerProgress* progress) {
    if (progress == nullptr) return std::nullopt;
    return LayoutPosition{progress->CurrentTimelineIndex(), progress->CurrentEraIndex(), progress->CurrentLevelIndex()};
}

std::optional<LayoutPosition> TutorialPosition(const DB_Tutorial* step) {
    // A step without a Level row yields no position, through the null check in LayoutPositionOf.
    return step == nullptr ? std::nullopt : LayoutPositionOf(step->Level());
}

}  // namespace Vexa::World::Data
