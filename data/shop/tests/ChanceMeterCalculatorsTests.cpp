// The chance meter's cost rule and its three computed fields.
#include <gtest/gtest.h>

#include <any>
#include <cstdint>
#include <limits>

#include "data/shop/ChanceMeterCalculators.h"
#include "data/shop/DB_ChanceMeter.h"
#include "game/testing/TableTestKit.h"
#include "platform/engine/DateTime.h"

namespace Vexa::Data {
namespace {

TEST(ChanceMeterGemCost, WorkedValues) {
    struct Case {
        std::int32_t useCount, limit;
        float multiplier;
        std::int64_t base;
        std::int32_t cost;
    };
    const Case cases[] = {
        {3, 3, 1.5f, 10, 10},  // at the limit the factor 0 counts as 1
        {5, 3, 1.5f, 10, 30},
        {1, 3, 1.5f, 10, -30},  // below the limit the rule runs negative
        {7, 3, 0.0f, 10, 10},   // multiplier 0: always the base cost
        {0, 0, 2.0f, 25, 25},   // limit 0: every collection costs the base
        {0, -2, 1.5f, 10, 30},  // a negative limit counts the distance
        {4, 3, 0.35f, 10, 3},   // 3.5 truncated toward zero
        {4, 3, -0.35f, 10, -3},
        {2, 1, 1.0f, std::numeric_limits<std::int64_t>::max(), std::numeric_limits<std::int32_t>::max()},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Shop::ChanceMeterGemCost(c.useCount, c.limit, c.multiplier, c.base), c.cost)
            << "use " << c.useCount << ", limit " << c.limit << ", x" << c.multiplier << ", base " << c.base;
}

TEST(ChanceMeter, ComputedFieldsFollowTheRowAndTheCostFollowsDefault) {
    Testing::Shipped shipped;
    DB_ChanceMeter* meter = DB_ChanceMeter::E_Default();
    ASSERT_NE(meter, nullptr);
    meter->SetLimit(3);
    meter->SetBaseGemCost(10);
    meter->SetGemUsageMultiplier(1.5f);
    meter->SetUseCount(2);
    EXPECT_FALSE(meter->IsLimitReached());
    meter->SetUseCount(3);
    EXPECT_TRUE(meter->IsLimitReached());
    EXPECT_EQ(meter->CurrentGemCost(), 10);

    const engine::DateTime first(2026, 3, 2, 10, 0, 0, 400);
    meter->SetFirstUsedTime(first);
    EXPECT_EQ(std::any_cast<engine::DateTime>(meter->LimitResetTime()), engine::DateTime(2026, 3, 3, 10, 0, 0, 400));

    // A second row keeps its own limit state but prices from "Default".
    DB_ChanceMeter* other = DB_ChanceMeter::NewEntity();
    other->SetLimit(5);
    other->SetUseCount(1);
    other->SetBaseGemCost(99);
    EXPECT_FALSE(other->IsLimitReached());
    EXPECT_EQ(std::any_cast<engine::DateTime>(other->LimitResetTime()), engine::DateTime::MinValue.AddDays(1));
    EXPECT_EQ(other->CurrentGemCost(), 10);
}

TEST(ChanceMeter, CalculatorsGivenAnotherRowAnswerEmpty) {
    Testing::Shipped shipped;
    const tabledb::CalcContext none{nullptr, nullptr};
    EXPECT_FALSE(std::any_cast<bool>(Shop::CalculatedLimitReached::Get(none)));
    EXPECT_EQ(std::any_cast<engine::DateTime>(Shop::CalculatedLimitResetTime::Get(none)), engine::DateTime::MinValue);
    EXPECT_EQ(std::any_cast<std::int32_t>(Shop::CalculatedCurrentGemCost::Get(none)), 0);
}

}  // namespace
}  // namespace Vexa::Data
