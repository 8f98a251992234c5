/*
 * Answers the computed fields of a currency regeneration row and feeds its refill step. Each
 * calculator gets an untyped context row, casts it to the regeneration type and passes its values
 * to the pure rules of RegenerationRefill. The linked balance supplies the current amount, and the
 * row supplies the maximum, cycle and clock. Nothing is cached here, so a changed amount shows at
 * the next read.
 */
#include "data/core/BalanceRegenerationCalculators.h"

#include <string>

#include "data/core/DB_CurrencyBalance.h"
#include "data/core/DB_CurrencyRegeneration.h"
#include "platform/engine/Debug.h"

namespace Vexa::Game::Managers::BalanceRegeneration {

namespace {

const DB_CurrencyRegeneration* RegenerationOf(const tabledb::CalcContext& context) {
    return dynamic_cast<const DB_CurrencyRegeneration*>(context.row);
}

const DB_CurrencyBalance* BalanceOf(const DB_CurrencyRegeneration& row) {
    const DB_CurrencyBalance* balance = row.Balance();
    if (balance == nullptr) {
        // Logged at each call, so a caller that polls a row without a balance repeats the error.
        engine::Debug::LogError("CurrencyRegeneration '" + row.name() +
                                "' links no balance; set its Balance in the content.");
    }
    return balance;
}

}  // namespace

std::any CalculateIsRegenerating::Get(const tabledb::CalcContext& context) {
    const DB_CurrencyRegeneration* row = RegenerationOf(context);
    if (row == nullptr) return false;
    const DB_CurrencyBalance* balance = BalanceOf(*row);
    return balance != nullptr && IsRegenerating(balance->Amount(), row->MaxBalance());
}

std::any CalculateNextGenerationTime::Get(const tabledb::CalcContext& context) {
    const DB_CurrencyRegeneration* row = RegenerationOf(context);
    if (row == nullptr) return false;
    return NextGenerationTime(row->LastUpdateTime(), row->CycleDuration());
}

std::any CalculateRemainingTime::Get(const tabledb::CalcContext& context) {
    const DB_CurrencyRegeneration* row = RegenerationOf(context);
    if (row == nullptr) return std::string("0s");
    // The clock is read at each call, so two reads of the same row can differ.
    return RemainingTime(row->LastUpdateTime(), row->CycleDuration(), engine::DateTime::Now());
}

void RegisterBalanceRegenerationCalculators() {
    tabledb::Calculators::Register("CalculateIsRegenerating", &CalculateIsRegenerating::Get);
    tabledb::Calculators::Register("CalculateNextGenerationTime", &CalculateNextGenerationTime::Get);
    tabledb::Calculators::Register("CalculateRemainingTime", &CalculateRemainingTime::Get);
}

RefillStep ComputeRefill(const DB_CurrencyRegeneration& row, const engine::DateTime& now) {
    const DB_CurrencyBalance* balance = BalanceOf(row);
    if (balance == nullptr) return {};
    // The values are matched by position to the fields of RegenerationValues. Amount and maximum
    // share a type, so swapping them would still compile and turn the rule around.
    return ComputeRefill(RegenerationValues{balance->Amount(), row.MaxBalance(), row.CycleDuration(),
                                            row.AmountPerCycle(), row.LastUpdateTime()},
                         now);
}

}  // namespace Vexa::Game::Managers::BalanceRegeneration
