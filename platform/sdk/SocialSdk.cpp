/*
 * Records calls as JSON objects and plays start-up over frames. Init arms a countdown in the
 * shared state; a hook at the start of each frame runs it down and fires the completion callback.
 * An app reset restores that state's defaults, so scripted delays and failures must be set again
 * after it.
 */
#include "platform/sdk/SocialSdk.h"

#include <stdexcept>

#include "platform/engine/App.h"
#include "platform/engine/ProcessState.h"
#include "platform/sdk/ReceivedOrders.h"
#include "platform/sdk/SdkLog.h"
#include "platform/sdk/StandInState.h"

namespace sdk {
namespace {

struct State {
    int delayFrames = 1;
    // Above zero only while start-up is counting down; -1 means no countdown was armed, 0 that it
    // ran out.
    int framesLeft = -1;
    bool initialized = false;
    bool failAdvertiserId = false;
    std::function<void()> onInit;
    std::vector<nlohmann::json> calls;
};

State& S();

void CountDownInit() {
    if (S().framesLeft > 0 && --S().framesLeft == 0) {
        S().initialized = true;
        // Moved into a local first, so the callback stays alive even if running it replaces the
        // state.
        if (auto done = std::move(S().onInit)) done();
    }
}

State& S() { return StandInState<State, &CountDownInit>(); }

SdkLog& Log() {
    static SdkLog& log = engine::ProcessState::Make<SdkLog>("social.jsonl");
    return log;
}

void Record(nlohmann::json call) { Log().WriteCall(S().calls, std::move(call)); }

ReceivedOrders& Received() {
    static ReceivedOrders& received =
        engine::ProcessState::Make<ReceivedOrders>("social_orders.json", "social.jsonl", "SocialSdk");
    return received;
}

}  // namespace

void SocialSdk::Init(std::function<void()> onInitComplete) {
    Record({{"call", "init"}});
    // A repeated call is still recorded, but its callback is dropped.
    if (S().initialized || S().framesLeft > 0) return;
    S().onInit = std::move(onInitComplete);
    // A delay of 2 completes at the second frame start after this call; a negative one matches
    // neither branch, so the callback is stored but not run.
    if (S().delayFrames > 0) S().framesLeft = S().delayFrames;
    else if (S().delayFrames == 0) {
        S().initialized = true;
        if (auto done = std::move(S().onInit)) done();
    }
}

bool SocialSdk::IsInitialized() { return S().initialized; }
void SocialSdk::ActivateApp() { Record({{"call", "activate_app"}}); }
void SocialSdk::SetAutoLogAppEventsEnabled(bool enabled) {
    Record({{"call", "auto_log_app_events"}, {"enabled", enabled}});
}

void SocialSdk::SetAdvertiserIdCollectionEnabled(bool enabled) {
    // Thrown before recording, so a failed call leaves no entry.
    if (S().failAdvertiserId) throw std::runtime_error("advertiser id collection unavailable");
    Record({{"call", "advertiser_id_collection"}, {"enabled", enabled}});
}

void SocialSdk::LogAppEvent(const std::string& name, std::optional<float> valueToSum,
                            const nlohmann::json& parameters) {
    Record({{"call", "app_event"},
            {"name", name},
            {"valueToSum", valueToSum ? nlohmann::json(*valueToSum) : nullptr},
            {"params", parameters}});
}

void SocialSdk::LogPurchase(double amount, const std::string& currency, const nlohmann::json& parameters) {
    std::string orderId;
    if (parameters.is_object())
        if (const auto id = parameters.find("fb_order_id"); id != parameters.end() && id->is_string())
            orderId = id->get<std::string>();
    nlohmann::json call = {{"call", "purchase"}, {"amount", amount}, {"currency", currency}, {"params", parameters}};
    // The lambda borrows locals and moves `call` away, so it must run at most once and before this
    // method returns.
    Received().Take("purchase", orderId, Log(), [&](const std::string& key) {
        if (!key.empty()) call["orderKey"] = key;
        Record(std::move(call));
    });
}

void SocialSdk::SetInitDelayFrames(int frames) { S().delayFrames = frames; }
void SocialSdk::SetFailAdvertiserIdCollection(bool fail) { S().failAdvertiserId = fail; }
const std::vector<nlohmann::json>& SocialSdk::Calls() { return S().calls; }

// Searches only the calls still in memory: the 257th call trims the list to the latest 128, so
// counts can drop.
std::vector<nlohmann::json> SocialSdk::CallsOf(const std::string& call) {
    std::vector<nlohmann::json> result;
    for (const auto& c : S().calls)
        if (c["call"] == call) result.push_back(c);
    return result;
}

}  // namespace sdk
