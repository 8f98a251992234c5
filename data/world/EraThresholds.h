// Era-level inputs of the gate, evolver and currency-stack rules, read from the tables.
#pragma once
#include <vector>

class DB_Era;

namespace Vexa::World::Data {

// Capacity level of an era's EvolverCapacity rows for a total water-jet XP; 1 without an era
// or rows.
int CapacityLevelFor(const DB_Era* era, float totalWaterJetXp);

// The era's CurrencyCollectibleHpThreshold values, largest first; rows of other eras and rows
// without an era are left out.
std::vector<float> StackThresholdsFor(const DB_Era* era);

// GateVirtualSegmentIncrement of the "Default" game settings row when above 0, else 2.
int VirtualSegmentIncrementSetting();
// The percent that LoopScaled raises health by: LoopThresholdMultiplier while IsLevelLooped is
// on, else 0 (no loop scaling, also without the settings row).
int LoopThresholdPercentSetting();

}  // namespace Vexa::World::Data
