#include "services/iap/InAppPurchaseManager.h"

#include "platform/engine/DurableFile.h"
#include "shop/ShopManager.h"

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>

#include <fmt/format.h>
#include <nlohmann/json.hpp>

#include "core/CancellationTokenSourceExtensions.h"
#include "core/LogSystem.h"
#include "data/core/DB_PlayerProgress.h"
#include "data/shop/DB_InAppPurchaseCatalog.h"
#include "data/shop/DB_ShopItem.h"
#include "data/shop/DB_ShopStoreOrder.h"
#include "game/boot/PlayerDataSo.h"
#include "platform/engine/Application.h"
#include "platform/engine/BoundedJson.h"
#include "platform/engine/ProcessState.h"
#include "platform/engine/Ref.h"
#include "platform/engine/SceneManager.h"
#include "platform/engine/Time.h"
#include "services/analytics/AnalyticManager.h"
#include "platform/tasks/FrameAwaitables.h"
#include "services/attribution/AdjustManager.h"
#include "services/iap/PurchaseOverlay.h"

namespace Vexa::Core::Managers {

using Core::Utilities::LogSystem;
using Game::Managers::AdjustManager;
using Game::Managers::AnalyticManager;

namespace {

constexpr const char* Tag = "InAppPurchaseManager";
constexpr const char* FailedTitle = "Purchase Failed";

// Orders whose revenue an earlier build sent (or was about to) while the save still said it was
// to be reported. Those builds marked an order here before its reports, for services that did
// not know an order they had heard of; an order listed is not reported again. Read only: the
// services now take each order once, so an order is reported until the save says it went out.
std::filesystem::path RevenueFile() {
    return std::filesystem::path(engine::Application::persistentDataPath()) / "StoreRevenue.json";
}

std::set<std::string> ReadReportedRevenue() {
    std::set<std::string> reported;
    engine::RemoveKilledTemporaries(RevenueFile());  // left by a write killed before its rename
    std::ifstream in(RevenueFile(), std::ios::binary);
    if (!in) return reported;
    std::stringstream text;
    text << in.rdbuf();
    nlohmann::json data;
    if (!engine::ParseJsonBounded(text.str(), data) || !data.is_object() || !data.contains("reported") ||
        !data["reported"].is_array()) {
        LogSystem::LogError(
            Tag, RevenueFile().string() + " is not valid; the orders it lists may report their revenue again.");
        return reported;
    }
    for (const auto& id : data["reported"])
        if (id.is_string()) reported.insert(id.get<std::string>());
    return reported;
}

using ShopManager = Game::Components::Shop::ShopManager;

// Orders are kept by key: their transaction id and the store's purchase time, so that two orders
// that got one id (from a store that numbered from 1 again) stay two.
std::string KeyOf(const sdk::StoreOrder& order) {
    return order.TransactionId.empty() ? std::string()
                                       : ShopManager::StoreOrderKey(order.TransactionId, order.PurchaseTime);
}

ShopManager::StoreOrder ShopOrderOf(const sdk::StoreOrder& order) {
    return {order.ProductId.value_or(""), order.TransactionId, order.PurchaseTime};
}

// What the services are told the order is: its product, id and purchase time.
std::string ReportKeyOf(const sdk::StoreOrder& order) {
    const std::string key = KeyOf(order);
    return key.empty() ? key : order.ProductId.value_or("") + ":" + key;
}

DB_ShopStoreOrder* GrantedOrder(const std::string& key) { return ShopManager::FindStoreOrderByKey(key); }

// Holds the saves while it lives (when asked to), then puts saving back as it was.
class SavesHeld {
public:
    explicit SavesHeld(bool hold) : held(hold), wasSuspended(Core::Data::PlayerDataSo::SavingSuspended()) {
        if (held) Core::Data::PlayerDataSo::SetSavingSuspended(true);
    }
    ~SavesHeld() {
        if (held) Core::Data::PlayerDataSo::SetSavingSuspended(wasSuspended);
    }
    SavesHeld(const SavesHeld&) = delete;
    SavesHeld& operator=(const SavesHeld&) = delete;

private:
    bool held;
    bool wasSuspended;
};

engine::Ref<InAppPurchaseManager>& Cached() {
    static auto& instance = engine::ProcessState::Make<engine::Ref<InAppPurchaseManager>>();
    return instance;
}

}  // namespace

InAppPurchaseManager* InAppPurchaseManager::Instance() {
    if (InAppPurchaseManager* live = Cached().get()) return live;
    Cached() = engine::SceneManager::FindFirstObjectByType<InAppPurchaseManager>();
    return Cached().get();
}

// Life.

void InAppPurchaseManager::OnEnable() {
    Core::Utilities::CancellationTokenSourceExtensions::CancelAndDispose(cts);
    cts.emplace();
}

void InAppPurchaseManager::OnDisable() {
    if (storeController) UnsubscribeStore();
    Core::Utilities::CancellationTokenSourceExtensions::CancelAndDispose(cts);
}

void InAppPurchaseManager::OnDestroy() { Core::Utilities::CancellationTokenSourceExtensions::CancelAndDispose(cts); }

void InAppPurchaseManager::Update() {
    if (!pendingRestoreResult) return;
    const auto [success, error] = std::move(*pendingRestoreResult);
    pendingRestoreResult.reset();
    OnRestoreFinished(success, error);
}

// Start-up.

engine::Routine InAppPurchaseManager::DOInitialization() {
    DOConnectStore().Forget();
    const float deadline = engine::Time::realtimeSinceStartup() + IAP_INITIALIZATION_TIMEOUT_SECONDS;
    while (initStatus == eInitStatus::None) {
        if (engine::Time::realtimeSinceStartup() >= deadline) {
            ReportStartFailure(fmt::format("IAP initialization timeout ({0}s, no response from store).",
                                           IAP_INITIALIZATION_TIMEOUT_SECONDS));
            co_return;
        }
        co_yield nullptr;
    }
}

tasks::Task<> InAppPurchaseManager::DOConnectStore() {
    engine::Ref<InAppPurchaseManager> self(this);
    std::string failure;
    try {
        LogSystem::Log(Tag, "IAP store connect started.");
        sdk::Store::CreateController();
        storeController = true;
        SubscribeStore();
        co_await sdk::Store::Connect();
        if (self.get() == nullptr) co_return;
        std::vector<std::pair<std::string, int>> definitions;
        DB_InAppPurchaseCatalog::ForEachEntity([&](DB_InAppPurchaseCatalog* row) {
            if (!row->DRDProductID().empty())
                definitions.emplace_back(row->DRDProductID(), static_cast<int>(row->ProductType()));
        });
        LogSystem::Log(Tag, fmt::format("IAP product definitions: {}", definitions.size()));
        sdk::Store::FetchProducts(definitions);
    } catch (const std::exception& e) {
        failure = e.what();
    }
    if (!failure.empty())
        if (InAppPurchaseManager* m = self.get()) m->ReportStartFailure("Store connect/fetch failed: " + failure);
}

void InAppPurchaseManager::SubscribeStore() {
    if (storeSubscribed) return;
    storeSubscribed = true;
    engine::Ref<InAppPurchaseManager> self(this);
    auto guard = [self](auto fn) {
        return [self, fn](auto&&... args) {
            if (InAppPurchaseManager* m = self.get()) (m->*fn)(args...);
        };
    };
    storeSubscriptions[0] =
        sdk::Store::ProductsFetched().SubscribeScoped(guard(&InAppPurchaseManager::OnProductsFetched));
    storeSubscriptions[1] = sdk::Store::ProductsFetchFailed().SubscribeScoped([self](const std::string& reason) {
        if (InAppPurchaseManager* m = self.get()) m->ReportStartFailure("Products fetch failed: " + reason);
    });
    storeSubscriptions[2] =
        sdk::Store::PurchasePending().SubscribeScoped(guard(&InAppPurchaseManager::OnPurchasePending));
    storeSubscriptions[3] =
        sdk::Store::PurchaseConfirmed().SubscribeScoped(guard(&InAppPurchaseManager::OnPurchaseConfirmed));
    storeSubscriptions[4] =
        sdk::Store::PurchaseFailed().SubscribeScoped(guard(&InAppPurchaseManager::OnPurchaseFailed));
    storeSubscriptions[5] =
        sdk::Store::PurchasesFetched().SubscribeScoped(guard(&InAppPurchaseManager::OnPurchasesFetched));
    storeSubscriptions[6] = sdk::Store::StoreDisconnected().SubscribeScoped(
        [](const std::string& message) { LogSystem::LogWarning(Tag, "Store disconnected: " + message); });
}

void InAppPurchaseManager::UnsubscribeStore() {
    if (!storeSubscribed) return;
    storeSubscribed = false;
    storeSubscriptions = {};
}

void InAppPurchaseManager::OnProductsFetched(const std::vector<sdk::StoreProduct>* products) {
    LogSystem::Log(Tag, fmt::format("Products fetched: {}", products ? products->size() : 0));
    LogSystem::Log(Tag, "IAP Started!");
    initStatus = eInitStatus::Success;
    // The revenue marks are read against the loaded save before any order of this run is
    // granted: a mark naming an order the save does not hold is not that order's.
    ReportedRevenue();
    // Orders confirmed before a stop whose revenue was not reported yet are settled from the
    // store's list.
    sdk::Store::FetchPurchases();
}

void InAppPurchaseManager::OnPurchasesFetched(const std::vector<sdk::StoreOrder>& orders) {
    LogSystem::Log(Tag, "Purchases fetched.");
    for (const sdk::StoreOrder& order : orders)
        if (RevenueDue(KeyOf(order))) SettleRevenue(order);
}

void InAppPurchaseManager::ReportStartFailure(const std::string& error) {
    const std::string text = "IAP Start Failed: " + error;
    LogSystem::Log(Tag, text);
    if (AnalyticManager* analytics = AnalyticManager::Instance()) analytics->IAPInitializeFailed(text);
    initStatus = eInitStatus::Failed;
}

// Purchases.

void InAppPurchaseManager::PurchaseProduct(DB_ShopItem* shopItem, SuccessCallback onPurchaseSuccess,
                                           FailedCallback onPurchaseFailed, const std::string& source,
                                           bool grantKeepsOrder) {
    activePurchaseProcess = ActivePurchaseProcess{};
    activeAnswered = false;
    activeOrderKey.clear();
    activePurchaseProcess->ShopItem = shopItem;
    activePurchaseProcess->OnPurchaseSuccess = std::move(onPurchaseSuccess);
    activePurchaseProcess->OnPurchaseFailed = std::move(onPurchaseFailed);
    activePurchaseProcess->Source = source;
    activePurchaseProcess->GrantKeepsOrder = grantKeepsOrder;

    if (initStatus != eInitStatus::Success) return FailActivePurchase("Store not initialized!");
    DB_InAppPurchaseCatalog* product = shopItem ? shopItem->IAPProduct() : nullptr;
    if (product == nullptr) return FailActivePurchase("Shop item or IAPProduct is null.");
    if (product->DRDProductID().empty()) return FailActivePurchase("Product id is empty for shop item.");
    activePurchaseProcess->ProductId = product->DRDProductID();
    // An order of this product that arrived while another purchase was active is still
    // pending, paid and undelivered: it is delivered now instead of buying again.
    if (const auto kept = undeliveredOrders.find(product->DRDProductID()); kept != undeliveredOrders.end()) {
        const sdk::StoreOrder order = kept->second;
        undeliveredOrders.erase(kept);
        LogSystem::Log(Tag, "Delivering the pending order kept for '" + product->DRDProductID() + "'.");
        OnPurchasePending(&order);
        return;
    }
    sdk::Store::PurchaseProduct(product->DRDProductID());
}

void InAppPurchaseManager::FailActivePurchase(const std::string& reason) {
    LogSystem::Log(Tag, "Purchase failed: " + reason);
    if (!activePurchaseProcess) return;
    activeAnswered = true;
    DB_ShopItem* item = activePurchaseProcess->ShopItem;
    if (auto failed = activePurchaseProcess->OnPurchaseFailed) failed(item, reason, FailedTitle);
    if (item != nullptr)
        if (AnalyticManager* analytics = AnalyticManager::Instance()) analytics->IAPPurchaseFailed(item, reason);
}

void InAppPurchaseManager::OnPurchaseFailed(const sdk::StoreOrder* order) {
    FailActivePurchase(order ? order->FailureReason : std::string("Unknown"));
}

void InAppPurchaseManager::OnPurchasePending(const sdk::StoreOrder* order) {
    if (order == nullptr) {
        LogSystem::LogWarning(Tag, "Pending order has no product; confirming anyway.");
        return;
    }
    if (!order->ProductId) {
        LogSystem::LogWarning(Tag, "Pending order has no product; confirming anyway.");
        sdk::Store::ConfirmPurchase(*order);
        return;
    }
    const std::string& id = *order->ProductId;
    const std::string key = KeyOf(*order);
    // Granted orders are kept in the save, so an order the store sends again after a restart
    // is recognised too: that very order (id, product and purchase time), not another that got its id.
    const bool alreadyDelivered =
        !key.empty() && (deliveredTransactions.count(key) > 0 || ShopManager::IsStoreOrderGranted(ShopOrderOf(*order)));
    ShopManager* shop = ShopManager::Instance();
    const bool awaited = activePurchaseProcess && !activeAnswered && activePurchaseProcess->ProductId == id;
    if (isRestoring) {
        if (!key.empty()) restoredTransactions.insert(key);
        TryDeliverRestored(id);
    } else if (alreadyDelivered) {
        if (awaited) {
            // The store answered the purchase in progress with the number of an order granted
            // before: this payment is not that order, so it is neither granted nor confirmed (it
            // stays with the store) and the purchase ends here instead of waiting for good.
            LogSystem::LogError(Tag, "Pending order '" + order->TransactionId +
                                         "' answers the purchase in progress with the id of an order granted "
                                         "before; it is left unconfirmed.");
            FailActivePurchase("DuplicateTransaction");
            return;
        }
        LogSystem::Log(Tag, "Pending order '" + order->TransactionId + "' was already delivered; confirming only.");
    } else if (awaited) {
        if (!key.empty()) {
            deliveredTransactions.insert(key);
            purchaseOfOrder[key] = *activePurchaseProcess;
        }
        activeAnswered = true;
        activeOrderKey = key;
        // The callback may start another purchase; confirm the order we were given either way.
        DB_ShopItem* item = activePurchaseProcess->ShopItem;
        const bool grantKeepsOrder = activePurchaseProcess->GrantKeepsOrder;
        if (shop != nullptr) shop->SetDeliveringOrder(ShopOrderOf(*order));
        {
            // A grant made outside the shop (the blessings card's) reaches the file in one save
            // with the order's record, so the store's next sending of the order is known and the
            // order stays unconfirmed until that save is written.
            SavesHeld held(!grantKeepsOrder);
            if (auto success = activePurchaseProcess->OnPurchaseSuccess) success(item);
        }
        if (shop != nullptr) shop->SetDeliveringOrder({});
        if (!grantKeepsOrder) ShopManager::RecordStoreOrder(item, ShopOrderOf(*order));
    } else if (!activePurchaseProcess || activeAnswered) {
        // Paid but no purchase waits for it (the app stopped before the grant): the shop grants
        // it now; without the shop it stays unconfirmed and the store sends it again.
        if (shop == nullptr || !shop->GrantStoreOrder(ShopOrderOf(*order))) {
            LogSystem::LogWarning(Tag, "Pending order product '" + id + "' could not be granted; kept pending.");
            return;
        }
        if (!key.empty()) deliveredTransactions.insert(key);
    } else {
        // Paid for but not what is being bought now: kept pending until it can be delivered.
        LogSystem::LogWarning(Tag, "Pending order product '" + id +
                                       "' did not match active purchase process; "
                                       "kept pending until delivered.");
        undeliveredOrders[id] = *order;
        return;
    }
    // A grant that has not reached the save yet is not confirmed: the store gives the order
    // again at the next start, which grants it then if it is still not in the save.
    if (!key.empty() && !ShopManager::IsStoreOrderSaved(ShopOrderOf(*order))) {
        LogSystem::LogError(Tag, "The grant of order '" + order->TransactionId +
                                     "' could not be saved; the order is left unconfirmed and comes again at the "
                                     "next start.");
        return;
    }
    sdk::Store::ConfirmPurchase(*order);
}

void InAppPurchaseManager::OnPurchaseConfirmed(const sdk::StoreOrder* order) {
    if (order == nullptr) return;
    if (order->Kind == sdk::StoreOrder::eKind::Failed) {
        LogSystem::Log(Tag, "Confirmed handler received failed order: " + order->FailureReason);
        return;
    }
    if (!order->ProductId) return;
    const sdk::StoreProduct* product = sdk::Store::GetProductById(*order->ProductId);
    if (product == nullptr) return;
    // A restored order was delivered on its pending order; it is no new revenue.
    if (!order->TransactionId.empty() && restoredTransactions.count(KeyOf(*order)) > 0) {
        LogSystem::Log(Tag, "Restored order confirmed: " + product->Id);
        return;
    }
    if (isRestoring) return TryDeliverRestored(product->Id);

    if (!RevenueDue(KeyOf(*order))) {
        LogSystem::Log(Tag, "Purchase confirmed: " + product->Id + " (order '" + order->TransactionId +
                                "' has no revenue to report: reported before or not granted)");
        return;
    }
    SettleRevenue(*order);
    LogSystem::Log(Tag, "Purchase confirmed: " + product->Id);
}

// Revenue.

bool InAppPurchaseManager::RevenueDue(const std::string& key) {
    if (key.empty() || revenueDecided.count(key) > 0) return false;
    if (DB_ShopStoreOrder* row = GrantedOrder(key)) {
        if (!row->RevenuePending()) return false;
        if (ReportedRevenue().count(key) == 0) return true;
        row->SetRevenuePending(false);  // sent before a stop; the next save agrees
        return false;
    }
    return purchaseOfOrder.count(key) > 0;
}

const std::set<std::string>& InAppPurchaseManager::ReportedRevenue() {
    if (!reportedRevenue) {
        // Read once the save is loaded: what it no longer lists as pending is forgotten.
        reportedRevenue.emplace();
        for (const std::string& id : ReadReportedRevenue()) {
            const DB_ShopStoreOrder* row = GrantedOrder(id);
            if (row != nullptr && row->RevenuePending()) reportedRevenue->insert(id);
        }
    }
    return *reportedRevenue;
}

void InAppPurchaseManager::SettleRevenue(const sdk::StoreOrder& order) {
    const sdk::StoreProduct* product = order.ProductId ? sdk::Store::GetProductById(*order.ProductId) : nullptr;
    if (product == nullptr) return;
    const std::string id = KeyOf(order);
    // The purchase that was given the order, or, for an order granted outside a purchase (such
    // as one completed at a later start), its shop item.
    ActivePurchaseProcess process;
    if (const auto bought = purchaseOfOrder.find(id); bought != purchaseOfOrder.end()) {
        process = bought->second;
    } else {
        const DB_ShopStoreOrder* row = GrantedOrder(id);
        process.ShopItem = row != nullptr ? row->Item() : nullptr;
        process.Source = "store_order";
    }
    process.CurrencyCode = product->IsoCurrencyCode;
    process.Price = product->LocalizedPrice;
    process.ProductId = product->Id;
    if (activePurchaseProcess && activeOrderKey == id) {
        activePurchaseProcess->OrderKey = ReportKeyOf(order);
        activePurchaseProcess->CurrencyCode = process.CurrencyCode;
        activePurchaseProcess->Price = process.Price;
        activePurchaseProcess->ProductId = process.ProductId;
    }
    process.OrderKey = ReportKeyOf(order);
    revenueDecided.insert(id);
    // Every service drops a report of an order it has taken, so the reports go out first and the
    // save is told after them: a stop in between sends them again at the next start.
    DB_ShopStoreOrder* row = GrantedOrder(id);
    const bool recorded = row != nullptr && row->RevenuePending();
    if (AdjustManager* adjust = AdjustManager::Instance()) {
        engine::Ref<InAppPurchaseManager> self(this);
        adjust->VerifyAndTrackPurchase(
            process.ProductId, order.HasInfo ? order.TransactionId : std::string(),
            order.HasInfo ? order.Receipt : std::string(), process.Price, process.CurrencyCode,
            [self, id, process, recorded](bool shouldTrack) {
                if (InAppPurchaseManager* m = self.get()) m->OnVerificationDecision(shouldTrack, id, process, recorded);
            },
            process.OrderKey);
    } else {
        OnVerificationDecision(true, id, process, recorded);
    }
}

void InAppPurchaseManager::OnVerificationDecision(bool shouldTrack, const std::string& key,
                                                  const ActivePurchaseProcess& process, bool recorded) {
    if (shouldTrack) SendVerifiedAnalytics(process);
    else
        LogSystem::LogWarning(Tag,
                              "Purchase NOT verified (fraud); analytics revenue skipped. product=" + process.ProductId);
    if (!recorded) return;
    if (DB_ShopStoreOrder* row = GrantedOrder(key)) row->SetRevenuePending(false);
    Core::Data::PlayerDataSo::SaveToFile();
}

void InAppPurchaseManager::SendVerifiedAnalytics(const ActivePurchaseProcess& process) {
    if (AnalyticManager* analytics = AnalyticManager::Instance()) analytics->TrackPurchase(process);
    if (AdjustManager* adjust = AdjustManager::Instance()) adjust->TryTrackFirstPurchaseEvent();
}

// Restore.

void InAppPurchaseManager::TryDeliverRestored(const std::string& productId) {
    DB_InAppPurchaseCatalog* row = DB_InAppPurchaseCatalog::FindEntity(
        [&](DB_InAppPurchaseCatalog* r) { return r->IOSProductID() == productId || r->DRDProductID() == productId; });
    if (row == nullptr || row->ProductType() != eStoreProductType::NonConsumable) {
        LogSystem::Log(Tag, "Restore skipped (not a non-consumable / not in catalog): " + productId);
        return;
    }
    LogSystem::Log(Tag, "Purchase Restored: " + productId);
    restoredCount += 1;
    // The shop grants the item sold with this product; without the shop, or with its grant
    // refused, the restore stays to be done.
    Game::Components::Shop::ShopManager* shop = Game::Components::Shop::ShopManager::Instance();
    if (shop == nullptr || !shop->OnRestoreSuccess(row->DRDProductID())) ungrantedRestores += 1;
}

void InAppPurchaseManager::RestorePurchases() {
    if (initStatus != eInitStatus::Success) {
        LogSystem::LogError(Tag, "RestorePurchases failed: IAP is not initialized.");
        return ShowRestoreFailure(MSG_STORE_NOT_READY);
    }
    // The store is asked every time: what the account owns comes back whatever an earlier
    // restore (perhaps on a copy of the save that predates a purchase) recorded.
    if (!storeController) {
        LogSystem::LogError(Tag, "RestorePurchases failed: store controller is null.");
        return ShowRestoreFailure(MSG_STORE_NOT_READY);
    }
    if (!PurchaseOverlay::Run(PurchaseOverlay::Step::ShowLoading))
        LogSystem::LogWarning(Tag, "UIScreenInAppMessages is null. Restore loading skipped.");
    restoredCount = 0;
    ungrantedRestores = 0;
    isRestoring = true;
    engine::Ref<InAppPurchaseManager> self(this);
    sdk::Store::RestoreTransactions([self](bool success, const std::string& error) {
        if (InAppPurchaseManager* m = self.get()) m->pendingRestoreResult.emplace(success, error);
    });
}

void InAppPurchaseManager::OnRestoreFinished(bool success, const std::string& error) {
    isRestoring = false;
    if (!success) {
        LogSystem::Log(Tag, "Restore failed: " + error);
        return ShowRestoreFailure(error.empty() ? MSG_RESTORE_FAILED : error);
    }
    if (ungrantedRestores > 0) {
        LogSystem::LogWarning(
            Tag,
            fmt::format("{} restored purchase(s) could not be granted; the restore stays pending.", ungrantedRestores));
        return ShowRestoreFailure(MSG_RESTORE_FAILED);
    }
    if (DB_PlayerProgress* progress = DB_PlayerProgress::E_Default()) progress->SetPurchasedRestored(true);
    const bool saved = Core::Data::PlayerDataSo::SaveToFile();
    if (restoredCount < 1) return ShowRestoreFailure(MSG_NO_PURCHASES);
    // What was restored is in memory only: the player is not told it is theirs for good.
    if (!saved) {
        LogSystem::LogError(Tag, fmt::format("{} restored purchase(s) could not be saved: {}.", restoredCount,
                                             Core::Data::PlayerDataSo::LastSaveProblem()));
        return ShowRestoreFailure(MSG_RESTORE_NOT_SAVED);
    }
    ShowRestoreSuccess();
}

void InAppPurchaseManager::ShowRestoreFailure(const std::string& message) {
    if (!PurchaseOverlay::Present()) {
        LogSystem::LogWarning(Tag, "UIScreenInAppMessages is null. Restore message: " + message);
        return;
    }
    DOShowRestoreFailure(message, cts ? cts->Token() : tasks::CancellationToken()).Forget();
}

void InAppPurchaseManager::ShowRestoreSuccess() {
    if (!PurchaseOverlay::Present()) {
        LogSystem::LogWarning(Tag, "UIScreenInAppMessages is null. Restore success message skipped.");
        return;
    }
    DOShowRestoreSuccess(cts ? cts->Token() : tasks::CancellationToken()).Forget();
}

tasks::Task<> InAppPurchaseManager::DOShowRestoreFailure(std::string message, tasks::CancellationToken token) {
    try {
        PurchaseOverlay::Run(PurchaseOverlay::Step::ShowFail, message);
        co_await tasks::Delay(RESTORE_FAIL_DISPLAY_MS, tasks::DelayType::DeltaTime, tasks::ePlayerLoopTiming::Update,
                              token);
        PurchaseOverlay::Run(PurchaseOverlay::Step::HideFail);
    } catch (const tasks::OperationCanceled&) {}
}

tasks::Task<> InAppPurchaseManager::DOShowRestoreSuccess(tasks::CancellationToken token) {
    try {
        PurchaseOverlay::Run(PurchaseOverlay::Step::ShowSuccess);
        co_await tasks::Delay(RESTORE_SUCCESS_DISPLAY_MS, tasks::DelayType::DeltaTime, tasks::ePlayerLoopTiming::Update,
                              token);
        PurchaseOverlay::Run(PurchaseOverlay::Step::HideSuccess);
        co_await tasks::Delay(RESTORE_SUCCESS_HIDE_DELAY_MS, tasks::DelayType::DeltaTime,
                              tasks::ePlayerLoopTiming::Update, token);
    } catch (const tasks::OperationCanceled&) {}
}

// Prices.

const sdk::StoreProduct* InAppPurchaseManager::ResolveProduct(const DB_InAppPurchaseCatalog* row) const {
    if (row == nullptr || !storeController || row->DRDProductID().empty()) return nullptr;
    return sdk::Store::GetProductById(row->DRDProductID());
}

std::optional<std::string> InAppPurchaseManager::GetLocalizedPriceString(const DB_InAppPurchaseCatalog* row) const {
    const sdk::StoreProduct* p = ResolveProduct(row);
    return p ? std::optional<std::string>(p->LocalizedPriceString) : std::nullopt;
}

double InAppPurchaseManager::GetLocalizedPrice(const DB_InAppPurchaseCatalog* row) const {
    const sdk::StoreProduct* p = ResolveProduct(row);
    return p ? p->LocalizedPrice : 0.0;
}

std::optional<std::string> InAppPurchaseManager::GetCurrencyCode(const DB_InAppPurchaseCatalog* row) const {
    const sdk::StoreProduct* p = ResolveProduct(row);
    return p ? std::optional<std::string>(p->IsoCurrencyCode) : std::nullopt;
}

}  // namespace Vexa::Core::Managers
