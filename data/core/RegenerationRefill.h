// The refill rule of a regenerating balance: whole cycles since the clock started are paid at
// once, capped at the maximum, and the clock restarts at the refill (the rest of a cycle is lost).
#pragma once
#include <cstdint>

#include "platform/engine/DateTime.h"
#include "platform/engine/TimeSpan.h"

namespace Vexa::Game::Managers::BalanceRegeneration {

struct RegenerationValues {
    std::int64_t amount = 0;  // the balance's Amount
    std::int64_t maxBalance = 0;
    float cycleDuration = 0.0f;  // minutes
    std::int64_t amountPerCycle = 0;
    engine::DateTime lastUpdateTime;
};

struct RefillStep {
    bool restartClock = false;  // LastUpdateTime becomes now
    std::int64_t pay = 0;       // amount to pay into the balance; 0 pays nothing
    bool operator==(const RefillStep&) const = default;
};

// The balance refills while it is below its maximum.
bool IsRegenerating(std::int64_t amount, std::int64_t maxBalance);
// Whole cycles from `last` to `now`; 0 for a clock in the future or an unusable cycle length.
std::int64_t WholeCycles(const engine::DateTime& last, const engine::DateTime& now, float cycleDuration);
// One pass of the refill loop over one row.
RefillStep ComputeRefill(const RegenerationValues& values, const engine::DateTime& now);

engine::DateTime NextGenerationTime(const engine::DateTime& last, float cycleDuration);
// Negative once the next refill is overdue.
engine::TimeSpan RemainingTime(const engine::DateTime& last, float cycleDuration, const engine::DateTime& now);

}  // namespace Vexa::Game::Managers::BalanceRegeneration
