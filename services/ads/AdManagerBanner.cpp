// The banner side of the ad manager: one view per banner unit, a moving average of the revenue
// each unit reports with its loads, and the auction that puts the best unit on screen.
#include <algorithm>

#include <fmt/format.h>

#include "core/EventManager.h"
#include "core/LogSystem.h"
#include "data/core/DB_EventBus.h"
#include "data/shop/DB_AdSettings.h"
#include "data/shop/DB_ShopNoAds.h"
#include "game/boot/GameManager.h"
#include "platform/engine/Time.h"
#include "services/ads/AdManager.h"
#include "services/analytics/AnalyticManager.h"
#include "services/rules/AdRules.h"

namespace Vexa::Core::Managers {

using AnalyticsRules::AdFreeRules;
using AnalyticsRules::BannerAuctionRules;
using AnalyticsRules::BannerGateInput;
using AnalyticsRules::eBannerGateReason;
using AnalyticsRules::InterstitialGateRules;
using Core::Utilities::LogSystem;
using Game::Managers::AnalyticManager;
using Game::Managers::GameManager;

namespace {

// Upper limit, in seconds of unscaled time, on waiting for the game manager to finish booting
// before banner set-up is given up.
constexpr float BootWaitSeconds = 30.f;
// Upper limit, in unscaled seconds, on waiting for a loaded banner once the set-up routine has
// ended.
constexpr float FirstLoadWaitSeconds = 10.f;

// A missing settings row counts as ads disabled, so callers need no null check of their own.
bool AdsEnabled() {
    const DB_AdSettings* s = DB_AdSettings::E_Default();
    return s != nullptr && s->Enabled();
}
// A missing row means no purchase is active, so it doesn't block banners by itself.
bool NoAdsActive() {
    DB_ShopNoAds* noAds = DB_ShopNoAds::E_Default();
    return noAds != nullptr && noAds->IsActive();
}

// Turns a refusal by the banner gate into its log line. Reasons without a text of their own fall
// through to the rule library's name for them.
std::string BannerGateSkipMessage(eBannerGateReason reason) {
    switch (reason) {
        case eBannerGateReason::SdkNotInitialized: return "Banner SHOW skip: SDK not initialized.";
        case eBannerGateReason::TestModeDisabled: return "Banner SHOW skip: disabled by Debugger (Test Mode).";
        case eBannerGateReason::AdsDisabled: return "Banner SHOW skip: Ads disabled in settings (Enabled=false).";
        case eBannerGateReason::BannerDisabled: return "Banner SHOW skip: BannerEnabled=false in settings.";
        case eBannerGateReason::NoAdsPurchase: return "Banner SHOW skip: No-Ads purchase active.";
        case eBannerGateReason::AdFreePeriod: return "Banner SHOW skip: Ad-Free period active.";
        default: return "Banner SHOW skip: " + std::string(AnalyticsRules::ReasonName(reason));
    }
}

// Does nothing when the event key or the event manager is absent, so banner callbacks can raise
// events without checking for either.
void RaiseBus(DB_EventBus* key) {
    if (key != nullptr && EventManager::HasInstance()) EventManager::TriggerEvent(key, nullptr);
}

// A missing game manager reads as not booted, which keeps the waiting routine polling until its
// time limit.
bool BootFinished() {
    GameManager* game = GameManager::Instance();
    return game != nullptr && game->InitState == GameManager::eInitState::Initialized;
}

}  // namespace

// Polls once per frame until boot finishes or the limit passes. At 0.02 s per frame the limit is
// reached after about 1500 frames. Unscaled time keeps the count moving even when the game's time
// scale is zero.
engine::Routine AdManager::DOInitializeBannerAds() {
    float elapsed = 0.f;
    while (!BootFinished() && elapsed < BootWaitSeconds) {
        elapsed += engine::Time::unscaledDeltaTime();
        co_yield nullptr;
    }
    // The loop can end for either cause, so boot is tested again: if it finishes on the very frame
    // that uses up the limit, set-up still goes ahead.
    if (!BootFinished()) {
        EmitAuctionLog("Banner init SKIP: GameManager init timeout.");
        co_return;
    }
    // This wait applies even when boot was already finished, so banner views are not created in
    // the middle of the frame that started the routine.
    co_yield engine::WaitForEndOfFrame{};
    InitializeBannerAds();
}

// Sets banners up, then shows one as soon as any unit has loaded. It learns nothing about how
// set-up ended, so after a boot timeout or a refused set-up it still polls for the load limit: at
// worst about 30 + 10 = 40 seconds before it ends without showing anything.
engine::Routine AdManager::DORenableBanner() {
    co_yield DOInitializeBannerAds();
    float left = FirstLoadWaitSeconds;
    while (left > 0.f) {
        // Checked before the first wait, so banners that are already created and loaded are shown
        // without a further frame of delay.
        if (isBannerLoaded) {
            ShowBanner();
            co_return;
        }
        left -= engine::Time::unscaledDeltaTime();
        co_yield nullptr;
    }
}

// Builds the slots, creates one view per slot and joins the service's events. Repeated calls are
// harmless while banners exist, because the created flag ends them early; DestroyBanner clears
// that flag, which lets a later call build everything again.
void AdManager::InitializeBannerAds() {
    try {
        if (isBannerCreated) return LogSystem::Log(LOG_KEY, "Banner is already created.");
        if (!isSDKInitialized) return LogSystem::Log(LOG_KEY, "SDK is not initialized yet.");
        // In test mode the debugger's banner switch replaces the settings check, so banners can be
        // created even with ads disabled in the settings.
        if (isTestModeEnabled) {
            if (!isBannerTestEnabled)
                return LogSystem::Log(LOG_KEY, "Banner Ads are disabled by Debugger (Test Mode).");
        } else if (!AdsEnabled()) {
            return LogSystem::Log(LOG_KEY, "Ads are disabled in settings.");
        }
        LogSystem::Log(LOG_KEY, "Initialize Banner Ads");
        BuildSlots(bannerSlots, eAdUnitType::Banner);
        // The slot list has just been rebuilt, so an id remembered from the previous set must not
        // count as the banner on screen.
        currentVisibleBannerId.reset();
        for (AdSlot& slot : bannerSlots) {
            sdk::AdMediation::CreateBanner(slot.AdUnitId);
            sdk::AdMediation::SetBannerBackgroundColor(slot.AdUnitId, 0.f, 0.f, 0.f, 1.f);
            slot.Created = true;
            EmitAuctionLog("Banner create REQ -> " + ShortId(slot.AdUnitId));
        }
        if (bannerSlots.empty()) EmitAuctionLog("Banner init: no active banner units in DB.");
        // All six subscriptions are assigned together, so the first one stands for the whole
        // array. DestroyBanner leaves them joined; without this test, creating banners again would
        // join them a second time.
        if (!bannerSubscriptions[0].Active()) {
            engine::Ref<AdManager> self(this);
            // Adapts a member function to an event handler. It holds an engine reference instead
            // of a bare pointer, and the event is dropped if the manager no longer exists when it
            // arrives.
            auto bind = [self](auto fn) {
                return [self, fn](const auto&... args) {
                    if (AdManager* m = self.get()) (m->*fn)(args...);
                };
            };
            auto& e = sdk::AdMediation::Banner();
            bannerSubscriptions = {
                e.Loaded.SubscribeScoped(bind(&AdManager::OnBannerAdLoadedEvent)),
                e.LoadFailed.SubscribeScoped(bind(&AdManager::OnBannerAdLoadFailedEvent)),
                e.Clicked.SubscribeScoped(bind(&AdManager::OnBannerAdClickedEvent)),
                e.RevenuePaid.SubscribeScoped(bind(&AdManager::OnBannerAdRevenuePaidEvent)),
                e.Expanded.SubscribeScoped(
                    [](const std::string&, const sdk::AdInfo&) { LogSystem::Log(LOG_KEY, "Banner Expanded"); }),
                e.Collapsed.SubscribeScoped(
                    [](const std::string&, const sdk::AdInfo&) { LogSystem::Log(LOG_KEY, "Banner Collapsed"); }),
            };
        }
        // With no active units the flag stays false, so a later call may try again.
        isBannerCreated = !bannerSlots.empty();
    } catch (const std::exception& e) {
        LogSystem::LogError(LOG_KEY, std::string("Error in InitializeBannerAds: ") + e.what());
    }
}

// Asks the gate first, then either starts the auction or, if no view exists yet, schedules set-up.
// The scheduled routine calls back here once a unit has loaded.
void AdManager::ShowBanner() {
    try {
        const DB_AdSettings* s = DB_AdSettings::E_Default();
        BannerGateInput in;
        in.SdkInitialized = isSDKInitialized;
        in.TestMode = isTestModeEnabled;
        in.BannerTestEnabled = isBannerTestEnabled;
        // Without a settings row both switches go to the gate as false.
        in.AdsEnabled = s != nullptr && s->Enabled();
        in.BannerEnabled = s != nullptr && s->BannerEnabled();
        in.NoAdsActive = NoAdsActive();
        in.AdFreeActive = IsAdFreeActive();
        const eBannerGateReason reason = InterstitialGateRules::EvaluateBanner(in);
        if (reason != eBannerGateReason::Allowed) return EmitAuctionLog(BannerGateSkipMessage(reason));
        if (!isBannerCreated) {
            EmitAuctionLog("Banner not created yet. Scheduling init+show.");
            StartCoroutine(DORenableBanner());
            return;
        }
        // Set before the auction on purpose: if nothing is loaded yet, the auction ends without a
        // winner, and the load handler uses this flag to run it again when the first banner
        // arrives.
        isBannerShown = true;
        // Refresh runs for every created view, not just the winner, so hidden units keep loading
        // and reporting the revenue the auction compares.
        for (const AdSlot& slot : bannerSlots)
            if (slot.Created) sdk::AdMediation::StartBannerAutoRefresh(slot.AdUnitId);
        RefreshBannerWinner();
    } catch (const std::exception& e) {
        LogSystem::LogError(LOG_KEY, std::string("Error in ShowBanner: ") + e.what());
    }
}

// Picks the best slot and puts it on screen if the switch rule agrees. It runs from ShowBanner and
// after each load while banners are meant to be shown.
void AdManager::RefreshBannerWinner() {
    try {
        // Two parallel lists in slot order, so the index returned by the rule is also the index
        // into bannerSlots.
        std::vector<double> averages;
        std::vector<bool> loaded;
        for (const AdSlot& s : bannerSlots) {
            averages.push_back(s.AvgRevenue);
            loaded.push_back(s.IsLoaded);
        }
        const int best = BannerAuctionRules::PickBestIndex(averages, loaded);
        if (best < 0) return EmitAuctionLog("Banner SHOW pending: no loaded banner yet (will show on load).");
        const AdSlot& winner = bannerSlots[static_cast<std::size_t>(best)];
        // The winner is already on screen, so neither the service nor the switch time is touched.
        // HideBanner and DestroyBanner clear the id, otherwise the same unit could not be shown
        // again after them.
        if (currentVisibleBannerId && *currentVisibleBannerId == winner.AdUnitId) return;
        const AdSlot* visible = currentVisibleBannerId ? FindSlot(bannerSlots, *currentVisibleBannerId) : nullptr;
        const float now = engine::Time::realtimeSinceStartup();
        // The rule receives whether a banner is up, whether it is still loaded, both averages and
        // the seconds since the last switch. With A visible at 0.002, B winning at 0.003 and the
        // last switch 12 s ago, it gets true, true, 0.002, 0.003, 12. An average of -1 stands for
        // no visible slot.
        if (!BannerAuctionRules::ShouldSwitchBanner(
                currentVisibleBannerId && !currentVisibleBannerId->empty(), visible != nullptr && visible->IsLoaded,
                visible ? visible->AvgRevenue : -1, winner.AvgRevenue, now - lastBannerSwitchTime))
            return;
        // Hides every other created view, not just the last known one, so two banners can't
        // overlap.
        for (const AdSlot& s : bannerSlots)
            if (s.Created && s.AdUnitId != winner.AdUnitId) sdk::AdMediation::HideBanner(s.AdUnitId);
        sdk::AdMediation::ShowBanner(winner.AdUnitId);
        currentVisibleBannerId = winner.AdUnitId;
        lastBannerSwitchTime = now;
        EmitAuctionLog(fmt::format("Banner winner -> {0} avg={1:.5f} last={2:.5f}", ShortId(winner.AdUnitId),
                                   winner.AvgRevenue, winner.LastRevenue));
    } catch (const std::exception& e) {
        LogSystem::LogError(LOG_KEY, std::string("Error in RefreshBannerWinner: ") + e.what());
    }
}

// Stops refresh and hides all views but keeps the slots, their loaded flags and their averages, so
// a later ShowBanner can pick a winner at once.
void AdManager::HideBanner() {
    try {
        if (!isSDKInitialized) return LogSystem::Log(LOG_KEY, "SDK is not initialized yet.");
        if (!AdsEnabled()) return LogSystem::Log(LOG_KEY, "Ads are disabled in settings.");
        for (const AdSlot& s : bannerSlots) {
            if (!s.Created) continue;
            sdk::AdMediation::StopBannerAutoRefresh(s.AdUnitId);
            sdk::AdMediation::HideBanner(s.AdUnitId);
        }
        currentVisibleBannerId.reset();
        isBannerShown = false;
    } catch (const std::exception& e) {
        LogSystem::LogError(LOG_KEY, std::string("Error in HideBanner: ") + e.what());
    }
}

// Tears down the views and returns each slot to its initial values, so revenue history is lost and
// the averages start afresh.
void AdManager::DestroyBanner() {
    try {
        if (!isSDKInitialized) return LogSystem::Log(LOG_KEY, "SDK is not initialized yet.");
        if (!AdsEnabled()) return LogSystem::Log(LOG_KEY, "Ads are disabled in settings.");
        for (AdSlot& s : bannerSlots) {
            if (s.Created) sdk::AdMediation::DestroyBanner(s.AdUnitId);
            s.IsLoaded = false;
            s.Created = false;
            s.LastRevenue = -1;
            s.AvgRevenue = -1;
        }
        // State is cleared before the event and the callback go out, so listeners that query the
        // manager already see no banner.
        isBannerCreated = isBannerLoaded = isBannerShown = false;
        currentVisibleBannerId.reset();
        RaiseBus(DB_EventBus::E_OnBannerDestroy());
        if (ActionBannerDestroyed) ActionBannerDestroyed();
    } catch (const std::exception& e) {
        LogSystem::LogError(LOG_KEY, std::string("Error in DestroyBanner: ") + e.what());
    }
}

// True while at least one unit is loaded, false for an empty list. If A fails while B is still
// loaded, the result stays true.
void AdManager::RecomputeBannerLoaded() {
    isBannerLoaded = std::any_of(bannerSlots.begin(), bannerSlots.end(), [](const AdSlot& s) { return s.IsLoaded; });
}

void AdManager::OnBannerAdLoadedEvent(const std::string& unitId, const sdk::AdInfo& info) {
    try {
        AdSlot* slot = FindSlot(bannerSlots, unitId);
        if (slot != nullptr) {
            slot->IsLoaded = true;
            // The average is updated from its previous value, which is -1 for a slot that has had
            // no load yet.
            slot->LastRevenue = info.Revenue;
            slot->AvgRevenue =
                BannerAuctionRules::UpdateEma(slot->AvgRevenue, info.Revenue, BannerAuctionRules::EmaAlpha);
        }
        // Must precede the notifications below, so listeners asking whether a banner is loaded get
        // the new answer. A unit id without a slot changes no state but is still logged, with
        // average -1, and announced.
        RecomputeBannerLoaded();
        EmitAuctionLog(fmt::format("Banner LOADED {0}: {1} avg={2:.5f}", ShortId(unitId), FormatAdInfo(&info),
                                   slot ? slot->AvgRevenue : -1.0));
        RaiseBus(DB_EventBus::E_OnBannerLoad());
        if (AnalyticManager* a = AnalyticManager::Instance()) a->AdLoaded(AnalyticManager::AdType::Banner, &info);
        if (ActionBannerLoaded) ActionBannerLoaded();
        // Comes last, when the new average is in place. While banners are hidden, a load only
        // updates the figures.
        if (isBannerShown) RefreshBannerWinner();
    } catch (const std::exception& e) {
        LogSystem::LogError(LOG_KEY, std::string("Error in OnBannerAdLoadedEvent: ") + e.what());
    }
}

void AdManager::OnBannerAdLoadFailedEvent(const std::string& unitId, const sdk::AdError& error) {
    try {
        EmitAuctionLog("Banner load FAILED " + ShortId(unitId) + ": " + error.Message);
        if (AnalyticManager* a = AnalyticManager::Instance())
            a->AdLoadFailed(AnalyticManager::AdType::Banner, "", &error);
        // The average is kept, so one failed load doesn't erase what the unit has earned so far.
        if (AdSlot* slot = FindSlot(bannerSlots, unitId)) {
            slot->IsLoaded = false;
            slot->LastRevenue = -1;
        }
        RecomputeBannerLoaded();
    } catch (const std::exception& e) {
        LogSystem::LogError(LOG_KEY, std::string("Error in OnBannerAdLoadFailedEvent: ") + e.what());
    }
}

void AdManager::OnBannerAdClickedEvent(const std::string& unitId, const sdk::AdInfo& info) {
    try {
        EmitAuctionLog("Banner CLICKED " + ShortId(unitId));
        if (AnalyticManager* a = AnalyticManager::Instance())
            a->AdClicked(AnalyticManager::AdType::Banner, "Banner", &info);
    } catch (const std::exception& e) {
        LogSystem::LogError(LOG_KEY, std::string("Error in OnBannerAdClickedEvent: ") + e.what());
    }
}

void AdManager::OnBannerAdRevenuePaidEvent(const std::string& unitId, const sdk::AdInfo& info) {
    try {
        // Only the last value changes. The average moves on loads alone, so a paid impression has
        // no effect on the auction.
        if (AdSlot* slot = FindSlot(bannerSlots, unitId)) slot->LastRevenue = info.Revenue;
        EmitAuctionLog("Banner REVENUE PAID " + ShortId(unitId) + ": " + FormatAdInfo(&info));
        if (AnalyticManager* a = AnalyticManager::Instance())
            a->AdRevenuePaid(AnalyticManager::AdType::Banner, "Banner", &info);
    } catch (const std::exception& e) {
        LogSystem::LogError(LOG_KEY, std::string("Error in OnBannerAdRevenuePaidEvent: ") + e.what());
    }
}

// Test switches.

void AdManager::SetIsTestModeEnabled(bool value) {
    isTestModeEnabled = value;
    const DB_AdSettings* s = DB_AdSettings::E_Default();
    bool recreate;
    // Entering test mode follows the debugger's banner switch alone; leaving it returns to the
    // ad-free rules and the settings. The mode flag is stored first because set-up and the show
    // gate both read it.
    if (value) recreate = isBannerTestEnabled;
    else
        recreate = AdFreeRules::ShouldInitInterstitialAndBanner(NoAdsActive(), IsAdFreeActive()) && s != nullptr &&
                   s->BannerEnabled() && s->Enabled();
    if (recreate) StartCoroutine(DORenableBanner());
    else DestroyBanner();
}

void AdManager::SetIsBannerTestEnabled(bool value) {
    isBannerTestEnabled = value;
    // Outside test mode the value is only remembered; it takes effect when test mode is next
    // turned on.
    if (!isTestModeEnabled) return;
    if (value) StartCoroutine(DORenableBanner());
    else DestroyBanner();
}

}  // namespace Vexa::Core::Managers
