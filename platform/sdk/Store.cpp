#include "platform/sdk/Store.h"

#include <algorithm>
#include <cstdint>
#include <cstdio>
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
#include "platform/engine/DurableFile.h"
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

// A file's text; none when it cannot be opened.
std::optional<std::string> ReadText(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    if (!in) return std::nullopt;
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

// A stored order: an object whose three fields are texts.
bool IsStoredOrder(const nlohmann::json& o) {
    return o.is_object() && o.value("productId", nlohmann::json()).is_string() &&
           o.value("transactionId", nlohmann::json()).is_string() && o.value("receipt", nlohmann::json()).is_string();
}

bool IsAccountOrder(const nlohmann::json& o) {
    return IsStoredOrder(o) && o.value("confirmed", nlohmann::json()).is_boolean();
}

nlohmann::json Stored(const StoreOrder& order) {
    return {{"productId", order.ProductId.value_or("")},
            {"transactionId", order.TransactionId},
            {"receipt", order.Receipt}};
}

StoreOrder FromStored(const nlohmann::json& o, StoreOrder::eKind kind) {
    StoreOrder order;
    order.Kind = kind;
    order.ProductId = o.value("productId", "");
    order.TransactionId = o.value("transactionId", "");
    order.Receipt = o.value("receipt", "");
    return order;
}

constexpr const char* TransactionPrefix = "GPA.local-";
// Transaction numbers stay below this; an account that reached it sells nothing more.
constexpr std::int64_t NumberBound = 1'000'000'000'000'000;

// The highest transaction number named anywhere in the text (0 for none): also read from files
// that are no longer valid JSON, so their numbers are not handed out again.
std::int64_t HighestNumberIn(std::string_view text) {
    std::int64_t highest = 0;
    const std::string_view prefix = TransactionPrefix;
    for (std::size_t at = text.find(prefix); at != std::string_view::npos; at = text.find(prefix, at + 1)) {
        std::int64_t number = 0;
        std::size_t digit = at + prefix.size();
        for (; digit < text.size() && text[digit] >= '0' && text[digit] <= '9' && number < NumberBound; ++digit)
            number = number * 10 + (text[digit] - '0');
        highest = std::max(highest, std::min(number, NumberBound));
    }
    return highest;
}

// The account, in "account.json" and, after every change, in its copy "account.copy.json":
// {"next": <the next transaction number>,
//  "owned": [order], the non-consumables bought, once per product, given back by restores,
//  "orders": [order with "confirmed"], every order paid on the account; the unconfirmed ones
//            come again at every start, on any data folder, until the game confirms them}.
// An order is {"productId", "transactionId", "receipt"}. A paid order and its number reach the
// file in one write.
std::filesystem::path AccountFile() { return std::filesystem::path(Store::AccountFolder()) / "account.json"; }
std::filesystem::path AccountCopyFile() { return std::filesystem::path(Store::AccountFolder()) / "account.copy.json"; }

bool IsAccount(const nlohmann::json& data) {
    const auto listOf = [&](const char* key, bool (*valid)(const nlohmann::json&), bool required) {
        if (!data.contains(key)) return !required;
        return data[key].is_array() && std::all_of(data[key].begin(), data[key].end(), valid);
    };
    return data.is_object() && data.contains("next") && data["next"].is_number_integer() &&
           data["next"].get<std::int64_t>() >= 1 && data["next"].get<std::int64_t>() <= NumberBound &&
           listOf("owned", IsStoredOrder, true) && listOf("orders", IsAccountOrder, false);
}

// One of the two account files: its content when valid; a file that is not valid is renamed
// aside with a line, after its transaction numbers were read into `highest`.
std::optional<nlohmann::json> ReadAccountFile(const std::filesystem::path& file, std::int64_t& highest,
                                              const char* goesOn) {
    const std::optional<std::string> text = ReadText(file);
    if (!text) return std::nullopt;
    highest = std::max(highest, HighestNumberIn(*text));
    nlohmann::json data;
    if (engine::ParseJsonBounded(*text, data) && IsAccount(data)) {
        highest = std::max(highest, data["next"].get<std::int64_t>() - 1);
        if (!data.contains("orders")) data["orders"] = nlohmann::json::array();
        return data;
    }
    std::error_code error;
    const std::string aside = engine::MoveAside(file, error);
    engine::Debug::LogError(
        "Store: the account file " + file.string() + " is not valid; " +
        (error ? "it could not be moved aside (" + error.message() + ")" : "it was kept as " + aside) + " and " +
        goesOn + ".");
    return std::nullopt;
}

// The account as the store knows it: the file, else its copy, else a new account. Its next
// transaction number is above every number either file names, even one edited back.
nlohmann::json ReadAccount() {
    std::int64_t highest = 0;
    std::optional<nlohmann::json> account =
        ReadAccountFile(AccountFile(), highest, "the account goes on from its copy");
    std::optional<nlohmann::json> copy = ReadAccountFile(
        AccountCopyFile(), highest,
        account ? "the account goes on from its file" : "the account starts again without owned products");
    if (!account && copy) {
        if (std::filesystem::exists(Store::AccountFolder()))
            engine::Debug::LogWarning("Store: the account goes on from its copy " + AccountCopyFile().string() + ".");
        account = std::move(copy);
    }
    if (!account)
        account = nlohmann::json{{"next", 1}, {"owned", nlohmann::json::array()}, {"orders", nlohmann::json::array()}};
    (*account)["next"] = std::min(std::max((*account)["next"].get<std::int64_t>(), highest + 1), NumberBound);
    return std::move(*account);
}

// The one write of a change: the file, then its copy. False when the file could not be written;
// the account on disk is then as it was.
bool WriteAccount(const nlohmann::json& data) {
    const std::string text = data.dump(2) + "\n";
    if (!engine::WriteFileAtomically(AccountFile(), text)) {
        engine::Debug::LogError("Store: the account file " + AccountFile().string() +
                                " could not be written; it keeps its previous content.");
        return false;
    }
    if (!engine::WriteFileAtomically(AccountCopyFile(), text))
        engine::Debug::LogError("Store: the account copy " + AccountCopyFile().string() + " could not be written.");
    return true;
}

StoreOrder NewOrder(const std::string& productId, std::int64_t number) {
    StoreOrder order;
    order.ProductId = productId;
    order.TransactionId = TransactionPrefix + std::to_string(number);
    const nlohmann::json inner = {
        {"orderId", order.TransactionId}, {"productId", productId}, {"purchaseToken", "token-" + order.TransactionId}};
    const nlohmann::json payload = {{"json", inner.dump()}, {"signature", ""}};
    order.Receipt =
        nlohmann::json{{"Store", "GooglePlay"}, {"TransactionID", order.TransactionId}, {"Payload", payload.dump()}}
            .dump();
    return order;
}

// Pays an order on the account: its number, the order (unconfirmed unless said) and, for a
// non-consumable (or any product when said), its ownership, in one write. None when that write
// failed: nothing was paid.
std::optional<StoreOrder> PayOrder(const std::string& productId, bool confirmed, bool own = false) {
    nlohmann::json account = ReadAccount();
    const std::int64_t number = account["next"].get<std::int64_t>();
    if (number >= NumberBound) return std::nullopt;
    const StoreOrder order = NewOrder(productId, number);
    account["next"] = number + 1;
    nlohmann::json stored = Stored(order);
    stored["confirmed"] = confirmed;
    account["orders"].push_back(stored);
    const StoreProduct* product = Catalogue(productId);
    const bool owned = std::any_of(account["owned"].begin(), account["owned"].end(),
                                   [&](const nlohmann::json& o) { return o.value("productId", "") == productId; });
    if ((own || (product != nullptr && product->Type == 1)) && !owned) account["owned"].push_back(Stored(order));
    if (!WriteAccount(account)) return std::nullopt;
    return order;
}

// Paid orders of earlier builds waited in "sdk/store_unconfirmed.json" in the data folder; they
// move onto the account once. A list that cannot be read is renamed aside with a line.
std::filesystem::path LegacyUnconfirmedFile() {
    return std::filesystem::path(engine::Application::persistentDataPath()) / "sdk" / "store_unconfirmed.json";
}

void AdoptLegacyUnconfirmed() {
    const std::filesystem::path file = LegacyUnconfirmedFile();
    const std::optional<std::string> text = ReadText(file);
    if (!text) return;
    nlohmann::json legacy;
    const bool valid = engine::ParseJsonBounded(*text, legacy) && legacy.is_object() && legacy.contains("orders") &&
                       legacy["orders"].is_array() &&
                       std::all_of(legacy["orders"].begin(), legacy["orders"].end(), IsStoredOrder) &&
                       (!legacy.contains("next") || legacy["next"].is_number_integer());
    std::error_code error;
    if (!valid) {
        const std::string aside = engine::MoveAside(file, error);
        engine::Debug::LogError(
            "Store: the unconfirmed orders file " + file.string() + " is not valid; " +
            (error ? "it could not be moved aside (" + error.message() + ")" : "it was kept as " + aside) +
            " and no paid order is delivered from it.");
        return;
    }
    nlohmann::json account = ReadAccount();
    for (const auto& o : legacy["orders"]) {
        const std::string id = o.value("transactionId", "");
        const bool known = std::any_of(account["orders"].begin(), account["orders"].end(),
                                       [&](const nlohmann::json& a) { return a.value("transactionId", "") == id; });
        if (known) continue;
        nlohmann::json stored = o;
        stored["confirmed"] = false;
        account["orders"].push_back(stored);
    }
    const std::int64_t next = std::max(
        {account["next"].get<std::int64_t>(), HighestNumberIn(*text) + 1, legacy.value("next", std::int64_t{1})});
    account["next"] = std::min(next, NumberBound);
    if (WriteAccount(account)) std::filesystem::remove(file, error);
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
        // Orders paid but never confirmed come again once the products are known, on any data
        // folder of the account.
        AdoptLegacyUnconfirmed();
        const nlohmann::json account = ReadAccount();
        for (const auto& o : account["orders"]) {
            if (o.value("confirmed", false)) continue;
            const StoreOrder order = FromStored(o, StoreOrder::eKind::Pending);
            S().events.pending.Invoke(&order);
        }
    });
}

