// Rules that need no game: the claimed-tier mask text, the income bonus arithmetic and the
// countdown text of the event popup.
#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <set>
#include <string>

#include "events/common/ClaimedTierMask.h"
#include "events/game_events/GameEventManager.h"
#include "events/premium_cards/PremiumCardManager.h"
#include "platform/engine/TimeSpan.h"

namespace {

using Vexa::Game::LiveOps::ClaimedTierMask;
using Vexa::Game::Managers::GameEvent::GameEventManager;
using Vexa::Game::Managers::PremiumCard::PremiumCardManager;

TEST(ClaimedTierMask, ParsesToAnOrderedSetAndFormatsBack) {
    struct Case {
        std::string text;
        std::set<std::int32_t> parsed;
        std::string formatted;
    };
    const Case cases[] = {
        {"", {}, ""},
        {"3,1,3", {1, 3}, "1,3"},
        {"10,2", {2, 10}, "2,10"},
        {"1,,2", {1, 2}, "1,2"},
        {"1,x,2", {1, 2}, "1,2"},
        {" 4 ", {4}, "4"},
        {"-1", {-1}, "-1"},
        {"+7", {7}, "7"},
        {"+-3,2", {2}, "2"},
        {"99999999999,5", {5}, "5"},
        {"1.5,6", {6}, "6"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(ClaimedTierMask::ParseMask(c.text), c.parsed) << '"' << c.text << '"';
        EXPECT_EQ(ClaimedTierMask::FormatMask(ClaimedTierMask::ParseMask(c.text)), c.formatted) << '"' << c.text << '"';
    }
    EXPECT_TRUE(ClaimedTierMask::IsIndexInMask("0,4", 4));
    EXPECT_FALSE(ClaimedTierMask::IsIndexInMask("0,4", 1));
    EXPECT_EQ(ClaimedTierMask::AddToMask("0,5", 2), "0,2,5");
    EXPECT_EQ(ClaimedTierMask::AddToMask("0,5", 5), "0,5");
    EXPECT_EQ(ClaimedTierMask::AddToMask("", 3), "3");
}

TEST(IncomeBonus, FiftyPercentRoundsHalvesToEven) {
    const std::pair<std::int64_t, std::int64_t> cases[] = {{1, 2}, {3, 4}, {5, 8}, {10, 15}, {0, 0}};
    for (const auto& [amount, expected] : cases)
        EXPECT_EQ(PremiumCardManager::ApplyIncomeBonusPercent(amount, 50.0), expected) << amount;
}

TEST(IncomeBonus, LargeAmountsStayExactAndSaturate) {
    const std::int64_t big = std::int64_t{1} << 40;
    EXPECT_EQ(PremiumCardManager::ApplyIncomeBonusPercent(big, 50.0), big + big / 2);
    EXPECT_EQ(PremiumCardManager::ApplyIncomeBonusPercent(big + 1, 10.0), big + 1 + 109951162778);
    // Beyond 2^53 every digit is kept: 1.5 x (2^60 + 3) is 2^60 + 2^59 + 4.5, and the half goes to
    // the even 4.
    const std::int64_t huge = (std::int64_t{1} << 60) + 3;
    EXPECT_EQ(PremiumCardManager::ApplyIncomeBonusPercent(huge, 0.0), huge);
    EXPECT_EQ(PremiumCardManager::ApplyIncomeBonusPercent(huge, 50.0),
              (std::int64_t{1} << 60) + (std::int64_t{1} << 59) + 4);
    const std::int64_t max = std::numeric_limits<std::int64_t>::max();
    EXPECT_EQ(PremiumCardManager::ApplyIncomeBonusPercent(max, 50.0), max);
    EXPECT_EQ(PremiumCardManager::ApplyIncomeBonusPercent(max / 2 + 1, 100.0), max);
    // No bonus, or a negative one, leaves the amount as it is.
    for (double percent : {0.0, -20.0}) {
        EXPECT_EQ(PremiumCardManager::ApplyIncomeBonusPercent(huge, percent), huge);
        EXPECT_EQ(PremiumCardManager::ApplyIncomeBonusPercent(7, percent), 7);
    }
}

// A table percent counts as the decimal it was written as, and any percent the result fits in
// gives the exact result: only a real overflow saturates.
TEST(IncomeBonus, ThePercentsDecimalDigitsGiveTheExactResult) {
    constexpr std::int64_t max = std::numeric_limits<std::int64_t>::max();
    constexpr std::int64_t min = std::numeric_limits<std::int64_t>::min();
    struct Case {
        std::int64_t amount;
        double percent;
        std::int64_t expected;
    };
    const Case cases[] = {
        {1'000'000'000, static_cast<double>(33.3f), 1'333'000'000},
        {7, static_cast<double>(33.3f), 9},  // 9.331
        {5, static_cast<double>(1e13f), 500'000'000'005},
        {5, 1e13, 500'000'000'005},
        {-5, 1e13, -500'000'000'005},
        {1, 1e20, 1'000'000'000'000'000'001},
        {10, 1e20, max},  // 10^19 + 10 is beyond the range
        {-10, 1e20, min},
        // Percents of 10^20 and more written out in whole digits: the product passes 128 bits.
        {max, 123456789012345680000.0, max},
        {-max, 123456789012345680000.0, min},
        {1 << 20, 987654321098765430000.0, max},
        {max, 1e300, max},
        {1, static_cast<double>(std::numeric_limits<float>::max()), max},
        {max, 1e-30, max},      // a bonus below one half
        {max - 1, 1e-17, max},  // 0.92 rounds up into the last value
        {3, std::numeric_limits<double>::infinity(), max},
        {3, std::numeric_limits<double>::quiet_NaN(), 3},
        {1'000'000'000, 12.345678901234, 1'123'456'789},  // a double's own digits: 1123456789.01234
        {1, 50.0, 2},
        {3, 50.0, 4},
        {5, 50.0, 8},
        {10, 50.0, 15},  // 1.5, 4.5 and 7.5 to the even
    };
    for (const Case& c : cases)
        EXPECT_EQ(PremiumCardManager::ApplyIncomeBonusPercent(c.amount, c.percent), c.expected)
            << c.amount << " at " << c.percent << " %";
}

TEST(IncomeBonus, ExactHalvesGoToTheEvenNeighbour) {
    // 55 at 10 % is 60.5: the even 60, where a floating product lands a hair above the half.
    const std::pair<std::int64_t, std::int64_t> cases[] = {{55, 60}, {5, 6}, {15, 16}, {25, 28}, {35, 38}};
    for (const auto& [amount, expected] : cases)
        EXPECT_EQ(PremiumCardManager::ApplyIncomeBonusPercent(amount, 10.0), expected) << amount;
    // Every amount from 1 to 1000 at a table percent matches the exact rational result.
    for (double percent : {10.0, 12.5, 7.0, 33.0})
        for (std::int64_t amount = 1; amount <= 1000; ++amount) {
            const std::int64_t num = amount * static_cast<std::int64_t>(1000 + percent * 10);
            std::int64_t q = num / 1000;
            const std::int64_t r = num % 1000;
            if (2 * r > 1000 || (2 * r == 1000 && q % 2 != 0)) ++q;
            ASSERT_EQ(PremiumCardManager::ApplyIncomeBonusPercent(amount, percent), q) << amount << " at " << percent;
        }
    // A single-precision percent from the tables still counts as the value it was written as.
    EXPECT_EQ(PremiumCardManager::ApplyIncomeBonusPercent(55, static_cast<double>(10.0f)), 60);
    EXPECT_EQ(PremiumCardManager::ApplyIncomeBonusPercent(1000, static_cast<double>(0.1f)), 1001);
}

TEST(EventCountdown, WritesTotalHoursMinutesAndSeconds) {
    const std::pair<engine::TimeSpan, std::string> cases[] = {
        {engine::TimeSpan::Zero, "0S"},
        {engine::TimeSpan::FromSeconds(-5), "0S"},
        {engine::TimeSpan::FromSeconds(42), "42S"},
        {engine::TimeSpan::FromSeconds(61), "1M 1S"},
        {engine::TimeSpan::FromHours(1), "1H 0M 0S"},
        {engine::TimeSpan::FromMinutes(27 * 60 + 5), "27H 5M 0S"},
        {engine::TimeSpan::FromHours(1500), "1,500H 0M 0S"},
    };
    for (const auto& [span, text] : cases) EXPECT_EQ(GameEventManager::FormatRemainingTime(span), text) << text;
}

}  // namespace
