// Calculators of the chance meter's computed fields: whether the cost-free collections of the
// window are used up, when the window ends, and the Diamond cost of the next collection.
#pragma once
#include <any>
#include <cstdint>

#include "platform/tabledb/Calculators.h"

namespace Vexa::Data::Shop {

// Cost of a collection: BaseGemCost x (GemUsageMultiplier x (UseCount - Limit)), a factor of
// exactly 0 counting as 1, truncated toward zero (and held within the 32-bit range).
std::int32_t ChanceMeterGemCost(std::int32_t useCount, std::int32_t limit, float gemUsageMultiplier,
                                std::int64_t baseGemCost);

// DB_ChanceMeter.IsLimitReached: bool, UseCount >= Limit.
class CalculatedLimitReached {
public:
    static std::any Get(const tabledb::CalcContext& context);
};
// DB_ChanceMeter.LimitResetTime: engine::DateTime, FirstUsedTime plus one day.
class CalculatedLimitResetTime {
public:
    static std::any Get(const tabledb::CalcContext& context);
};
// DB_ChanceMeter.CurrentGemCost: int, from the row "Default" whichever row is read.
class CalculatedCurrentGemCost {
public:
    static std::any Get(const tabledb::CalcContext& context);
};

void RegisterChanceMeterCalculators();

}  // namespace Vexa::Data::Shop
