#include "platform/sdk/Store.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <charconv>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstring>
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
#include "platform/engine/ProcessState.h"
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

// The leases this process holds on unconfirmed orders: an open lock on each lease file, by
// account folder and lease name. Let go when the order is confirmed, at a reset or at the end.
class OrderLeases {
public:
    OrderLeases() = default;
    OrderLeases(const OrderLeases&) = delete;
    OrderLeases& operator=(const OrderLeases&) = delete;
    OrderLeases& operator=(OrderLeases&& other) noexcept {
        if (this != &other) {
            LetGoAll();
            held = std::move(other.held);
            other.held.clear();
        }
        return *this;
    }
    ~OrderLeases() { LetGoAll(); }

    bool Holds(const std::string& key) const { return held.count(key) > 0; }
    void Keep(const std::string& key, int fd) { held[key] = fd; }
    // Closes the lock (the file stays for the caller to remove); false when not held.
    bool LetGo(const std::string& key) {
        const auto it = held.find(key);
        if (it == held.end()) return false;
        ::close(it->second);
        held.erase(it);
        return true;
    }

private:
    void LetGoAll() {
        for (const auto& [key, fd] : held) ::close(fd);
        held.clear();
    }
    std::map<std::string, int> held;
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
    OrderLeases leases;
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

// A stored order: an object whose three fields are texts, with a whole "purchaseTime" when it has one.
bool IsStoredOrder(const nlohmann::json& o) {
    return o.is_object() && o.value("productId", nlohmann::json()).is_string() &&
           o.value("transactionId", nlohmann::json()).is_string() && o.value("receipt", nlohmann::json()).is_string() &&
           (!o.contains("purchaseTime") || o["purchaseTime"].is_number_integer());
}

std::int64_t PurchaseTimeOf(const nlohmann::json& o) {
    const auto time = o.find("purchaseTime");
    if (time == o.end() || !time->is_number_integer()) return 0;
    return time->is_number_unsigned() ? static_cast<std::int64_t>(std::min<std::uint64_t>(time->get<std::uint64_t>(),
                                                                                          std::uint64_t{INT64_MAX}))
                                      : time->get<std::int64_t>();
}

// One order in two places: the same transaction id and purchase time.
bool SameOrder(const nlohmann::json& a, const nlohmann::json& b) {
    return a.value("transactionId", "") == b.value("transactionId", "") && PurchaseTimeOf(a) == PurchaseTimeOf(b);
}

bool IsAccountOrder(const nlohmann::json& o) {
    return IsStoredOrder(o) && o.value("confirmed", nlohmann::json()).is_boolean();
}

nlohmann::json Stored(const StoreOrder& order) {
    nlohmann::json stored = {{"productId", order.ProductId.value_or("")},
                             {"transactionId", order.TransactionId},
                             {"receipt", order.Receipt}};
    if (order.PurchaseTime != 0) stored["purchaseTime"] = order.PurchaseTime;
    return stored;
}

StoreOrder FromStored(const nlohmann::json& o, StoreOrder::eKind kind) {
    StoreOrder order;
    order.Kind = kind;
    order.ProductId = o.value("productId", "");
    order.TransactionId = o.value("transactionId", "");
    order.PurchaseTime = PurchaseTimeOf(o);
    order.Receipt = o.value("receipt", "");
    return order;
}

// The store's clock for purchase times: the wall clock in milliseconds, never the same twice in
// one process.
std::int64_t PurchaseClock() {
    static auto& last = engine::ProcessState::Make<std::int64_t>();
    const std::int64_t now =
        std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::system_clock::now().time_since_epoch())
            .count();
    last = std::max(now, last + 1);
    return last;
}

constexpr const char* TransactionPrefix = "GPA.local-";
// Transaction numbers stay below this; an account that reached it sells nothing more.
constexpr std::int64_t NumberBound = 1'000'000'000'000'000;

// Said once per process for each text, so that reads at every call do not repeat it.
bool FirstTime(const std::string& what) {
    static auto& said = engine::ProcessState::Make<std::set<std::string>>();
    return said.insert(what).second;
}

