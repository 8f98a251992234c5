/*
 * Runs the life cycle of rewarded and interstitial ads on top of the mediation SDK and reports
 * each step to analytics and the log. DOInitialization waits for the SDK, then CompleteInit
 * subscribes the event handlers, builds one slot per active ad unit and requests the first loads.
 * SDK events come back with a unit id, which is looked up in the slot list; a success resets the
 * slot's back-off, a failure schedules a delayed retry through a coroutine. Both formats share
 * this path and differ only in a FullScreenKind record. The slots' in-flight flags and the show
 * flags also feed the memory pressure gate, so code that changes them has to sync it afterwards.
 */
#include "services/ads/AdManager.h"

#include <algorithm>
#include <cmath>
#include <fstream>
#include <unistd.h>

#include <fmt/format.h>

#include "core/LogSystem.h"
#include "core/MemoryCleanupUtility.h"
#include "core/MemoryPressureGate.h"
#include "core/Utilities.h"
#include "data/core/DB_PlayerProgress.h"
#include "data/shop/DB_AdSettings.h"
#include "data/shop/DB_AdUnits.h"
#include "data/shop/DB_ShopNoAds.h"
#include "data/shop/DB_TestDevices.h"
#include "platform/engine/DateTime.h"
#include "platform/engine/HookSlot.h"
#include "platform/engine/ProcessState.h"
#include "platform/engine/SystemInfo.h"
#include "platform/engine/Time.h"
#include "platform/sdk/SocialSdk.h"
#include "services/analytics/AnalyticManager.h"
#include "services/rules/AdRules.h"
#include "ui/framework/FrameworkHooks.h"

namespace Vexa::Core::Managers {

using AnalyticsRules::AdFreeRules;
using AnalyticsRules::BannerAuctionRules;
using Core::Utilities::LogSystem;
using Game::Managers::AnalyticManager;

namespace {

// The framework's ad checkers ask the ad manager.
VEXA_LINKED_HOOK const bool kRewardedAdReady = (
    ::Vexa::UI::Core::FrameworkHooks::RewardedAdReady() =
        [] {
            // The manager is looked up at each call, so the hook can be installed before one
            // exists; until then the answer is false.
            const AdManager* ads = AdManager::Instance();
            return ads != nullptr && ads->IsRewardedAdReady();
        },
    true);

DB_AdSettings* Settings() { return DB_AdSettings::E_Default(); }
// Also serves as the null check: callers that test this first may dereference Settings()
// afterwards.
bool AdsEnabled() { return Settings() != nullptr && Settings()->Enabled(); }
bool NoAdsActive() {
    DB_ShopNoAds* noAds = DB_ShopNoAds::E_Default();
    return noAds != nullptr && noAds->IsActive();
}
bool LowRam() { return engine::SystemInfo::systemMemorySize() < AdManager::LOW_RAM_THRESHOLD_MB; }

const char* TypeName(eAdUnitType type) {
    switch (type) {
        case eAdUnitType::Rewarded: return "Rewarded";
        case eAdUnitType::Interstitial: return "Interstitial";
        case eAdUnitType::Banner: return "Banner";
    }
    // Reached only by a value outside the enum, which is then named as a rewarded ad.
    return "Rewarded";
}

bool EqualsIgnoreCase(const std::string& a, const std::string& b) {
    // The sizes must be compared first, since std::equal reads as many characters from b as a has.
    // The casts are needed because std::tolower is undefined for negative char values.
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
               return std::tolower(static_cast<unsigned char>(x)) == std::tolower(static_cast<unsigned char>(y));
           });
}

// Resident memory of the process, the closest figure to the engine's allocation counters here.
std::int64_t ResidentBytes() {
    std::ifstream statm("/proc/self/statm");
    std::int64_t pages = 0, resident = 0;
    // The first two numbers in statm are total and resident size, counted in pages. If the file
    // can't be read or parsed, the result is 0.
    if (!(statm >> pages >> resident)) return 0;
    // With 4096-byte pages, 51200 resident pages give 209715200 bytes, which AllocMB reports as
    // 200.
    return resident * static_cast<std::int64_t>(sysconf(_SC_PAGESIZE));
}

}  // namespace

AtomicEvent<const std::string&>& AdManager::OnAdDebugLog() {
    // The event is made on the first call and the static reference keeps it, so subscribers and
    // EmitAuctionLog reach the same object.
    static auto& event = engine::ProcessState::Make<AtomicEvent<const std::string&>>();
    return event;
}

// Start-up.

