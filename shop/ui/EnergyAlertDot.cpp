/*
 * Switches a notification object on or off from shop table data: the configured category is found
 * by name, then the configured item within it, and the item's purchase count is compared with its
 * capacity. Enabling subscribes to level loads and purchases and refreshes at once, Start
 * refreshes again, and disabling drops both subscriptions. Each trigger runs the same full lookup,
 * so no result is cached that could go stale.
 */
#include "shop/ui/EnergyAlertDot.h"

#include <algorithm>
#include <exception>

#include "core/EventManager.h"
#include "data/core/DB_EventBus.h"
#include "data/shop/DB_Shop.h"
#include "data/shop/DB_ShopItem.h"
#include "platform/engine/Debug.h"
#include "platform/engine/GameObject.h"
#include "shop/ShopManager.h"

namespace Vexa::Game::Helpers {

using engine::Debug;
using Vexa::Core::Managers::EventManager;

void EnergyAlertDot::OnEnable() {
    SubscribeToEvents();
    UpdateDotVisibility();
}

void EnergyAlertDot::Start() { UpdateDotVisibility(); }

void EnergyAlertDot::OnDisable() { UnsubscribeFromEvents(); }

void EnergyAlertDot::SubscribeToEvents() {
    if (DB_EventBus* key = DB_EventBus::E_OnLevelLoad(); key != nullptr && EventManager::HasInstance())
        _levelLoadListening = EventManager::Listen(key, [this](const Vexa::Core::EventPayload* p) { OnLevelLoad(p); });
    // A repeated call keeps a live purchase subscription instead of adding another. Both handlers
    // capture this, so they must be reset in OnDisable.
    if (!_purchaseSubscription.Active())
        _purchaseSubscription = Vexa::Game::Components::Shop::ShopManager::ActionShopItemPurchased().SubscribeScoped(
            [this](DB_ShopItem* item) { OnShopItemPurchased(item); });
}

void EnergyAlertDot::UnsubscribeFromEvents() {
    _levelLoadListening.Reset();
    _purchaseSubscription.Reset();
}

void EnergyAlertDot::OnLevelLoad(const Vexa::Core::EventPayload*) { UpdateDotVisibility(); }

void EnergyAlertDot::OnShopItemPurchased(DB_ShopItem* _shopItem) {
    // Only the configured item's counts feed the result, so purchases of other items skip the
    // table lookup.
    if (_shopItem != nullptr && _shopItem->name() == shopItemName) UpdateDotVisibility();
}

void EnergyAlertDot::UpdateDotVisibility() {
    if (!dotGO) {
        Debug::LogWarning("[EnergyAlertDot] dotGO is null. Cannot update visibility.");
        return;
    }
    dotGO->SetActive(ShouldDotBeActive());
}

bool EnergyAlertDot::ShouldDotBeActive() const {
    // A standard exception during the lookup is logged and hides the dot instead of reaching the
    // event that caused the refresh.
    try {
        const DB_Shop* section = DB_Shop::FindEntity([this](DB_Shop* s) { return s->name() == shopCategoryName; });
        if (section == nullptr) {
            Debug::LogWarning("[EnergyAlertDot] Could not find '" + shopCategoryName + "' shop in database.");
            return false;
        }
        const std::vector<DB_ShopItem*> items = section->ShopItem();
        if (items.empty()) {
            Debug::LogWarning("[EnergyAlertDot] '" + shopCategoryName + "' shop has no ShopItem list.");
            return false;
        }
        const auto found = std::find_if(items.begin(), items.end(), [this](const DB_ShopItem* i) {
            return i != nullptr && i->name() == shopItemName;
        });
        if (found == items.end()) {
            Debug::LogWarning("[EnergyAlertDot] Could not find '" + shopItemName + "' shop item in '" +
                              shopCategoryName + "' shop.");
            return false;
        }
        const DB_ShopItem* item = *found;
        // Free claims and paid claims of one cycle together.
        const int capacity = std::max(0, item->FreePurchaseLimit()) + std::max(0, item->PurchaseLimit());
        // With 1 free and 2 paid purchases the capacity is 3: the dot shows at 0 to 2 purchases
        // and goes out at 3. A capacity of 0 means no limit, so it stays on. Negative limits count
        // as 0.
        return capacity < 1 || item->PurchasedAmount() < capacity;
    } catch (const std::exception& e) {
        Debug::LogError(std::string("[EnergyAlertDot] Error checking dot visibility: ") + e.what());
        return false;
    }
}

}  // namespace Vexa::Game::Helpers