// The highest transaction number named anywhere in the text (0 for none): also read from files
// that are no longer valid JSON, so their numbers are not handed out again. A number at or above
// the bound is no number the store gave: it is left out, with a line naming `source`.
std::int64_t HighestNumberIn(std::string_view text, const std::string& source = {}) {
    std::int64_t highest = 0;
    const std::string_view prefix = TransactionPrefix;
    for (std::size_t at = text.find(prefix); at != std::string_view::npos; at = text.find(prefix, at + 1)) {
        std::int64_t number = 0;
        std::size_t digit = at + prefix.size();
        for (; digit < text.size() && text[digit] >= '0' && text[digit] <= '9' && number < NumberBound; ++digit)
            number = number * 10 + (text[digit] - '0');
        if (number >= NumberBound) {
            std::size_t stop = digit;
            while (stop < text.size() && stop - at < 60 && text[stop] >= '0' && text[stop] <= '9') ++stop;
            const std::string id(text.substr(at, stop - at));
            if (!source.empty() && FirstTime(source + '\0' + id))
                engine::Debug::LogError("Store: the order id " + id + " in " + source +
                                        " is out of range (transaction numbers stay below 10^15); it does not "
                                        "count for the numbers of new orders.");
            continue;
        }
        highest = std::max(highest, number);
    }
    return highest;
}

// The account, in "account.json" and, after every change, in its copy "account.copy.json":
// {"next": <the next transaction number>,
//  "owned": [order], the non-consumables bought, once per product, given back by restores,
//  "orders": [order with "confirmed"], every order paid on the account; the unconfirmed ones
//            come again at every start, on any data folder, until the game confirms them}.
// An order is {"productId", "transactionId", "receipt"}. A paid order and its number reach the
// file in one write. Every change runs under the lock file "account.lock", which also keeps the
// highest number handed out, so no number is given twice even when both files are lost.
std::filesystem::path AccountFile() { return std::filesystem::path(Store::AccountFolder()) / "account.json"; }
std::filesystem::path AccountCopyFile() { return std::filesystem::path(Store::AccountFolder()) / "account.copy.json"; }
std::filesystem::path AccountLockFile() { return std::filesystem::path(Store::AccountFolder()) / "account.lock"; }

// One change of the account at a time, across processes (two games on one account).
class AccountLock {
public:
    explicit AccountLock(bool creating) : lock(Open(creating)) {}
    engine::FileLock lock;

private:
    static std::filesystem::path Open(bool creating) {
        std::error_code error;
        if (creating) std::filesystem::create_directories(Store::AccountFolder(), error);
        return AccountLockFile();
    }
};

bool IsAccount(const nlohmann::json& data) {
    const auto listOf = [&](const char* key, bool (*valid)(const nlohmann::json&), bool required) {
        if (!data.contains(key)) return !required;
        return data[key].is_array() && std::all_of(data[key].begin(), data[key].end(), valid);
    };
    return data.is_object() && listOf("owned", IsStoredOrder, true) && listOf("orders", IsAccountOrder, false);
}

// The file's "next" when it is a transaction number below the bound; none (with a line) when not.
std::optional<std::int64_t> NextOf(const nlohmann::json& data, const std::filesystem::path& file) {
    if (data.contains("next") && data["next"].is_number_integer() && !data["next"].is_number_unsigned()) {
        const std::int64_t next = data["next"].get<std::int64_t>();
        if (next >= 1 && next < NumberBound) return next;
    } else if (data.contains("next") && data["next"].is_number_unsigned()) {
        const std::uint64_t next = data["next"].get<std::uint64_t>();
        if (next >= 1 && next < static_cast<std::uint64_t>(NumberBound)) return static_cast<std::int64_t>(next);
    }
    const std::string shown = data.contains("next") ? data["next"].dump().substr(0, 40) : std::string("nothing");
    if (FirstTime(file.string() + "\0next\0" + shown))
        engine::Debug::LogError("Store: the account file " + file.string() + " holds " + shown +
                                " for \"next\", not a transaction number below 10^15; the account goes on above "
                                "the numbers its orders name.");
    return std::nullopt;
}

bool IsSalvageable(const StoreProduct* product) { return product != nullptr && product->Type == 1; }

