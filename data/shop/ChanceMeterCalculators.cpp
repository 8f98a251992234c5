/*
 * Works out the computed fields of the chance meter: whether its limit is reached, when its window
 * ends and what the next collection costs. The Get functions take the row from the context, cast
 * it to a meter and return a neutral value when it is something else. The price arithmetic sits in
 * a plain function that needs no table, and the cost calculator feeds it from the row "Default".
 * The registration at the end puts the three under their lookup names.
 */
#include "data/shop/ChanceMeterCalculators.h"

#include <cmath>
#include <limits>

#include "data/shop/DB_ChanceMeter.h"
#include "platform/engine/DateTime.h"
#include "platform/engine/Debug.h"

namespace Vexa::Data::Shop {

std::int32_t ChanceMeterGemCost(std::int32_t useCount, std::int32_t limit, float gemUsageMultiplier,
                                std::int64_t baseGemCost) {
    const std::int32_t over = useCount - limit;
    float factor = gemUsageMultiplier * static_cast<float>(over);
    // At exactly the limit the factor is 0, and without this line that collection would cost
    // nothing; it costs the base price instead. A multiplier of 0 likewise gives the flat base
    // price.
    if (factor == 0.0f) factor = 1.0f;
    // The lower check below is written with a negation so that NaN, which fails every comparison,
    // also returns there and never reaches the cast.
    const float cost = std::trunc(factor * static_cast<float>(baseGemCost));
    // Content that overflows the cost must not wrap into a wrong sign.
    if (!(cost >= static_cast<float>(std::numeric_limits<std::int32_t>::min())))
        return std::numeric_limits<std::int32_t>::min();
    // As a float the largest 32-bit value rounds up to 2147483648, so >= stops everything the cast
    // could not hold.
    if (cost >= static_cast<float>(std::numeric_limits<std::int32_t>::max()))
        return std::numeric_limits<std::int32_t>::max();
    return static_cast<std::int32_t>(cost);
}

std::any CalculatedLimitReached::Get(const tabledb::CalcContext& context) {
    const auto* meter = dynamic_cast<const DB_ChanceMeter*>(context.row);
    return meter != nullptr && meter->UseCount() >= meter->Limit();
}

std::any CalculatedLimitResetTime::Get(const tabledb::CalcContext& context) {
    const auto* meter = dynamic_cast<const DB_ChanceMeter*>(context.row);
    if (meter == nullptr) return engine::DateTime::MinValue;
    return meter->FirstUsedTime().AddDays(1);
}

std::any CalculatedCurrentGemCost::Get(const tabledb::CalcContext& context) {
    const auto* meter = dynamic_cast<const DB_ChanceMeter*>(context.row);
    // The zero is typed because std::any_cast needs the exact type: both ways out must hold a
    // 32-bit integer.
    if (meter == nullptr) return std::int32_t{0};
    const DB_ChanceMeter* source = DB_ChanceMeter::E_Default();
    if (source == nullptr) {
        engine::Debug::LogError("DB_ChanceMeter has no row named \"Default\"; the cost is read from row '" +
                                meter->name() + "'. Add the Default row to the content.");
        // Without a Default row the meter being read stands in, so a cost still comes out after
        // the error is logged.
        source = meter;
    }
    return ChanceMeterGemCost(source->UseCount(), source->Limit(), source->GemUsageMultiplier(), source->BaseGemCost());
}

void RegisterChanceMeterCalculators() {
    tabledb::Calculators::Register("CalculatedLimitReached", &CalculatedLimitReached::Get);
    tabledb::Calculators::Register("CalculatedLimitResetTime", &CalculatedLimitResetTime::Get);
    tabledb::Calculators::Register("CalculatedCurrentGemCost", &CalculatedCurrentGemCost::Get);
}

}  // namespace Vexa::Data::Shop
