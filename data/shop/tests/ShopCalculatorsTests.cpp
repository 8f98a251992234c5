// The computed purchase state of shop items, the no-ads entitlement and the timed offers, read
// through the generated classes over the shipped content.
#include <gtest/gtest.h>

#include <any>
#include <string>

#include "data/core/DB_PlayerProgress.h"
#include "data/shop/DB_ShopItem.h"
#include "data/shop/DB_ShopNoAds.h"
#include "data/shop/DB_ShopOffer.h"
#include "data/shop/DB_ShopPurchasedItems.h"
#include "data/shop/ShopCalculators.h"
#include "game/testing/TableTestKit.h"
#include "platform/engine/Clock.h"
#include "platform/engine/DateTime.h"
#include "platform/engine/Debug.h"

namespace Vexa::Data {
namespace {

using engine::DateTime;

// The tests log purchases as rows and read the computed fields back through the item, no-ads and
// offer rows, so a field's answer depends on which log rows name the item and on the time set in
// the fixture. Each fixture test starts from its own shipped content and a fixed clock, then logs
// purchases at offsets from now. The capacity rule is tested alone, with no tables. The last test
// skips the fields and calls the calculators directly with a row of a table they do not serve.
struct ShopFixture : ::testing::Test {
    Testing::Shipped shipped;
    DateTime now;

