/*
 * Collects era rows and default settings from the tables and passes them as plain numbers to the
 * rule functions, which know nothing of tables. A missing era or settings row gives a neutral
 * result instead of a failure.
 */
#include "data/world/EraThresholds.h"

#include <cstdint>

#include "data/core/DB_GameSettings.h"
#include "data/world/CurrencyStackThresholds.h"
#include "data/world/DB_CurrencyCollectibleHpThreshold.h"
#include "data/world/DB_Era.h"
#include "data/world/DB_EvolverCapacity.h"
#include "data/world/EvolverCapacityLevel.h"
#include "data/world/GateThresholds.h"

namespace Vexa::World::Data {

int CapacityLevelFor(const DB_Era* era, float totalWaterJetXp) {
    if (era == nullptr) return 1;
    std::vector<std::int64_t> thresholds;
    // List order is kept, not sorted here; CapacityLevel relies on it being ascending.
    for (const DB_EvolverCapacity* row : era->EvolverCapacity()) thresholds.push_back(row->XP());
    return CapacityLevel(thresholds, totalWaterJetXp);
}

std::vector<float> StackThresholdsFor(const DB_Era* era) {
    if (era == nullptr) return {};
    std::vector<int> values;
    // The second lambda is the filter, the first collects from rows that pass it.
    DB_CurrencyCollectibleHpThreshold::ForEachEntity(
        [&](DB_CurrencyCollectibleHpThreshold* row) { values.push_back(row->Threshold()); },
        [&](DB_CurrencyCollectibleHpThreshold* row) { return era->Equals(row->Era()); });
    return StackBaseThresholds(values);
}

int VirtualSegmentIncrementSetting() {
    const DB_GameSettings* settings = DB_GameSettings::E_Default();
    // A missing row is passed on as 0, which resolves to the same fallback as an unset value.
    return ResolveVirtualSegmentIncrement(settings != nullptr ? settings->GateVirtualSegmentIncrement() : 0);
}

int LoopThresholdPercentSetting() {
    const DB_GameSettings* settings = DB_GameSettings::E_Default();
    // With 0 percent LoopScaled multiplies by 100 / 100, so whole healths stay as they are.
    return settings != nullptr && settings->IsLevelLooped() ? settings->LoopThresholdMultiplier() : 0;
}

}  // namespace Vexa::World::Data