// One level of string escapes undone; whatever else the text holds stays as it is.
std::string Unescaped(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    for (std::size_t at = 0; at < text.size(); ++at) {
        if (text[at] != '\\' || at + 1 == text.size()) {
            out += text[at];
            continue;
        }
        const char c = text[++at];
        out += c == 'n' ? '\n' : c == 't' ? '\t' : c == 'r' ? '\r' : c;
    }
    return out;
}

// A whole value of `key` in a receipt cut short, at whatever depth of escaped text it sits (the
// receipt holds its payload as text, which holds the order as text): a text, or the digits of a
// number that something follows. None when the cut took it.
std::optional<std::string> ReceiptValue(std::string_view receipt, std::string_view key, bool isText) {
    std::string level(receipt);
    const std::string name = "\"" + std::string(key) + "\":";
    for (int depth = 0; depth < 4; ++depth, level = Unescaped(level)) {
        for (std::size_t at = level.find(name); at != std::string::npos; at = level.find(name, at + 1)) {
            std::size_t from = at + name.size();
            while (from < level.size() && level[from] == ' ') ++from;
            if (isText) {
                if (from >= level.size() || level[from] != '"') continue;
                const std::size_t end = level.find_first_of("\"\\", from + 1);
                if (end == std::string::npos || level[end] != '"') continue;
                return level.substr(from + 1, end - from - 1);
            }
            std::size_t end = from;
            while (end < level.size() && level[end] >= '0' && level[end] <= '9') ++end;
            if (end == from || end == level.size()) continue;
            return level.substr(from, end - from);
        }
    }
    return std::nullopt;
}

std::optional<std::int64_t> Integer(const std::string& digits) {
    std::int64_t value = 0;
    const auto [end, error] = std::from_chars(digits.data(), digits.data() + digits.size(), value);
    if (error != std::errc() || end != digits.data() + digits.size()) return std::nullopt;
    return value;
}

// The fields of an object the end of the text cut short, from `open` (its '{'): each whole text
// and whole number of its own level by key, and the "receipt" text as far as it goes. None when
// the text there is no object's fields.
std::optional<std::map<std::string, std::string>> CutFields(std::string_view text, std::size_t open) {
    std::map<std::string, std::string> fields;
    std::size_t at = open + 1;
    const auto skipSpace = [&] {
        while (at < text.size() && (text[at] == ' ' || text[at] == '\n' || text[at] == '\r' || text[at] == '\t')) ++at;
    };
    // A text from its opening quote: its raw content and whether it closed.
    const auto readText = [&](std::string& raw) {
        const std::size_t from = ++at;
        for (; at < text.size(); ++at) {
            if (text[at] == '\\') ++at;
            else if (text[at] == '"') break;
        }
        raw = std::string(text.substr(from, std::min(at, text.size()) - from));
        if (at >= text.size()) return false;
        ++at;
        return true;
    };
    while (true) {
        skipSpace();
        if (at >= text.size()) return fields;
        if (text[at] != '"') return std::nullopt;
        std::string key;
        if (!readText(key)) return fields;
        skipSpace();
        if (at >= text.size()) return fields;
        if (text[at] != ':') return std::nullopt;
        ++at;
        skipSpace();
        if (at >= text.size()) return fields;
        const char c = text[at];
        if (c == '"') {
            std::string raw;
            const bool whole = readText(raw);
            if (key == "receipt") fields[key] = raw;
            else if (whole) fields[key] = Unescaped(raw);
            if (!whole) return fields;
        } else if (c == '-' || (c >= '0' && c <= '9')) {
            const std::size_t from = at;
            while (at < text.size() && (text[at] == '-' || (text[at] >= '0' && text[at] <= '9'))) ++at;
            if (at >= text.size()) return fields;  // the cut may have taken digits
            fields["#" + key] = std::string(text.substr(from, at - from));
        } else if (text.substr(at, 4) == "true" || text.substr(at, 5) == "false") {
            fields["?" + key] = text[at] == 't' ? "true" : "false";
            at += text[at] == 't' ? 4 : 5;
        } else {
            return std::nullopt;  // a list or an object in an order: no order of ours
        }
        skipSpace();
        if (at >= text.size()) return fields;
        if (text[at] != ',') return std::nullopt;
        ++at;
    }
}

