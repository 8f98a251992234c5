// The in-app purchase store stand-in: a product catalogue scripted by tests, connection, product
// fetch, purchases that arrive as pending orders and, once confirmed, as confirmed orders, and
// restores of owned non-consumables. Answers are delivered on the main thread at the start of a
// later frame. Every request is kept in memory and written to "sdk/store.jsonl" (receipts never).
// The player's store account (every paid order, confirmed or not, the owned non-consumables and
// the transaction counter) lives in its own folder, "account.json" and its copy in
// "<data folder>/store" unless set: a fresh data folder on the same account folder plays a
// reinstall, which gets new transaction ids, the orders it has not confirmed and its restores.
// Games on one account folder change it one at a time ("account.lock"), as a store's server does,
// and an unconfirmed order goes to one live game at a time: the game it was delivered to holds
// its lease ("leases/") until it confirms the order or ends; another game leaves it meanwhile.
#pragma once
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include <nlohmann/json.hpp>

#include "platform/engine/Event.h"
#include "platform/tasks/Task.h"

namespace sdk {

struct StoreProduct {
    std::string Id;
    std::string LocalizedPriceString;
    std::string IsoCurrencyCode;
    double LocalizedPrice = 0;  // a decimal in the store's own terms
    int Type = 0;               // 0 consumable, 1 non-consumable, 2 subscription
};

struct StoreOrder {
    enum class eKind { Pending, Confirmed, Failed };
    eKind Kind = eKind::Pending;
    // The first cart item's product; none for an order without cart.
    std::optional<std::string> ProductId;
    bool HasInfo = true;
    std::string TransactionId;
    // When the store took the payment, in milliseconds since 1970 on the store's own clock; 0 for
    // orders kept before the store stamped them. With the product it tells apart two orders that
    // got one transaction id (an account that lost its folder numbers from 1 again).
    std::int64_t PurchaseTime = 0;
    std::string Receipt;
    std::string FailureReason;  // the failure reason's name, for failed orders
};

class Store {
public:
    // Events of the controller; subscriptions live until removed (or the harness resets).
    static engine::Event<const std::vector<StoreProduct>*>& ProductsFetched();
    static engine::Event<const std::string&>& ProductsFetchFailed();
    static engine::Event<const StoreOrder*>& PurchasePending();
    static engine::Event<const StoreOrder*>& PurchaseConfirmed();
    static engine::Event<const StoreOrder*>& PurchaseFailed();
    static engine::Event<const std::vector<StoreOrder>&>& PurchasesFetched();
    static engine::Event<const std::string&>& StoreDisconnected();

    static void CreateController();
    static bool HasController();
    // Completes a frame later; fails with std::runtime_error when scripted to.
    static tasks::Task<> Connect();
    static void FetchProducts(const std::vector<std::pair<std::string, int>>& definitions);
    // Pays the order and keeps it on the account in one write; when that write fails (a full or
    // unwritable account folder) the purchase fails with "PurchasingUnavailable", unpaid.
    static void PurchaseProduct(const std::string& productId);
    // Marks the order confirmed on the account; when that cannot be written it stays unconfirmed
    // (no confirmed event) and comes again at the next start.
    static void ConfirmPurchase(const StoreOrder& order);
    // The account's confirmed orders, as PurchasesFetched a frame later.
    static void FetchPurchases();
    // Owned non-consumables come back as pending orders, then the callback answers.
    static void RestoreTransactions(std::function<void(bool, const std::string&)> callback);
    // A fetched product, or none.
    static const StoreProduct* GetProductById(const std::string& productId);

    // The account folder: "<data folder>/store" unless set (empty goes back to that).
    static std::string AccountFolder();
    static void SetAccountFolder(std::string folder);

    // Scripting and inspection for tests.
    static void AddCatalogProduct(StoreProduct product);
    static void SetFetchDelayFrames(int frames);  // negative: the store never answers
    static void SetFetchFailure(std::optional<std::string> reason);
    static void SetConnectFailure(bool fail);
    static void SetPurchaseFailure(const std::string& productId, std::optional<std::string> reason);
    static void SetOwned(const std::string& productId);  // an owned product on the account
    static void SetRestoreResult(bool success, std::string error);
    static void RaisePending(const StoreOrder& order);  // a re-delivered order, next frame
    static const std::vector<nlohmann::json>& Calls();
    static int CountCalls(const std::string& call);
};

}  // namespace sdk
