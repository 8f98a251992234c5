// Texts the shop cards and offer popups share: the display name and the price text.
#pragma once
#include <string>

class DB_ShopItem;

namespace Vexa::Game::Components::Shop {

class ShopItemDisplayHelper {
public:
    // The chest's display name for a chest item when it has one, else the row name.
    static std::string ResolveDisplayName(const DB_ShopItem* item);
    // "FREE" or "{watched}/{needed}" for ad items, the store's price for store items, else the
    // price; the ad and store forms only once the store has started.
    static std::string OfferPriceText(const DB_ShopItem* item);
    // The store's price for a store item once the store has started, else the price.
    static std::string StorePriceText(const DB_ShopItem* item);
    // The price before the discount: the currency's symbol and the store's price raised by the
    // discount percent, with as many decimals as the store shows its prices ("$5.99").
    static std::string OldPriceText(const DB_ShopItem* item);
    // The decimals of a store price string: 2 for "$4.99", 0 for "¥500" or "1,000"; 2 when it
    // does not read as a price.
    static int PriceDecimals(const std::string& localizedPrice);
};

}  // namespace Vexa::Game::Components::Shop
