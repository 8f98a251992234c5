// The water-jet evolver's capacity level: how many of an era's capacity thresholds the total
// water-jet XP has reached, never below 1.
#pragma once
#include <cstdint>
#include <vector>

namespace Vexa::World::Data {

// `thresholds` are the XP values of the era's EvolverCapacity rows in list order (ascending);
// 1 for an era without rows.
int CapacityLevel(const std::vector<std::int64_t>& thresholds, float totalXp);

}  // namespace Vexa::World::Data
