/*
 * Simulates an ad service by recording requests and answering them through events some frames
 * later. Public calls change per-unit state and queue closures with Later; Frame, hooked to the
 * start of the engine's frame, counts them down and runs those due. Scripts set per unit id decide
 * delays, failures, revenue and rewards. All of it lives in one State object that a reset
 * replaces, so code fetches it through S() when it runs.
 */
#include "platform/sdk/AdMediation.h"

#include <algorithm>

#include "platform/engine/App.h"
#include "platform/engine/ProcessState.h"
#include "platform/sdk/SdkLog.h"

namespace sdk {
namespace {

struct Unit {
    // Shared by the rewarded and interstitial calls: loading an id in one format makes it ready in
    // the other as well. A show uses it up.
    bool loaded = false;
    bool bannerCreated = false;
    bool bannerVisible = false;
    bool bannerRefreshing = false;
    int refreshCountdown = 0;
};

struct State {
    bool initialized = false;
    int initDelay = 1;
    // Frames until start-up completes. It is -1 before the first request and rests at 0 after
    // completion, so Frame acts on positive values alone.
    int initFramesLeft = -1;
    int bannerRefreshFrames = 0;
    std::map<std::string, AdUnitScript> scripts;
    std::map<std::string, Unit> units;
    // Queued closures with the number of frames each still has to wait.
    std::vector<std::pair<int, std::function<void()>>> pending;
    std::vector<nlohmann::json> calls;
    engine::Event<const SdkConfiguration&> onInit;
    AdMediation::FullscreenEvents rewarded, interstitial;
    AdMediation::BannerEvents banner;
};

void Frame();

// The unique_ptr has a fixed place while the State behind it is swapped on reset, so a State
// reference must not be kept across one. The static initializer registers both hooks once, on
// first use; until something calls S(), no frame work happens.
State& S() {
    static auto& state = engine::ProcessState::Make<std::unique_ptr<State>>(std::make_unique<State>());
    static const bool hooked = [] {
        engine::App::AddResetHook([] { state = std::make_unique<State>(); });
        engine::App::AddHook(engine::ePhase::FrameBegin, [] { Frame(); });
        return true;
    }();
    (void)hooked;
    return *state;
}

void Record(nlohmann::json call) {
    static SdkLog& log = engine::ProcessState::Make<SdkLog>("ad_mediation.jsonl");
    log.WriteCall(S().calls, std::move(call));
}

// A negative delay drops the answer for good. 0 and 1 both mean the next Frame, and 3 means the
// third, after counting 3, 2, 1.
void Later(int frames, std::function<void()> fn) {
    if (frames < 0) return;
    S().pending.emplace_back(std::max(1, frames), std::move(fn));
}

// Looking up an unknown id inserts a default script, so a unit nobody scripted loads successfully
// after one frame.
const AdUnitScript& Script(const std::string& id) { return S().scripts[id]; }

AdInfo Info(const std::string& id, double revenue) {
    AdInfo info;
    info.AdUnitIdentifier = id;
    info.NetworkName = Script(id).NetworkName;
    info.NetworkPlacement = "np_" + id;
    info.CreativeIdentifier = "cr_" + id;
    info.Revenue = revenue;
    info.LatencyMillis = 120;
    return info;
}

// Creation is checked at delivery, so a load still queued when its banner is destroyed raises no
// event. Revenue and failure come from the caller, which lets a scheduled result differ from the
// unit's script.
void BannerLoad(const std::string& id, double revenue, bool fail) {
    if (!S().units[id].bannerCreated) return;
    if (fail) S().banner.LoadFailed.Invoke(id, AdError{204, "No fill"});
    else S().banner.Loaded.Invoke(id, Info(id, revenue));
}

void Frame() {
    State& s = S();
    if (s.initFramesLeft > 0 && --s.initFramesLeft == 0) {
        // Set before the event so that listeners already see the service as initialized.
        s.initialized = true;
        s.onInit.Invoke(SdkConfiguration{"US"});
    }
    // The queue is moved out first because callbacks may call Later, which would otherwise grow
    // the vector being walked. What they add waits for a later frame.
    auto due = std::move(s.pending);
    s.pending.clear();
    for (auto& [frames, fn] : due) {
        // Waiting entries go back one frame shorter. A closure queued by a callback can land ahead
        // of an older entry that stands further down the list.
        if (frames > 1) S().pending.emplace_back(frames - 1, std::move(fn));
        else fn();
    }
    if (S().bannerRefreshFrames <= 0) return;
    for (auto& [id, unit] : S().units) {
        if (!unit.bannerCreated || !unit.bannerRefreshing) continue;
        // With an interval of 3 the count goes 2, 1, 0, so the load is queued on the third frame
        // and delivered on the fourth. A view started while the interval was 0 fires on the first
        // frame after one is set.
        if (--unit.refreshCountdown > 0) continue;
        unit.refreshCountdown = S().bannerRefreshFrames;
        const std::string unitId = id;
        Later(1, [unitId] { BannerLoad(unitId, Script(unitId).Revenue, Script(unitId).FailLoad); });
    }
}

void Load(const std::string& id, bool rewarded) {
    Record({{"call", rewarded ? "load_rewarded" : "load_interstitial"}, {"unit", id}});
    const AdUnitScript script = Script(id);
    // The delay is fixed at the request, but failure and revenue are read at delivery, so a script
    // changed in between decides the outcome.
    Later(script.LoadDelayFrames, [id, rewarded] {
        AdMediation::FullscreenEvents& events = rewarded ? S().rewarded : S().interstitial;
        if (Script(id).FailLoad) {
            S().units[id].loaded = false;
            events.LoadFailed.Invoke(id, AdError{204, "No fill"});
            return;
        }
        // Marked ready before the event, so a listener can show the ad from inside Loaded.
        S().units[id].loaded = true;
        events.Loaded.Invoke(id, Info(id, Script(id).Revenue));
    });
}

void Show(const std::string& id, bool rewarded) {
    Record({{"call", rewarded ? "show_rewarded" : "show_interstitial"}, {"unit", id}});
    AdMediation::FullscreenEvents& events = rewarded ? S().rewarded : S().interstitial;
    (void)events;
    const bool wasLoaded = S().units[id].loaded;
    // Readiness is spent at the call, even if the display then fails; another show needs another
    // load.
    S().units[id].loaded = false;
    const AdUnitScript script = Script(id);
    // Both failures share one event and code; the message tells an unloaded ad from a scripted
    // failure.
    if (!wasLoaded || script.FailDisplay) {
        Later(1, [id, rewarded, wasLoaded] {
            AdMediation::FullscreenEvents& e = rewarded ? S().rewarded : S().interstitial;
            e.DisplayFailed.Invoke(id, AdError{-23, wasLoaded ? "Display failed" : "Ad not ready"},
                                   Info(id, Script(id).Revenue));
        });
        return;
    }
    Later(1, [id, rewarded] {
        AdMediation::FullscreenEvents& e = rewarded ? S().rewarded : S().interstitial;
        e.Displayed.Invoke(id, Info(id, Script(id).Revenue));
        e.RevenuePaid.Invoke(id, Info(id, Script(id).Revenue));
    });
    // With ShowFrames at 2, Displayed comes on the first frame and Hidden on the third. The
    // minimum of 1 keeps closing at least a frame behind display, and the reward is raised before
    // Hidden.
    Later(1 + std::max(1, script.ShowFrames), [id, rewarded] {
        AdMediation::FullscreenEvents& e = rewarded ? S().rewarded : S().interstitial;
        if (rewarded && Script(id).GrantReward)
            e.ReceivedReward.Invoke(id, AdReward{"coins", 1}, Info(id, Script(id).Revenue));
        e.Hidden.Invoke(id, Info(id, Script(id).Revenue));
    });
}

}  // namespace

// These events belong to the current State, so a reset discards their subscribers and listeners
// must subscribe again.
engine::Event<const SdkConfiguration&>& AdMediation::OnSdkInitialized() { return S().onInit; }
AdMediation::FullscreenEvents& AdMediation::Rewarded() { return S().rewarded; }
AdMediation::FullscreenEvents& AdMediation::Interstitial() { return S().interstitial; }
AdMediation::BannerEvents& AdMediation::Banner() { return S().banner; }

void AdMediation::SetVerboseLogging(bool enabled) { Record({{"call", "verbose_logging"}, {"enabled", enabled}}); }
void AdMediation::SetExtraParameter(const std::string& key, const std::string& value) {
    Record({{"call", "extra_parameter"}, {"key", key}, {"value", value}});
}

void AdMediation::InitializeSdk() {
    Record({{"call", "initialize"}});
    if (S().initialized) {
        // Asking again after start-up answers again, as the service does.
        Later(1, [] { S().onInit.Invoke(SdkConfiguration{"US"}); });
        return;
    }
    // A repeated request during the countdown is recorded but does not restart it. With a negative
    // delay the countdown never starts, so no answer comes.
    if (S().initFramesLeft > 0 || S().initDelay < 0) return;
    S().initFramesLeft = std::max(1, S().initDelay);
}

bool AdMediation::IsInitialized() { return S().initialized; }
void AdMediation::SetHasUserConsent(bool consent) { Record({{"call", "user_consent"}, {"consent", consent}}); }
void AdMediation::SetDoNotSell(bool doNotSell) { Record({{"call", "do_not_sell"}, {"value", doNotSell}}); }
void AdMediation::ShowMediationDebugger() { Record({{"call", "mediation_debugger"}}); }

void AdMediation::LoadInterstitial(const std::string& unitId) { Load(unitId, false); }
void AdMediation::LoadRewardedAd(const std::string& unitId) { Load(unitId, true); }
bool AdMediation::IsInterstitialReady(const std::string& unitId) { return S().units[unitId].loaded; }
bool AdMediation::IsRewardedAdReady(const std::string& unitId) { return S().units[unitId].loaded; }
void AdMediation::ShowInterstitial(const std::string& unitId) { Show(unitId, false); }
void AdMediation::ShowRewardedAd(const std::string& unitId) { Show(unitId, true); }

void AdMediation::CreateBanner(const std::string& unitId) {
    Record({{"call", "create_banner"}, {"unit", unitId}, {"position", "BottomCenter"}});
    Unit& unit = S().units[unitId];
    unit.bannerCreated = true;
    // A new banner starts hidden, so ShowBanner has to follow creation. Creating an existing id
    // again hides it and queues one more load.
    unit.bannerVisible = false;
    const AdUnitScript script = Script(unitId);
    Later(script.LoadDelayFrames, [unitId] { BannerLoad(unitId, Script(unitId).Revenue, Script(unitId).FailLoad); });
}

void AdMediation::SetBannerBackgroundColor(const std::string& unitId, float r, float g, float b, float a) {
    Record({{"call", "banner_background"}, {"unit", unitId}, {"rgba", {r, g, b, a}}});
}

void AdMediation::StartBannerAutoRefresh(const std::string& unitId) {
    Record({{"call", "banner_start_refresh"}, {"unit", unitId}});
    Unit& unit = S().units[unitId];
    unit.bannerRefreshing = true;
    // Starting again restarts the full interval, which postpones the next refresh.
    unit.refreshCountdown = S().bannerRefreshFrames;
}

void AdMediation::StopBannerAutoRefresh(const std::string& unitId) {
    Record({{"call", "banner_stop_refresh"}, {"unit", unitId}});
    S().units[unitId].bannerRefreshing = false;
}

void AdMediation::ShowBanner(const std::string& unitId) {
    Record({{"call", "show_banner"}, {"unit", unitId}});
    S().units[unitId].bannerVisible = true;
}

void AdMediation::HideBanner(const std::string& unitId) {
    Record({{"call", "hide_banner"}, {"unit", unitId}});
    S().units[unitId].bannerVisible = false;
}

void AdMediation::DestroyBanner(const std::string& unitId) {
    Record({{"call", "destroy_banner"}, {"unit", unitId}});
    Unit& unit = S().units[unitId];
    // Loads already queued are not removed; the creation check in BannerLoad silences them.
    unit.bannerCreated = unit.bannerVisible = unit.bannerRefreshing = false;
}

bool AdMediation::IsBannerVisible(const std::string& unitId) { return S().units[unitId].bannerVisible; }
bool AdMediation::IsBannerCreated(const std::string& unitId) { return S().units[unitId].bannerCreated; }

// Read when InitializeSdk is called, so a countdown already running keeps its length.
void AdMediation::SetInitializeDelayFrames(int frames) { S().initDelay = frames; }
void AdMediation::SetUnitScript(const std::string& unitId, AdUnitScript script) {
    S().scripts[unitId] = std::move(script);
}

void AdMediation::ScheduleBannerLoad(const std::string& unitId, double revenue, bool fail) {
    Later(1, [unitId, revenue, fail] { BannerLoad(unitId, revenue, fail); });
}

int AdMediation::BannerRefreshFrames() { return S().bannerRefreshFrames; }
// Countdowns in progress finish at their old length and take the new value when they next reload.
void AdMediation::SetBannerRefreshFrames(int frames) { S().bannerRefreshFrames = frames; }
const std::vector<nlohmann::json>& AdMediation::Calls() { return S().calls; }

int AdMediation::CountCalls(const std::string& call, const std::string& unitId) {
    // An empty unitId counts the call across all units. The const lookup of "call" needs that key
    // to exist, which holds because each Record in this code supplies it.
    return static_cast<int>(std::count_if(S().calls.begin(), S().calls.end(), [&](const nlohmann::json& c) {
        return c["call"] == call && (unitId.empty() || c.value("unit", "") == unitId);
    }));
}

}  // namespace sdk