engine::Routine AdManager::DOInitialization() {
    LogSystem::Log(LOG_KEY, "Ad Manager Initialization Started.");
    // With ads off the routine yields once and ends without touching the SDK, so isSDKInitialized
    // stays as it was and CompleteInit has nothing to do.
    if (!AdsEnabled()) {
        co_yield nullptr;
        co_return;
    }
    // Subscribes before InitializeSdk so the event can't be missed, and only if no subscription is
    // active, so a repeated start doesn't add a second handler.
    if (!sdkInitSubscription.Active()) {
        engine::Ref<AdManager> self(this);
        sdkInitSubscription =
            sdk::AdMediation::OnSdkInitialized().SubscribeScoped([self](const sdk::SdkConfiguration& c) {
                if (AdManager* m = self.get()) m->OnSdkInitializedEvent(c);
            });
    }
    sdk::AdMediation::SetVerboseLogging(false);
    const int memory = engine::SystemInfo::systemMemorySize();
    if (memory < LOW_RAM_THRESHOLD_MB) {
        LogSystem::Log(LOG_KEY, fmt::format("Low RAM device detected ({0}MB < {1}MB). Applying mediation tuning.",
                                            memory, LOW_RAM_THRESHOLD_MB));
        sdk::AdMediation::SetExtraParameter("disable_b2b_ad_format_caching_for_dynamic_routing", "true");
    }
    sdk::AdMediation::InitializeSdk();
    const float start = engine::Time::realtimeSinceStartup();
    // Each pass yields, which gives the SDK event a chance to arrive and set the flag between two
    // checks.
    while (!isSDKInitialized) {
        if (engine::Time::realtimeSinceStartup() - start >= SDK_INIT_BUDGET_SECONDS) {
            LogSystem::LogWarning(LOG_KEY,
                                  fmt::format("SDK did not initialize within {:.0f}s; ads stay off this session.",
                                              SDK_INIT_BUDGET_SECONDS));
            // Dropping the subscription makes the time-out final for this start: an SDK that
            // becomes ready later no longer sets isSDKInitialized, so ads don't switch on in the
            // middle of the session.
            sdkInitSubscription.Reset();
            co_return;
        }
        LogSystem::Log(LOG_KEY, "Waiting for SDK to initialize...");
        co_yield nullptr;
    }
    co_yield nullptr;
}

void AdManager::OnSdkInitializedEvent(const sdk::SdkConfiguration&) {
    try {
        // Set before the calls that may throw, so an error in them is logged but doesn't leave
        // DOInitialization waiting until its time-out.
        isSDKInitialized = true;
        SetCrashlyticsAdContext("sdk_initialized");
        sdk::AdMediation::SetHasUserConsent(true);
    } catch (const std::exception& e) {
        LogSystem::LogError(LOG_KEY, std::string("Error in OnSdkInitializedEvent: ") + e.what());
    }
}

void AdManager::CompleteInit() {
    // AdsEnabled is tested here so that the Settings() calls further down may be dereferenced.
    if (!AdsEnabled() || !isSDKInitialized || isCompleteInitDone) return;
    // Set before the work starts, so a second call does nothing even if the setup threw.
    // UnregisterAllAds clears it and makes another run possible.
    isCompleteInitDone = true;
    try {
        // The engine here raises no low-memory notification; HandleLowMemory is reached directly.
        lowMemoryHooked = true;
        // Rewarded ads are set up for everyone, including players who bought the no-ads product or
        // are still in the ad-free period; only interstitials and banners depend on the check
        // below.
        InitializeRewardedAds();
        if (AdFreeRules::ShouldInitInterstitialAndBanner(NoAdsActive(), IsAdFreeActive())) {
            if (Settings()->InterstitialEnabled()) InitializeInterstitialAds();
            if (Settings()->BannerEnabled()) StartCoroutine(DOInitializeBannerAds());
        }
    } catch (const std::exception& e) {
        LogSystem::LogError(LOG_KEY, std::string("Error in CompleteInit: ") + e.what());
        return;
    }
    // The two privacy settings have a try block each, so a failure in the first doesn't keep the
    // second from being applied. An error in the ad setup above returns before both.
    try {
        sdk::SocialSdk::SetAdvertiserIdCollectionEnabled(true);
    } catch (const std::exception& e) {
        LogSystem::LogError(LOG_KEY, std::string("SetAdvertiserIdCollectionEnabled failed: ") + e.what());
    }
    try {
        sdk::AdMediation::SetDoNotSell(false);
    } catch (const std::exception& e) {
        LogSystem::LogError(LOG_KEY, std::string("SetDoNotSell failed: ") + e.what());
    }
}

void AdManager::InitializeRewardedAds() {
    // A repeated call keeps the existing subscriptions, since subscribing again would handle each
    // event twice. It only fills an empty slot list and requests what isn't ready.
    if (isRewardedInitialized) {
        if (rewardedSlots.empty()) BuildSlots(rewardedSlots, eAdUnitType::Rewarded);
        LoadAllRewarded();
        return;
    }
    engine::Ref<AdManager> self(this);
    auto& e = sdk::AdMediation::Rewarded();
    // Turns a member function into an event handler. The Ref is resolved at each event, and an
    // event that finds no manager is dropped.
    auto bind = [self](auto fn) {
        return [self, fn](const auto&... args) {
            if (AdManager* m = self.get()) (m->*fn)(args...);
        };
    };
    rewardedSubscriptions = {
        e.Loaded.SubscribeScoped(bind(&AdManager::OnRewardedAdLoadedEvent)),
        e.LoadFailed.SubscribeScoped(bind(&AdManager::OnRewardedAdLoadFailedEvent)),
        e.Displayed.SubscribeScoped(bind(&AdManager::OnRewardedAdDisplayedEvent)),
        e.Clicked.SubscribeScoped(bind(&AdManager::OnRewardedAdClickedEvent)),
        e.RevenuePaid.SubscribeScoped(bind(&AdManager::OnRewardedAdRevenuePaidEvent)),
        e.Hidden.SubscribeScoped(bind(&AdManager::OnRewardedAdHiddenEvent)),
        e.DisplayFailed.SubscribeScoped(bind(&AdManager::OnRewardedAdFailedToDisplayEvent)),
        e.ReceivedReward.SubscribeScoped(bind(&AdManager::OnRewardedAdReceivedRewardEvent)),
    };
    // Comes after the subscriptions so that the outcome of the first loads finds its handlers, and
    // before LoadAllRewarded, which walks the slots.
    BuildSlots(rewardedSlots, eAdUnitType::Rewarded);
    LoadAllRewarded();
    isRewardedInitialized = true;
}

