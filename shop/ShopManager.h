// The one purchase path of every shop item: pays it (free phase, wallet, rewarded ads or the
// store), grants it by the kind of its reward, writes the purchase log and saves, and tells the
// game. Also restarts the cycles of items with a repurchase time, and delivers store orders that
// arrive without a purchase waiting for them (re-sent or left over from a stopped app).
#pragma once
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "core/EventListener.h"
#include "core/SingletonManager.h"
#include "platform/engine/Event.h"
#include "platform/tasks/CancellationToken.h"
#include "platform/tasks/Task.h"
#include "shop/ShopPurchasePhaseHelper.h"

class DB_Currency;
class DB_ShopBundle;
class DB_ShopBundleItem;
class DB_ShopItem;
class DB_ShopStoreOrder;
class DB_ViewReward;

namespace engine {
class GameObject;
}

namespace Vexa::Game::Components::Shop {

class ShopManager final : public Core::Managers::SingletonManager<ShopManager> {
public:
    static constexpr const char* LOG_KEY = "ShopManager";
    using Callback = std::function<void()>;

    // The outcome of one purchase attempt; each attempt has its own.
    struct PurchaseResult {
        enum class eState { Pending = 0, Success = 1, Failed = 2 };
        eState State = eState::Pending;
        std::string FailureReason;
        bool IsPayoutCompleted = false;
        std::string Message;
    };

    // A store order being delivered: its grant and its record go into the same save. An order is
    // its transaction id, product and the store's purchase time (0 when the store gave none).
    struct StoreOrder {
        std::string ProductId;
        std::string TransactionId;
        std::int64_t PurchaseTime = 0;
    };
    // The text that names one order (its id, and its purchase time when it has one): what the
    // store manager keys its orders by.
    static std::string StoreOrderKey(const std::string& _transactionId, std::int64_t _purchaseTime);
    // The save's record of this very order: the same id, purchase time and product (a record
    // without product matches any). Records of earlier builds have no purchase time and match
    // orders without one, as before.
    static DB_ShopStoreOrder* FindStoreOrder(const StoreOrder& _order);
    // The record whose key is `_key`, or none.
    static DB_ShopStoreOrder* FindStoreOrderByKey(const std::string& _key);

    // Purchases.
    void DOPurchase(DB_ShopItem* _shopItemData, engine::GameObject* _sender, Callback _onSuccess, Callback _onFail,
                    std::string _source);
    void DOPurchaseGearChest(DB_ShopItem* _shopItemData, eGearChestPurchaseChannel _channel,
                             engine::GameObject* _sender, Callback _onSuccess, Callback _onFail, std::string _source);
    // Grants the item a restored product sells; false when its grant is refused (nothing given).
    bool OnRestoreSuccess(const std::string& _productDefinitionId);
    // A paid store order with no purchase waiting for it; false when it cannot be granted now
    // (the order then stays with the store and comes again).
    bool GrantStoreOrder(const StoreOrder& _order);
    static bool IsStoreOrderGranted(const StoreOrder& _order);
    // Keeps the record of a store order granted outside the shop (the item it bought, the order)
    // and saves the grant with it; false when that save failed, so the order stays unconfirmed.
    static bool RecordStoreOrder(DB_ShopItem* _item, const StoreOrder& _order);
    // False while the order's grant is in memory only (its save failed and none was written since).
    static bool IsStoreOrderSaved(const StoreOrder& _order);
    // Empties the purchase log except the rows of paid store entitlements (non-consumables, no-ads).
    void ResetItemPurchases(DB_ShopItem* _item);

    // Whether an external purchase (store or rewarded ad) is waiting for its answer.
    bool HasPendingPurchase() const { return pendingExternal > 0; }
    std::shared_ptr<const PurchaseResult> LastPurchaseResult() const { return activePurchaseResult; }

    engine::Routine DOInitialization() override;

    // Raised once per grant, after the save.
    static engine::Event<DB_ShopItem*>& ActionShopItemPurchased();