// A non-consumable's order that the end of the text cut short: owned again when what is left
// names its product and its transaction id (from the field or, when the cut took it, from the
// order id its receipt carries), with its purchase time when one is left. Never a consumable, a
// product not in the catalogue, or a receipt of another product.
std::optional<nlohmann::json> CutOrder(std::string_view text, std::size_t open) {
    const std::optional<std::map<std::string, std::string>> fields = CutFields(text, open);
    if (!fields) return std::nullopt;
    const auto field = [&](const std::string& key) -> std::optional<std::string> {
        const auto it = fields->find(key);
        if (it == fields->end()) return std::nullopt;
        return it->second;
    };
    const std::optional<std::string> product = field("productId");
    if (!product || product->empty() || !IsSalvageable(Catalogue(*product))) return std::nullopt;
    for (const char* key : {"confirmed", "#confirmed", "#transactionId", "#receipt", "purchaseTime"})
        if (fields->count(key) > 0) return std::nullopt;  // a field of the wrong kind: no order of ours
    const std::string receipt = field("receipt").value_or("");
    if (const std::optional<std::string> named = ReceiptValue(receipt, "productId", true); named && *named != *product)
        return std::nullopt;
    std::optional<std::string> transaction = field("transactionId");
    if (!transaction) transaction = ReceiptValue(receipt, "orderId", true);
    if (!transaction || transaction->empty()) return std::nullopt;
    std::optional<std::int64_t> time;
    if (const std::optional<std::string> digits = field("#purchaseTime")) time = Integer(*digits);
    else if (const std::optional<std::string> inner = ReceiptValue(receipt, "purchaseTime", false))
        time = Integer(*inner);
    nlohmann::json owned = {{"productId", *product}, {"transactionId", *transaction}, {"receipt", ""}};
    if (time && *time != 0) owned["purchaseTime"] = *time;
    return owned;
}

// The whole orders a text that is no longer a valid account still holds (a truncated file keeps
// those before the cut), into `salvaged`'s lists: an entry with "confirmed" is a paid order, one
// without is an owned product; a paid order of a non-consumable also means it is owned. The
// order the cut went through still makes its non-consumable owned (see CutOrder); it is noted
// in "cut" with `source`.
void SalvageOrders(std::string_view text, nlohmann::json& salvaged, const std::string& source) {
    constexpr std::size_t Longest = 8192;  // an order is far shorter
    for (std::size_t open = text.find('{'); open != std::string_view::npos; open = text.find('{', open + 1)) {
        int depth = 0;
        bool inText = false, escaped = false;
        std::size_t close = std::string_view::npos;
        std::size_t at = open;
        for (; at < text.size() && at - open < Longest; ++at) {
            const char c = text[at];
            if (inText) {
                if (escaped) escaped = false;
                else if (c == '\\') escaped = true;
                else if (c == '"') inText = false;
            } else if (c == '"') {
                inText = true;
            } else if (c == '{') {
                ++depth;
            } else if (c == '}' && --depth == 0) {
                close = at;
                break;
            }
        }
        if (close == std::string_view::npos) {
            if (at < text.size()) continue;
            if (std::optional<nlohmann::json> owned = CutOrder(text, open)) {
                salvaged["owned"].push_back(*owned);
                salvaged["cut"].push_back({{"productId", (*owned)["productId"]},
                                           {"transactionId", (*owned)["transactionId"]},
                                           {"source", source}});
            }
            continue;
        }
        const nlohmann::json o = nlohmann::json::parse(text.substr(open, close - open + 1), nullptr, false);
        if (!IsStoredOrder(o) || o.value("transactionId", "").empty()) continue;
        const bool paid = o.contains("confirmed");
        if (paid && !o["confirmed"].is_boolean()) continue;
        const std::string product = o.value("productId", "");
        if (paid) salvaged["orders"].push_back(o);
        if (!paid || IsSalvageable(Catalogue(product))) {
            nlohmann::json owned = o;
            owned.erase("confirmed");
            salvaged["owned"].push_back(owned);
        }
    }
}

nlohmann::json NoAccount() {
    return nlohmann::json{{"owned", nlohmann::json::array()}, {"orders", nlohmann::json::array()}};
}

