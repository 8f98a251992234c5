/*
 * Stands in for an attribution service: it logs requests, keeps tracked events and ad revenues for
 * inspection, and answers queries from settable values. Id and attribution queries wait in a queue
 * that moves only when Update is called, while purchase verification answers inside the call
 * itself. Events and purchases pass through the received-orders store, which is handed the
 * deduplication id and the code that does the recording. The state, log and store are process-wide
 * objects made on first use.
 */
#include "platform/sdk/Attribution.h"

#include <nlohmann/json.hpp>

#include "platform/sdk/ReceivedOrders.h"
#include "platform/sdk/SdkLog.h"
#include "platform/engine/ProcessState.h"

namespace sdk {

namespace {

struct Pending {
    int framesLeft = 0;
    std::function<void()> answer;
};

struct State {
    bool started = false;
    Attribution::AttributionCallback changed;
    int idDelay = 1;
    int attributionDelay = 1;
    // Without a value, attribution queries are answered with a null pointer.
    std::optional<AttributionRecord> attribution = AttributionRecord{"Organic", "", "", "", "Organic", "", "{}"};
    // Without a value, verification reports a null result instead of a failed one.
    std::optional<std::string> verificationStatus = std::string("verified");
    std::string googleAdId = "00000000-0000-4000-8000-000000000000";
    std::string adid = "0123456789abcdef0123456789abcdef";
    std::vector<Pending> pending;
    std::vector<AttributionEvent> events;
    std::vector<AttributionAdRevenue> revenues;
    int verifyCount = 0;
};

// Reset assigns a fresh State into the same object, so this cached reference stays valid.
State& S() {
    static State& state = engine::ProcessState::Make<State>();
    return state;
}

SdkLog& Log() {
    static SdkLog& log = engine::ProcessState::Make<SdkLog>("attribution.jsonl");
    return log;
}

ReceivedOrders& Received() {
    static ReceivedOrders& received =
        engine::ProcessState::Make<ReceivedOrders>("attribution_orders.json", "attribution.jsonl", "Attribution");
    return received;
}

// A negative delay means no answer ever comes. Delays of 0 and 1 both fall due on the next Update,
// since it decrements before comparing.
void Schedule(int frames, std::function<void()> answer) {
    if (frames < 0) return;
    S().pending.push_back({frames, std::move(answer)});
}

// Revenue and order key appear only when present, and the purchase token is reduced to whether
// there is one, so its text stays out of the log.
nlohmann::json EventJson(const AttributionEvent& e, const std::string& orderKey = {}) {
    nlohmann::json j = {{"token", e.Token}, {"productId", e.ProductId}, {"currency", e.Currency}};
    if (e.Revenue) j["revenue"] = *e.Revenue;
    j["hasPurchaseToken"] = e.PurchaseToken.has_value();
    if (!orderKey.empty()) j["orderKey"] = orderKey;
    return j;
}

}  // namespace

void Attribution::Initialize(const std::string& appToken, const std::string& environment, AttributionCallback changed) {
    S().started = true;
    // Replaces any earlier callback without calling it; RaiseAttributionChanged is what invokes
    // it.
    S().changed = std::move(changed);
    Log().Write("initialize", {{"hasAppToken", !appToken.empty()}, {"environment", environment}});
}

bool Attribution::IsStarted() { return S().started; }

void Attribution::GetGoogleAdId(std::function<void(const std::string&)> callback) {
    Log().Write("get_google_ad_id", {});
    // The id is read when the answer runs, so SetIds can still change it after the request.
    Schedule(S().idDelay, [callback] {
        if (callback) callback(S().googleAdId);
    });
}

void Attribution::GetAdid(std::function<void(const std::string&)> callback) {
    Log().Write("get_adid", {});
    Schedule(S().idDelay, [callback] {
        if (callback) callback(S().adid);
    });
}

void Attribution::GetAttributionWithTimeout(int timeoutMs, AttributionCallback callback) {
    // The timeout is logged and has no effect on waiting, which follows the configured frame
    // delay.
    Log().Write("get_attribution", {{"timeoutMs", timeoutMs}});
    Schedule(S().attributionDelay, [callback] {
        // The pointer leads into the shared state, so a receiver that needs the record after the
        // callback should copy it.
        if (callback) callback(S().attribution ? &*S().attribution : nullptr);
    });
}

void Attribution::TrackEvent(const AttributionEvent& event) {
    Received().Take("event " + event.Token, event.DeduplicationId, Log(), [&](const std::string& key) {
        KeepRecent(S().events, event);
        Log().Write("track_event", EventJson(event, key));
    });
}

void Attribution::TrackAdRevenue(const AttributionAdRevenue& r) {
    // Ad revenue carries no deduplication id and skips the store: two equal calls leave two
    // records.
    KeepRecent(S().revenues, r);
    Log().Write("track_ad_revenue", {{"source", r.Source},
                                     {"revenue", r.Revenue},
                                     {"currency", r.Currency},
                                     {"network", r.Network},
                                     {"adUnit", r.AdUnit},
                                     {"placement", r.Placement},
                                     {"impressions", r.Impressions},
                                     {"callbackParameters", r.CallbackParameters}});
}

void Attribution::VerifyAndTrackPlayStorePurchase(const AttributionEvent& event,
                                                  std::function<void(const PurchaseVerificationResult*)> callback) {
    Received().Take("verified purchase " + event.Token, event.DeduplicationId, Log(), [&](const std::string& key) {
        // Counting sits inside the closure given to Take, so it rises only when that closure runs.
        // The answer to the caller below is sent either way.
        ++S().verifyCount;
        KeepRecent(S().events, event);
        nlohmann::json j = EventJson(event, key);
        j["status"] = S().verificationStatus ? nlohmann::json(*S().verificationStatus) : nlohmann::json();
        Log().Write("verify_and_track_purchase", j);
    });
    if (!callback) return;
    if (!S().verificationStatus) {
        callback(nullptr);
        return;
    }
    // The status "verified" gives code 0 and any other gives 1. The result is a local, so its
    // pointer is good only during the callback.
    const PurchaseVerificationResult result{*S().verificationStatus, *S().verificationStatus == "verified" ? 0 : 1,
                                            "local verification"};
    callback(&result);
}

// Due answers are collected first and run after the walk, in the order they were queued. An answer
// may therefore schedule another without disturbing the iteration, and the new one waits for a
// later Update. A delay of 2 drops to 1 on the first call and runs on the second.
void Attribution::Update() {
    std::vector<std::function<void()>> due;
    auto& pending = S().pending;
    for (auto it = pending.begin(); it != pending.end();) {
        if (--it->framesLeft <= 0) {
            due.push_back(std::move(it->answer));
            it = pending.erase(it);
        } else {
            ++it;
        }
    }
    for (auto& answer : due) answer();
}

void Attribution::SetIdDelayFrames(int frames) { S().idDelay = frames; }
void Attribution::SetAttributionDelayFrames(int frames) { S().attributionDelay = frames; }
// Changes what later answers report but does not notify the change callback.
void Attribution::SetAttribution(std::optional<AttributionRecord> record) { S().attribution = std::move(record); }
void Attribution::SetVerificationStatus(std::optional<std::string> status) {
    S().verificationStatus = std::move(status);
}
void Attribution::SetIds(std::string googleAdId, std::string adid) {
    S().googleAdId = std::move(googleAdId);
    S().adid = std::move(adid);
}

// Passes the record on, null included, without storing it, so queries keep answering with the
// value from SetAttribution.
void Attribution::RaiseAttributionChanged(const AttributionRecord* record) {
    if (S().changed) S().changed(record);
}

const std::vector<AttributionEvent>& Attribution::TrackedEvents() { return S().events; }
const std::vector<AttributionAdRevenue>& Attribution::TrackedAdRevenues() { return S().revenues; }
int Attribution::VerifyCount() { return S().verifyCount; }

void Attribution::Reset() {
    // Queued answers are dropped without being called, and the change callback, tracked lists and
    // test settings return to their defaults. The received-orders store lies outside State and is
    // not touched here.
    S() = State{};
    Log().Close();
}

}  // namespace sdk
