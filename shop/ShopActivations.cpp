/*
 * Answers whether a shop item's reward could be delivered, and carries out the activations that
 * are more than a wallet payment. IsRefused is the gate to ask before a purchase: it checks
 * premium cards, the VIP offer, pass and fund lanes, pets, bundles and wallet rows in turn, and
 * gives a reason for the first failure. The Activate methods make their own checks for a missing
 * manager or row, log an error and return false. Managers are reached through TryGetInstance or
 * optional hooks, so each may be absent.
 */
#include "shop/ShopActivations.h"

#include <functional>

#include "core/LogSystem.h"
#include "data/core/DB_Currency.h"
#include "data/events/DB_EventPassDefinition.h"
#include "data/events/DB_PremiumCard.h"
#include "data/events/DB_TarvexPassDefinition.h"
#include "data/gear/DB_GearChest.h"
#include "data/gear/DB_GearChestDrop.h"
#include "data/gear/DB_PlayerGearSettings.h"
#include "platform/engine/DateTime.h"
#include "data/shop/DB_Shop.h"
#include "data/shop/DB_ShopBundle.h"
#include "data/shop/DB_ShopBundleItem.h"
#include "data/shop/DB_ShopItem.h"
#include "data/skills/DB_PetSettings.h"
#include "events/common/LiveOpsHooks.h"
#include "game/boot/WalletManager.h"
#include "game/meta/pets/PetManager.h"
#include "game/meta/vip/VIPOfferManager.h"

#include <fmt/format.h>

