// The special offer: a shop section sold as a queue for a window of hours, then a cooldown; an
// item bought inside a window is claimed until the next one. Times are UTC. Nothing advances
// unless a caller asks.
#pragma once
#include <vector>

#include "platform/engine/DateTime.h"

class DB_ShopItem;
class DB_SpecialOfferSettings;

namespace Vexa::Game::Components::Shop::SpecialOffer {

class SpecialOfferRules {
public:
    static void RefreshLifecycle(DB_SpecialOfferSettings* settings);
    static void BeginOfferWindowOnFirstOpen(DB_SpecialOfferSettings* settings);
    static void EnsureWindowStarted(DB_SpecialOfferSettings* settings) { BeginOfferWindowOnFirstOpen(settings); }
    static void TryStartNewOfferIfIdle(DB_SpecialOfferSettings* settings, engine::DateTime now);
    static void TransitionOfferExpiredToCooldown(DB_SpecialOfferSettings* settings, engine::DateTime now);
    static bool IsOfferButtonAllowed(const DB_SpecialOfferSettings* settings);
    static bool IsInActiveCooldownAt(const DB_SpecialOfferSettings* settings, engine::DateTime now);
    static bool IsInActiveOfferAt(const DB_SpecialOfferSettings* settings, engine::DateTime now);
    static bool HasEndTime(engine::DateTime time) { return time > engine::DateTime::MinValue; }
    static float CountdownRemainingSeconds(const DB_SpecialOfferSettings* settings);
    static float CooldownRemainingSeconds(const DB_SpecialOfferSettings* settings);
    static std::vector<DB_ShopItem*> GetOrderedQueue(const DB_SpecialOfferSettings* settings);
    static bool IsItemOfferedInMainShop(const DB_ShopItem* item);
    static void GetOfferPurchaseProgress(const DB_SpecialOfferSettings* settings, int& purchasedCount,
                                         int& totalInSourceShop);
    static void MarkPurchasedInOfferCycle(const DB_SpecialOfferSettings* settings, DB_ShopItem* purchased);
    static void ClearSlotClaimsForSourceShop(const DB_SpecialOfferSettings* settings);
};

}  // namespace Vexa::Game::Components::Shop::SpecialOffer
