// The purchases the shop hands to other managers: pets, the VIP offer and premium cards. Until
// those managers are in the build each activation is refused before anything is paid.
#pragma once
#include <string>

#include "data/events/ePremiumCardType.h"
#include "platform/engine/TimeSpan.h"

class DB_PremiumCard;
class DB_ShopBundleItem;
class DB_ShopItem;
class DB_ViewReward;

namespace Vexa::Game::Components::Shop {

class ShopActivations {
public:
    static constexpr const char* LOG_KEY = "ShopManager";

    static bool IsPremiumCard(const DB_ViewReward* reward);
    static bool IsPet(const DB_ViewReward* reward);
    static bool IsVIPOfferShopItem(const DB_ShopItem* item);
    // The premium lane of a fund; known once the fund manager is up.
    static bool IsFundShopItem(const DB_ShopItem* item);
    // The premium lane of an event pass or a season pass, by the pass rows that sell the item.
    static bool IsEventPassShopItem(const DB_ShopItem* item);
    static bool IsSeasonPassShopItem(const DB_ShopItem* item);

    // Whether the item (or a line of its bundle) needs an activation that cannot be done now, or
    // grants a currency (a chest's gear stones among them) the wallet has no row for; message then
    // says why, for the purchase result. Asked before anything is charged.
    static bool IsRefused(const DB_ShopItem* item, std::string& message);
    // What a bundle line grants: a shop item's own pet, currency or chest, else the line's reward.
    static DB_ViewReward* BundleLineReward(const DB_ShopBundleItem* line);

    // Each returns whether the activation happened.
    static bool ActivatePremiumCard(DB_ViewReward* card);
    // A running premium card's time left, read from its row (enabled, its end still ahead); zero
    // for a card that does not run. The enabled card of a type, or none.
    static engine::TimeSpan PremiumCardTimeLeft(const DB_PremiumCard* card);
    static DB_PremiumCard* PremiumCardOfType(ePremiumCardType type);
    static bool ActivateVIPOffer(DB_ShopItem* item);
    static bool ActivatePet(DB_ViewReward* pet);
    static bool ActivateFundPremium(DB_ShopItem* item);
};

}  // namespace Vexa::Game::Components::Shop
