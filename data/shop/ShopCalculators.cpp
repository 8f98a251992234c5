/*
 * Answers the computed fields of shop items, the no-ads row and timed offers, mostly by searching
 * the purchase log at the moment a field is read. Each Get casts the context row to the type it
 * serves and falls back to a fixed answer when the cast fails. The item calculators share two
 * lookups, the first and the last log row of an item, and small rule functions that take plain
 * values. Nothing is cached here, so a change to the log shows at the next read.
 */
#include "data/shop/ShopCalculators.h"

#include <algorithm>

#include "data/core/DB_PlayerProgress.h"
#include "data/shop/ChanceMeterCalculators.h"
#include "data/shop/DB_ShopItem.h"
#include "data/shop/DB_ShopNoAds.h"
#include "data/shop/DB_ShopOffer.h"
#include "data/shop/DB_ShopPurchasedItems.h"
#include "platform/engine/Debug.h"
#include "platform/engine/TimeSpan.h"

namespace Vexa::Data::Shop {

namespace {

constexpr const char* kNotAnOffer = "Current context is not a DB_ShopOffer entity.";

// The row behind a reward of the view, for comparing identities.
const tabledb::Row* RowOf(const DB_ViewReward* reward) { return dynamic_cast<const tabledb::Row*>(reward); }

// A log row without an item counts for nothing, and the null check must come before Equals is
// called on it.
bool CountsFor(DB_ShopPurchasedItems* log, const tabledb::Row* item) {
    const DB_ShopItem* logged = log->Item();
    return logged != nullptr && logged->Equals(item);
}

}  // namespace

// Each limit is raised to 0 on its own before adding, so a paid limit of -1 with 2 free purchases
// gives 2, not 1.
std::int32_t CycleCapacity(std::int32_t purchaseLimit, std::int32_t freePurchaseLimit) {
    return std::max(0, purchaseLimit) + std::max(0, freePurchaseLimit);
}

// With a paid limit of 3 and 1 free purchase the capacity is 4: the cycle is still open at 3
// purchases and used up at 4.
bool CycleUsedUp(std::int32_t purchaseLimit, std::int32_t freePurchaseLimit, std::int32_t purchasedAmount) {
    const std::int32_t capacity = CycleCapacity(purchaseLimit, freePurchaseLimit);
    return capacity > 0 && purchasedAmount >= capacity;
}

// The comparison is strict, so with a limit of 24 hours a purchase made exactly 24 hours ago still
// blocks. A clock set back before the last purchase gives a negative span, which also counts as
// not passed.
bool RepurchaseTimePassed(const engine::DateTime& last, float hours, const engine::DateTime& now) {
    return (now - last) > engine::TimeSpan::FromHours(hours);
}

DB_ShopPurchasedItems* FirstLogRowOf(const DB_ShopItem* item) {
    if (item == nullptr) return nullptr;
    return DB_ShopPurchasedItems::FindEntity([item](DB_ShopPurchasedItems* log) { return CountsFor(log, item); });
}

// The last row is the last one in the order the table returns them, not the one with the latest
// purchase time; the times are not compared.
DB_ShopPurchasedItems* LastLogRowOf(const DB_ShopItem* item) {
    if (item == nullptr) return nullptr;
    const auto rows =
        DB_ShopPurchasedItems::FindEntities([item](DB_ShopPurchasedItems* log) { return CountsFor(log, item); });
    return rows.empty() ? nullptr : rows.back();
}

// A row that is not a shop item becomes null in the cast, and the lookup answers null for that, so
// it ends as 0 like an item without a log row.
std::any CalculatePurchasedAmount::Get(const tabledb::CalcContext& context) {
    const DB_ShopPurchasedItems* log = FirstLogRowOf(dynamic_cast<const DB_ShopItem*>(context.row));
    return log != nullptr ? log->PurchasedAmount() : std::int32_t{0};
}

// This reads the last log row while the amount above reads the first, so for an item with several
// log rows the two fields can come from different rows.
std::any CalculateLastPurchasedTime::Get(const tabledb::CalcContext& context) {
    const DB_ShopPurchasedItems* log = LastLogRowOf(dynamic_cast<const DB_ShopItem*>(context.row));
    return log != nullptr ? log->PurchasedTime() : engine::DateTime::MinValue;
}

std::any CalculatePurchaseLimitReached::Get(const tabledb::CalcContext& context) {
    const auto* item = dynamic_cast<const DB_ShopItem*>(context.row);
    if (item == nullptr) return false;
    const DB_ShopPurchasedItems* log = FirstLogRowOf(item);
    // An item that was never bought counts as 0 purchases, which is below any capacity above 0.
    return CycleUsedUp(item->PurchaseLimit(), item->FreePurchaseLimit(), log != nullptr ? log->PurchasedAmount() : 0);
}

// The answer is true unless a logged purchase is still too recent. An item without a reward, or
// without a log row, has nothing to wait for.
std::any CalculateRePurchaseIsEnabled::Get(const tabledb::CalcContext& context) {
    const auto* item = dynamic_cast<const DB_ShopItem*>(context.row);
    if (item == nullptr || item->Item() == nullptr) return true;
    const DB_ShopPurchasedItems* log = LastLogRowOf(item);
    if (log == nullptr) return true;
    return RepurchaseTimePassed(log->PurchasedTime(), item->RePurchaseTimeLimit(), engine::DateTime::Now());
}

std::any CalculateNoAdsActive::Get(const tabledb::CalcContext& context) {
    const auto* noAds = dynamic_cast<const DB_ShopNoAds*>(context.row);
    // With an empty log there can be no entitlement, so the search is skipped.
    if (noAds == nullptr || DB_ShopPurchasedItems::CountEntities() == 0) return false;
    const DB_ShopPurchasedItems* log = DB_ShopPurchasedItems::FindEntity([noAds](DB_ShopPurchasedItems* row) {
        const DB_ShopItem* item = row->Item();
        if (item == nullptr) return false;
        // The reward is held through a view type, so it is cast to a table row to get at its id.
        // An item without a reward gives null and does not match.
        const tabledb::Row* reward = RowOf(item->Item());
        return reward != nullptr && reward->Id() == noAds->Id();
    });
    return log != nullptr;
}

std::any CalculateIsPurchased::Get(const tabledb::CalcContext& context) {
    const auto* offer = dynamic_cast<const DB_ShopOffer*>(context.row);
    if (offer == nullptr) {
        engine::Debug::LogError(kNotAnOffer);
        return false;
    }
    const DB_ShopItem* item = offer->Item();
    if (item == nullptr) return false;
    return DB_ShopPurchasedItems::FindEntity([item](DB_ShopPurchasedItems* log) { return CountsFor(log, item); }) !=
           nullptr;
}

// After a first start, the next one is the last start plus the duration plus the wait: a start at
// 10:00 with a duration of 60 and a StartMinute of 30 gives 11:30. Before it, the wait counts from
// the start of the session, so a session begun at 10:00 gives 10:30.
std::any CalculateNextStartTime::Get(const tabledb::CalcContext& context) {
    const auto* offer = dynamic_cast<const DB_ShopOffer*>(context.row);
    if (offer == nullptr) {
        engine::Debug::LogError(kNotAnOffer);
        // This is an empty any, not a DateTime, so a caller that casts the value without checking
        // gets std::bad_any_cast.
        return {};
    }
    // MinValue is the mark for an offer that has not started yet.
    if (offer->LastStartTime() != engine::DateTime::MinValue)
        return offer->LastStartTime().AddMinutes(offer->Duration()).AddMinutes(offer->StartMinute());
    const DB_PlayerProgress* progress = DB_PlayerProgress::E_Default();
    if (progress == nullptr) {
        // Without the session start the wait cannot be counted: the offer waits for good.
        engine::Debug::LogError("DB_PlayerProgress.Default row is missing; offer '" + offer->name() +
                                "' cannot be scheduled.");
        return engine::DateTime::MaxValue;
    }
    return progress->LastSessionStartTime().AddMinutes(offer->StartMinute());
}

std::any CalculateNextEndTime::Get(const tabledb::CalcContext& context) {
    const auto* offer = dynamic_cast<const DB_ShopOffer*>(context.row);
    if (offer == nullptr) {
        engine::Debug::LogError(kNotAnOffer);
        return {};
    }
    if (offer->LastStartTime() == engine::DateTime::MinValue) return engine::DateTime::MinValue;
    return offer->LastStartTime().AddMinutes(offer->Duration());
}

void RegisterShopCalculators() {
    tabledb::Calculators::Register("CalculatePurchasedAmount", &CalculatePurchasedAmount::Get);
    tabledb::Calculators::Register("CalculateLastPurchasedTime", &CalculateLastPurchasedTime::Get);
    tabledb::Calculators::Register("CalculatePurchaseLimitReached", &CalculatePurchaseLimitReached::Get);
    tabledb::Calculators::Register("CalculateRePurchaseIsEnabled", &CalculateRePurchaseIsEnabled::Get);
    tabledb::Calculators::Register("CalculateNoAdsActive", &CalculateNoAdsActive::Get);
    tabledb::Calculators::Register("CalculateIsPurchased", &CalculateIsPurchased::Get);
    tabledb::Calculators::Register("CalculateNextStartTime", &CalculateNextStartTime::Get);
    tabledb::Calculators::Register("CalculateNextEndTime", &CalculateNextEndTime::Get);
    // The chance meter's calculators are added here, so one call registers both groups.
    RegisterChanceMeterCalculators();
}

}  // namespace Vexa::Data::Shop