// One of the two account files: its content when valid; a file that is not valid is renamed
// aside with a line, after its transaction numbers were read into `highest` and the orders it
// still holds into `salvaged`.
std::optional<nlohmann::json> ReadAccountFile(const std::filesystem::path& file, std::int64_t& highest, bool& present,
                                              nlohmann::json& salvaged, const char* goesOn) {
    const std::optional<std::string> text = ReadText(file);
    if (!text) return std::nullopt;
    present = true;
    highest = std::max(highest, HighestNumberIn(*text, file.string()));
    nlohmann::json data;
    if (engine::ParseJsonBounded(*text, data) && IsAccount(data)) {
        if (const std::optional<std::int64_t> next = NextOf(data, file)) highest = std::max(highest, *next - 1);
        data.erase("next");
        if (!data.contains("orders")) data["orders"] = nlohmann::json::array();
        return data;
    }
    SalvageOrders(*text, salvaged, file.string());
    std::error_code error;
    const std::string aside = engine::MoveAside(file, error);
    engine::Debug::LogError(
        "Store: the account file " + file.string() + " is not valid; " +
        (error ? "it could not be moved aside (" + error.message() + ")" : "it was kept as " + aside) + " and " +
        goesOn + ".");
    return std::nullopt;
}

// The highest number that the copies of account files once moved aside name; the orders they
// still hold go into `salvaged`.
std::int64_t ReadAside(nlohmann::json& salvaged) {
    std::int64_t highest = 0;
    std::error_code error;
    for (const auto& entry : std::filesystem::directory_iterator(Store::AccountFolder(), error)) {
        const std::string name = entry.path().filename().string();
        const bool aside = (name.rfind("account.json.", 0) == 0 || name.rfind("account.copy.json.", 0) == 0) &&
                           name.find(".tmp-") == std::string::npos;
        if (!aside) continue;
        if (const std::optional<std::string> text = ReadText(entry.path())) {
            highest = std::max(highest, HighestNumberIn(*text, entry.path().string()));
            SalvageOrders(*text, salvaged, entry.path().string());
        }
    }
    return highest;
}

// Both files' orders and owned products, each once: an order either file holds is on the
// account, confirmed when either says so.
nlohmann::json Merged(std::optional<nlohmann::json> account, const std::optional<nlohmann::json>& copy) {
    if (!account) {
        if (copy) return *copy;
        return NoAccount();
    }
    if (!copy) return std::move(*account);
    for (const auto& o : (*copy)["orders"]) {
        auto same = std::find_if(account->at("orders").begin(), account->at("orders").end(),
                                 [&](const nlohmann::json& a) { return SameOrder(a, o); });
        if (same == account->at("orders").end()) account->at("orders").push_back(o);
        else if (o.value("confirmed", false)) (*same)["confirmed"] = true;
    }
    for (const auto& o : (*copy)["owned"]) {
        const std::string product = o.value("productId", "");
        const bool owned = std::any_of(account->at("owned").begin(), account->at("owned").end(),
                                       [&](const nlohmann::json& a) { return a.value("productId", "") == product; });
        if (!owned) account->at("owned").push_back(o);
    }
    return std::move(*account);
}

bool WriteAccount(const nlohmann::json& data, engine::FileLock& lock);