void AdManager::InitializeInterstitialAds() {
    if (isInterstitialInitialized) {
        if (interSlots.empty()) BuildSlots(interSlots, eAdUnitType::Interstitial);
        LoadAllInterstitials();
        return;
    }
    engine::Ref<AdManager> self(this);
    auto& e = sdk::AdMediation::Interstitial();
    auto bind = [self](auto fn) {
        return [self, fn](const auto&... args) {
            if (AdManager* m = self.get()) (m->*fn)(args...);
        };
    };
    interSubscriptions = {
        e.Loaded.SubscribeScoped(bind(&AdManager::OnInterstitialLoadedEvent)),
        e.LoadFailed.SubscribeScoped(bind(&AdManager::OnInterstitialLoadFailedEvent)),
        e.Displayed.SubscribeScoped(bind(&AdManager::OnInterstitialDisplayedEvent)),
        e.Clicked.SubscribeScoped(bind(&AdManager::OnInterstitialClickedEvent)),
        e.RevenuePaid.SubscribeScoped(bind(&AdManager::OnInterstitialAdRevenuePaidEvent)),
        e.Hidden.SubscribeScoped(bind(&AdManager::OnInterstitialHiddenEvent)),
        e.DisplayFailed.SubscribeScoped(bind(&AdManager::OnInterstitialAdFailedToDisplayEvent)),
    };
    BuildSlots(interSlots, eAdUnitType::Interstitial);
    LoadAllInterstitials();
    // Both times are stamped with one and the same value, and only on a pass that subscribes; the
    // early return above leaves them alone, so a reload doesn't move them.
    const engine::DateTime now = engine::DateTime::Now();
    if (DB_AdSettings* s = Settings()) s->SetLastInterShownTime(now);
    if (DB_PlayerProgress* progress = DB_PlayerProgress::E_Default()) progress->SetLastSessionStartTime(now);
    isInterstitialInitialized = true;
}

// Slots.

std::vector<std::string> AdManager::GetActiveUnits(eAdUnitType type) const {
    std::vector<std::string> ids;
    DB_AdSettings* s = Settings();
    if (s == nullptr) return ids;
    // Units are taken in table order, which matters because the cut below keeps the first ones:
    // with four ids and an effective count of two, the last two rows are dropped.
    for (DB_AdUnits* row : s->AdUnits())
        if (row != nullptr && row->UnitType() == type && row->IsActive() && !row->DRDId().empty())
            ids.push_back(row->DRDId());
    const int keep = BannerAuctionRules::EffectiveUnitCount(s->AutoBidSystem(), LowRam(), static_cast<int>(ids.size()));
    // The count is raised to 0 before resize, because a negative number would turn into a huge
    // unsigned size.
    if (static_cast<int>(ids.size()) > keep) ids.resize(std::max(0, keep));
    return ids;
}

// Rebuilds the list from the active units while slots that remain keep their state, such as last
// revenue, retry count and a running retry. Slots of units that are no longer active are dropped.
// Pointers into the list are invalid after this call, so slots must be looked up again by id.
void AdManager::BuildSlots(std::vector<AdSlot>& list, eAdUnitType type) {
    std::vector<AdSlot> remembered;
    for (AdSlot& slot : list) {
        if (slot.AdUnitId.empty()) continue;
        // If an id occurs twice in the old list, the later slot replaces the earlier one, so the
        // lookup by id below has a single match.
        std::erase_if(remembered, [&](const AdSlot& r) { return r.AdUnitId == slot.AdUnitId; });
        remembered.push_back(std::move(slot));
    }
    list.clear();
    for (const std::string& id : GetActiveUnits(type)) {
        auto it = std::find_if(remembered.begin(), remembered.end(), [&](const AdSlot& r) { return r.AdUnitId == id; });
        if (it != remembered.end()) list.push_back(std::move(*it));
        else {
            AdSlot slot;
            slot.AdUnitId = id;
            list.push_back(std::move(slot));
        }
    }
    const DB_AdSettings* s = Settings();
    LogSystem::Log(LOG_KEY, fmt::format("Built {0} {1} slot(s). AutoBid={2}", list.size(), TypeName(type),
                                        s && s->AutoBidSystem() ? "True" : "False"));
}

// The pointer is good only until the list changes. Don't keep it across a yield; look the id up
// again.
AdManager::AdSlot* AdManager::FindSlot(std::vector<AdSlot>& list, const std::string& unitId) {
    auto it = std::find_if(list.begin(), list.end(), [&](const AdSlot& s) { return s.AdUnitId == unitId; });
    return it == list.end() ? nullptr : &*it;
}

// Loading.

void AdManager::LoadAllRewarded() {
    for (AdSlot& slot : rewardedSlots) {
        // A slot waiting for its retry is left to that retry. Otherwise every preload or reload
        // would break through the back-off, for example in the middle of a 64-second wait.
        if (slot.RetryRoutine) continue;
        if (!sdk::AdMediation::IsRewardedAdReady(slot.AdUnitId)) LoadRewardedSlot(&slot);
    }
}

