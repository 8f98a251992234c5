#include "data/world/CurrencyStackPayout.h"

#include <cmath>
#include <limits>

namespace Vexa::World::Data {

namespace {

float WithBonus(float value, const std::optional<StackBreakBonus>& bonus) {
    if (!bonus) return value;
    value *= bonus->multiplier;
    if (bonus->doubled) value *= 2.f;
    return value;
}

}  // namespace

float StackIncomeFactor(float basePercent, float inLevelPercent, float gearCashFactor, float blessingFraction) {
    float factor = 1.f;
    if (basePercent != 0.f) factor = 1.f + basePercent / 100.f;
    if (inLevelPercent != 0.f) factor *= 1.f + inLevelPercent / 100.f;
    factor *= gearCashFactor;
    if (blessingFraction != 0.f) factor *= 1.f + blessingFraction;
    return factor;
}

std::int32_t StackMoneyReward(float incomeValue, float incomeFactor, std::optional<StackBreakBonus> prestige) {
    return StackRewardAmount(WithBonus(incomeValue * incomeFactor, prestige));
}

std::int32_t StackGemReward(int perBreak, float gearPercent, std::optional<StackBreakBonus> prestige) {
    return StackRewardAmount(WithBonus(static_cast<float>(perBreak) * (1.f + gearPercent / 100.f), prestige));
}

std::int32_t StackRewardAmount(float value) {
    if (!(value > 0.f)) return 0;
    const double up = std::ceil(static_cast<double>(value));
    constexpr double kMax = static_cast<double>(std::numeric_limits<std::int32_t>::max());
    return up >= kMax ? std::numeric_limits<std::int32_t>::max() : static_cast<std::int32_t>(up);
}

}  // namespace Vexa::World::Data
