/*
 * Turns analytics calls into JSON records: a setter changes the shared State and hands a call
 * object to Record, which gives it to the log together with the in-memory list that Events later
 * filters. Events pass through ReceivedOrders first, so a repeat of an order reaches neither that
 * list nor Events. Dependency checks wait in a queue that Deliver, handed to StandInState as a
 * template argument, counts down by one on each run.
 */
#include "platform/sdk/ProductAnalytics.h"

#include <map>

#include "platform/engine/App.h"
#include "platform/engine/ProcessState.h"
#include "platform/sdk/ReceivedOrders.h"
#include "platform/sdk/SdkLog.h"
#include "platform/sdk/StandInState.h"

namespace sdk {
namespace {

struct State {
    ProductAnalytics::eDependencyStatus status = ProductAnalytics::eDependencyStatus::Available;
    int delayFrames = 1;
    bool collection = false;
    // Runs of Deliver left before the answer, with the continuation to call then.
    std::vector<std::pair<int, std::function<void(ProductAnalytics::eDependencyStatus)>>> pending;
    std::vector<nlohmann::json> calls;
    std::map<std::string, std::optional<std::string>> properties;
    std::string userId;
};

void Deliver();

State& S() { return StandInState<State, &Deliver>(); }

SdkLog& Log() {
    static SdkLog& log = engine::ProcessState::Make<SdkLog>("product_analytics.jsonl");
    return log;
}

void Record(nlohmann::json call) { Log().WriteCall(S().calls, std::move(call)); }

ReceivedOrders& Received() {
    static ReceivedOrders& received = engine::ProcessState::Make<ReceivedOrders>(
        "product_analytics_orders.json", "product_analytics.jsonl", "ProductAnalytics");
    return received;
}

void Deliver() {
    // The list is moved out first because a continuation may call CheckAndFixDependencies, which
    // appends to S().pending; appending to the vector being walked could invalidate the loop.
    auto pending = std::move(S().pending);
    S().pending.clear();
    for (auto& [frames, continuation] : pending) {
        // A delay of 3 goes to 2 and then 1 over two runs and is answered on the third; delays of
        // 0 and 1 are both answered on the next run.
        if (frames > 1) {
            S().pending.emplace_back(frames - 1, std::move(continuation));
            continue;
        }
        // The status is read at delivery, so SetDependencyAnswer still changes the answer of a
        // check already waiting, while its delay was fixed when the check was made.
        if (continuation) continuation(S().status);
    }
}

}  // namespace

void ProductAnalytics::CheckAndFixDependencies(std::function<void(eDependencyStatus)> continuation) {
    Record({{"call", "check_dependencies"}});
    // With a negative delay the call is recorded but the continuation is dropped, so a later
    // change of the delay does not revive it.
    if (S().delayFrames < 0) return;
    S().pending.emplace_back(S().delayFrames, std::move(continuation));
}

void ProductAnalytics::SetAnalyticsCollectionEnabled(bool enabled) {
    S().collection = enabled;
    Record({{"call", "set_collection"}, {"enabled", enabled}});
}

bool ProductAnalytics::AnalyticsCollectionEnabled() { return S().collection; }

void ProductAnalytics::LogEvent(const std::string& name, const Parameters& parameters) {
    nlohmann::json params = nlohmann::json::object();
    nlohmann::json order = nlohmann::json::array();
    for (const auto& [key, value] : parameters) {
        // For a repeated key params keeps the last value, while order lists the key each time. The
        // order array is needed because a nlohmann::json object sorts its keys by default.
        std::visit([&params, &k = key](const auto& v) { params[k] = v; }, value);
        order.push_back(key);
    }
    // An event of one order ("transaction_id") is taken once.
    std::string orderId;
    // A transaction_id given as a number leaves orderId empty, and the event is then taken without
    // a repeat check.
    if (const auto id = params.find("transaction_id"); id != params.end() && id->is_string())
        orderId = id->get<std::string>();
    nlohmann::json call = {{"call", "log_event"}, {"name", name}, {"params", params}, {"order", order}};
    // Take runs the lambda before it returns, and at most once, so capturing locals by reference
    // and moving call out are sound. Event "purchase" of order T1 gets the key "event
    // purchase:T1".
    Received().Take("event " + name, orderId, Log(), [&](const std::string& key) {
        if (!key.empty()) call["orderKey"] = key;
        Record(std::move(call));
    });
}

void ProductAnalytics::SetUserProperty(const std::string& name, const std::optional<std::string>& value) {
    S().properties[name] = value;
    Record({{"call", "set_user_property"}, {"name", name}, {"value", value ? nlohmann::json(*value) : nullptr}});
}

void ProductAnalytics::SetUserId(const std::string& id) {
    S().userId = id;
    Record({{"call", "set_user_id"}, {"id", id}});
}

void ProductAnalytics::SetDependencyAnswer(eDependencyStatus status, int delayFrames) {
    S().status = status;
    S().delayFrames = delayFrames;
}

const std::vector<nlohmann::json>& ProductAnalytics::Calls() { return S().calls; }

std::vector<nlohmann::json> ProductAnalytics::Events(const std::string& name) {
    std::vector<nlohmann::json> events;
    // The call kind is tested first because only log_event records are sure to have "params", and
    // operator[] on a const JSON object needs the key to exist.
    for (const auto& c : S().calls)
        if (c["call"] == "log_event" && c["name"] == name) events.push_back(c["params"]);
    return events;
}

std::optional<std::string> ProductAnalytics::UserProperty(const std::string& name) {
    const auto it = S().properties.find(name);
    // A property set to nullopt stays in the map, but reads the same here as one that was never
    // set.
    return it == S().properties.end() ? std::nullopt : it->second;
}

const std::string& ProductAnalytics::UserId() { return S().userId; }

std::string ProductAnalytics::StatusName(eDependencyStatus status) {
    switch (status) {
        case eDependencyStatus::Available: return "Available";
        case eDependencyStatus::UnavailableDisabled: return "UnavailableDisabled";
        case eDependencyStatus::UnavailableInvalid: return "UnavailableInvalid";
        case eDependencyStatus::UnavailableMissing: return "UnavailableMissing";
        case eDependencyStatus::UnavailablePermission: return "UnavailablePermission";
        case eDependencyStatus::UnavailableUpdaterequired: return "UnavailableUpdaterequired";
        case eDependencyStatus::UnavailableUpdating: return "UnavailableUpdating";
        case eDependencyStatus::UnavailableOther: return "UnavailableOther";
    }
    return "UnavailableOther";
}

}  // namespace sdk