    // The clock must be set before now is read, or the offsets below would count from the
    // machine's time. The check at exactly 24 hours also relies on the clock standing still
    // between logging and reading.
    ShopFixture() {
        engine::Clock::Set(DateTime(2026, 4, 6, 10, 0, 0, engine::DateTimeKind::Utc));
        now = DateTime::Now();
    }
    static DB_ShopItem* Item(const char* name) { return DB_ShopItem::GetEntity(std::string_view(name)); }
    // Rows are appended in call order, and that order matters because the count and the time are
    // taken from different rows. A null item makes an orphan row. The returned row lets a test
    // change or delete the purchase later.
    static DB_ShopPurchasedItems* Log(DB_ShopItem* item, std::int32_t amount, DateTime when) {
        DB_ShopPurchasedItems* log = DB_ShopPurchasedItems::NewEntity();
        log->SetItem(item);
        log->SetPurchasedAmount(amount);
        log->SetPurchasedTime(when);
        return log;
    }
    // The computed field arrives as std::any, and the cast throws if it holds anything but a
    // DateTime, so the type is checked along with the value.
    static DateTime LastPurchased(const DB_ShopItem* item) {
        return std::any_cast<DateTime>(item->LastPurchasedTime());
    }
};

// Capacity is the paid and free limits added together, each negative taken as 0, and the cycle is
// used up once purchases reach it. For {3, 2} that is 5, so 4 purchases leave it open and 5 close
// it; {-1, 2} gives 0 + 2 = 2, closed at 2. A total of 0 means no limit, not nothing allowed.
TEST(ShopCycle, CapacityCountsPaidAndFreePurchasesAndZeroIsUnlimited) {
    struct Case {
        std::int32_t paid, free, purchased;
        bool usedUp;
    };
    const Case cases[] = {
        {0, 0, 100, false},  // no limits: never blocked
        {-2, -1, 5, false},  // negatives count as 0
        {3, 2, 4, false},   {3, 2, 5, true}, {3, 2, 9, true}, {1, 0, 1, true}, {-1, 2, 2, true},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Shop::CycleUsedUp(c.paid, c.free, c.purchased), c.usedUp)
            << c.paid << " paid, " << c.free << " free, " << c.purchased << " bought";
}

// This relies on the shipped content holding no purchase log for this item or for the offer's
// item. DateTime::MinValue stands for "never", so code showing the last purchase has to treat it
// as no date.
TEST_F(ShopFixture, AnItemNeverBoughtReadsAsFresh) {
    DB_ShopItem* item = Item("Energy Free");
    ASSERT_NE(item, nullptr);
    EXPECT_EQ(item->PurchasedAmount(), 0);
    EXPECT_FALSE(item->PurchaseLimitReached());
    EXPECT_EQ(LastPurchased(item), DateTime::MinValue);
    EXPECT_TRUE(item->RePurchaseIsEnabled());
    EXPECT_FALSE(DB_ShopOffer::GetEntity(std::string_view("Weekend Bundle Offer"))->IsPurchased());
}

TEST_F(ShopFixture, CountComesFromTheFirstLogRowAndTimeFromTheLast) {
    DB_ShopItem* item = Item("Energy Free");  // three ads a cycle
    Log(item, 3, now.AddHours(-5));
    Log(nullptr, 9, now);  // an orphan counts for nothing
    Log(item, 1, now.AddHours(-1));
    // The rows for this item hold 3 and then 1. The answer is 3, neither the sum 4 nor the latest
    // 1, so a repeat purchase has to raise the amount on the first row to be counted.
    EXPECT_EQ(item->PurchasedAmount(), 3);
    // The count 3 meets the item's three per cycle, and reaching the limit is enough to block.
    EXPECT_TRUE(item->PurchaseLimitReached());
    EXPECT_EQ(LastPurchased(item), now.AddHours(-1));
    EXPECT_EQ(Item("Energy Small")->PurchasedAmount(), 0);
}

TEST_F(ShopFixture, RepurchaseOpensOnlyAfterTheWholeTimeLimit) {
    DB_ShopItem* item = Item("Free Diamond");  // RePurchaseTimeLimit 24 hours
    // The times below are built around 24 hours, so the test stops here if the shipped limit
    // changes.
    ASSERT_FLOAT_EQ(item->RePurchaseTimeLimit(), 24.0f);
    DB_ShopPurchasedItems* log = Log(item, 1, now.AddHours(-24));
    EXPECT_FALSE(item->RePurchaseIsEnabled());  // exactly 24 hours is not more than 24
    // One second more makes the elapsed time 24 hours and 1 second, which is past the limit. The
    // same row is moved back in time because a second row would also change which row is last.
    log->SetPurchasedTime(now.AddHours(-24).AddSeconds(-1));
    EXPECT_TRUE(item->RePurchaseIsEnabled());
    // An item that sells nothing is always open.
    EXPECT_TRUE(Item("VIP 3 Days")->RePurchaseIsEnabled());
}

// The entitlement is worked out from the log on each read and not stored on the no-ads row. What
// counts is a log row for the shop item that sells the entitlement, whatever its amount.
TEST_F(ShopFixture, NoAdsFollowsALoggedPurchaseOfItsOwnShopItemOnly) {
    DB_ShopNoAds* noAds = DB_ShopNoAds::E_Default();
    ASSERT_NE(noAds, nullptr);
    EXPECT_FALSE(noAds->IsActive());
    // A bundle with a no-ads line does not grant the entitlement.
    Log(Item("Mega Bundle"), 1, now);
    EXPECT_FALSE(noAds->IsActive());
    DB_ShopPurchasedItems* log = Log(Item("No Ads"), 1, now);
    EXPECT_TRUE(noAds->IsActive());
    log->SetPurchasedAmount(0);  // a reset count keeps the entitlement
    EXPECT_TRUE(noAds->IsActive());
    // With its only matching row gone, the entitlement ends, although the bundle's log row is
    // still there. The deleted row is not touched again.
    DB_ShopPurchasedItems::MetaDefault()->DeleteRow(log);
    EXPECT_FALSE(noAds->IsActive());
}

TEST_F(ShopFixture, OfferIsPurchasedByAnyLogRowOfItsItem) {
    DB_ShopOffer* offer = DB_ShopOffer::GetEntity(std::string_view("Weekend Bundle Offer"));
    // An amount of 0 still marks the offer as purchased, because the row's existence decides. The
    // log names the offer's shop item, not the offer itself.
    Log(offer->Item(), 0, now);
    EXPECT_TRUE(offer->IsPurchased());
    EXPECT_FALSE(DB_ShopOffer::GetEntity(std::string_view("Gem Pack Offer"))->IsPurchased());
}

TEST_F(ShopFixture, OfferScheduleFollowsTheSessionStartThenTheLastStart) {
    DB_ShopOffer* offer = DB_ShopOffer::GetEntity(std::string_view("Weekend Bundle Offer"));
    offer->SetStartMinute(5.0f);
    offer->SetDuration(60.0f);
    // Until an offer has started once, its next start is the session start on the player progress
    // row plus StartMinute, here now + 5 minutes. It has no end yet, so that reads as MinValue.
    DB_PlayerProgress::E_Default()->SetLastSessionStartTime(now);
    EXPECT_EQ(std::any_cast<DateTime>(offer->NextStartTime()), now.AddMinutes(5));
    EXPECT_EQ(std::any_cast<DateTime>(offer->NextEndTime()), DateTime::MinValue);

    // The start is put at 7.5 minutes, not the scheduled 5, so the results below can only come
    // from the recorded start.
    const DateTime started = now.AddMinutes(7.5);
    offer->SetLastStartTime(started);
    EXPECT_EQ(std::any_cast<DateTime>(offer->NextEndTime()), started.AddMinutes(60));
    // After a start, the next one waits for the duration and then StartMinute again: 7.5 + 60 + 5
    // = 72.5 minutes after now. The session start no longer plays a part.
    EXPECT_EQ(std::any_cast<DateTime>(offer->NextStartTime()), started.AddMinutes(65));
}

TEST_F(ShopFixture, CalculatorsGivenAnotherTableAnswerTheirEmptyValue) {
    // A no-ads row is neither a shop item nor an offer, so both groups of calculators get a row of
    // the wrong type.
    const DB_ShopNoAds* other = DB_ShopNoAds::E_Default();
    const tabledb::CalcContext context{other, nullptr};
    EXPECT_EQ(std::any_cast<std::int32_t>(Shop::CalculatePurchasedAmount::Get(context)), 0);
    EXPECT_FALSE(std::any_cast<bool>(Shop::CalculatePurchaseLimitReached::Get(context)));
    EXPECT_EQ(std::any_cast<DateTime>(Shop::CalculateLastPurchasedTime::Get(context)), DateTime::MinValue);
    // The empty answer here is true, as for an item never bought, while the other item calculators
    // answer 0, false or MinValue.
    EXPECT_TRUE(std::any_cast<bool>(Shop::CalculateRePurchaseIsEnabled::Get(context)));

    int errors = 0;
    std::string last;
    // Listening starts only after the item calculators have run, so the count covers just the
    // three offer calls. The handler holds references to errors and last, so it must be
    // unsubscribed before they go out of scope.
    auto sub = engine::Debug::logMessageReceived().Subscribe(
        [&](const std::string& text, const std::string&, engine::LogType type) {
            if (type == engine::LogType::Error) {
                ++errors;
                last = text;
            }
        });
    EXPECT_FALSE(std::any_cast<bool>(Shop::CalculateIsPurchased::Get(context)));
    // The two schedule calculators return an empty std::any here, not MinValue. A caller must test
    // has_value() before casting, or the cast throws.
    EXPECT_FALSE(Shop::CalculateNextStartTime::Get(context).has_value());
    EXPECT_FALSE(Shop::CalculateNextEndTime::Get(context).has_value());
    engine::Debug::logMessageReceived().Unsubscribe(sub);
    EXPECT_EQ(errors, 3);
    EXPECT_EQ(last, "Current context is not a DB_ShopOffer entity.");
}

}  // namespace
}  // namespace Vexa::Data