// The account as the store knows it, read under its lock: both files merged, its next number
// above every number either file, a copy moved aside or the lock file names. When the two files
// do not hold the same account (one lost, broken or behind) it is written back at once.
nlohmann::json ReadAccount(engine::FileLock& lock) {
    if (lock.Held()) {
        // Under the lock no write is under way: a temporary is what a killed write left.
        engine::RemoveKilledTemporaries(AccountFile(), true);
        engine::RemoveKilledTemporaries(AccountCopyFile(), true);
    }
    nlohmann::json salvaged = NoAccount();
    std::int64_t highest = std::max(ReadAside(salvaged), HighestNumberIn(lock.Contents(), AccountLockFile().string()));
    bool filePresent = false, copyPresent = false;
    std::optional<nlohmann::json> file =
        ReadAccountFile(AccountFile(), highest, filePresent, salvaged, "the account goes on from its copy");
    std::optional<nlohmann::json> copy = ReadAccountFile(
        AccountCopyFile(), highest, copyPresent, salvaged,
        file ? "the account goes on from its file" : "the account goes on with the whole orders it still held");
    if (!file && copy && FirstTime("copy\0" + AccountCopyFile().string()))
        engine::Debug::LogWarning("Store: the account goes on from its copy " + AccountCopyFile().string() + ".");
    const bool same = file && copy && *file == *copy;
    nlohmann::json account = Merged(file, copy);
    // What only a broken or moved-aside copy still names stays on the account.
    const nlohmann::json before = account;
    const nlohmann::json cut = salvaged.contains("cut") ? salvaged["cut"] : nlohmann::json::array();
    salvaged.erase("cut");
    account = Merged(std::move(account), salvaged);
    const bool rescued = account != before;
    const auto owns = [](const nlohmann::json& data, const nlohmann::json& note, bool byOrder) {
        return std::any_of(data["owned"].begin(), data["owned"].end(), [&](const nlohmann::json& o) {
            return o.value("productId", "") == note["productId"] &&
                   (!byOrder || o.value("transactionId", "") == note["transactionId"]);
        });
    };
    std::set<std::string> told;
    for (const auto& note : cut)
        if (!owns(before, note, false) && owns(account, note, true) &&
            told.insert(note.value("transactionId", "")).second)
            engine::Debug::LogWarning("Store: the order " + note.value("transactionId", "") + " of " +
                                      note.value("productId", "") + " was cut short in " + note.value("source", "") +
                                      "; what is left of it names its product and order, which is owned again.");
    if (rescued && FirstTime("rescued " + Store::AccountFolder()))
        engine::Debug::LogWarning(
            "Store: orders or owned products that only a broken or moved-aside copy of the "
            "account still named are back on the account.");
    const std::int64_t next = std::min(highest + 1, NumberBound);
    const bool repair = (!same && (filePresent || copyPresent || highest > 0)) || rescued;
    account["next"] = next;
    if (repair && lock.Held()) {
        if (file && copy)
            engine::Debug::LogWarning(
                "Store: the account file and its copy differ; both now hold every order either had.");
        WriteAccount(account, lock);
    }
    return account;
}

// The account's text: each order names its product, id and time before its long receipt, so a
// file cut inside an order still names the order.
std::string AccountText(const nlohmann::json& data) {
    nlohmann::ordered_json out = nlohmann::ordered_json::object();
    for (const auto& [key, value] : data.items()) {
        out[key] = nlohmann::ordered_json::parse(value.dump());
        if (!value.is_array() || (key != "orders" && key != "owned")) continue;
        for (auto& o : out[key]) {
            if (!o.is_object()) continue;
            nlohmann::ordered_json order = nlohmann::ordered_json::object();
            for (const char* first : {"productId", "transactionId", "purchaseTime", "confirmed"})
                if (o.contains(first)) order[first] = o[first];
            for (const auto& [field, v] : o.items())
                if (!order.contains(field)) order[field] = v;
            o = std::move(order);
        }
    }
    return out.dump(2) + "\n";
}

// The one write of a change: the file, the lock file's number, then the copy. False when the
// file could not be written; the account is then as it was.
bool WriteAccount(const nlohmann::json& data, engine::FileLock& lock) {
    const std::string text = AccountText(data);
    if (!lock.Held()) {
        engine::Debug::LogError("Store: the account folder " + Store::AccountFolder() +
                                " cannot be locked; the account is not changed.");
        return false;
    }
    if (!engine::WriteFileAtomically(AccountFile(), text)) {
        engine::Debug::LogError("Store: the account file " + AccountFile().string() +
                                " could not be written; it keeps its previous content.");
        return false;
    }
    const std::int64_t next = data.value("next", std::int64_t{1});
    if (next > 1 && !lock.Replace(std::string(TransactionPrefix) + std::to_string(next - 1) + "\n"))
        engine::Debug::LogWarning("Store: the highest transaction number could not be kept in " +
                                  AccountLockFile().string() + ".");
    if (!engine::WriteFileAtomically(AccountCopyFile(), text))
        engine::Debug::LogError("Store: the account copy " + AccountCopyFile().string() + " could not be written.");
    return true;
}

