/*
 * Reads a prestige stat's current and next level through the ReadPrestigeCostTable template.
 */
#include "data/skills/PrestigeCostTable.h"

#include "data/core/DB_Currency.h"
#include "data/skills/DB_CostTable.h"
#include "data/skills/DB_StatPrestige.h"

namespace Vexa::Data {

PrestigeLevelReadout<DB_CostTable> ReadPrestigeStat(const DB_StatPrestige* stat) {
    // The vector is typed because Row cannot be deduced from empty braces.
    if (stat == nullptr) return ReadPrestigeCostTable(std::vector<DB_CostTable*>{}, 0);
    return ReadPrestigeCostTable(stat->CostTable(), stat->CurrentLevel());
}

}  // namespace Vexa::Data
