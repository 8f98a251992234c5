/*
 * Turns each analytics call into a JSON object that Record passes to the log together with the
 * in-memory list read by Calls and CallsOf. Initialize normally starts a countdown, and
 * CountDownInit, handed to StandInState as its callback, sets the initialized flag when the count
 * reaches zero. Events are recorded whether or not that has happened. Business events go through
 * the received-orders store first and are recorded only from the callback given to it.
 */
#include "platform/sdk/GameAnalytics.h"

#include "platform/engine/App.h"
#include "platform/engine/ProcessState.h"
#include "platform/sdk/ReceivedOrders.h"
#include "platform/sdk/SdkLog.h"
#include "platform/sdk/StandInState.h"

namespace sdk {
namespace {

struct State {
    int delayFrames = 1;
    // -1 before a countdown and 0 after one; CountDownInit ignores both.
    int framesLeft = -1;  // counting down after Initialize
    bool initialized = false;
    std::vector<nlohmann::json> calls;
};

// Declared early because CountDownInit calls S() while S() names CountDownInit as a template
// argument.
State& S();

void CountDownInit() {
    // The first test stops an idle count from falling further. A delay of 3 goes 2, 1, 0 and sets
    // the flag on the third call.
    if (S().framesLeft > 0 && --S().framesLeft == 0) S().initialized = true;
}

State& S() { return StandInState<State, &CountDownInit>(); }

SdkLog& Log() {
    static SdkLog& log = engine::ProcessState::Make<SdkLog>("game_analytics.jsonl");
    return log;
}

void Record(nlohmann::json call) { Log().WriteCall(S().calls, std::move(call)); }

ReceivedOrders& Received() {
    static ReceivedOrders& received = engine::ProcessState::Make<ReceivedOrders>(
        "game_analytics_orders.json", "game_analytics.jsonl", "GameAnalytics");
    return received;
}

}  // namespace

void GameAnalytics::Initialize() {
    Record({{"call", "initialize"}});
    // A repeated call is recorded but neither restarts a running countdown nor starts a new one
    // once initialized.
    if (S().initialized || S().framesLeft > 0) return;
    // Zero initializes at once; a negative delay matches neither branch, so no countdown starts.
    if (S().delayFrames == 0) S().initialized = true;
    else if (S().delayFrames > 0) S().framesLeft = S().delayFrames;
}

bool GameAnalytics::IsInitialized() { return S().initialized; }

void GameAnalytics::SubscribeMediationImpressions() { Record({{"call", "subscribe_mediation_impressions"}}); }

void GameAnalytics::NewProgressionEvent(eProgressionStatus status, const std::string& p1, const std::string& p2,
                                        const std::optional<std::string>& p3, std::optional<int> score) {
    nlohmann::json c = {{"call", "progression"}, {"status", StatusName(status)}, {"p1", p1}, {"p2", p2}};
    // Optional values are left out rather than written as null, so a score of 0 differs from no
    // score.
    if (p3) c["p3"] = *p3;
    if (score) c["score"] = *score;
    Record(std::move(c));
}

void GameAnalytics::NewDesignEvent(const std::string& eventId, float value) {
    Record({{"call", "design"}, {"id", eventId}, {"value", value}});
}

void GameAnalytics::NewErrorEvent(const std::string& message) {
    Record({{"call", "error"}, {"severity", "Error"}, {"message", message}});
}

void GameAnalytics::NewBusinessEventGooglePlay(const std::string& currency, int amountCents,
                                               const std::string& itemType, const std::string& itemId,
                                               const std::string& cartType, const std::string& orderKey) {
    nlohmann::json call = {{"call", "business"},   {"currency", currency}, {"amount", amountCents},
                           {"itemType", itemType}, {"itemId", itemId},     {"cartType", cartType}};
    // The callback moves the prepared call out, so it is good for one run. It writes the key it is
    // handed, and leaves the field out when that key is empty.
    Received().Take("business event", orderKey, Log(), [&](const std::string& key) {
        if (!key.empty()) call["orderKey"] = key;
        Record(std::move(call));
    });
}

// The action is unnamed because Show is its one value and the text is fixed.
void GameAnalytics::NewAdEvent(eAdAction, eAdType type, const std::string& network, const std::string& placement) {
    Record({{"call", "ad"},
            {"action", "Show"},
            {"adType", AdTypeName(type)},
            {"network", network},
            {"placement", placement}});
}

std::string GameAnalytics::AdTypeName(eAdType type) {
    switch (type) {
        case eAdType::Undefined: return "Undefined";
        case eAdType::Video: return "Video";
        case eAdType::RewardedVideo: return "RewardedVideo";
        case eAdType::Playable: return "Playable";
        case eAdType::Interstitial: return "Interstitial";
        case eAdType::OfferWall: return "OfferWall";
        case eAdType::Banner: return "Banner";
        case eAdType::AppOpen: return "AppOpen";
    }
    // Reached only by a number cast to the enum that matches no case.
    return "Undefined";
}

std::string GameAnalytics::StatusName(eProgressionStatus status) {
    switch (status) {
        case eProgressionStatus::Start: return "Start";
        case eProgressionStatus::Complete: return "Complete";
        case eProgressionStatus::Fail: return "Fail";
    }
    return "Start";
}

void GameAnalytics::SetInitializeDelayFrames(int frames) { S().delayFrames = frames; }

const std::vector<nlohmann::json>& GameAnalytics::Calls() { return S().calls; }

std::vector<nlohmann::json> GameAnalytics::CallsOf(const std::string& call) {
    std::vector<nlohmann::json> result;
    for (const auto& c : S().calls)
        if (c["call"] == call) result.push_back(c);
    return result;
}

}  // namespace sdk
