// Calculators of the computed fields that the purchase log drives: a shop item's purchase
// state, the no-ads entitlement and a timed offer's state and schedule. Each takes the row whose
// field is read; RegisterShopCalculators puts them under their names at start-up.
#pragma once
#include <any>
#include <cstdint>

#include "platform/engine/DateTime.h"
#include "platform/tabledb/Calculators.h"

class DB_ShopItem;
class DB_ShopPurchasedItems;

namespace Vexa::Data::Shop {

// Purchases a cycle holds: the paid limit plus the free ones, negatives counting as 0.
std::int32_t CycleCapacity(std::int32_t purchaseLimit, std::int32_t freePurchaseLimit);
// A cycle with capacity 0 is unlimited and never used up.
bool CycleUsedUp(std::int32_t purchaseLimit, std::int32_t freePurchaseLimit, std::int32_t purchasedAmount);
// More than `hours` have passed from `last` to `now`.
bool RepurchaseTimePassed(const engine::DateTime& last, float hours, const engine::DateTime& now);

// The purchase-log rows that count for an item (rows whose Item is set and is that item).
DB_ShopPurchasedItems* FirstLogRowOf(const DB_ShopItem* item);
DB_ShopPurchasedItems* LastLogRowOf(const DB_ShopItem* item);

// DB_ShopItem.PurchasedAmount: int, the first log row's count (0 without one).
class CalculatePurchasedAmount {
public:
    static std::any Get(const tabledb::CalcContext& context);
};
// DB_ShopItem.LastPurchasedTime: engine::DateTime of the last log row (MinValue without one).
class CalculateLastPurchasedTime {
public:
    static std::any Get(const tabledb::CalcContext& context);
};
// DB_ShopItem.PurchaseLimitReached: bool.
class CalculatePurchaseLimitReached {
public:
    static std::any Get(const tabledb::CalcContext& context);
};
// DB_ShopItem.RePurchaseIsEnabled: bool, against the local clock.
class CalculateRePurchaseIsEnabled {
public:
    static std::any Get(const tabledb::CalcContext& context);
};
// DB_ShopNoAds.IsActive: bool, a logged purchase of an item whose reward is this row.
class CalculateNoAdsActive {
public:
    static std::any Get(const tabledb::CalcContext& context);
};
// DB_ShopOffer.IsPurchased: bool, the offer's item has a log row, whatever its count.
class CalculateIsPurchased {
public:
    static std::any Get(const tabledb::CalcContext& context);
};
// DB_ShopOffer.NextStartTime: engine::DateTime.
class CalculateNextStartTime {
public:
    static std::any Get(const tabledb::CalcContext& context);
};
// DB_ShopOffer.NextEndTime: engine::DateTime (MinValue before the first start).
class CalculateNextEndTime {
public:
    static std::any Get(const tabledb::CalcContext& context);
};

// Every calculator of the shop tables, the chance meter's included.
void RegisterShopCalculators();

}  // namespace Vexa::Data::Shop