StoreOrder NewOrder(const std::string& productId, std::int64_t number) {
    StoreOrder order;
    order.ProductId = productId;
    order.TransactionId = TransactionPrefix + std::to_string(number);
    order.PurchaseTime = PurchaseClock();
    const nlohmann::json inner = {
        {"orderId", order.TransactionId},
        {"productId", productId},
        {"purchaseTime", order.PurchaseTime},
        {"purchaseToken", "token-" + order.TransactionId + "-" + std::to_string(order.PurchaseTime)}};
    const nlohmann::json payload = {{"json", inner.dump()}, {"signature", ""}};
    order.Receipt =
        nlohmann::json{{"Store", "GooglePlay"}, {"TransactionID", order.TransactionId}, {"Payload", payload.dump()}}
            .dump();
    return order;
}

// Leases: an unconfirmed order is delivered to the game that holds the lock on its lease file
// "leases/<name>.lease", named from the order (never from its id as such, which the account file
// gives). The lock lives as long as the holder's process; every step runs under the account lock.
std::string LeaseName(const nlohmann::json& order) {
    std::uint64_t hash = 1469598103934665603ull;  // FNV-1a
    const std::string key = order.value("transactionId", "") + '\n' + std::to_string(PurchaseTimeOf(order));
    for (const unsigned char c : key) hash = (hash ^ c) * 1099511628211ull;
    char name[17];
    std::snprintf(name, sizeof name, "%016llx", static_cast<unsigned long long>(hash));
    return name;
}

std::filesystem::path LeaseFile(const std::string& name) {
    return std::filesystem::path(Store::AccountFolder()) / "leases" / (name + ".lease");
}

std::string LeaseKey(const std::string& name) { return Store::AccountFolder() + '\n' + name; }

// Held: this game had it already; Elsewhere: another live game holds it.
enum class eLease { Held, Taken, Unavailable, Elsewhere };

// Takes the order's lease for this process unless another live game holds it. A lease file that
// cannot be made leaves the order to this game (`Unavailable`), as before leases.
eLease TakeLease(const nlohmann::json& order) {
    const std::string name = LeaseName(order);
    if (S().leases.Holds(LeaseKey(name))) return eLease::Held;
    const std::filesystem::path file = LeaseFile(name);
    std::error_code error;
    std::filesystem::create_directories(file.parent_path(), error);
    const int fd = ::open(file.c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0644);
    if (fd < 0) {
        if (FirstTime("lease " + file.string()))
            engine::Debug::LogWarning("Store: the order lease " + file.string() + " cannot be made (" +
                                      std::strerror(errno) + "); the order is delivered without it.");
        return eLease::Unavailable;
    }
    int locked;
    do locked = ::flock(fd, LOCK_EX | LOCK_NB);
    while (locked != 0 && errno == EINTR);
    if (locked != 0) {
        ::close(fd);
        return eLease::Elsewhere;
    }
    S().leases.Keep(LeaseKey(name), fd);
    return eLease::Taken;
}

// Lets go of the order's lease once it is confirmed, and removes its file.
void ReleaseLease(const nlohmann::json& order) {
    const std::string name = LeaseName(order);
    std::error_code error;
    if (S().leases.LetGo(LeaseKey(name))) std::filesystem::remove(LeaseFile(name), error);
}

// Lease files no live game holds whose order is no longer waiting (confirmed, or gone from the
// account), as a stop between the confirmation and the removal leaves them.
void RemoveStaleLeases(const nlohmann::json& account) {
    const std::filesystem::path folder = std::filesystem::path(Store::AccountFolder()) / "leases";
    std::set<std::string> waiting;
    for (const auto& o : account["orders"])
        if (!o.value("confirmed", false)) waiting.insert(LeaseName(o) + ".lease");
    std::error_code error;
    std::vector<std::filesystem::path> stale;
    for (const auto& entry : std::filesystem::directory_iterator(folder, error)) {
        const std::string name = entry.path().filename().string();
        if (waiting.count(name) > 0 || name.size() != 22 || !entry.is_regular_file(error)) continue;
        stale.push_back(entry.path());
    }
    for (const auto& file : stale) {
        const int fd = ::open(file.c_str(), O_RDWR | O_CLOEXEC | O_NOFOLLOW);
        if (fd < 0) continue;
        if (::flock(fd, LOCK_EX | LOCK_NB) == 0) std::filesystem::remove(file, error);
        ::close(fd);
    }
}

