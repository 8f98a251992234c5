// The five values a base stat or an incremental property shows for its track in the current
// era: level, value, next value, next price and its currency. Shared by StatsPlayerBase (tracks
// in Upgrade) and IncrementalProperty (tracks in Incremental); the calculators that cache the
// track per era wrap these. Also the banking of a run's pending experience into a track.
#pragma once
#include <algorithm>
#include <cstdint>
#include <type_traits>
#include <utility>
#include <vector>

namespace Vexa::Data {

template <class Currency>
struct TrackReadout {
    int CurrentLevel = 0;
    float CurrentValue = 0.0f;
    float NextValue = 0.0f;
    int64_t NextCost = -1;                 // -1: no next level.
    Currency* NextCostCurrency = nullptr;  // None: no next level.
    bool IsMaxed = false;                  // Level + 1 >= steps; a track without steps is maxed.
};

template <class Step>
using TrackCurrencyOf = std::remove_pointer_t<decltype(std::declval<const Step&>().Currency())>;

// Reads a track from its steps in list order (step i describes level i) and its CurrentLevel.
// A level below 0 (a hand-edited save) reads as 0 so no step before the first is indexed; one
// past the last step, up to INT_MAX, reads as the last step.
// Steps must not be null; the table's nested list never holds null.
template <class Step>
TrackReadout<TrackCurrencyOf<Step>> ReadTrack(const std::vector<Step*>& steps, int level) {
    TrackReadout<TrackCurrencyOf<Step>> readout;
    const int l = std::max(level, 0);
    const int n = static_cast<int>(steps.size());
    readout.CurrentLevel = l;
    // l >= n - 1 rather than l + 1 >= n: a saved level of INT_MAX must read as maxed, not wrap.
    readout.IsMaxed = l >= n - 1;
    if (n == 0) return readout;
    readout.CurrentValue = steps[std::min(l, n - 1)]->Value();
    if (readout.IsMaxed) {
        readout.NextValue = steps[n - 1]->Value();
        return readout;
    }
    const Step* next = steps[l + 1];
    readout.NextValue = next->Value();
    readout.NextCost = static_cast<int64_t>(next->Cost());
    readout.NextCostCurrency = next->Currency();
    return readout;
}

// The level a track is left at when experience gathered in a run is banked into it: walking the
// steps from the last one down, the first whose Value is at most the current value plus the
// pending amount; the level stays when none is. Nothing is banked unless pending is above 0.
// Experience beyond the step reached is not kept.
template <class Step>
int BankedLevel(const std::vector<Step*>& steps, int level, float pending) {
    if (!(pending > 0.0f)) return level;
    const float total = ReadTrack(steps, level).CurrentValue + pending;
    for (int i = static_cast<int>(steps.size()) - 1; i >= 0; --i)
        if (steps[static_cast<size_t>(i)]->Value() <= total) return i;
    return level;
}

// The readout of a stat or property that has no track in the current era (or no current era).
template <class Currency>
TrackReadout<Currency> NoTrackReadout() {
    return TrackReadout<Currency>{};
}

}  // namespace Vexa::Data