void AdManager::LoadAllInterstitials() {
    for (AdSlot& slot : interSlots) {
        if (slot.RetryRoutine) continue;
        if (!sdk::AdMediation::IsInterstitialReady(slot.AdUnitId)) LoadInterstitialSlot(&slot);
    }
}

// Logs the reason when it can't load. Repeated calls are cheap: ready slots and waiting retries
// are skipped here, loads in flight in LoadSlot.
void AdManager::PreloadRewardedAd() {
    if (!isSDKInitialized) return LogSystem::Log(LOG_KEY, "SDK is not initialized yet. Cannot preload rewarded ad.");
    if (!AdsEnabled()) return LogSystem::Log(LOG_KEY, "Ads are disabled in settings.");
    LoadAllRewarded();
}

// What an interstitial and a rewarded slot differ in while loading.
struct AdManager::FullScreenKind {
    const char* label;    // in auction log lines
    const char* noun;     // in error lines
    const char* context;  // the crash reporter's ad context of a load
    // The two handler names are used only as text in error lines and don't select the code that
    // runs.
    const char* loadedHandler;
    const char* failedHandler;
    AnalyticManager::AdType adType;
    void (*load)(const std::string& unitId);
    // Picks the slot list in SlotsOf and the loader after a retry.
    bool interstitial;
};

// The values are matched to the fields by position, so a field added or moved in FullScreenKind
// has to change in both records.
const AdManager::FullScreenKind AdManager::kInterstitialKind{"Interstitial",
                                                             "interstitial",
                                                             "load_interstitial",
                                                             "OnInterstitialLoadedEvent",
                                                             "OnInterstitialLoadFailedEvent",
                                                             AnalyticManager::AdType::Interstitial,
                                                             &sdk::AdMediation::LoadInterstitial,
                                                             true};
const AdManager::FullScreenKind AdManager::kRewardedKind{"Rewarded",
                                                         "rewarded",
                                                         "load_rewarded",
                                                         "OnRewardedAdLoadedEvent",
                                                         "OnRewardedAdLoadFailedEvent",
                                                         AnalyticManager::AdType::RewardedVideo,
                                                         &sdk::AdMediation::LoadRewardedAd,
                                                         false};

std::vector<AdManager::AdSlot>& AdManager::SlotsOf(const FullScreenKind& kind) {
    return kind.interstitial ? interSlots : rewardedSlots;
}

void AdManager::LoadInterstitialSlot(AdSlot* slot) {
    // The check is made here as well as in the callers, because retries and the loops over the
    // slots come straight to this method.
    if (!isSDKInitialized) return LogSystem::Log(LOG_KEY, "SDK is not initialized yet.");
    LoadSlot(slot, kInterstitialKind);
}

void AdManager::LoadRewardedSlot(AdSlot* slot) {
    if (!isSDKInitialized) return;
    LoadSlot(slot, kRewardedKind);
}

// Requests one ad and returns at once; the result comes later through OnSlotLoaded or
// OnSlotLoadFailed, which clear the in-flight flag. Until then a second request for the same slot
// is only logged.
void AdManager::LoadSlot(AdSlot* slot, const FullScreenKind& kind) {
    if (slot == nullptr) return;
    if (slot->LoadInFlight)
        return EmitAuctionLog(std::string(kind.label) + " load SKIP (already in flight): " + ShortId(slot->AdUnitId));
    try {
        // Set before the SDK call so the gate already counts this load, and so an event raised
        // during the call itself would not have its cleared flag overwritten afterwards.
        slot->LoadInFlight = true;
        SyncMemoryPressureGate();
        SetCrashlyticsAdContext(kind.context);
        kind.load(slot->AdUnitId);
        EmitAuctionLog(std::string(kind.label) + " load REQ -> " + ShortId(slot->AdUnitId));
        if (AnalyticManager* a = AnalyticManager::Instance()) a->AdRequested(kind.adType);
    } catch (const std::exception& e) {
        // A throw means no event can be counted on to clear the flag, and a flag left set would
        // block this slot's later loads.
        slot->LoadInFlight = false;
        SyncMemoryPressureGate();
        LogSystem::LogError(LOG_KEY, fmt::format("Error while loading {} slot: {}", kind.noun, e.what()));
    }
}

void AdManager::OnInterstitialLoadedEvent(const std::string& unitId, const sdk::AdInfo& info) {
    OnSlotLoaded(kInterstitialKind, unitId, info);
}

void AdManager::OnRewardedAdLoadedEvent(const std::string& unitId, const sdk::AdInfo& info) {
    OnSlotLoaded(kRewardedKind, unitId, info);
}

void AdManager::OnInterstitialLoadFailedEvent(const std::string& unitId, const sdk::AdError& error) {
    OnSlotLoadFailed(kInterstitialKind, unitId, error);
}

void AdManager::OnRewardedAdLoadFailedEvent(const std::string& unitId, const sdk::AdError& error) {
    OnSlotLoadFailed(kRewardedKind, unitId, error);
}

