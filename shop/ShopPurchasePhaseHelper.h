// The cycle of a shop item: its free purchases, its paid ones, the sold-out state, and which
// purchases show an overlay. Every answer reads the purchase log through the computed fields.
#pragma once
#include <cstdint>

#include "platform/engine/DateTime.h"

class DB_ShopItem;
class DB_ShopPurchasedItems;

namespace Vexa::Game::Components::Shop {

enum class eShopTransactionPresentation { Instant = 0, AsyncExternal = 1 };
enum class eGearChestPurchaseChannel { Free = 0, RewardedAd = 1, Key = 2, Fallback = 3 };

class ShopPurchasePhaseHelper {
public:
    static int GetTotalCyclePurchaseCapacity(const DB_ShopItem* item);
    static int GetEffectiveFreePurchaseLimit(const DB_ShopItem* item);
    static bool IsInFreePurchasePhase(const DB_ShopItem* item);
    static bool ShouldCompleteWithoutPayment(const DB_ShopItem* item) { return IsInFreePurchasePhase(item); }
    static bool IsBlockedByActivePurchaseLimit(const DB_ShopItem* item);
    static bool ShouldShowPurchaseLimitContainer(const DB_ShopItem* item);
    static int GetPaidPurchasesConsumed(const DB_ShopItem* item);
    static int GetPaidPurchasesRemainingForUI(const DB_ShopItem* item);
};

class ShopPurchasedItemsLookup {
public:
    static DB_ShopPurchasedItems* FindByItem(const DB_ShopItem* item);
};

class ShopPurchaseUiPolicy {
public:
    static eShopTransactionPresentation Resolve(const DB_ShopItem* item);
    static eShopTransactionPresentation ResolveGearChest(eGearChestPurchaseChannel) {
        return eShopTransactionPresentation::Instant;
    }
    static bool ShouldShowPurchaseOverlay(eShopTransactionPresentation presentation) {
        return presentation == eShopTransactionPresentation::AsyncExternal;
    }
};

// The time as its text form keeps it: fractions of a second dropped.
engine::DateTime WholeSeconds(engine::DateTime time);
// The item's computed last purchase time; the minimum date-time when none.
engine::DateTime LastPurchasedTimeOf(const DB_ShopItem* item);

// A sold item that can still be had: not sold out, or sold out with a refill time.
bool IsOffered(const DB_ShopItem* item);

}  // namespace Vexa::Game::Components::Shop