// Pays an order on the account: its number, the order (unconfirmed unless said) and, for a
// non-consumable (or any product when said), its ownership, in one write. None when that write
// failed: nothing was paid.
std::optional<StoreOrder> PayOrder(const std::string& productId, bool confirmed, bool own = false) {
    AccountLock held(true);
    nlohmann::json account = ReadAccount(held.lock);
    const std::int64_t number = account["next"].get<std::int64_t>();
    if (number >= NumberBound) {
        engine::Debug::LogError(
            "Store: the account has handed out every transaction number below 10^15; it "
            "takes no new order.");
        return std::nullopt;
    }
    const StoreOrder order = NewOrder(productId, number);
    account["next"] = number + 1;
    nlohmann::json stored = Stored(order);
    stored["confirmed"] = confirmed;
    account["orders"].push_back(stored);
    const StoreProduct* product = Catalogue(productId);
    const bool owned = std::any_of(account["owned"].begin(), account["owned"].end(),
                                   [&](const nlohmann::json& o) { return o.value("productId", "") == productId; });
    if ((own || (product != nullptr && product->Type == 1)) && !owned) account["owned"].push_back(Stored(order));
    if (!WriteAccount(account, held.lock)) return std::nullopt;
    // The game that paid holds the order until it confirms it; no other game is given it meanwhile.
    if (!confirmed) TakeLease(stored);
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
    AccountLock held(true);
    nlohmann::json account = ReadAccount(held.lock);
    for (const auto& o : legacy["orders"]) {
        const bool known = std::any_of(account["orders"].begin(), account["orders"].end(),
                                       [&](const nlohmann::json& a) { return SameOrder(a, o); });
        if (known) continue;
        nlohmann::json stored = o;
        stored["confirmed"] = false;
        account["orders"].push_back(stored);
    }
    const std::int64_t next = std::max(
        {account["next"].get<std::int64_t>(), HighestNumberIn(*text) + 1, legacy.value("next", std::int64_t{1})});
    account["next"] = std::min(next, NumberBound);
    if (WriteAccount(account, held.lock)) std::filesystem::remove(file, error);
}

// The account for a look: read under the lock when its folder exists (and mended then, when
// its files disagree); a folder that does not exist holds a new account.
nlohmann::json ReadAccountNow() {
    AccountLock held(false);
    return ReadAccount(held.lock);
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
        // folder of the account; an order another live game holds is left to it.
        AdoptLegacyUnconfirmed();
        std::vector<StoreOrder> due;
        {
            AccountLock held(false);
            const nlohmann::json account = ReadAccount(held.lock);
            if (held.lock.Held()) RemoveStaleLeases(account);
            for (const auto& o : account["orders"]) {
                if (o.value("confirmed", false)) continue;
                if (held.lock.Held() && TakeLease(o) == eLease::Elsewhere) {
                    engine::Debug::Log("Store: the unconfirmed order " + o.value("transactionId", "") +
                                       " is with another game; it is left to it.");
                    continue;
                }
                due.push_back(FromStored(o, StoreOrder::eKind::Pending));
            }
        }
        for (const StoreOrder& order : due) S().events.pending.Invoke(&order);
    });
}

void Store::FetchPurchases() {
    Record({{"call", "fetch_purchases"}});
    Later(1, [] {
        std::vector<StoreOrder> orders;
        const nlohmann::json account = ReadAccountNow();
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
    AccountLock held(true);
    nlohmann::json account = ReadAccount(held.lock);
    bool changed = false;
    // An order without its purchase time (one re-raised by a test) is the account's by its id.
    const nlohmann::json confirming = Stored(order);
    std::vector<nlohmann::json> matched;
    for (auto& o : account["orders"]) {
        if (!(order.PurchaseTime == 0 ? o.value("transactionId", "") == order.TransactionId : SameOrder(o, confirming)))
            continue;
        matched.push_back(o);
        if (!o.value("confirmed", false)) {
            o["confirmed"] = true;
            changed = true;
        }
    }
    if (changed && !WriteAccount(account, held.lock)) {
        engine::Debug::LogError("Store: the confirmation of " + order.TransactionId +
                                " could not be kept; the order stays unconfirmed and comes again at the next start.");
        return;
    }
    for (const auto& o : matched) ReleaseLease(o);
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
            const nlohmann::json account = ReadAccountNow();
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
