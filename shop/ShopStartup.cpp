/*
 * Yields the initialization of the shop, the timed offers and the offer popups in that order. A
 * manager whose Instance() is null is skipped while the others still run; without the shop,
 * markShopStep is not called either.
 */
#include "shop/ShopStartup.h"

#include "shop/OfferPopupManager.h"
#include "shop/ShopManager.h"
#include "shop/ShopOfferManager.h"

namespace Vexa::Game::Components::Shop {

engine::Routine DOShopStartup(std::function<void()> markShopStep) {
    if (ShopManager* shop = ShopManager::Instance()) {
        if (markShopStep) markShopStep();
        co_yield shop->DOInitialization();
    }
    if (BundleOffer::ShopOfferManager* offers = BundleOffer::ShopOfferManager::Instance())
        co_yield offers->DOInitialization();
    if (Managers::OfferPopup::OfferPopupManager* popups = Managers::OfferPopup::OfferPopupManager::Instance())
        co_yield popups->DOInitialization();
}

}  // namespace Vexa::Game::Components::Shop