    // The order set by the store manager while it delivers it to a purchase.
    void SetDeliveringOrder(StoreOrder _order) { deliveringOrder = std::move(_order); }

protected:
    void OnDisable() override;
    void OnDestroy() override;

private:
    using ResultPtr = std::shared_ptr<PurchaseResult>;

    tasks::Task<> DOPurchaseTask(DB_ShopItem* item, engine::Ref<engine::GameObject> sender, Callback onSuccess,
                                 Callback onFail, std::string source);
    tasks::Task<> DOPurchaseGearChestTask(DB_ShopItem* item, eGearChestPurchaseChannel channel,
                                          engine::Ref<engine::GameObject> sender, Callback onSuccess, Callback onFail,
                                          std::string source);
    ResultPtr NewResult();
    void TryPurchase(DB_ShopItem* item, const ResultPtr& result);
    void TryPurchaseCurrency(DB_Currency* currency, std::int64_t price, const std::string& name,
                             const ResultPtr& result);
    tasks::Task<> DOTryPurchase(DB_ShopItem* item, ResultPtr result, tasks::CancellationToken token, std::string source,
                                engine::Ref<engine::GameObject> sender, Callback onSuccess);
    tasks::Task<> DOTryRewardedAdPurchase(DB_ShopItem* item, ResultPtr result, bool countAds,
                                          tasks::CancellationToken token);
    static void FailPurchase(const ResultPtr& result, const std::string& message, const std::string& reason = {});
    tasks::Task<> HandlePurchaseResult(DB_ShopItem* item, ResultPtr result, engine::Ref<engine::GameObject> sender,
                                       Callback onSuccess, Callback onFail, std::string source,
                                       tasks::CancellationToken token, eShopTransactionPresentation presentation,
                                       bool alreadyGranted);
    // The grant and its save; false when the save could not be written.
    bool OnPurchaseSuccess(DB_ShopItem* item, engine::GameObject* sender, const Callback& onSuccess,
                           const std::optional<StoreOrder>& order = std::nullopt);
    void OnPurchaseFailed(DB_ShopItem* item, const std::string& text, const Callback& onFail);
    static bool ShouldGiveRewards(const DB_ShopItem* item);
    void SaveProductToDB(DB_ShopItem* item);
    void GiveBundleRewards(DB_ShopBundle* bundle, engine::GameObject* sender);
    void GiveBundleLineRewards(DB_ShopBundleItem* line, engine::GameObject* sender);
    static void GiveRewards(DB_ViewReward* reward, std::int64_t amount, engine::GameObject* sender);
    void ResetPending();
    // The shop item that sells a store product; none when no item does.
    static DB_ShopItem* ItemForProduct(const std::string& _productId);
    // Whether the item's grant cannot be held now; a refusal is logged as the order's, with its outcome.
    static bool IsOrderRefused(DB_ShopItem* _item, const std::string& _order, std::string_view _outcome);

    // Repurchase cycles.
    tasks::Task<> DOCheckRepurchaseTime(tasks::CancellationToken token);
    void HandleOnLevelLoad(const Core::EventPayload* payload);

    // The purchase overlay of store purchases.
    static void ShowPurchaseLoadingMessage();
    static void HidePurchaseLoadingMessage();
    static tasks::Task<> ShowPurchaseSuccessOverlay(tasks::CancellationToken token);
    static tasks::Task<> ShowPurchaseFailOverlay(std::string message, tasks::CancellationToken token);

    std::optional<tasks::CancellationTokenSource> cts;
    tasks::CancellationTokenSource destroyCts;
    ResultPtr activePurchaseResult;
    std::int64_t pendingChestOpenAmount = 0;
    bool pendingShouldSaveShopPurchase = true;
    // The chest channel of the purchase being granted; none for purchases outside the chest entry.
    std::optional<eGearChestPurchaseChannel> pendingGearChestPurchaseChannel;
    int pendingExternal = 0;
    StoreOrder deliveringOrder;
    engine::ScopedSubscription levelLoadListening;
    bool levelLoadSubscribed = false;
};

}  // namespace Vexa::Game::Components::Shop