void AdManager::OnSlotLoaded(const FullScreenKind& kind, const std::string& unitId, const sdk::AdInfo& info) {
    try {
        // The unit may have left the list since the request was made. Its slot state is then
        // skipped, but the log line and the analytics call are still made.
        if (AdSlot* slot = FindSlot(SlotsOf(kind), unitId)) {
            // A success ends the back-off series, so the next failure waits 2 seconds again.
            slot->RetryAttempt = 0;
            slot->LoadInFlight = false;
            slot->IsLoaded = true;
            slot->LastRevenue = info.Revenue;
        }
        SyncMemoryPressureGate();
        EmitAuctionLog(fmt::format("{0} LOADED {1}: {2} | mem={3}MB", kind.label, ShortId(unitId), FormatAdInfo(&info),
                                   AllocMB()));
        if (AnalyticManager* a = AnalyticManager::Instance()) a->AdLoaded(kind.adType, &info);
    } catch (const std::exception& e) {
        LogSystem::LogError(LOG_KEY, fmt::format("Error in {}: {}", kind.loadedHandler, e.what()));
    }
}

void AdManager::OnSlotLoadFailed(const FullScreenKind& kind, const std::string& unitId, const sdk::AdError& error) {
    try {
        EmitAuctionLog(std::string(kind.label) + " load FAILED " + ShortId(unitId) + ": " + error.Message);
        if (AnalyticManager* a = AnalyticManager::Instance()) a->AdLoadFailed(kind.adType, "", &error);
        // Cleared before MarkSlotFailed and the sync, so the gate sees the load as finished and
        // the later retry isn't skipped as already in flight.
        if (AdSlot* slot = FindSlot(SlotsOf(kind), unitId)) slot->LoadInFlight = false;
        MarkSlotFailed(kind, unitId);
        SyncMemoryPressureGate();
    } catch (const std::exception& e) {
        LogSystem::LogError(LOG_KEY, fmt::format("Error in {}: {}", kind.failedHandler, e.what()));
    }
}

// A unit that could not load or display is loaded again with back-off.
void AdManager::MarkSlotFailed(const FullScreenKind& kind, const std::string& unitId) {
    std::vector<AdSlot>& slots = SlotsOf(kind);
    if (AdSlot* slot = FindSlot(slots, unitId)) {
        slot->IsLoaded = false;
        // -1 marks a slot without a loaded ad; the snapshot prints it as it stands.
        slot->LastRevenue = -1;
        // A retry that is already waiting is kept, so several failures in a row don't restart its
        // delay or count as more attempts.
        if (!slot->RetryRoutine) ScheduleSlotRetry(slots, unitId, kind.interstitial);
    }
}

// Retries.

void AdManager::ScheduleSlotRetry(std::vector<AdSlot>& list, const std::string& unitId, bool interstitial) {
    // A manager that is gone or disabled starts no coroutine, so a late failure event during
    // shutdown doesn't revive the loading.
    if (!engine::IsLive(this) || !isActiveAndEnabled()) return;
    AdSlot* slot = FindSlot(list, unitId);
    if (slot == nullptr) return;
    if (slot->RetryRoutine) StopCoroutine(slot->RetryRoutine);
    slot->RetryRoutine = {};
    // The coroutine gets the address of the list, which is a member of the manager, and a copy of
    // the id. A slot pointer wouldn't survive a rebuild during the wait.
    slot->RetryRoutine = StartCoroutine(DORetryLoadSlot(&list, unitId, interstitial));
}

// The n-th retry since the last success waits 2^min(6, n) seconds of real time.
engine::Routine AdManager::DORetryLoadSlot(std::vector<AdSlot>* list, std::string unitId, bool interstitial) {
    AdSlot* slot = FindSlot(*list, unitId);
    if (slot == nullptr) co_return;
    // Counted before the wait, so the delays run 2, 4, 8, 16, 32 and 64 seconds and then stay at
    // 64.
    const int attempt = ++slot->RetryAttempt;
    co_yield engine::WaitForSecondsRealtime(std::pow(2.f, static_cast<float>(std::min(6, attempt))));
    // The list may have been rebuilt during the wait, so the old pointer can't be used; if the
    // unit is gone, the retry simply ends.
    slot = FindSlot(*list, unitId);
    if (slot == nullptr) co_return;
    // The handle must be cleared before loading: if this load fails too, MarkSlotFailed schedules
    // the next retry only when none is recorded.
    slot->RetryRoutine = {};
    if (interstitial) LoadInterstitialSlot(slot);
    else LoadRewardedSlot(slot);
}

void AdManager::StopSlotRetries(std::vector<AdSlot>& list) {
    for (AdSlot& slot : list) {
        if (slot.RetryRoutine) StopCoroutine(slot.RetryRoutine);
        slot.RetryRoutine = {};
    }
}

// Pause, low memory, gate.

