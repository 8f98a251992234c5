// The gear chest entry of the shop: four channels of one chest card, each paid its own way and
// granted through the shared result handling.
#include <typeinfo>

#include "core/LogSystem.h"
#include "core/TypeNames.h"
#include "data/core/DB_Currency.h"
#include "data/gear/DB_GearChest.h"
#include "data/shop/DB_ShopItem.h"
#include "game/meta/gear/GearChestShop.h"
#include "game/meta/gear/GearRules.h"
#include "platform/engine/GameObject.h"
#include "shop/ShopActivations.h"
#include "shop/ShopManager.h"

namespace Vexa::Game::Components::Shop {

using Core::Utilities::LogSystem;
using Gear::GearChestDropConfig;
using Gear::GearChestShopDbAccess;
using Gear::GearChestShopItemResolver;
using Gear::GearChestShopPhaseHelper;

namespace {

const char* ChannelName(eGearChestPurchaseChannel channel) {
    switch (channel) {
        case eGearChestPurchaseChannel::Free: return "Free";
        case eGearChestPurchaseChannel::RewardedAd: return "RewardedAd";
        case eGearChestPurchaseChannel::Key: return "Key";
        case eGearChestPurchaseChannel::Fallback: return "Fallback";
    }
    // Reached only by a value outside the four named channels. The name goes into log texts alone,
    // so nothing branches on it.
    return "Unknown";
}

// Builds the type part of the error text for an item that is no gear chest. A missing item and an
// item without a reward both give "null".
std::string RewardTypeName(const DB_ShopItem* item) {
    const DB_ViewReward* reward = item ? item->Item() : nullptr;
    if (reward == nullptr) return "null";
    // A reward that is a table row is named after its table, with DB_ put in front; anything else
    // falls back to its C++ type name.
    if (const auto* row = dynamic_cast<const tabledb::Row*>(reward))
        return "DB_" + std::string(row->OwnerTable()->Name());
    // typeid on the dereferenced pointer gives the type of the actual object, not DB_ViewReward.
    return Vexa::Core::FullTypeName(typeid(*reward));
}

}  // namespace

// Checks the item at once, before any purchase state changes: a wrong item is logged and answered
// through _onFail within this call. A valid one starts the task, and its outcome comes through the
// callbacks, possibly after this method has returned.
void ShopManager::DOPurchaseGearChest(DB_ShopItem* _shopItemData, eGearChestPurchaseChannel _channel,
                                      engine::GameObject* _sender, Callback _onSuccess, Callback _onFail,
                                      std::string _source) {
    DB_GearChest* chest = nullptr;
    if (!GearChestShopItemResolver::TryGetGearChest(_shopItemData, chest)) {
        LogSystem::LogError(LOG_KEY, "DOPurchaseGearChest: '" +
                                         (_shopItemData ? _shopItemData->name() : std::string()) +
                                         "' Item is not a DB_GearChest (type: " + RewardTypeName(_shopItemData) + ").");
        if (_onFail) _onFail();
        return;
    }
    // Nobody awaits the forgotten task, so it has to catch and log its own errors.
    DOPurchaseGearChestTask(_shopItemData, _channel, engine::Ref<engine::GameObject>(_sender), std::move(_onSuccess),
                            std::move(_onFail), std::move(_source))
        .Forget();
}

// Works in two stages. The channel's case decides and pays, leaving Success or Failed in the
// result and the number of opens in pendingChestOpenAmount; HandlePurchaseResult then takes that
// result, whichever it is, through the handling shared with other purchases.
tasks::Task<> ShopManager::DOPurchaseGearChestTask(DB_ShopItem* item, eGearChestPurchaseChannel channel,
                                                   engine::Ref<engine::GameObject> sender, Callback onSuccess,
                                                   Callback onFail, std::string source) {
    // Looked up again because only the item is passed in; the entry method has already made sure
    // that it resolves.
    DB_GearChest* chest = nullptr;
    GearChestShopItemResolver::TryGetGearChest(item, chest);
    const tasks::CancellationToken token = destroyCts.Token();
    // These members outlive a single purchase, so they are set anew before any check. A refusal
    // ahead of the payment then leaves 0 opens instead of the amount of an earlier purchase.
    pendingChestOpenAmount = 0;
    pendingShouldSaveShopPurchase = true;
    pendingGearChestPurchaseChannel = channel;
    // Has to come before the switch, whose ad channel decides by the remaining ads.
    GearChestShopPhaseHelper::TryResetRewardedAdCounter(item, chest);
    ResultPtr result = NewResult();
    std::string refusal;
    try {
        // Nothing is charged or claimed for a chest whose gear stones have nowhere to go.
        if (ShopActivations::IsRefused(item, refusal)) {
            LogSystem::LogError(LOG_KEY, item->name() + ": " + refusal + ".");
            FailPurchase(result, refusal);
        } else {
            switch (channel) {
                case eGearChestPurchaseChannel::Free:
                    pendingShouldSaveShopPurchase = false;
                    if (!GearChestShopDbAccess::IsFreeConfigValid(chest)) {
                        FailPurchase(result, "Free chest is not configured on DB_GearChest");
                    } else if (GearChestShopPhaseHelper::IsFreeAvailable(item, chest)) {
                        // Nothing is paid on this channel, so no payment step fills the result and
                        // it is set to Success by hand.
                        pendingChestOpenAmount = 1;
                        result->State = PurchaseResult::eState::Success;
                        result->IsPayoutCompleted = true;
                    } else {
                        FailPurchase(result, "Free chest not available yet");
                    }
                    break;
                case eGearChestPurchaseChannel::RewardedAd:
                    pendingShouldSaveShopPurchase = false;
                    if (!GearChestShopDbAccess::IsRewardedAdConfigValid(chest)) {
                        FailPurchase(result, "Rewarded ad is not configured on DB_GearChest");
                    } else if (GearChestShopPhaseHelper::IsFreeAvailable(item, chest)) {
                        // An available free open goes first: the ad, key and fallback channels all
                        // refuse while there is one, so the player does not pay for what is free.
                        FailPurchase(result, "Use the free button");
                    } else if (GearChestShopPhaseHelper::IsRewardedAdBlocked(item, chest) ||
                               !GearChestShopPhaseHelper::HasRewardedAdsRemaining(item, chest)) {
                        // The only refusal in this switch that passes a separate reason besides
                        // its message.
                        FailPurchase(result, "Daily ad limit reached", "PurchaseLimitReached");
                    } else if (pendingExternal > 0) {
                        // The ad is awaited, so another purchase can be started meanwhile. The
                        // counter keeps this channel from running beside an ad or store purchase
                        // that still waits for its answer.
                        FailPurchase(result, "Another purchase is in progress");
                    } else {
                        pendingChestOpenAmount = 1;
                        ++pendingExternal;
                        // The destructor lowers the counter on every way out of this block,
                        // including an exception or a cancellation thrown by the ad. With no other
                        // purchase waiting it goes 0, 1, 0, and is back before the result is
                        // handled.
                        struct Release {
                            int& count;
                            ~Release() { --count; }
                        } release{pendingExternal};
                        co_await DOTryRewardedAdPurchase(item, result, false, token);
                        // A reason set by the ad step is kept; only an empty one is filled with
                        // the message.
                        if (result->State == PurchaseResult::eState::Failed && result->FailureReason.empty())
                            result->FailureReason = result->Message;
                    }
                    break;
                case eGearChestPurchaseChannel::Key: {
                    if (GearChestShopPhaseHelper::IsFreeAvailable(item, chest)) {
                        FailPurchase(result, "Use the free button");
                        break;
                    }
                    pendingShouldSaveShopPurchase = false;
                    // One number serves as both price and opens: with n = 3, three keys are
                    // charged and three opens are set. Below 1 nothing is charged.
                    const std::int64_t n = GearChestDropConfig::ResolveKeyOpenCount(chest);
                    DB_Currency* key = chest->KeyCurrency();
                    if (n < 1) {
                        FailPurchase(result, "No keys available");
                    } else if (key == nullptr) {
                        FailPurchase(result, "Key currency is not configured");
                    } else {
                        // The payment reports through the result, so the opens are set only after
                        // it says Success.
                        TryPurchaseCurrency(key, n, item->name(), result);
                        if (result->State == PurchaseResult::eState::Success) pendingChestOpenAmount = n;
                        else FailPurchase(result, result->Message);
                    }
                    break;
                }
                case eGearChestPurchaseChannel::Fallback: {
                    if (GearChestShopPhaseHelper::IsFreeAvailable(item, chest)) {
                        FailPurchase(result, "Use the free button");
                        break;
                    }
                    // The fallback currency is refused as long as the chest should be opened with
                    // keys.
                    if (GearChestDropConfig::ShouldUseKeyPurchase(chest)) {
                        FailPurchase(result, "Use keys to open this chest");
                        break;
                    }
                    pendingShouldSaveShopPurchase = false;
                    DB_Currency* currency = chest->FallbackPriceCurrency();
                    // A price of 0 counts as not configured and never as a free open.
                    if (currency != nullptr && chest->FallbackPrice() > 0) {
                        TryPurchaseCurrency(currency, chest->FallbackPrice(), item->name(), result);
                        // The price buys one open whatever its size: at 50, fifty units are
                        // charged for a single open.
                        if (result->State == PurchaseResult::eState::Success) pendingChestOpenAmount = 1;
                        else FailPurchase(result, result->Message);
                    } else {
                        FailPurchase(result, "Fallback price is not configured");
                    }
                    break;
                }
                default: co_return;
            }
        }
        // Refusals pass through here as well as successes. The false at the end says that nothing
        // has been granted yet.
        co_await HandlePurchaseResult(item, result, sender, std::move(onSuccess), std::move(onFail), std::move(source),
                                      token, eShopTransactionPresentation::Instant, false);
    } catch (const tasks::OperationCanceled&) {
        // A cancellation is only logged: the result is not marked as failed and OnPurchaseFailed
        // is not called, unlike in the handler below.
        LogSystem::LogWarning(LOG_KEY, std::string("Gear chest purchase cancelled (") + ChannelName(channel) + ").");
    } catch (const std::exception& e) {
        LogSystem::LogError(LOG_KEY,
                            std::string("Gear chest purchase failed (") + ChannelName(channel) + "): " + e.what());
        FailPurchase(result, e.what());
        OnPurchaseFailed(item, result->Message, onFail);
    }
}

}  // namespace Vexa::Game::Components::Shop
