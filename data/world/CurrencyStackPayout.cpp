/*
 * Multiplies boosts into a factor and turns float values into whole payouts. Money and gem amounts
 * share one path, first the optional prestige bonus and then rounding up with a clamp, while the
 * gear bonus rounds and clamps its 64-bit amounts itself. No state is kept between calls.
 */
#include "data/world/CurrencyStackPayout.h"

#include <cmath>
#include <limits>

namespace Vexa::World::Data {

namespace {

float WithBonus(float value, const std::optional<StackBreakBonus>& bonus) {
    if (!bonus) return value;
    // Doubling comes on top of the multiplier: 10 at 1.25, doubled, is 25.
    value *= bonus->multiplier;
    if (bonus->doubled) value *= 2.f;
    return value;
}

}  // namespace

float StackIncomeFactor(float basePercent, float inLevelPercent, float gearCashFactor, float blessingFraction) {
    float factor = 1.f;
    if (basePercent != 0.f) factor = 1.f + basePercent / 100.f;
    // The percents compound instead of adding up: 50 and 20 give 1.5 * 1.2 = 1.8, not 1.7.
    if (inLevelPercent != 0.f) factor *= 1.f + inLevelPercent / 100.f;
    factor *= gearCashFactor;
    if (blessingFraction != 0.f) factor *= 1.f + blessingFraction;
    return factor;
}

std::int32_t StackMoneyReward(float incomeValue, std::optional<StackBreakBonus> prestige) {
    return StackRewardAmount(WithBonus(incomeValue, prestige));
}

std::int32_t StackGemBreakAmount(int perBreak, std::optional<StackBreakBonus> prestige) {
    return StackRewardAmount(WithBonus(static_cast<float>(perBreak), prestige));
}

std::int64_t GearDiamondBonus(std::int64_t amount, float gearPercent) {
    // Written as a negated comparison so that a NaN percent also returns the amount unchanged.
    if (amount <= 0 || !(gearPercent > 0.f)) return amount;
    const float raised = (1.f + gearPercent / 100.f) * static_cast<float>(amount);
    constexpr float kMax = 9.2233715e18f;  // the largest float below 2^63
    // The limit is tested before the cast, since converting an out-of-range float to an integer is
    // undefined.
    return raised >= kMax ? std::numeric_limits<std::int64_t>::max() : static_cast<std::int64_t>(std::ceil(raised));
}

std::int32_t StackRewardAmount(float value) {
    if (!(value > 0.f)) return 0;
    const double up = std::ceil(static_cast<double>(value));
    // Compared in double, which holds the int32 maximum exactly; a float would round it up to
    // 2^31.
    constexpr double kMax = static_cast<double>(std::numeric_limits<std::int32_t>::max());
    return up >= kMax ? std::numeric_limits<std::int32_t>::max() : static_cast<std::int32_t>(up);
}

}  // namespace Vexa::World::Data