void AdManager::OnApplicationPause(bool paused) {
    if (!isSDKInitialized) return;
    try {
        if (paused) {
            // Pausing drops waiting retries and forgets loads in flight. Without this, LoadAll
            // would pass over the slots with a retry on resume, and LoadSlot would skip those
            // whose result never arrived.
            StopSlotRetries(interSlots);
            StopSlotRetries(rewardedSlots);
            for (AdSlot& s : interSlots) s.LoadInFlight = false;
            for (AdSlot& s : rewardedSlots) s.LoadInFlight = false;
            SyncMemoryPressureGate();
            return;
        }
        // The back-off starts over after a pause: a unit that had reached 64 seconds waits 2
        // seconds after its next failure.
        for (AdSlot& s : interSlots) s.RetryAttempt = 0;
        for (AdSlot& s : rewardedSlots) s.RetryAttempt = 0;
        // The order of the tests matters: AdsEnabled confirms that the settings exist before they
        // are dereferenced. Interstitials are gated as in CompleteInit, because the player may
        // have bought no-ads or left the ad-free period in the meantime.
        if (AdsEnabled() && Settings()->InterstitialEnabled() &&
            AdFreeRules::ShouldInitInterstitialAndBanner(NoAdsActive(), IsAdFreeActive()))
            LoadAllInterstitials();
        if (AdsEnabled()) LoadAllRewarded();
    } catch (const std::exception& e) {
        LogSystem::LogError(LOG_KEY, std::string("Error in OnApplicationPause: ") + e.what());
    }
}

// Works out the whole state from the slots and show flags each time and keeps no count of its own,
// so an extra call does no harm. One loading slot is enough to report its format as in flight; an
// empty list reports none.
void AdManager::SyncMemoryPressureGate() {
    const bool interInFlight =
        std::any_of(interSlots.begin(), interSlots.end(), [](const AdSlot& s) { return s.LoadInFlight; });
    const bool rewardedInFlight =
        std::any_of(rewardedSlots.begin(), rewardedSlots.end(), [](const AdSlot& s) { return s.LoadInFlight; });
    MemoryPressureGate::UpdateAdState(isFullscreenAdVisible, interInFlight, rewardedInFlight, isInterstitialShowPending,
                                      isRewardedShowPending);
}

void AdManager::ClearFullscreenAdState() {
    isFullscreenAdVisible = false;
    isInterstitialShowPending = false;
    isRewardedShowPending = false;
    SyncMemoryPressureGate();
}

void AdManager::HandleLowMemory() {
    try {
        lowMemoryWarningCount += 1;
        EmitAuctionLog(fmt::format("!! LOW MEMORY WARNING #{0} | {1}", lowMemoryWarningCount, GetMemoryInfo()));
        if (AnalyticManager* a = AnalyticManager::Instance()) a->SendCrashlyticsLowMemoryWarning(lowMemoryWarningCount);
        const bool running = lowMemoryCleanupRoutine && engine::RoutineScheduler::IsRunning(lowMemoryCleanupRoutine);
        // Each warning is counted, logged and reported, but a cleanup starts only if none is
        // running and the cooldown has passed since the last one began.
        if (!running && engine::Time::unscaledTime() - lastLowMemoryCleanupTime >= LOW_MEMORY_CLEANUP_COOLDOWN)
            lowMemoryCleanupRoutine = StartCoroutine(DOLowMemoryCleanup());
    } catch (const std::exception& e) {
        LogSystem::LogError(LOG_KEY, std::string("Error in HandleLowMemory: ") + e.what());
    }
}

engine::Routine AdManager::DOLowMemoryCleanup() {
    // Stamped at the start, so the cooldown includes the time the cleanup itself takes.
    lastLowMemoryCleanupTime = engine::Time::unscaledTime();
    co_yield MemoryCleanupUtility::CleanupCoroutine();
    lowMemoryCleanupRoutine = {};
}

void AdManager::SetCrashlyticsAdContext(const std::string& name) {
    AnalyticManager* a = AnalyticManager::Instance();
    if (a == nullptr) return;
    auto maxAttempt = [](const std::vector<AdSlot>& list) {
        int best = 0;
        // The report carries the worst slot: attempts of 1, 3 and 0 are sent as 3, and an empty
        // list as 0.
        for (const AdSlot& s : list) best = std::max(best, s.RetryAttempt);
        return best;
    };
    auto anyInFlight = [](const std::vector<AdSlot>& list) {
        return std::any_of(list.begin(), list.end(), [](const AdSlot& s) { return s.LoadInFlight; });
    };
    a->SendCrashlyticsAdContext(name, maxAttempt(interSlots), maxAttempt(rewardedSlots), anyInFlight(interSlots),
                                anyInFlight(rewardedSlots));
}

// Rules.

bool AdManager::IsAdFreeActive() const {
    const DB_AdSettings* s = Settings();
    const DB_PlayerProgress* p = DB_PlayerProgress::E_Default();
    // Without settings or progress the player doesn't count as ad-free. The three methods below
    // answer the same way.
    if (s == nullptr || p == nullptr) return false;
    // Days are fractional and measured from the first login: 36 hours count as 1.5.
    const double days = (engine::DateTime::Now() - p->FirstLoginTime()).TotalDays();
    return AdFreeRules::IsAdFreeActive(s->AdFreeDays(), p->FirstLoginTime().Year(), days, s->AdFreePlaytimeMinutes(),
                                       p->PlayTimeMinute(), s->AdFreeLevels(), p->ActualLevelIndex());
}

bool AdManager::IsAdFreeDaysActive() const {
    const DB_AdSettings* s = Settings();
    const DB_PlayerProgress* p = DB_PlayerProgress::E_Default();
    if (s == nullptr || p == nullptr) return false;
    const double days = (engine::DateTime::Now() - p->FirstLoginTime()).TotalDays();
    const bool active = AdFreeRules::IsDaysGateActive(s->AdFreeDays(), p->FirstLoginTime().Year(), days);
    LogSystem::Log(LOG_KEY, fmt::format("AdFree days gate: days={0}, firstLoginYear={1}, daysSince={2}, active={3}",
                                        s->AdFreeDays(), p->FirstLoginTime().Year(), days, active ? "True" : "False"));
    return active;
}

