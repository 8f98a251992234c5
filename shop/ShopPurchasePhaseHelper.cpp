/*
 * Answers questions about an item's purchase cycle from its limits and its purchased amount,
 * without changing the item. One counter covers both phases: purchases up to the free limit are
 * the free ones and those beyond it are paid, so the split is worked out by comparison. The
 * remaining functions find an item's log row, choose how a purchase is presented and normalise the
 * times that the offer code compares.
 */
#include "shop/ShopPurchasePhaseHelper.h"

#include <algorithm>
#include <any>

#include "data/core/DB_Currency.h"
#include "data/shop/DB_ShopItem.h"
#include "data/shop/DB_ShopPurchasedItems.h"

namespace Vexa::Game::Components::Shop {

namespace {

// An item without a price currency does not count as real money.
bool IsRealMoney(const DB_ShopItem* item) {
    const DB_Currency* currency = item->PriceCurrency();
    return currency != nullptr && currency->Equals(DB_Currency::E_RealMoney());
}

}  // namespace

int ShopPurchasePhaseHelper::GetTotalCyclePurchaseCapacity(const DB_ShopItem* item) {
    if (item == nullptr) return 0;
    // Each limit is clamped by itself, so a negative one cannot eat into the other: -1 free and 3
    // paid give 3, not 2.
    return std::max(0, item->FreePurchaseLimit()) + std::max(0, item->PurchaseLimit());
}

int ShopPurchasePhaseHelper::GetEffectiveFreePurchaseLimit(const DB_ShopItem* item) {
    return item == nullptr ? 0 : std::max(0, item->FreePurchaseLimit());
}

bool ShopPurchasePhaseHelper::IsInFreePurchasePhase(const DB_ShopItem* item) {
    // A real-money item has no free phase, even when its row carries a free limit.
    if (item == nullptr || IsRealMoney(item)) return false;
    const int free = item->FreePurchaseLimit();
    // With a free limit of 2, the purchases made at amounts 0 and 1 are free; at amount 2 the paid
    // phase begins.
    return free > 0 && !item->PurchaseLimitReached() && item->PurchasedAmount() < free;
}

bool ShopPurchasePhaseHelper::IsBlockedByActivePurchaseLimit(const DB_ShopItem* item) {
    if (item == nullptr) return false;
    // An item without capacity is not blocked. With a refill time, the reached flag blocks only
    // while purchases are still counted: amount 0 is open again. Without a refill time the flag
    // alone is enough.
    return GetTotalCyclePurchaseCapacity(item) >= 1 && item->PurchaseLimitReached() &&
           (item->RePurchaseTimeLimit() <= 0.f || item->PurchasedAmount() != 0);
}

bool ShopPurchasePhaseHelper::ShouldShowPurchaseLimitContainer(const DB_ShopItem* item) {
    if (item == nullptr) return false;
    // The paid limit appears once the free purchases are used up: with 1 free and 3 paid it is
    // hidden at amount 0 and shown from amount 1.
    return item->PurchaseLimit() >= 1 &&
           (item->FreePurchaseLimit() < 1 || item->PurchasedAmount() >= item->FreePurchaseLimit());
}

int ShopPurchasePhaseHelper::GetPaidPurchasesConsumed(const DB_ShopItem* item) {
    if (item == nullptr || item->PurchaseLimit() < 1) return 0;
    const int bought = item->PurchasedAmount();
    const int free = item->FreePurchaseLimit();
    // With 2 free and 3 paid, 4 bought means 2 paid; 7 bought would mean 5, which the next line
    // caps at 3. A free limit of zero or less is ignored, not subtracted.
    const int paid = free > 0 ? std::max(0, bought - free) : bought;
    return std::min(item->PurchaseLimit(), paid);
}

int ShopPurchasePhaseHelper::GetPaidPurchasesRemainingForUI(const DB_ShopItem* item) {
    if (item == nullptr || item->PurchaseLimit() <= 0) return 0;
    return std::max(0, item->PurchaseLimit() - GetPaidPurchasesConsumed(item));
}

DB_ShopPurchasedItems* ShopPurchasedItemsLookup::FindByItem(const DB_ShopItem* item) {
    if (item == nullptr) return nullptr;
    // Rows that no longer lead to an item are passed over. Items are matched with Equals, not by
    // pointer.
    return DB_ShopPurchasedItems::FindEntity([item](DB_ShopPurchasedItems* row) {
        const DB_ShopItem* logged = row->Item();
        return logged != nullptr && logged->Equals(item);
    });
}

eShopTransactionPresentation ShopPurchaseUiPolicy::Resolve(const DB_ShopItem* item) {
    if (item == nullptr || ShopPurchasePhaseHelper::IsInFreePurchasePhase(item) || item->PriceCurrency() == nullptr)
        return eShopTransactionPresentation::Instant;
    // AsyncExternal is the one value that ShouldShowPurchaseOverlay answers with true, so
    // real-money purchases alone get the overlay.
    return IsRealMoney(item) ? eShopTransactionPresentation::AsyncExternal : eShopTransactionPresentation::Instant;
}

engine::DateTime WholeSeconds(engine::DateTime time) {
    constexpr std::int64_t ticksPerSecond = 10'000'000;
    // One tick is 100 nanoseconds: 25,000,000 ticks (2.5 s) become 20,000,000 (2 s). The kind is
    // passed on so that a UTC time stays UTC.
    return engine::DateTime(time.Ticks() - time.Ticks() % ticksPerSecond, time.Kind());
}

engine::DateTime LastPurchasedTimeOf(const DB_ShopItem* item) {
    if (item == nullptr) return engine::DateTime::MinValue;
    // Kept in a local because any_cast below returns a pointer into it.
    const std::any value = item->LastPurchasedTime();
    if (const auto* time = std::any_cast<engine::DateTime>(&value)) return *time;
    return engine::DateTime::MinValue;
}

bool IsOffered(const DB_ShopItem* item) {
    return item != nullptr && (!item->PurchaseLimitReached() || item->RePurchaseTimeLimit() > 0.f);
}

}  // namespace Vexa::Game::Components::Shop
