/*
 * Keeps the special offer as a small state machine over two end times in the settings row, where
 * MinValue means unset. From idle, BeginOfferWindowOnFirstOpen sets the offer's end; once that has
 * passed, RefreshLifecycle swaps it for a cooldown end, and a later refresh clears that and
 * returns to idle. The queries change nothing, so an expired window stays in the row until
 * RefreshLifecycle is called. Claims on the slot rows take bought items out of the queue and are
 * cleared both when a window starts and when it expires.
 */
#include "shop/SpecialOfferRules.h"

#include <algorithm>

#include "data/shop/DB_Shop.h"
#include "data/shop/DB_ShopItem.h"
#include "data/shop/DB_ShopItemPrefab.h"
#include "data/shop/DB_ShopSpecialOfferItem.h"
#include "data/shop/DB_SpecialOfferSettings.h"
#include "shop/ShopPurchasePhaseHelper.h"

namespace Vexa::Game::Components::Shop::SpecialOffer {

namespace {

// Null when the item has no slot row; both callers then leave the claims alone.
DB_ShopSpecialOfferItem* SlotOf(const DB_ShopItem* item) {
    return DB_ShopSpecialOfferItem::FindEntity(
        [item](DB_ShopSpecialOfferItem* slot) { return slot->Item() != nullptr && slot->Item()->Equals(item); });
}

float SecondsUntil(engine::DateTime end, engine::DateTime now) {
    return std::max(0.f, static_cast<float>((end - now).TotalSeconds()));
}

}  // namespace

bool SpecialOfferRules::IsInActiveCooldownAt(const DB_SpecialOfferSettings* settings, engine::DateTime now) {
    // The end itself is already outside the cooldown. The offer's end is compared the same way, so
    // RefreshLifecycle's >= takes over at exactly the moment the window stops being active.
    return settings != nullptr && HasEndTime(settings->CooldownEndTime()) && now < settings->CooldownEndTime();
}

// A running cooldown wins when both end times are set.
bool SpecialOfferRules::IsInActiveOfferAt(const DB_SpecialOfferSettings* settings, engine::DateTime now) {
    return settings != nullptr && !IsInActiveCooldownAt(settings, now) && HasEndTime(settings->OfferEndTime()) &&
           now < settings->OfferEndTime();
}

void SpecialOfferRules::RefreshLifecycle(DB_SpecialOfferSettings* settings) {
    if (settings == nullptr || !settings->Enabled()) return;
    const engine::DateTime now = engine::DateTime::UtcNow();
    if (IsInActiveCooldownAt(settings, now)) return;
    // The old cooldown is cleared before the expiry check. The other way round, this line would
    // wipe the cooldown that the transition has just set.
    if (HasEndTime(settings->CooldownEndTime())) settings->SetCooldownEndTime(engine::DateTime::MinValue);
    if (HasEndTime(settings->OfferEndTime()) && now >= settings->OfferEndTime())
        TransitionOfferExpiredToCooldown(settings, now);
}

void SpecialOfferRules::TransitionOfferExpiredToCooldown(DB_SpecialOfferSettings* settings, engine::DateTime now) {
    ClearSlotClaimsForSourceShop(settings);
    settings->SetOfferEndTime(engine::DateTime::MinValue);
    // The cooldown counts from the refresh that notices the expiry, not from the window's end: a
    // window over at 10:00 but refreshed at 13:00 with 4 hours of cooldown runs until 17:00. A
    // negative setting counts as zero, and that cooldown is over at once.
    settings->SetCooldownEndTime(now.AddHours(std::max(0.f, settings->CooldownHour())));
}

void SpecialOfferRules::BeginOfferWindowOnFirstOpen(DB_SpecialOfferSettings* settings) {
    if (settings == nullptr || !settings->Enabled()) return;
    const engine::DateTime now = engine::DateTime::UtcNow();
    if (IsInActiveCooldownAt(settings, now)) return;
    TryStartNewOfferIfIdle(settings, now);
}

void SpecialOfferRules::TryStartNewOfferIfIdle(DB_SpecialOfferSettings* settings, engine::DateTime now) {
    // Any end time that is set blocks a new window, even one already past. RefreshLifecycle has to
    // turn it into a cooldown and clear that first.
    if (settings == nullptr || IsInActiveCooldownAt(settings, now) || HasEndTime(settings->OfferEndTime())) return;
    // Old claims go before the window opens, so items claimed in an earlier one can be queued
    // again.
    ClearSlotClaimsForSourceShop(settings);
    settings->SetOfferEndTime(now.AddHours(std::max(0.f, settings->OfferDurationHours())));
}

bool SpecialOfferRules::IsOfferButtonAllowed(const DB_SpecialOfferSettings* settings) {
    if (settings == nullptr || !settings->Enabled() || settings->SourceShop() == nullptr) return false;
    const engine::DateTime now = engine::DateTime::UtcNow();
    if (IsInActiveCooldownAt(settings, now)) return false;
    if (IsInActiveOfferAt(settings, now)) return true;
    // Idle is allowed because opening the offer is what starts the window. An end time that is
    // past but not yet refreshed hides the button.
    return !HasEndTime(settings->OfferEndTime());
}

// Counts down whichever phase is running, cooldown first; idle and expired windows give 0.
// CooldownRemainingSeconds gives 0 during an offer as well.
float SpecialOfferRules::CountdownRemainingSeconds(const DB_SpecialOfferSettings* settings) {
    if (settings == nullptr || !settings->Enabled()) return 0.f;
    const engine::DateTime now = engine::DateTime::UtcNow();
    if (IsInActiveCooldownAt(settings, now)) return SecondsUntil(settings->CooldownEndTime(), now);
    if (IsInActiveOfferAt(settings, now)) return SecondsUntil(settings->OfferEndTime(), now);
    return 0.f;
}

float SpecialOfferRules::CooldownRemainingSeconds(const DB_SpecialOfferSettings* settings) {
    if (settings == nullptr || !settings->Enabled()) return 0.f;
    const engine::DateTime now = engine::DateTime::UtcNow();
    return IsInActiveCooldownAt(settings, now) ? SecondsUntil(settings->CooldownEndTime(), now) : 0.f;
}

bool SpecialOfferRules::IsItemOfferedInMainShop(const DB_ShopItem* item) { return IsOffered(item); }

std::vector<DB_ShopItem*> SpecialOfferRules::GetOrderedQueue(const DB_SpecialOfferSettings* settings) {
    std::vector<DB_ShopItem*> queue;
    if (settings == nullptr || settings->SourceShop() == nullptr) return queue;
    // The queue keeps the order of the shop section's items.
    for (DB_ShopItem* item : settings->SourceShop()->ShopItem()) {
        if (item == nullptr || item->Prefab() == nullptr || item->Prefab()->Prefab() == nullptr) continue;
        if (!IsItemOfferedInMainShop(item)) continue;
        // A claim is a slot row for this item with Claimed set. An item without a slot row is
        // therefore never claimed and stays queued for as long as it is offered.
        const bool claimed =
            DB_ShopSpecialOfferItem::FindEntity([item](DB_ShopSpecialOfferItem* slot) {
                return slot->Item() != nullptr && slot->Item()->Equals(item) && slot->Claimed() != nullptr;
            }) != nullptr;
        if (!claimed) queue.push_back(item);
    }
    return queue;
}

void SpecialOfferRules::GetOfferPurchaseProgress(const DB_SpecialOfferSettings* settings, int& purchasedCount,
                                                 int& totalInSourceShop) {
    // Zeroed first, so the early return leaves 0 of 0 and not the caller's old values.
    purchasedCount = 0;
    totalInSourceShop = 0;
    if (settings == nullptr || settings->SourceShop() == nullptr) return;
    for (DB_ShopItem* item : settings->SourceShop()->ShopItem()) {
        if (item == nullptr) continue;
        ++totalInSourceShop;
        // Counts items, not units, and goes by the purchased amount, not by claims: amounts 0, 2
        // and 1 give 2 of 3. Items that GetOrderedQueue leaves out still count towards the total.
        if (item->PurchasedAmount() > 0) ++purchasedCount;
    }
}

void SpecialOfferRules::MarkPurchasedInOfferCycle(const DB_SpecialOfferSettings* settings, DB_ShopItem* purchased) {
    if (settings == nullptr || purchased == nullptr) return;
    // The slot points back at its own item; the queue only tests that the pointer is not null.
    if (DB_ShopSpecialOfferItem* slot = SlotOf(purchased)) slot->SetClaimed(purchased);
}

void SpecialOfferRules::ClearSlotClaimsForSourceShop(const DB_SpecialOfferSettings* settings) {
    if (settings == nullptr || settings->SourceShop() == nullptr) return;
    // Only slots of this section's items are reset; claims on other items stay.
    for (DB_ShopItem* item : settings->SourceShop()->ShopItem())
        if (item != nullptr)
            if (DB_ShopSpecialOfferItem* slot = SlotOf(item)) slot->SetClaimed(nullptr);
}

}  // namespace Vexa::Game::Components::Shop::SpecialOffer