bool AdManager::IsAdFreeLevelsActive() const {
    const DB_AdSettings* s = Settings();
    const DB_PlayerProgress* p = DB_PlayerProgress::E_Default();
    if (s == nullptr || p == nullptr) return false;
    LogSystem::Log(LOG_KEY, fmt::format("Current Level Index: {0}, Ad Free Levels: {1}", p->ActualLevelIndex(),
                                        s->AdFreeLevels()));
    return AdFreeRules::IsLevelsGateActive(p->ActualLevelIndex(), s->AdFreeLevels());
}

bool AdManager::IsAdFreePlaytimeActive() const {
    const DB_AdSettings* s = Settings();
    const DB_PlayerProgress* p = DB_PlayerProgress::E_Default();
    if (s == nullptr || p == nullptr) return false;
    const bool active = AdFreeRules::IsPlaytimeGateActive(p->PlayTimeMinute(), s->AdFreePlaytimeMinutes());
    LogSystem::Log(LOG_KEY, fmt::format("AdFree playtime gate: playtime={0}, threshold={1}, active={2}",
                                        p->PlayTimeMinute(), s->AdFreePlaytimeMinutes(), active ? "True" : "False"));
    return active;
}

bool AdManager::AmITestUser() const {
    try {
        const std::string id = Core::Utilities::Utilities::GetAdvertisingId();
        LogSystem::Log(LOG_KEY, "Advertising ID: " + id);
        // An empty id must stop here, or it would match a test device row whose own id is empty.
        if (id.empty()) return false;
        return DB_TestDevices::FindEntity([&](DB_TestDevices* row) { return EqualsIgnoreCase(row->IDFA(), id); }) !=
               nullptr;
    } catch (const std::exception& e) {
        LogSystem::LogError(LOG_KEY, std::string("Error in AmITestUser: ") + e.what());
        // An error counts as not being a test user, which keeps the mediation debugger closed.
        return false;
    }
}

// There is no editor build of this game, so only listed test devices are debug users.
bool AdManager::IsDebugUser() const { return AmITestUser(); }

void AdManager::ShowMediationDebugger() {
    if (!IsDebugUser()) return LogSystem::Log(LOG_KEY, "Mediation Debugger denied (not a debug user)");
    try {
        sdk::AdMediation::ShowMediationDebugger();
    } catch (const std::exception& e) {
        LogSystem::LogError(LOG_KEY, std::string("ShowMediationDebugger failed: ") + e.what());
    }
}

bool AdManager::IsRewardedAdReady() const {
    if (!engine::Application::isPlaying()) return false;
    // Asks the SDK about each unit and doesn't rely on the slots' IsLoaded flag. One ready unit is
    // enough; without slots the answer is false.
    return std::any_of(rewardedSlots.begin(), rewardedSlots.end(),
                       [](const AdSlot& s) { return sdk::AdMediation::IsRewardedAdReady(s.AdUnitId); });
}

bool AdManager::IsInterReady() const {
    if (!engine::Application::isPlaying()) return false;
    return std::any_of(interSlots.begin(), interSlots.end(),
                       [](const AdSlot& s) { return sdk::AdMediation::IsInterstitialReady(s.AdUnitId); });
}

// Life.

void AdManager::UnRegisterRewardedAds() {
    // Assigning an empty value drops the scoped subscriptions. The slots stay, so a later
    // initialization can carry their last revenue over.
    rewardedSubscriptions = {};
    StopSlotRetries(rewardedSlots);
    // Lets the next InitializeRewardedAds subscribe again; with the flag still set it would load
    // ads without any handlers.
    isRewardedInitialized = false;
}

void AdManager::UnRegisterInterstitialAds() {
    interSubscriptions = {};
    StopSlotRetries(interSlots);
    isInterstitialInitialized = false;
}

void AdManager::UnRegisterBannerAds() { bannerSubscriptions = {}; }

void AdManager::UnregisterAllAds() {
    sdkInitSubscription.Reset();
    UnRegisterRewardedAds();
    UnRegisterBannerAds();
    UnRegisterInterstitialAds();
    // isSDKInitialized isn't reset, so CompleteInit can run again without waiting for the SDK a
    // second time.
    isCompleteInitDone = false;
}

void AdManager::OnDisable() {
    LogSystem::Log(LOG_KEY, "OnDisable");
    UnregisterAllAds();
    lowMemoryHooked = false;
    StopSlotRetries(interSlots);
    StopSlotRetries(rewardedSlots);
    // Stopping the routine from outside skips its last line, so the handle is cleared here.
    if (lowMemoryCleanupRoutine) StopCoroutine(lowMemoryCleanupRoutine);
    lowMemoryCleanupRoutine = {};
    isRewardedShowPending = isFullscreenAdVisible = isInterstitialShowPending = false;
    // Comes last, so the gate doesn't go on reporting an ad on screen or a pending show after the
    // manager is disabled.
    SyncMemoryPressureGate();
}

void AdManager::OnDestroy() {
    LogSystem::Log(LOG_KEY, "OnDestroy");
    UnregisterAllAds();
    lowMemoryHooked = false;
    isRewardedShowPending = isFullscreenAdVisible = isInterstitialShowPending = false;
    SyncMemoryPressureGate();
}

