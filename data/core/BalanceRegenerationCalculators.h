// Calculators of the currency regeneration row's computed fields, and the refill rule read
// from a row and its balance.
#pragma once
#include <any>

#include "data/core/RegenerationRefill.h"
#include "platform/tabledb/Calculators.h"

class DB_CurrencyRegeneration;

namespace Vexa::Game::Managers::BalanceRegeneration {

// True while the linked balance is below MaxBalance; false for a row of another table or a row
// that links no balance (logged as a content error).
class CalculateIsRegenerating {
public:
    static std::any Get(const tabledb::CalcContext& context);
};

// engine::DateTime LastUpdateTime + CycleDuration minutes; the boolean false for another table.
class CalculateNextGenerationTime {
public:
    static std::any Get(const tabledb::CalcContext& context);
};

// engine::TimeSpan from now to the next refill, negative once overdue; the text "0s" for
// another table.
class CalculateRemainingTime {
public:
    static std::any Get(const tabledb::CalcContext& context);
};

void RegisterBalanceRegenerationCalculators();

// One pass of the refill loop over a row: what to pay and whether its clock restarts. A row
// without a balance refills nothing (logged).
RefillStep ComputeRefill(const DB_CurrencyRegeneration& row, const engine::DateTime& now);

}  // namespace Vexa::Game::Managers::BalanceRegeneration
