/*
 * Places an XP value among ascending thresholds, then turns that place into level numbers or a
 * count of presses. GetThresholdPressProgress builds on the other lookups:
 * GetCurrentThresholdIndex gives the band, and GetFirstLevelReachingXP converts both edges of the
 * band into upgrade levels. Nothing is kept between calls; the results depend only on the
 * arguments.
 */
#include "ui/flow/bonuses/EvolverCapacitySteps.h"

#include <algorithm>

#include "data/weapons/DB_IncrementalCostValue.h"
#include "data/world/DB_EvolverCapacity.h"

namespace Vexa::Game::UI::Bonuses {

namespace {

// A null row reads as threshold 0.
float Threshold(const std::vector<DB_EvolverCapacity*>& rows, size_t i) {
    return rows[i] != nullptr ? static_cast<float>(rows[i]->XP()) : 0.f;
}

// The band i with threshold i reached and threshold i+1 not; -1 when the XP is past them all.
int BandOf(float xp, const std::vector<DB_EvolverCapacity*>& rows) {
    // Written as i + 1 < size() because size() is unsigned: size() - 1 would wrap on an empty
    // list.
    for (size_t i = 0; i + 1 < rows.size(); ++i)
        if (Threshold(rows, i) <= xp && xp < Threshold(rows, i + 1)) return static_cast<int>(i);
    return -1;
}

}  // namespace

CapacityLevels EvolverCapacitySteps::GetThresholdCapacityLevels(float _xp,
                                                                const std::vector<DB_EvolverCapacity*>& _rows) {
    if (_rows.empty() || _xp < Threshold(_rows, 0)) return {1, 2};
    const int band = BandOf(_xp, _rows);
    const int count = static_cast<int>(_rows.size());
    // With thresholds 0, 100 and 300, XP 150 lies in band 1 and gives levels 2 and 3; XP 300 is
    // past them all and gives 3 and 4.
    return band >= 0 ? CapacityLevels{band + 1, band + 2} : CapacityLevels{count, count + 1};
}

int EvolverCapacitySteps::GetCurrentThresholdIndex(float _xp, const std::vector<DB_EvolverCapacity*>& _rows) {
    if (_rows.empty() || _xp < Threshold(_rows, 0)) return 0;
    const int band = BandOf(_xp, _rows);
    return band >= 0 ? band : static_cast<int>(_rows.size()) - 1;
}

int EvolverCapacitySteps::GetFirstLevelReachingXP(const std::vector<DB_IncrementalCostValue*>& _costs, float _xp) {
    for (size_t i = 0; i < _costs.size(); ++i)
        if (_costs[i] != nullptr && _costs[i]->Value() >= _xp) return static_cast<int>(i);
    // When no cost row reaches the XP, the result is one past the last index.
    return static_cast<int>(_costs.size());
}

PressProgress EvolverCapacitySteps::GetThresholdPressProgress(float _xp, int _level,
                                                              const std::vector<DB_EvolverCapacity*>& _rows,
                                                              const std::vector<DB_IncrementalCostValue*>& _costs) {
    if (_rows.empty()) return {0, 0, true};
    const int i = GetCurrentThresholdIndex(_xp, _rows);
    if (i >= static_cast<int>(_rows.size()) - 1) return {0, 0, true};
    const int start = GetFirstLevelReachingXP(_costs, Threshold(_rows, static_cast<size_t>(i)));
    // With cost values 50, 100, 200, 300 and band edges 100 and 300, start is 1 and needed is 3 -
    // 1 = 2, so level 2 reads as 1 of 2.
    const int needed = GetFirstLevelReachingXP(_costs, Threshold(_rows, static_cast<size_t>(i + 1))) - start;
    // Both edges can fall on the same level; that is reported as maxed instead of as a step of
    // zero presses.
    if (needed <= 0) return {0, 0, true};
    return {std::clamp(_level - start, 0, needed), needed, false};
}

}  // namespace Vexa::Game::UI::Bonuses
