// Nested rows keyed by a Level field (prestige cost rows, blessing level rows): found by the
// Level value, never by position.
#pragma once
#include <limits>
#include <vector>

namespace Vexa::Data {

// The first row, in list order, whose Level is `level`, or none.
template <class Row>
Row* FirstRowOfLevel(const std::vector<Row*>& rows, int level) {
    for (Row* row : rows)
        if (row->Level() == level) return row;
    return nullptr;
}

// The row of the level after `level`; none past the largest level, whose next cannot be named.
template <class Row>
Row* RowOfNextLevel(const std::vector<Row*>& rows, int level) {
    return level < std::numeric_limits<int>::max() ? FirstRowOfLevel(rows, level + 1) : nullptr;
}

enum class eLevelTie { First, Last };

// The row with the highest Level, the first or the last of equals; none for an empty list.
template <class Row>
Row* HighestLevelRow(const std::vector<Row*>& rows, eLevelTie tie) {
    Row* best = nullptr;
    for (Row* row : rows) {
        const bool higher = best == nullptr || row->Level() > best->Level() ||
                            (tie == eLevelTie::Last && row->Level() == best->Level());
        if (higher) best = row;
    }
    return best;
}

}  // namespace Vexa::Data
