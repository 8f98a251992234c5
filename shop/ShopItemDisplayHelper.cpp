/*
 * Turns a shop item into the name and price texts of its card. Prices come from the store when it
 * has started and knows the product; otherwise the plain number from the item row is shown, so a
 * card still has a price early in start-up. OldPriceText has no such fallback and stays empty,
 * because it is computed from the store's numeric price.
 */
#include "shop/ShopItemDisplayHelper.h"

#include <cctype>

#include <fmt/format.h>

#include "core/CurrencyExtension.h"
#include "data/core/DB_Currency.h"
#include "data/gear/DB_GearChest.h"
#include "data/shop/DB_InAppPurchaseCatalog.h"
#include "data/shop/DB_ShopItem.h"
#include "services/iap/InAppPurchaseManager.h"
#include "shop/ShopPurchasePhaseHelper.h"

namespace Vexa::Game::Components::Shop {

namespace {

using Vexa::Core::Managers::InAppPurchaseManager;

// False when either currency is missing, so an item without a price currency matches none.
bool Is(const DB_ShopItem* item, DB_Currency* currency) {
    return item->PriceCurrency() != nullptr && currency != nullptr && item->PriceCurrency()->Equals(currency);
}

InAppPurchaseManager* ReadyStore() {
    InAppPurchaseManager* store = InAppPurchaseManager::Instance();
    return store != nullptr && store->IsInitialized() ? store : nullptr;
}

// True for an empty text as well. The cast matters: std::isspace is undefined for negative char
// values, which UTF-8 bytes can be.
bool Blank(const std::string& text) {
    for (const char c : text)
        if (!std::isspace(static_cast<unsigned char>(c))) return false;
    return true;
}

}  // namespace

int ShopItemDisplayHelper::PriceDecimals(const std::string& localizedPrice) {
    using Vexa::Core::Utilities::CurrencyExtension;
    const auto split = CurrencyExtension::SplitCurrency(localizedPrice);
    if (!split) return 2;
    const std::string& number = split->number;
    // The last mark decides: "4.99" has it at index 1 of 4 characters, leaving 4 - 1 - 1 = 2
    // decimals, while "1.234,5" leaves 1.
    const auto mark = number.find_last_of(".,");
    // "1,000" groups thousands; a mark followed by exactly three digits is not a decimal one.
    if (mark == std::string::npos || number.size() - mark - 1 == 3) return 0;
    return static_cast<int>(number.size() - mark - 1);
}

std::string ShopItemDisplayHelper::ResolveDisplayName(const DB_ShopItem* item) {
    if (item == nullptr) return {};
    if (const auto* chest = dynamic_cast<const DB_GearChest*>(item->Item()); chest && !Blank(chest->DisplayName()))
        return chest->DisplayName();
    return item->name();
}

std::string ShopItemDisplayHelper::OfferPriceText(const DB_ShopItem* item) {
    if (item == nullptr) return {};
    if (InAppPurchaseManager* store = ReadyStore()) {
        if (Is(item, DB_Currency::E_AdWatch())) {
            // An item that needs a single ad reads "FREE" instead of "0/1"; with a price of 3 and
            // one ad watched the text is "1/3".
            if (ShopPurchasePhaseHelper::IsInFreePurchasePhase(item) || item->Price() < 2) return "FREE";
            return fmt::format("{0}/{1}", item->AmountPaid(), item->Price());
        }
        if (Is(item, DB_Currency::E_RealMoney()) && item->IAPProduct() != nullptr) {
            const auto price = store->GetLocalizedPriceString(item->IAPProduct());
            if (price && !price->empty()) return *price;
        }
    }
    return fmt::format("{0}", item->Price());
}

std::string ShopItemDisplayHelper::StorePriceText(const DB_ShopItem* item) {
    if (item == nullptr) return {};
    if (InAppPurchaseManager* store = ReadyStore();
        store != nullptr && Is(item, DB_Currency::E_RealMoney()) && item->IAPProduct() != nullptr) {
        const auto price = store->GetLocalizedPriceString(item->IAPProduct());
        if (price && !price->empty()) return *price;
    }
    return fmt::format("{0}", item->Price());
}

std::string ShopItemDisplayHelper::OldPriceText(const DB_ShopItem* item) {
    // Only discounts strictly between 0 and 100 have an old price.
    if (item == nullptr || item->DiscountPercent() <= 0.f || item->DiscountPercent() >= 100.f) return {};
    InAppPurchaseManager* store = ReadyStore();
    if (store == nullptr || item->IAPProduct() == nullptr) return {};
    const double price = store->GetLocalizedPrice(item->IAPProduct());
    if (price <= 0.0) return {};
    // $4.99 at 20 percent gives 4.99 * 1.2 = 5.988, shown as "$5.99"; ¥500 at 50 percent gives
    // "¥750", since the shown price has no decimals.
    const double old = price * (item->DiscountPercent() / 100.0 + 1.0);
    const std::string code = store->GetCurrencyCode(item->IAPProduct()).value_or("");
    const auto shown = store->GetLocalizedPriceString(item->IAPProduct());
    return fmt::format("{0}{1:.{2}f}", Vexa::Core::Utilities::CurrencyExtension::GetCurrencySymbol(code), old,
                       PriceDecimals(shown.value_or("")));
}

}  // namespace Vexa::Game::Components::Shop
