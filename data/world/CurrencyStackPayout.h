// What a money or gem stack pays each time its health crosses a reward level, from the boosts the
// run has at that moment. Worked in 32-bit floats, as the stack always did.
#pragma once
#include <cstdint>
#include <optional>

namespace Vexa::World::Data {

// A prestige break-reward multiplier and whether this break's payout is doubled.
struct StackBreakBonus {
    float multiplier = 1.f;
    bool doubled = false;
};

// The product of the income boosts: the base and in-level Income stats (percents; 0 adds
// nothing), the gear set's cash factor (1 without gear) and the blessing's income fraction.
float StackIncomeFactor(float basePercent, float inLevelPercent, float gearCashFactor, float blessingFraction);
// A money stack's reward: the Income property's value times the income factor and the premium
// cards' bonus, times the prestige bonus, rounded up; 0 when that is not positive.
std::int32_t StackMoneyReward(float incomeValue, std::optional<StackBreakBonus> prestige);
// A gem stack's Diamond before the premium cards' and the gear's bonus: the diamonds per break
// times the prestige bonus, rounded up.
std::int32_t StackGemBreakAmount(int perBreak, std::optional<StackBreakBonus> prestige);
// The Demon set's percent on a Diamond amount, rounded up (in single precision); a positive
// amount only, and only for a positive percent.
std::int64_t GearDiamondBonus(std::int64_t amount, float gearPercent);
// A positive value rounded up, held at the largest int32; 0 for anything else.
std::int32_t StackRewardAmount(float value);

}  // namespace Vexa::World::Data
