// Where the current, next and previous era sit, from the player's timeline and era indices.
// Works on era counts only, so the row-level calculators and their tests share one rule.
#pragma once
#include <functional>
#include <optional>

namespace Vexa::Core::Data {

// An era as (timeline row index, position among that timeline's eras in row order).
struct EraSlot {
    int timeline = 0;
    int era = 0;
    bool operator==(const EraSlot&) const = default;
};

// Number of eras of the timeline at a row index; 0 for a missing timeline or an empty list.
using EraCountOf = std::function<int(int timeline)>;

// Era e of timeline t, or none when either index is outside the content.
std::optional<EraSlot> CurrentEraSlot(int timelineCount, const EraCountOf& eraCount, int t, int e);
// Era e + 1 of timeline t, or the first era of timeline t + 1 after the last one.
std::optional<EraSlot> NextEraSlot(int timelineCount, const EraCountOf& eraCount, int t, int e);
// Era e - 1 of timeline t; never reaches back into the previous timeline, and e equal to the
// era count gives the last era.
std::optional<EraSlot> PrevEraSlot(int timelineCount, const EraCountOf& eraCount, int t, int e);

}  // namespace Vexa::Core::Data
