/*
 * Computes refills from plain values and a given time, without touching rows or the clock.
 * ComputeRefill asks IsRegenerating first, then WholeCycles, and caps the payment at what is
 * missing; it returns a step and changes nothing.
 */
#include "data/core/RegenerationRefill.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace Vexa::Game::Managers::BalanceRegeneration {

bool IsRegenerating(std::int64_t amount, std::int64_t maxBalance) { return amount < maxBalance; }

std::int64_t WholeCycles(const engine::DateTime& last, const engine::DateTime& now, float cycleDuration) {
    if (now < last) return 0;
    // A zero duration gives infinity or NaN and a negative one a result not above zero, and both
    // end as 0 cycles below. 20 minutes at 6 per cycle is 3.33, cut to 3.
    const double cycles = (now - last).TotalMinutes() / static_cast<double>(cycleDuration);
    if (!std::isfinite(cycles) || cycles < 1.0) return 0;
    // Saturate instead of overflowing on absurd clocks; the cap on the payment follows anyway.
    if (cycles >= static_cast<double>(std::numeric_limits<std::int64_t>::max()))
        return std::numeric_limits<std::int64_t>::max();
    return static_cast<std::int64_t>(cycles);
}

RefillStep ComputeRefill(const RegenerationValues& values, const engine::DateTime& now) {
    RefillStep step;
    // A full balance leaves the clock as it is.
    if (!IsRegenerating(values.amount, values.maxBalance)) return step;
    const std::int64_t cycles = WholeCycles(values.lastUpdateTime, now, values.cycleDuration);
    if (cycles < 1) return step;
    // Set before the amount per cycle is checked, so a finished cycle that pays nothing still
    // restarts the clock.
    step.restartClock = true;
    if (values.amount >= values.maxBalance || values.amountPerCycle <= 0) return step;
    // A negative balance against a huge maximum would overflow the difference.
    const std::int64_t missing =
        values.amount < 0 && values.maxBalance > std::numeric_limits<std::int64_t>::max() + values.amount
            ? std::numeric_limits<std::int64_t>::max()
            : values.maxBalance - values.amount;
    // cycles * amountPerCycle may not fit; compare by division first.
    step.pay =
        cycles >= missing / values.amountPerCycle + 1 ? missing : std::min(missing, cycles * values.amountPerCycle);
    // With 7 of 10 and 4 per cycle, 3 are missing. One cycle reaches 3 / 4 + 1 = 1, so 3 is paid
    // instead of 4.
    return step;
}

engine::DateTime NextGenerationTime(const engine::DateTime& last, float cycleDuration) {
    return last.AddMinutes(static_cast<double>(cycleDuration));
}

engine::TimeSpan RemainingTime(const engine::DateTime& last, float cycleDuration, const engine::DateTime& now) {
    return NextGenerationTime(last, cycleDuration) - now;
}

}  // namespace Vexa::Game::Managers::BalanceRegeneration
