#include "platform/sdk/Store.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <map>
#include <optional>
#include <set>
#include <sstream>
#include <stdexcept>

#include "platform/engine/App.h"
#include "platform/engine/Application.h"
#include "platform/engine/BoundedJson.h"
#include "platform/engine/Debug.h"
#include "platform/engine/KeptAside.h"
#include "platform/sdk/SdkLog.h"
#include "platform/tasks/FrameAwaitables.h"
#include "platform/sdk/StandInState.h"

namespace sdk {
namespace {

struct Events {
    engine::Event<const std::vector<StoreProduct>*> productsFetched;
    engine::Event<const std::string&> productsFetchFailed;
    engine::Event<const StoreOrder*> pending, confirmed, failed;
    engine::Event<const std::vector<StoreOrder>&> purchasesFetched;
    engine::Event<const std::string&> disconnected;
};

struct State {
    bool controller = false;
    bool connectFails = false;
    int fetchDelay = 1;
    std::optional<std::string> fetchFailure;
    std::vector<StoreProduct> catalogue;
    std::vector<StoreProduct> fetched;
    std::map<std::string, std::string> purchaseFailures;
    bool restoreOk = true;
    std::string restoreError;
    std::string accountFolder;
    std::vector<std::pair<int, std::function<void()>>> pending;
    std::vector<nlohmann::json> calls;
    Events events;
};

void Deliver();

State& S() { return StandInState<State, &Deliver>(); }

void Deliver() {
    auto due = std::move(S().pending);
    S().pending.clear();
    for (auto& [frames, answer] : due) {
        if (frames > 1) S().pending.emplace_back(frames - 1, std::move(answer));
        else answer();
    }
}

void Later(int frames, std::function<void()> answer) {
    if (frames < 0) return;
    S().pending.emplace_back(std::max(1, frames), std::move(answer));
}

void Record(nlohmann::json call) {
    static SdkLog log("store.jsonl");
    log.WriteCall(S().calls, std::move(call));
}

const StoreProduct* Catalogue(const std::string& id) {
    for (const auto& p : S().catalogue)
        if (p.Id == id) return &p;
    return nullptr;
}

// Paid orders that were not confirmed yet, kept in the data folder as a real store keeps them
// on its side: a purchase paid before the app stopped comes again at the next start.
std::filesystem::path UnconfirmedFile() {
    return std::filesystem::path(engine::Application::persistentDataPath()) / "sdk" / "store_unconfirmed.json";
}

// A file's JSON read with the depth bound: none when the file cannot be opened, a discarded value
// when it is not valid.
std::optional<nlohmann::json> ReadJsonFile(const std::filesystem::path& file) {
    std::ifstream in(file);
    if (!in) return std::nullopt;
    std::stringstream text;
    text << in.rdbuf();
    nlohmann::json data;
    if (!engine::ParseJsonBounded(text.str(), data)) return nlohmann::json(nlohmann::json::value_t::discarded);
    return data;
}

// A stored order: an object whose three fields are texts.
bool IsStoredOrder(const nlohmann::json& o) {
    return o.is_object() && o.value("productId", nlohmann::json()).is_string() &&
           o.value("transactionId", nlohmann::json()).is_string() && o.value("receipt", nlohmann::json()).is_string();
}

// An unreadable list (not JSON, too deep, wrong types) is renamed aside with a line, so the paid
// orders it may still name are not written over, and the list starts empty.
nlohmann::json ReadUnconfirmed() {
    const nlohmann::json empty = {{"next", 1}, {"orders", nlohmann::json::array()}};
    std::optional<nlohmann::json> read = ReadJsonFile(UnconfirmedFile());
    if (!read) return empty;
    const nlohmann::json& data = *read;
    const bool valid = data.is_object() && data.contains("orders") && data["orders"].is_array() &&
                       std::all_of(data["orders"].begin(), data["orders"].end(), IsStoredOrder) &&
                       (!data.contains("next") || data["next"].is_number_integer());
    if (valid) return std::move(*read);
    std::error_code error;
    const std::string aside = engine::MoveAside(UnconfirmedFile(), error);
    engine::Debug::LogError("Store: the unconfirmed orders file " + UnconfirmedFile().string() + " is not valid; " +
                            (error ? "it could not be moved aside (" + error.message() + ")"
                                   : "it was kept as " + aside) +
                            " and no paid order is delivered from it.");
    return empty;
}

void WriteUnconfirmed(const nlohmann::json& data) {
    std::error_code error;
    std::filesystem::create_directories(UnconfirmedFile().parent_path(), error);
    const std::filesystem::path temp = UnconfirmedFile().string() + ".tmp";
    bool written = false;
    {
        std::ofstream out(temp, std::ios::trunc);
        out << data.dump();
        out.flush();
        written = static_cast<bool>(out);
    }
    if (!written) {
        // A full disk: the list on disk stays whole rather than be replaced by a torn one.
        std::filesystem::remove(temp, error);
        engine::Debug::LogError("Store: " + UnconfirmedFile().string() +
                                " could not be written; the paid, unconfirmed orders it lists are kept as they were");
        return;
    }
    std::filesystem::rename(temp, UnconfirmedFile(), error);
    if (error) {
        std::filesystem::remove(temp, error);
        engine::Debug::LogError("Store: " + UnconfirmedFile().string() +
                                " could not be replaced; the paid, unconfirmed orders it lists are kept as they were");
    }
}

void KeepUnconfirmed(const StoreOrder& order) {
    nlohmann::json data = ReadUnconfirmed();
    data["orders"].push_back({{"productId", order.ProductId.value_or("")}, {"transactionId", order.TransactionId},
                              {"receipt", order.Receipt}});
    WriteUnconfirmed(data);
}

void ForgetUnconfirmed(const std::string& transactionId) {
    nlohmann::json data = ReadUnconfirmed();
    nlohmann::json kept = nlohmann::json::array();
    for (const auto& o : data["orders"])
        if (o.value("transactionId", "") != transactionId) kept.push_back(o);
    if (kept.size() == data["orders"].size()) return;
    data["orders"] = kept;
    WriteUnconfirmed(data);
}

// The account: {"next": <transaction number>, "owned": [{"productId", "transactionId", "receipt"}]}.
// An unreadable file is renamed aside (logged) and the account goes on from what is still known.
std::filesystem::path AccountFile() { return std::filesystem::path(Store::AccountFolder()) / "account.json"; }

nlohmann::json ReadAccount() {
    nlohmann::json fresh = {{"next", 1}, {"owned", nlohmann::json::array()}};
    std::optional<nlohmann::json> read = ReadJsonFile(AccountFile());
    if (!read) return fresh;
    nlohmann::json data = std::move(*read);
    const bool valid = data.is_object() && data.contains("next") &&
                       data["next"].is_number_integer() && data["next"].get<std::int64_t>() >= 1 &&
                       data["next"].get<std::int64_t>() < INT32_MAX && data.contains("owned") &&
                       data["owned"].is_array() &&
                       std::all_of(data["owned"].begin(), data["owned"].end(), IsStoredOrder);
    if (valid) return data;
    std::error_code error;
    const std::string aside = engine::MoveAside(AccountFile(), error);
    engine::Debug::LogError("Store: the account file " + AccountFile().string() + " is not valid; " +
                            (error ? "it could not be moved aside (" + error.message() + ")"
                                   : "it was kept as " + aside) +
                            " and the account starts again without owned products.");
    return fresh;
}

bool WriteAccount(const nlohmann::json& data) {
    std::error_code error;
    std::filesystem::create_directories(AccountFile().parent_path(), error);
    const std::filesystem::path temp = AccountFile().string() + ".tmp";
    bool written = false;
    {
        std::ofstream out(temp, std::ios::trunc);
        out << data.dump(2) << '\n';
        out.flush();
        written = static_cast<bool>(out);
    }
    if (written) std::filesystem::rename(temp, AccountFile(), error);
    if (!written || error) {
        std::filesystem::remove(temp, error);
        engine::Debug::LogError("Store: the account file " + AccountFile().string() +
                                " could not be written; it keeps its previous content.");
        return false;
    }
    return true;
}

// Transaction numbers go on across starts and installs, so an order id is never handed out twice.
int NextTransactionNumber() {
    nlohmann::json account = ReadAccount();
    // Folders from before the account kept the counter beside the unconfirmed orders.
    const nlohmann::json legacy = ReadUnconfirmed();
    int next = account["next"].get<int>();
    if (legacy.contains("next") && legacy["next"].is_number_integer() && legacy["next"].get<std::int64_t>() > next &&
        legacy["next"].get<std::int64_t>() < INT32_MAX)
        next = legacy["next"].get<int>();
    account["next"] = next + 1;
    WriteAccount(account);
    return next;
}

StoreOrder NewOrder(const std::string& productId) {
    StoreOrder order;
    order.ProductId = productId;
    order.TransactionId = "GPA.local-" + std::to_string(NextTransactionNumber());
    const nlohmann::json inner = {{"orderId", order.TransactionId}, {"productId", productId},
                                  {"purchaseToken", "token-" + order.TransactionId}};
    const nlohmann::json payload = {{"json", inner.dump()}, {"signature", ""}};
    order.Receipt = nlohmann::json{{"Store", "GooglePlay"}, {"TransactionID", order.TransactionId},
                                   {"Payload", payload.dump()}}.dump();
    return order;
}

// A bought non-consumable stays on the account, once per product.
void KeepOwned(const StoreOrder& order) {
    nlohmann::json account = ReadAccount();
    for (const auto& o : account["owned"])
        if (o.value("productId", "") == order.ProductId.value_or("")) return;
    account["owned"].push_back({{"productId", order.ProductId.value_or("")}, {"transactionId", order.TransactionId},
                                {"receipt", order.Receipt}});
    WriteAccount(account);
}

}  // namespace

engine::Event<const std::vector<StoreProduct>*>& Store::ProductsFetched() { return S().events.productsFetched; }
engine::Event<const std::string&>& Store::ProductsFetchFailed() { return S().events.productsFetchFailed; }
engine::Event<const StoreOrder*>& Store::PurchasePending() { return S().events.pending; }
engine::Event<const StoreOrder*>& Store::PurchaseConfirmed() { return S().events.confirmed; }
engine::Event<const StoreOrder*>& Store::PurchaseFailed() { return S().events.failed; }
engine::Event<const std::vector<StoreOrder>&>& Store::PurchasesFetched() { return S().events.purchasesFetched; }
engine::Event<const std::string&>& Store::StoreDisconnected() { return S().events.disconnected; }

void Store::CreateController() {
    S().controller = true;
    Record({{"call", "create_controller"}});
}

bool Store::HasController() { return S().controller; }

tasks::Task<> Store::Connect() {
    Record({{"call", "connect"}});
    co_await tasks::NextFrame();
    if (S().connectFails) throw std::runtime_error("Store service unavailable");
}

void Store::FetchProducts(const std::vector<std::pair<std::string, int>>& definitions) {
    nlohmann::json ids = nlohmann::json::array();
    for (const auto& [id, type] : definitions) ids.push_back({{"id", id}, {"type", type}});
    Record({{"call", "fetch_products"}, {"products", ids}});
    Later(S().fetchDelay, [definitions] {
        if (S().fetchFailure) {
            S().events.productsFetchFailed.Invoke(*S().fetchFailure);
            return;
        }
        S().fetched.clear();
        for (const auto& [id, type] : definitions)
            if (const StoreProduct* p = Catalogue(id)) S().fetched.push_back(*p);
        S().events.productsFetched.Invoke(&S().fetched);
        // Orders paid but never confirmed come again once the products are known.
        const nlohmann::json unconfirmed = ReadUnconfirmed();
        for (const auto& o : unconfirmed["orders"]) {
            StoreOrder order;
            order.ProductId = o.value("productId", "");
            order.TransactionId = o.value("transactionId", "");
            order.Receipt = o.value("receipt", "");
            S().events.pending.Invoke(&order);
        }
    });
}

void Store::PurchaseProduct(const std::string& productId) {
    Record({{"call", "purchase"}, {"productId", productId}});
    Later(1, [productId] {
        const auto failure = S().purchaseFailures.find(productId);
        if (failure != S().purchaseFailures.end()) {
            StoreOrder order;
            order.Kind = StoreOrder::eKind::Failed;
            order.ProductId = productId;
            order.FailureReason = failure->second;
            S().events.failed.Invoke(&order);
            return;
        }
        const StoreOrder order = NewOrder(productId);
        if (const StoreProduct* p = Catalogue(productId); p && p->Type == 1) KeepOwned(order);
        KeepUnconfirmed(order);
        S().events.pending.Invoke(&order);
    });
}

void Store::ConfirmPurchase(const StoreOrder& order) {
    Record({{"call", "confirm"}, {"productId", order.ProductId.value_or("")}, {"transactionId", order.TransactionId}});
    ForgetUnconfirmed(order.TransactionId);
    Later(1, [order] {
        StoreOrder confirmed = order;
        confirmed.Kind = StoreOrder::eKind::Confirmed;
        S().events.confirmed.Invoke(&confirmed);
    });
}

void Store::RestoreTransactions(std::function<void(bool, const std::string&)> callback) {
    Record({{"call", "restore"}});
    Later(1, [callback] {
        if (S().restoreOk) {
            // Each owned product comes back with the order it was bought with.
            const nlohmann::json account = ReadAccount();
            for (const auto& o : account["owned"]) {
                StoreOrder order;
                order.ProductId = o.value("productId", "");
                order.TransactionId = o.value("transactionId", "");
                order.Receipt = o.value("receipt", "");
                S().events.pending.Invoke(&order);
            }
        }
        if (callback) callback(S().restoreOk, S().restoreError);
    });
}

const StoreProduct* Store::GetProductById(const std::string& productId) {
    for (const auto& p : S().fetched)
        if (p.Id == productId) return &p;
    return nullptr;
}

void Store::AddCatalogProduct(StoreProduct product) { S().catalogue.push_back(std::move(product)); }
void Store::SetFetchDelayFrames(int frames) { S().fetchDelay = frames; }
void Store::SetFetchFailure(std::optional<std::string> reason) { S().fetchFailure = std::move(reason); }
void Store::SetConnectFailure(bool fail) { S().connectFails = fail; }

void Store::SetPurchaseFailure(const std::string& productId, std::optional<std::string> reason) {
    if (reason) S().purchaseFailures[productId] = *reason;
    else S().purchaseFailures.erase(productId);
}

void Store::SetOwned(const std::string& productId) { KeepOwned(NewOrder(productId)); }

std::string Store::AccountFolder() {
    if (!S().accountFolder.empty()) return S().accountFolder;
    return (std::filesystem::path(engine::Application::persistentDataPath()) / "store").string();
}

void Store::SetAccountFolder(std::string folder) { S().accountFolder = std::move(folder); }

void Store::SetRestoreResult(bool success, std::string error) {
    S().restoreOk = success;
    S().restoreError = std::move(error);
}

void Store::RaisePending(const StoreOrder& order) {
    Later(1, [order] { S().events.pending.Invoke(&order); });
}

const std::vector<nlohmann::json>& Store::Calls() { return S().calls; }

int Store::CountCalls(const std::string& call) {
    return static_cast<int>(std::count_if(S().calls.begin(), S().calls.end(),
                                          [&](const nlohmann::json& c) { return c["call"] == call; }));
}

}  // namespace sdk
