// The game's wrapper around the store: connects and registers the product catalogue at start-up,
// runs one purchase at a time for a shop item, delivers on the pending order and then confirms
// it, hands confirmed orders to attribution for verification (which decides only whether revenue
// analytics go out), restores non-consumables, and answers price labels.
#pragma once
#include <array>
#include <functional>
#include <map>
#include <set>
#include <optional>
#include <string>

#include "platform/engine/Behaviour.h"
#include "platform/engine/Event.h"
#include "platform/engine/Routine.h"
#include "platform/sdk/Store.h"
#include "platform/tasks/CancellationToken.h"
#include "platform/tasks/Task.h"

class DB_ShopItem;
class DB_InAppPurchaseCatalog;

namespace Vexa::Core::Managers {

class InAppPurchaseManager final : public engine::Behaviour {
public:
    enum class eInitStatus { None = 0, Success = 1, Failed = 2 };

    static constexpr float IAP_INITIALIZATION_TIMEOUT_SECONDS = 45.0f;
    static constexpr const char* MSG_STORE_NOT_READY = "Store not ready. Try again later.";
    static constexpr const char* MSG_NO_PURCHASES = "No purchases to restore";
    static constexpr const char* MSG_RESTORE_FAILED = "Restore failed";
    static constexpr const char* MSG_RESTORE_NOT_SAVED = "Restored purchases could not be saved. Restore again later.";
    static constexpr int RESTORE_FAIL_DISPLAY_MS = 1500;
    static constexpr int RESTORE_SUCCESS_DISPLAY_MS = 1000;
    static constexpr int RESTORE_SUCCESS_HIDE_DELAY_MS = 500;

    using SuccessCallback = std::function<void(DB_ShopItem*)>;
    // Item, reason, title ("Purchase Failed").
    using FailedCallback = std::function<void(DB_ShopItem*, const std::string&, const std::string&)>;

    struct ActivePurchaseProcess {
        DB_ShopItem* ShopItem = nullptr;
        std::string ProductId;
        double Price = 0;
        std::string CurrencyCode;
        std::string Source;
        // The order whose revenue is reported (product, id and purchase time): each service takes it once.
        std::string OrderKey;
        SuccessCallback OnPurchaseSuccess;
        FailedCallback OnPurchaseFailed;
        // The success callback keeps the order's record with its grant (the shop's does).
        bool GrantKeepsOrder = false;
    };

    // The cached component, searched in the loaded scenes when unset or destroyed.
    static InAppPurchaseManager* Instance();

    eInitStatus InitStatus() const { return initStatus; }
    bool IsInitialized() const { return initStatus == eInitStatus::Success; }

    // Start-up: waits for the store at most IAP_INITIALIZATION_TIMEOUT_SECONDS of real time.
    engine::Routine DOInitialization();

    // A grant that keeps no order of its own (`grantKeepsOrder` false) has its order recorded and
    // saved here after the success callback, before the order is confirmed.
    void PurchaseProduct(DB_ShopItem* shopItem, SuccessCallback onPurchaseSuccess, FailedCallback onPurchaseFailed,
                         const std::string& source, bool grantKeepsOrder = false);
    void RestorePurchases();

    // Price labels; none (or 0) when the row's product cannot be resolved.
    std::optional<std::string> GetLocalizedPriceString(const DB_InAppPurchaseCatalog* row) const;
    double GetLocalizedPrice(const DB_InAppPurchaseCatalog* row) const;
    std::optional<std::string> GetCurrencyCode(const DB_InAppPurchaseCatalog* row) const;

    const ActivePurchaseProcess* ActiveProcess() const {
        return activePurchaseProcess ? &*activePurchaseProcess : nullptr;
    }
    bool IsRestoring() const { return isRestoring; }

protected:
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;
    void Update() override;

private:
    tasks::Task<> DOConnectStore();
    void ReportStartFailure(const std::string& error);
    void FailActivePurchase(const std::string& reason);
    void OnProductsFetched(const std::vector<sdk::StoreProduct>* products);
    void OnPurchasePending(const sdk::StoreOrder* order);
    void OnPurchaseConfirmed(const sdk::StoreOrder* order);
    void OnPurchaseFailed(const sdk::StoreOrder* order);
    void OnPurchasesFetched(const std::vector<sdk::StoreOrder>& orders);
    // Orders are named by key: the transaction id and, when it has one, the purchase time.
    bool RevenueDue(const std::string& key);
    const std::set<std::string>& ReportedRevenue();
    void SettleRevenue(const sdk::StoreOrder& order);
    // The revenue calls of a settled order; `recorded` when its save row is to be saved as reported.
    void OnVerificationDecision(bool shouldTrack, const std::string& key, const ActivePurchaseProcess& process,
                                bool recorded);
    void SendVerifiedAnalytics(const ActivePurchaseProcess& process);
    void TryDeliverRestored(const std::string& productId);
    void OnRestoreFinished(bool success, const std::string& error);
    void ShowRestoreFailure(const std::string& message);
    void ShowRestoreSuccess();
    tasks::Task<> DOShowRestoreFailure(std::string message, tasks::CancellationToken token);
    tasks::Task<> DOShowRestoreSuccess(tasks::CancellationToken token);
    void SubscribeStore();
    void UnsubscribeStore();
    const sdk::StoreProduct* ResolveProduct(const DB_InAppPurchaseCatalog* row) const;

    std::optional<ActivePurchaseProcess> activePurchaseProcess;
    // The active process has had its answer: a later order of its product is granted as a store order.
    bool activeAnswered = false;
    // The key of the order the active process was given, once delivered.
    std::string activeOrderKey;
    eInitStatus initStatus = eInitStatus::None;
    std::optional<tasks::CancellationTokenSource> cts;
    bool storeController = false;
    bool isRestoring = false;
    int restoredCount = 0;
    int ungrantedRestores = 0;
    // Orders already delivered, by key: a repeated pending order is confirmed only.
    std::set<std::string> deliveredTransactions;
    // Orders delivered as restored, by key: their confirmation reports no revenue.
    std::set<std::string> restoredTransactions;
    // Orders delivered to a purchase, by key: the purchase whose revenue they report.
    std::map<std::string, ActivePurchaseProcess> purchaseOfOrder;
    // Orders whose revenue was decided (or is being) in this run; across runs the save's order
    // record keeps it.
    std::set<std::string> revenueDecided;
    // Orders an earlier build marked as reported while the save said pending ("StoreRevenue.json");
    // read on first use.
    std::optional<std::set<std::string>> reportedRevenue;
    // Paid orders that came in for another product than the active purchase, by product.
    std::map<std::string, sdk::StoreOrder> undeliveredOrders;
    // The restore callback, moved onto the frame loop: handled by the next Update.
    std::optional<std::pair<bool, std::string>> pendingRestoreResult;
    std::array<engine::ScopedSubscription, 7> storeSubscriptions;
    bool storeSubscribed = false;
};

}  // namespace Vexa::Core::Managers