void Store::FetchPurchases() {
    Record({{"call", "fetch_purchases"}});
    Later(1, [] {
        std::vector<StoreOrder> orders;
        const nlohmann::json account = ReadAccount();
        for (const auto& o : account["orders"])
            if (o.value("confirmed", false)) orders.push_back(FromStored(o, StoreOrder::eKind::Confirmed));
        S().events.purchasesFetched.Invoke(orders);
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
        const std::optional<StoreOrder> order = PayOrder(productId, false);
        if (!order) {
            // The order and its number could not be kept: it is refused before payment.
            engine::Debug::LogError("Store: the purchase of " + productId +
                                    " is refused before payment; the account "
                                    "could not keep its order.");
            StoreOrder refused;
            refused.Kind = StoreOrder::eKind::Failed;
            refused.ProductId = productId;
            refused.FailureReason = "PurchasingUnavailable";
            S().events.failed.Invoke(&refused);
            return;
        }
        S().events.pending.Invoke(&*order);
    });
}

void Store::ConfirmPurchase(const StoreOrder& order) {
    Record({{"call", "confirm"}, {"productId", order.ProductId.value_or("")}, {"transactionId", order.TransactionId}});
    nlohmann::json account = ReadAccount();
    bool changed = false;
    for (auto& o : account["orders"])
        if (o.value("transactionId", "") == order.TransactionId && !o.value("confirmed", false)) {
            o["confirmed"] = true;
            changed = true;
        }
    if (changed && !WriteAccount(account)) {
        engine::Debug::LogError("Store: the confirmation of " + order.TransactionId +
                                " could not be kept; the order stays unconfirmed and comes again at the next start.");
        return;
    }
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
                const StoreOrder order = FromStored(o, StoreOrder::eKind::Pending);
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

void Store::SetOwned(const std::string& productId) { PayOrder(productId, true, true); }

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
    return static_cast<int>(
        std::count_if(S().calls.begin(), S().calls.end(), [&](const nlohmann::json& c) { return c["call"] == call; }));
}

}  // namespace sdk
