// The level-to-layout rule and layout positions over the tables: which LevelPrefab row a level
// plays, and the (timeline, era, level) position a LevelPrefab row stands for.
#pragma once
#include <optional>

#include "data/world/LevelLayoutRule.h"

class DB_Era;
class DB_LevelPrefab;
class DB_PlayerProgress;
class DB_Tutorial;

namespace Vexa::World::Data {

// The era's layout row for a level index; none without an era, layouts or for a negative index.
DB_LevelPrefab* LayoutRowFor(const DB_Era* era, int levelIndex);
// The layout row of the player's current level (current era and CurrentLevelIndex).
DB_LevelPrefab* CurrentLayoutRow(const DB_PlayerProgress* progress);

// None when the row, its era or the era's timeline is missing, or a list does not hold it.
std::optional<LayoutPosition> LayoutPositionOf(const DB_LevelPrefab* layout);
std::optional<LayoutPosition> PlayerPosition(const DB_PlayerProgress* progress);
// The position of a tutorial step: that of its Level row.
std::optional<LayoutPosition> TutorialPosition(const DB_Tutorial* step);

}  // namespace Vexa::World::Data
