// The evolver capacity levels of a water-jet XP over an era's ascending capacity thresholds:
// the current level is the number of thresholds the XP has reached (at least 1), the next one
// more. Shared by the water-jet evolve button and the evolver slider.
#pragma once
#include <vector>

class DB_EvolverCapacity;
class DB_IncrementalCostValue;

namespace Vexa::Game::UI::Bonuses {

struct CapacityLevels {
    int current = 1;
    int next = 2;
};

struct PressProgress {
    int done = 0;
    int needed = 0;
    bool maxed = false;
};

class EvolverCapacitySteps {
public:
    static CapacityLevels GetThresholdCapacityLevels(float _xp, const std::vector<DB_EvolverCapacity*>& _rows);
    static int GetCurrentThresholdIndex(float _xp, const std::vector<DB_EvolverCapacity*>& _rows);
    static int GetFirstLevelReachingXP(const std::vector<DB_IncrementalCostValue*>& _costs, float _xp);
    // Presses done and needed from the current capacity band to the next.
    static PressProgress GetThresholdPressProgress(float _xp, int _level, const std::vector<DB_EvolverCapacity*>& _rows,
                                                   const std::vector<DB_IncrementalCostValue*>& _costs);
};

}  // namespace Vexa::Game::UI::Bonuses
