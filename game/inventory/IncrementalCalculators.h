// The computed track fields of the base stats and the incremental properties: level, value, next
// value, next price and its currency, read from the current era's track of the row.
#pragma once
#include <any>
#include <unordered_map>
#include <vector>

#include "platform/tabledb/Calculators.h"

class DB_Era;
class DB_Incremental;
class DB_IncrementalCostValue;
class DB_IncrementalProperty;
class DB_StatsPlayerBase;
class DB_Upgrade;
class DB_UpgradeCostvalue;

namespace Vexa::Game::Components::Incremental {

class CalculatedCurrentLevel {
public:
    static std::any Get(const tabledb::CalcContext& context);  // int32
};

// Read in every weapon formula, so the track of each row is cached per era; levels are read live.
class CalculatedCurrentValue {
public:
    static std::any Get(const tabledb::CalcContext& context);  // float
    static void ResetStatics();

private:
    struct IncEntry {
        DB_Incremental* Row = nullptr;
        const std::vector<DB_IncrementalCostValue*>* Costs = nullptr;
    };
    struct UpgEntry {
        DB_Upgrade* Row = nullptr;
        const std::vector<DB_UpgradeCostvalue*>* Costs = nullptr;
    };
    static const DB_Era* s_cachedEra;
    static std::unordered_map<const DB_IncrementalProperty*, IncEntry> s_incByProperty;
    static std::unordered_map<const DB_StatsPlayerBase*, UpgEntry> s_upgByProperty;
    static std::unordered_map<const DB_IncrementalProperty*, std::vector<DB_IncrementalCostValue*>> s_incCosts;
    static std::unordered_map<const DB_StatsPlayerBase*, std::vector<DB_UpgradeCostvalue*>> s_upgCosts;
};

class CalculatedNextValue {
public:
    static std::any Get(const tabledb::CalcContext& context);  // float
};

class CalculatedNextCost {
public:
    static std::any Get(const tabledb::CalcContext& context);  // int64, -1 past the last level
};

class CalculatedNextCostCurrency {
public:
    static std::any Get(const tabledb::CalcContext& context);  // DB_Currency*, null past the last level
};

// Readers of the two object-typed fields.
std::int64_t NextCostOf(const std::any& value);

}  // namespace Vexa::Game::Components::Incremental

namespace Vexa::Game {

// Registers every calculator the inventory owns: the five track fields and the anvil level.
void RegisterInventoryCalculators();

}  // namespace Vexa::Game
