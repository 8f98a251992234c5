// How a prestige stat's CostTable is read for its CurrentLevel k: rows are found by Level (the
// first in list order), never by position; level k + 1 is the next purchase.
#pragma once
#include <cstdint>
#include <limits>
#include <type_traits>
#include <utility>
#include <vector>

#include "data/skills/LevelRows.h"

namespace Vexa::Data {

template <class Row>
struct PrestigeLevelReadout {
    using Currency = std::remove_pointer_t<decltype(std::declval<const Row&>().Currency())>;
    float CurrentValue = 0.0f;  // 0 while nothing is bought.
    bool IsMaxed = true;        // No row for level k + 1.
    Row* NextRow = nullptr;
    float NextValue = 0.0f;  // When maxed: the highest level's value.
    int64_t NextCost = -1;
    Currency* NextCostCurrency = nullptr;
    int NextRequiredPrestigeLevel = 0;
};

template <class Row>
PrestigeLevelReadout<Row> ReadPrestigeCostTable(const std::vector<Row*>& rows, int currentLevel) {
    PrestigeLevelReadout<Row> readout;
    Row* highest = HighestLevelRow(rows, eLevelTie::First);
    if (currentLevel > 0 && highest != nullptr) {
        Row* current = FirstRowOfLevel(rows, currentLevel);
        readout.CurrentValue = (current != nullptr ? current : highest)->Value();
    }
    // A level saved at the largest int has no level after it.
    Row* next = currentLevel < std::numeric_limits<int>::max() ? FirstRowOfLevel(rows, currentLevel + 1) : nullptr;
    if (next == nullptr) {
        readout.NextValue = highest != nullptr ? highest->Value() : 0.0f;
        return readout;
    }
    readout.IsMaxed = false;
    readout.NextRow = next;
    readout.NextValue = next->Value();
    readout.NextCost = static_cast<int64_t>(next->Cost());
    readout.NextCostCurrency = next->Currency();
    readout.NextRequiredPrestigeLevel = next->RequiredPrestigeLevel();
    return readout;
}

}  // namespace Vexa::Data

class DB_CostTable;
class DB_StatPrestige;

namespace Vexa::Data {

// The stat's cost table read at its CurrentLevel; none reads as an empty, maxed table.
PrestigeLevelReadout<DB_CostTable> ReadPrestigeStat(const DB_StatPrestige* stat);

}  // namespace Vexa::Data