namespace Vexa::Game::Components::Shop {

using Core::Utilities::LogSystem;

namespace {

// Section name by which a VIP item is recognised while there is no VIP offer manager to ask.
constexpr const char* kVipSection = "VIP Offer";

// True if a stone is possible at all, as the guaranteed drop or as any drop row, however unlikely.
// The wallet must be ready for the worst case, since the drop is not known before opening.
bool CanDropGearStones(const DB_GearChest* chest) {
    if (chest->GuaranteedDropType() == eGearChestDropType::GearStone) return true;
    for (const DB_GearChestDrop* drop : chest->GearChestDrop())
        if (drop != nullptr && drop->DropType() == eGearChestDropType::GearStone) return true;
    return false;
}

// Whether what the reward puts in the wallet or opens has a place to go; message says what is missing.
bool CanHoldReward(const DB_ViewReward* reward, std::string& message) {
    const Game::Managers::WalletManager* wallet = Game::Managers::WalletManager::TryGetInstance();
    // A null currency and a missing wallet manager both count as having no row. The message is
    // written only on failure.
    const auto hasRow = [&](DB_Currency* currency) {
        if (currency != nullptr && wallet != nullptr && wallet->GetBalance(currency) != nullptr) return true;
        message = "No wallet row for " + (currency != nullptr ? currency->name() : std::string("a currency"));
        return false;
    };
    // The const_cast only fits the pointer to hasRow's non-const parameter.
    if (auto* currency = dynamic_cast<DB_Currency*>(const_cast<DB_ViewReward*>(reward))) return hasRow(currency);
    const auto* chest = dynamic_cast<const DB_GearChest*>(reward);
    // Rewards that are neither currency nor chest pass, and so does a null reward, because
    // dynamic_cast of null gives null.
    if (chest == nullptr) return true;
    if (DB_PlayerGearSettings::E_Default() == nullptr) {
        message = "No \"Default\" gear settings row to open " + chest->name();
        return false;
    }
    // Only a chest that can drop stones needs the gear stone row; other chests need just the
    // settings row checked above.
    return !CanDropGearStones(chest) || hasRow(DB_Currency::E_GearStone());
}

}  // namespace

bool ShopActivations::IsPremiumCard(const DB_ViewReward* reward) {
    return dynamic_cast<const DB_PremiumCard*>(reward) != nullptr;
}

bool ShopActivations::IsPet(const DB_ViewReward* reward) {
    return dynamic_cast<const DB_PetSettings*>(reward) != nullptr;
}

bool ShopActivations::IsVIPOfferShopItem(const DB_ShopItem* item) {
    if (item == nullptr) return false;
    // The manager's answer takes precedence. The section name is the fallback that lets IsRefused
    // still recognise a VIP item and refuse it when the manager is missing.
    if (const auto* vip = Game::Managers::VIPOfferManager::TryGetInstance()) return vip->IsVIPOfferShopItem(item);
    return item->Shop() != nullptr && item->Shop()->name() == kVipSection;
}

bool ShopActivations::IsRefused(const DB_ShopItem* item, std::string& message) {
    // A null item is not refused here, so callers have to deal with null themselves.
    if (item == nullptr) return false;
    const DB_ViewReward* reward = item->Item();
    using Game::LiveOps::LiveOpsHooks;
    if (IsPremiumCard(reward)) {
        // A disabled card never runs, and an energy card pays its activation Energy: either one
        // that the card manager refuses would be paid for nothing.
        const auto& can = LiveOpsHooks::CanActivatePremiumCard;
        // Both hooks are needed: one to ask and one to activate later.
        if (!LiveOpsHooks::ActivatePremiumCard || !can) {
            message = "Premium cards are not available";
            return true;
        }
        if (!can(static_cast<const DB_PremiumCard*>(reward), message)) return true;
    }
    if (IsVIPOfferShopItem(item)) {
        const auto* vip = Game::Managers::VIPOfferManager::TryGetInstance();
        if (vip == nullptr) {
            message = "The VIP offer is not available";
            return true;
        }
        // The gold row matters only when the purchase pays gold; otherwise a missing one does not
        // block the sale.
        if (vip->PurchasePaysGold() && !CanHoldReward(DB_Currency::E_Gold(), message)) return true;
    }
    // A premium lane that cannot be delivered is refused unpaid: no enabled fund of the item's
    // type or a fund's instant reward without a wallet row, a pass without its manager or progress
    // row, another season's item.
    using CanActivate = std::function<bool(const DB_ShopItem*, std::string&)>;
    // One entry per lane: whether the item belongs to it, the hook that decides, and the text used
    // when that hook gives none. The hooks are held by reference, so they are not copied.
    const struct Lane {
        bool sells;
        const CanActivate& can;
        const char* unavailable;
    } lanes[] = {
        {IsEventPassShopItem(item), LiveOpsHooks::CanActivateEventPassItem, "The event pass is not available"},
        {IsSeasonPassShopItem(item), LiveOpsHooks::CanActivateSeasonPassItem, "The season pass is not available"},
        {IsFundShopItem(item), LiveOpsHooks::CanActivateFundShopItem, "Funds are not available"},
    };
    for (const Lane& lane : lanes) {
        // An item outside the lane, or one the hook accepts, moves on to the next lane. An unset
        // hook on a matching lane falls through to the refusal.
        if (!lane.sells || (lane.can && lane.can(item, message))) continue;
        // Keeps the hook's own reason if it wrote one. Callers should pass an empty message, since
        // older text would be kept in place of the fallback.
        if (message.empty()) message = lane.unavailable;
        return true;
    }
    if (IsPet(reward) && !Game::Managers::PetManager::TryGetInstance()) {
        message = "Pets are not available";
        return true;
    }
    if (const auto* bundle = dynamic_cast<const DB_ShopBundle*>(reward)) {
        // One line that cannot be delivered refuses the whole bundle, so a bundle is never sold in
        // part. Null lines are skipped.
        for (const DB_ShopBundleItem* line : bundle->ShopBundleItem()) {
            if (line == nullptr) continue;
            const DB_ViewReward* lineReward = BundleLineReward(line);
            if (IsPet(lineReward) && !Game::Managers::PetManager::TryGetInstance()) {
                message = "Pets are not available";
                return true;
            }
            if (!CanHoldReward(lineReward, message)) return true;
        }
    }
    return !CanHoldReward(reward, message);
}

DB_ViewReward* ShopActivations::BundleLineReward(const DB_ShopBundleItem* line) {
    if (line == nullptr) return nullptr;
    DB_ViewReward* reward = line->ShopItem();
    // A line may point to another shop item. If that item sells a pet, a currency or a gear chest,
    // the reward inside is returned; for anything else, such as a premium card, the shop item
    // itself is.
    if (const auto* inner = dynamic_cast<const DB_ShopItem*>(reward)) {
        DB_ViewReward* innerReward = inner->Item();
        if (IsPet(innerReward) || dynamic_cast<DB_Currency*>(innerReward) != nullptr ||
            dynamic_cast<DB_GearChest*>(innerReward) != nullptr)
            return innerReward;
    }
    return reward;
}

engine::TimeSpan ShopActivations::PremiumCardTimeLeft(const DB_PremiumCard* card) {
    // An EndTime of MinValue means no end was set, so the card has no time left, just like a null
    // or disabled one.
    if (card == nullptr || !card->Enabled() || card->EndTime() == engine::DateTime::MinValue) return {};
    const engine::TimeSpan left = card->EndTime() - engine::DateTime::Now();
    // Never negative: a card that ended an hour ago gives zero, not minus one hour.
    return left > engine::TimeSpan() ? left : engine::TimeSpan();
}

DB_PremiumCard* ShopActivations::PremiumCardOfType(ePremiumCardType type) {
    // Returns the first enabled card of the type, or null if there is none.
    return DB_PremiumCard::FindEntity([type](DB_PremiumCard* c) { return c->Enabled() && c->CardType() == type; });
}

bool ShopActivations::ActivatePremiumCard(DB_ViewReward* card) {
    auto* row = dynamic_cast<DB_PremiumCard*>(card);
    // A reward that is not a premium card takes the same path as a missing hook, and the cast has
    // already turned a null card into a null row.
    if (row == nullptr || !Game::LiveOps::LiveOpsHooks::ActivatePremiumCard) {
        LogSystem::LogError(LOG_KEY, "Premium card '" + (card ? card->name() : std::string("null")) +
                                         "' cannot be activated: there is no premium card manager.");
        return false;
    }
    if (!row->Enabled()) {
        LogSystem::LogError(LOG_KEY, "Premium card '" + row->name() + "' cannot be activated: it is disabled.");
        return false;
    }
    Game::LiveOps::LiveOpsHooks::ActivatePremiumCard(row);
    LogSystem::Log(LOG_KEY, "Premium card activated: " + row->name());
    return true;
}

bool ShopActivations::IsEventPassShopItem(const DB_ShopItem* item) {
    return item != nullptr && DB_EventPassDefinition::FindEntity([item](DB_EventPassDefinition* d) {
                                  // Compared by address, so only the very row the definition
                                  // refers to matches, not another item with equal contents.
                                  return d->PremiumShopItem() == item;
                              }) != nullptr;
}

bool ShopActivations::IsSeasonPassShopItem(const DB_ShopItem* item) {
    return item != nullptr && DB_TarvexPassDefinition::FindEntity([item](DB_TarvexPassDefinition* d) {
                                  return d->PremiumShopItem() == item;
                              }) != nullptr;
}

bool ShopActivations::IsFundShopItem(const DB_ShopItem* item) {
    // Without the hook no item counts as a fund item.
    return item != nullptr && Game::LiveOps::LiveOpsHooks::IsFundShopItem &&
           Game::LiveOps::LiveOpsHooks::IsFundShopItem(item);
}

bool ShopActivations::ActivateFundPremium(DB_ShopItem* item) {
    const auto& activate = Game::LiveOps::LiveOpsHooks::ActivateFundPremium;
    // The hook's own result decides; a null item, an unset hook and a refusal all end in the same
    // error.
    if (item == nullptr || !activate || !activate(item)) {
        LogSystem::LogError(LOG_KEY, "Fund item '" + (item ? item->name() : std::string("null")) +
                                         "' cannot be activated: no enabled fund of its type.");
        return false;
    }
    return true;
}

bool ShopActivations::ActivateVIPOffer(DB_ShopItem* item) {
    auto* vip = Game::Managers::VIPOfferManager::TryGetInstance();
    if (vip == nullptr || item == nullptr) {
        LogSystem::LogError(LOG_KEY, "VIP offer '" + (item ? item->name() : std::string("null")) +
                                         "' cannot be activated: there is no VIP offer manager.");
        return false;
    }
    // The length depends on the item, so it is looked up before the offer is started.
    const int days = vip->GetDurationForShopItem(item);
    vip->ActivateOffer(days);
    LogSystem::Log(LOG_KEY, fmt::format("VIP Offer package activated for {0} days", days));
    return true;
}

bool ShopActivations::ActivatePet(DB_ViewReward* pet) {
    auto* pets = Game::Managers::PetManager::TryGetInstance();
    auto* row = dynamic_cast<DB_PetSettings*>(pet);
    // Also reached when the reward is not a pet, since the cast then gives null.
    if (pets == nullptr || row == nullptr) {
        LogSystem::LogError(LOG_KEY, "Pet '" + (pet ? pet->name() : std::string("null")) +
                                         "' cannot be activated: there is no pet manager.");
        return false;
    }
    pets->ActivatePet(row);
    LogSystem::Log(LOG_KEY,
                   fmt::format("Pet package activated: {0}, CooldownHour: {1}", row->name(), row->CooldownHour()));
    return true;
}

}  // namespace Vexa::Game::Components::Shop