// Debug log, formatting, snapshot.

void AdManager::EmitAuctionLog(const std::string& message) const {
    LogSystem::Log(LOG_KEY, message);
    // The line is logged in either case; the event is raised only for listeners.
    if (!OnAdDebugLog().HasSubscribers()) return;
    try {
        OnAdDebugLog().Invoke(message);
    } catch (const std::exception& e) {
        LogSystem::LogError(LOG_KEY, std::string("OnAdDebugLog handler threw: ") + e.what());
    }
}

std::string AdManager::ShortId(const std::string& id) {
    if (id.empty()) return "?";
    // Used for log lines only. Two units that share their first six characters look alike there,
    // so never use the result for a lookup.
    return id.size() > 6 ? id.substr(0, 6) : id;
}

std::string AdManager::FormatAdInfo(const sdk::AdInfo* info) {
    if (info == nullptr) return "(no adInfo)";
    // Revenue is rounded to five decimals, so 0.0123456 appears as rev=0.01235.
    std::string text = fmt::format("net={0} rev={1:.5f}({2}) lat={3}ms", info->NetworkName, info->Revenue,
                                   info->RevenuePrecision, info->LatencyMillis);
    if (!info->DspName.empty()) text += " dsp=" + info->DspName;
    if (!info->CreativeIdentifier.empty()) text += " creative=" + info->CreativeIdentifier;
    return text;
}

int AdManager::AllocMB() { return static_cast<int>(ResidentBytes() / 1048576); }

std::string AdManager::GetMemoryInfo() const {
    const int mb = AllocMB();
    // The four memory labels carry the same figure, the resident size in whole megabytes, so
    // differences between them can't be expected.
    return fmt::format("mono={0}MB alloc={1}MB reserved={2}MB gc={3}MB ", mb, mb, mb, mb) +
           fmt::format("sysRAM={0}MB lowMemWarns={1}", engine::SystemInfo::systemMemorySize(), lowMemoryWarningCount);
}

std::string AdManager::GetAuctionSnapshot() const {
    const DB_AdSettings* s = Settings();
    std::string text = std::string("AutoBid=") + (s && s->AutoBidSystem() ? "True" : "False") + "\n";
    text += "MEM: " + GetMemoryInfo() + "\n";
    // Appends one section to text. The kind number picks the source of ready: the SDK for 0 and 1,
    // the slot's own flag for 2, which also prints the average revenue.
    auto block = [&](const char* label, const std::vector<AdSlot>& slots, int kind) {
        text += std::string("[") + label + "] ";
        if (slots.empty()) {
            text += "(no active units)\n";
            return;
        }
        text += "\n";
        for (const AdSlot& slot : slots) {
            const bool ready = kind == 0   ? sdk::AdMediation::IsInterstitialReady(slot.AdUnitId)
                               : kind == 1 ? sdk::AdMediation::IsRewardedAdReady(slot.AdUnitId)
                                           : slot.IsLoaded;
            text += fmt::format("  {0} rev={1:.4f} ready={2} inFlight={3}", ShortId(slot.AdUnitId), slot.LastRevenue,
                                ready ? "True" : "False", slot.LoadInFlight ? "True" : "False");
            if (kind == 2) {
                text += fmt::format(" avg={0:.5f}", slot.AvgRevenue);
                // The pointer-like value is tested before it is read, so no line is marked when no
                // banner is visible.
                if (currentVisibleBannerId && *currentVisibleBannerId == slot.AdUnitId) text += " <visible>";
            }
            text += "\n";
        }
    };
    block("Interstitial", interSlots, 0);
    block("Rewarded", rewardedSlots, 1);
    block("Banner", bannerSlots, 2);
    return text;
}

void AdManager::TestRebuildSlots(eAdUnitType type) {
    if (type == eAdUnitType::Interstitial) {
        // Waiting retries are stopped first, since LoadAllInterstitials would skip a slot that
        // carried its retry over into the new list.
        StopSlotRetries(interSlots);
        BuildSlots(interSlots, type);
        // Loads only if the handlers are subscribed; without them nothing would clear the
        // in-flight flags. Rewarded slots follow the same rule, and a banner type does nothing
        // here.
        if (isInterstitialInitialized) LoadAllInterstitials();
        EmitAuctionLog(fmt::format("Rebuilt interstitial slots: {0} unit(s).", interSlots.size()));
    } else if (type == eAdUnitType::Rewarded) {
        StopSlotRetries(rewardedSlots);
        BuildSlots(rewardedSlots, type);
        if (isRewardedInitialized) LoadAllRewarded();
        EmitAuctionLog(fmt::format("Rebuilt rewarded slots: {0} unit(s).", rewardedSlots.size()));
    }
}

void AdManager::TestLoadAll(eAdUnitType type) {
    switch (type) {
        // Both initializers may be called repeatedly: the first call subscribes and loads, later
        // ones only request what is missing. The banner has its own check, so an existing one
        // isn't created twice.
        case eAdUnitType::Rewarded: InitializeRewardedAds(); break;
        case eAdUnitType::Interstitial: InitializeInterstitialAds(); break;
        case eAdUnitType::Banner:
            if (!isBannerCreated) StartCoroutine(DOInitializeBannerAds());
            break;
    }
}

}  // namespace Vexa::Core::Managers
