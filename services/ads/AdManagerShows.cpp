// The showing side of the ad manager for rewarded and interstitial ads: the auction among ready
// slots, the gates, and the callbacks of a show.
#include <algorithm>

#include <fmt/format.h>

#include "core/LogSystem.h"
#include "data/core/DB_PlayerProgress.h"
#include "data/shop/DB_AdSettings.h"
#include "data/shop/DB_ShopNoAds.h"
#include "platform/engine/DateTime.h"
#include "services/ads/AdManager.h"
#include "services/analytics/AnalyticManager.h"
#include "services/attribution/AdjustManager.h"
#include "services/rules/AdRules.h"

namespace Vexa::Core::Managers {

using AnalyticsRules::BannerAuctionRules;
using AnalyticsRules::eInterGateReason;
using AnalyticsRules::InterGateInput;
using AnalyticsRules::InterstitialGateRules;
using Core::Utilities::LogSystem;
using Game::Managers::AdjustManager;
using Game::Managers::AnalyticManager;

namespace {

// Short names for the two ad types, passed as the first argument of the analytics calls below.
constexpr auto Rewarded = AnalyticManager::AdType::RewardedVideo;
constexpr auto Inter = AnalyticManager::AdType::Interstitial;

// Turns a refusal from the interstitial gates into its log line. A reason without a case of its
// own falls to the default and is logged by its rule name, so a newly added reason still shows up
// in the log.
std::string InterGateSkipMessage(eInterGateReason reason) {
    switch (reason) {
        case eInterGateReason::SdkNotInitialized: return "Inter SHOW skip: SDK not initialized.";
        case eInterGateReason::TestModeDisabled: return "Inter SHOW skip: disabled by Debugger (Test Mode).";
        case eInterGateReason::AdsDisabled: return "Inter SHOW skip: Ads disabled in settings (Enabled=false).";
        case eInterGateReason::InterstitialDisabled: return "Inter SHOW skip: InterstitialEnabled=false in settings.";
        case eInterGateReason::NoAdsPurchase: return "Inter SHOW skip: No-Ads purchase active.";
        case eInterGateReason::AdFreePeriod: return "Inter SHOW skip: Ad-Free period active.";
        case eInterGateReason::FirstCooldown: return "Inter SHOW skip: first cooldown active.";
        case eInterGateReason::Cooldown: return "Inter SHOW skip: cooldown active.";
        default: return "Inter SHOW skip: " + std::string(AnalyticsRules::ReasonName(reason));
    }
}

// Each caller callback runs in its own guard.
void CallGuarded(const std::function<void()>& callback, const char* what) {
    // A caller may leave a callback empty. Invoking an empty std::function throws
    // std::bad_function_call, which would be logged here as if the handler had failed.
    if (!callback) return;
    try {
        callback();
    } catch (const std::exception& e) {
        // The label is joined straight to the exception text, so callers end it with a colon and a
        // space.
        LogSystem::LogError(AdManager::LOG_KEY, std::string(what) + e.what());
    }
}

// Restarts the interstitial cooldown from the present moment. It is shared by a requested
// interstitial and a granted reward, so both push the next interstitial back. If the stamp is made
// at 12:00:00, an attempt at 12:00:40 gives the gates 40 seconds since the last one. Without a
// settings object nothing is stamped.
void StampInterCooldown() {
    if (DB_AdSettings* s = DB_AdSettings::E_Default()) s->SetLastInterShownTime(engine::DateTime::Now());
}

}  // namespace

// Runs the auction for one ad type and logs every bid with the outcome. The result points into the
// slots passed in, so it holds only while that vector is not rebuilt or resized. Null means that
// no slot won.
const AdManager::AdSlot* AdManager::PickBest(const std::vector<AdSlot>& slots, bool interstitial,
                                             const char* typeName) const {
    // Two parallel lists in slot order, so the index returned by the rules is also the index of
    // the slot.
    std::vector<double> revenues;
    std::vector<bool> ready;
    for (const AdSlot& s : slots) {
        revenues.push_back(s.LastRevenue);
        // Readiness is asked of the SDK at this moment and not read from the slot's IsLoaded flag.
        ready.push_back(interstitial ? sdk::AdMediation::IsInterstitialReady(s.AdUnitId)
                                     : sdk::AdMediation::IsRewardedAdReady(s.AdUnitId));
    }
    // A negative index stands for no winner, which is why it is tested before each cast to size_t
    // below.
    const int best = BannerAuctionRules::PickBestIndex(revenues, ready);
    std::string line = std::string("Auction(") + typeName + "): ";
    for (std::size_t i = 0; i < slots.size(); ++i) {
        if (i > 0) line += " | ";
        // For type name Rewarded, a ready slot X at 0.0123 and an unready slot Y at -1 give
        // "Auction(Rewarded): X=0.0123 | Y=-1.0000(notReady) -> winner X", where X and Y are the
        // short ids and index 0 has won.
        line += fmt::format("{0}={1:.4f}", ShortId(slots[i].AdUnitId), slots[i].LastRevenue);
        if (!ready[i]) line += "(notReady)";
    }
    line += " -> winner " + (best >= 0 ? ShortId(slots[static_cast<std::size_t>(best)].AdUnitId) : std::string("none"));
    EmitAuctionLog(line);
    return best >= 0 ? &slots[static_cast<std::size_t>(best)] : nullptr;
}

// Rewarded.

void AdManager::ShowRewardedAd(const std::string& placement, std::function<void()> _onAdRewarded,
                               std::function<void()> _onAdHidden, std::function<void()> _onAdSkipped,
                               std::function<void()> _onAdFailed) {
    try {
        // Set before the checks, so an attempt that is refused leaves this context too.
        SetCrashlyticsAdContext("show_rewarded_attempt");
        const DB_AdSettings* settings = DB_AdSettings::E_Default();
        // Holds the first check that fails; the else-if chain keeps later ones from replacing it.
        // The null test on settings has to stay ahead of the Enabled call in the same condition.
        const char* refusal = nullptr;
        if (!isSDKInitialized) refusal = "Rewarded SHOW skip: SDK not initialized.";
        else if (currentDisplayingRewardedAd) refusal = "Rewarded SHOW skip: another rewarded already in progress.";
        else if (settings == nullptr || !settings->Enabled())
            refusal = "Rewarded SHOW skip: Ads disabled in settings (Enabled=false).";
        else if (!IsRewardedAdReady()) refusal = "Rewarded SHOW skip: no ready unit (none loaded yet).";
        const AdSlot* winner = nullptr;
        if (refusal == nullptr) {
            // The auction asks each slot's readiness again, so it can still come back empty after
            // the check above has passed.
            winner = PickBest(rewardedSlots, false, "Rewarded");
            if (winner == nullptr) refusal = "Rewarded SHOW skip: no ready unit after auction.";
        }
        // A refused show leaves all state as it was. The callbacks have not been moved yet, so
        // _onAdFailed can still be called here, and it is the only one of the four that runs.
        if (refusal != nullptr) {
            EmitAuctionLog(refusal);
            if (_onAdFailed) _onAdFailed();
            return;
        }
        // From here the show owns the callbacks. The record goes in before the SDK call because
        // the SDK events compare their unit with it and take placement and callbacks from it. The
        // false is IsReceived: no reward has been granted yet.
        currentDisplayingRewardedAd = ActiveRewardedAd{placement,
                                                       winner->AdUnitId,
                                                       false,
                                                       std::move(_onAdRewarded),
                                                       std::move(_onAdHidden),
                                                       std::move(_onAdSkipped),
                                                       std::move(_onAdFailed)};
        // Pending covers the time from the request on, while isFullscreenAdVisible is set only by
        // the display event. The gate is synced after each change of these flags, here and in the
        // event handlers.
        isRewardedShowPending = true;
        SyncMemoryPressureGate();
        // The winner points into rewardedSlots, so the id is copied before the SDK call, and the
        // log line after it does not depend on the slot.
        const std::string unit = winner->AdUnitId;
        sdk::AdMediation::ShowRewardedAd(unit);
        EmitAuctionLog("Showing Rewarded Ad: " + ShortId(unit));
    } catch (const std::exception& e) {
        LogSystem::LogError(LOG_KEY, std::string("Error in ShowRewardedAd: ") + e.what());
    }
}

void AdManager::OnRewardedAdDisplayedEvent(const std::string& unitId, const sdk::AdInfo& info) {
    try {
        // Another unit's display is not the shown ad's: it is not reported as the show's display.
        if (currentDisplayingRewardedAd && currentDisplayingRewardedAd->AdUnitId != unitId) {
            LogSystem::LogWarning(LOG_KEY,
                                  "Rewarded display from " + ShortId(unitId) + " ignored: not the ad being shown.");
            return;
        }
        // Set at the real display and not at the request. The close and the display failure clear
        // it together with the pending flag.
        isFullscreenAdVisible = true;
        SyncMemoryPressureGate();
        EmitAuctionLog(
            fmt::format("Rewarded DISPLAYED {0}: {1} | mem={2}MB", ShortId(unitId), FormatAdInfo(&info), AllocMB()));
        // The event carries no placement, so it is taken from the running show; without one it is
        // reported as empty.
        const std::string placement = currentDisplayingRewardedAd ? currentDisplayingRewardedAd->Placement : "";
        if (AnalyticManager* a = AnalyticManager::Instance()) a->AdDisplayed(Rewarded, placement, &info);
    } catch (const std::exception& e) {
        LogSystem::LogError(LOG_KEY, std::string("Error in OnRewardedAdDisplayedEvent: ") + e.what());
    }
}

// Only reports the click and leaves the show's state alone. The record of a rewarded show is
// dropped at its close, so a click that arrives later is reported with an empty placement.
void AdManager::OnRewardedAdClickedEvent(const std::string& unitId, const sdk::AdInfo& info) {
    try {
        EmitAuctionLog("Rewarded CLICKED " + ShortId(unitId));
        const std::string placement = currentDisplayingRewardedAd ? currentDisplayingRewardedAd->Placement : "";
        if (AnalyticManager* a = AnalyticManager::Instance()) a->AdClicked(Rewarded, placement, &info);
    } catch (const std::exception& e) {
        LogSystem::LogError(LOG_KEY, std::string("Error in OnRewardedAdClickedEvent: ") + e.what());
    }
}

// Reports the payment to analytics. It does not touch the slot's LastRevenue, which is the figure
// the auction compares.
void AdManager::OnRewardedAdRevenuePaidEvent(const std::string& unitId, const sdk::AdInfo& info) {
    try {
        EmitAuctionLog("Rewarded REVENUE PAID " + ShortId(unitId) + ": " + FormatAdInfo(&info));
        const std::string placement = currentDisplayingRewardedAd ? currentDisplayingRewardedAd->Placement : "";
        if (AnalyticManager* a = AnalyticManager::Instance()) a->AdRevenuePaid(Rewarded, placement, &info);
    } catch (const std::exception& e) {
        LogSystem::LogError(LOG_KEY, std::string("Error in OnRewardedAdRevenuePaidEvent: ") + e.what());
    }
}

// One grant per shown ad: a reward from another unit than the one shown, or a second reward
// for the same show, is ignored; a reward that arrives just after the close still counts.
void AdManager::OnRewardedAdReceivedRewardEvent(const std::string& unitId, const sdk::AdReward& reward,
                                                const sdk::AdInfo& info) {
    try {
        // The running show comes first. A closed show is considered only when none is running, and
        // it is there only while its grace time lasts.
        ActiveRewardedAd* ad = nullptr;
        if (currentDisplayingRewardedAd) ad = &*currentDisplayingRewardedAd;
        else if (closedRewardedAd) ad = &*closedRewardedAd;
        if (ad != nullptr && ad->AdUnitId != unitId) {
            LogSystem::LogWarning(LOG_KEY,
                                  "Rewarded reward from " + ShortId(unitId) + " ignored: not the ad being shown.");
            return;
        }
        // The record stays in place after the first reward until the close, so a second reward
        // event for the same show finds IsReceived set and stops here, before analytics and the
        // callback.
        if (ad != nullptr && ad->IsReceived) {
            LogSystem::LogWarning(LOG_KEY, "Rewarded reward from " + ShortId(unitId) + " ignored: already granted.");
            return;
        }
        const std::string placement = ad != nullptr ? ad->Placement : "";
        if (AnalyticManager* a = AnalyticManager::Instance()) a->AdRewardReceived(Rewarded, placement, &info);
        // Counted after the two checks above, so an ignored event adds no watch.
        if (AdjustManager* adjust = AdjustManager::Instance()) adjust->TrackRewardedWatch();
        if (ad != nullptr) {
            // Marked before the callback runs, so the grant stands even if the handler throws. The
            // close handler reads this flag to decide whether the late reward wait is needed.
            ad->IsReceived = true;
            // A copy, because the reset on the next line destroys the record that holds the
            // callback.
            const auto rewarded = ad->OnAdRewarded;
            // Emptying the closed record also settles the waiting coroutine: it finds nothing
            // there and does not call OnAdSkipped. A show that is still running keeps its record
            // until its close event.
            if (closedRewardedAd && ad == &*closedRewardedAd) closedRewardedAd.reset();  // its close has been handled
            CallGuarded(rewarded, "Rewarded OnAdRewarded handler threw: ");
        }
        // A player who has just earned a reward gets a full interstitial cooldown as well.
        StampInterCooldown();
        EmitAuctionLog(
            fmt::format("Rewarded REWARD GRANTED {0} ({1} x{2})", ShortId(unitId), reward.Label, reward.Amount));
    } catch (const std::exception& e) {
        LogSystem::LogError(LOG_KEY, std::string("Error in OnRewardedAdReceivedRewardEvent: ") + e.what());
    }
}

// A closed ad without its reward is skipped only once the reward has had time to arrive.
engine::Routine AdManager::DOLateRewardGrace(int showSerial) {
    // During this wait the closed record stays available to the reward event.
    co_yield engine::WaitForSecondsRealtime(LATE_REWARD_GRACE_SECONDS);
    // The record is gone if the reward came in time. The serial tells closes apart: if close 5
    // starts a wait and close 6 follows before it ends, the first wait wakes with 5, sees 6 and
    // leaves the newer record to its own wait.
    if (!closedRewardedAd || closedRewardedSerial != showSerial) co_return;
    // Copied out first, since the reset destroys the record. With the record gone before the
    // handler runs, a reward that comes later can no longer grant for a show already reported as
    // skipped.
    const auto skipped = closedRewardedAd->OnAdSkipped;
    closedRewardedAd.reset();
    CallGuarded(skipped, "Rewarded OnAdSkipped handler threw: ");
}

void AdManager::OnRewardedAdFailedToDisplayEvent(const std::string& unitId, const sdk::AdError& error,
                                                 const sdk::AdInfo& info) {
    try {
        // Another unit's failure leaves the shown ad, its flags and its reward alone.
        if (currentDisplayingRewardedAd && currentDisplayingRewardedAd->AdUnitId != unitId) {
            LogSystem::LogWarning(
                LOG_KEY, "Rewarded display failure from " + ShortId(unitId) + " ignored: not the ad being shown.");
            // The failure is still true of that unit, so its slot is marked although the running
            // show goes on.
            MarkSlotFailed(kRewardedKind, unitId);
            return;
        }
        // Both flags are cleared, as a show can fail while it is still pending, before any display
        // event.
        isFullscreenAdVisible = false;
        isRewardedShowPending = false;
        SyncMemoryPressureGate();
        EmitAuctionLog("Rewarded DISPLAY FAILED " + ShortId(unitId) + ": " + error.Message);
        // Read before the record is reset below.
        const std::string placement = currentDisplayingRewardedAd ? currentDisplayingRewardedAd->Placement : "";
        if (AnalyticManager* a = AnalyticManager::Instance()) a->AdDisplayFailed(Rewarded, placement, &error, &info);
        if (currentDisplayingRewardedAd) {
            // The record is dropped before the handler runs, because ShowRewardedAd refuses while
            // one is set. This lets a caller ask for another ad from inside its failure handler.
            const auto failed = currentDisplayingRewardedAd->OnAdFailed;
            currentDisplayingRewardedAd.reset();
            CallGuarded(failed, "Rewarded OnAdFailed handler threw: ");
        }
        // Runs after the caller's handler. Without the guard around that handler, an exception
        // from it would jump to the catch below and leave the slot unmarked.
        MarkSlotFailed(kRewardedKind, unitId);
    } catch (const std::exception& e) {
        LogSystem::LogError(LOG_KEY, std::string("Error in OnRewardedAdFailedToDisplayEvent: ") + e.what());
    }
}

// Ends a rewarded show. The caller hears OnAdHidden at once. If no reward has come yet, the record
// moves to closedRewardedAd, and either a late reward or the end of the grace time settles it. An
// unrewarded close is therefore followed by OnAdRewarded or OnAdSkipped, but not both.
void AdManager::OnRewardedAdHiddenEvent(const std::string& unitId, const sdk::AdInfo& info) {
    try {
        // A close from another unit must not end this show, or its caller would be told that the
        // ad was hidden while it is still running.
        if (currentDisplayingRewardedAd && currentDisplayingRewardedAd->AdUnitId != unitId) {
            LogSystem::LogWarning(LOG_KEY,
                                  "Rewarded close from " + ShortId(unitId) + " ignored: not the ad being shown.");
            return;
        }
        isRewardedShowPending = false;
        isFullscreenAdVisible = false;
        SyncMemoryPressureGate();
        EmitAuctionLog(fmt::format("Rewarded HIDDEN {0} -> reloading | mem={1}MB", ShortId(unitId), AllocMB()));
        const std::string placement = currentDisplayingRewardedAd ? currentDisplayingRewardedAd->Placement : "";
        if (AnalyticManager* a = AnalyticManager::Instance()) a->AdHidden(Rewarded, placement, &info);
        if (currentDisplayingRewardedAd) {
            // Both values are read before the record is moved away.
            const bool received = currentDisplayingRewardedAd->IsReceived;
            const auto hidden = currentDisplayingRewardedAd->OnAdHidden;
            if (!received) {
                closedRewardedAd = std::move(currentDisplayingRewardedAd);
                // The raised serial gives this close its own number and makes any earlier wait
                // stale.
                StartCoroutine(DOLateRewardGrace(++closedRewardedSerial));
            }
            // Needed in both branches: a moved-from std::optional still holds a value, and a
            // record left set would make ShowRewardedAd refuse each further show.
            currentDisplayingRewardedAd.reset();
            CallGuarded(hidden, "Rewarded OnAdHidden handler threw: ");
        }
        // The shown ad is used up. The slot loses its loaded mark and its old bid, and its retry
        // count starts again from zero. The unit may have no slot, and then only the reload below
        // happens.
        if (AdSlot* slot = FindSlot(rewardedSlots, unitId)) {
            slot->RetryAttempt = 0;
            slot->IsLoaded = false;
            slot->LastRevenue = -1;
        }
        // Asked for after the slot has been cleared, so the used ad's state is gone when loading
        // starts.
        LoadAllRewarded();
    } catch (const std::exception& e) {
        LogSystem::LogError(LOG_KEY, std::string("Error in OnRewardedAdHiddenEvent: ") + e.what());
    }
}

// Interstitial.

bool AdManager::ShowInterstitialAd(const std::string& placement, bool _force) {
    try {
        SetCrashlyticsAdContext("show_interstitial_attempt");
        const DB_AdSettings* s = DB_AdSettings::E_Default();
        const DB_PlayerProgress* p = DB_PlayerProgress::E_Default();
        const DB_ShopNoAds* noAds = DB_ShopNoAds::E_Default();
        // Read once, so both elapsed times below are measured to the same moment.
        const engine::DateTime now = engine::DateTime::Now();
        InterGateInput in;
        in.SdkInitialized = isSDKInitialized;
        in.TestMode = isTestModeEnabled;
        in.InterTestEnabled = isInterTestEnabled;
        // Missing settings count as ads turned off, while a missing No-Ads record counts as not
        // purchased.
        in.AdsEnabled = s != nullptr && s->Enabled();
        in.InterstitialEnabled = s != nullptr && s->InterstitialEnabled();
        in.NoAdsActive = noAds != nullptr && noAds->IsActive();
        in.AdFreeActive = IsAdFreeActive();
        in.Force = _force;
        // A session begun at 10:00:00 and an attempt at 10:01:30 give 90 seconds. Without player
        // progress the value is 0, as if the session had just begun.
        in.SecondsSinceSessionStart = p ? (now - p->LastSessionStartTime()).TotalSeconds() : 0;
        in.FirstCooldownSeconds = s ? s->InterstitialFirstCooldown() : 0;
        in.SecondsSinceLastInter = s ? (now - s->LastInterShownTime()).TotalSeconds() : 0;
        in.CooldownSeconds = s ? s->InterstitialCooldown() : 0;
        const eInterGateReason reason = InterstitialGateRules::Evaluate(in);
        if (reason != eInterGateReason::Allowed) {
            EmitAuctionLog(InterGateSkipMessage(reason));
            return false;
        }
        // The auction comes after the gates, so a gated attempt does not query the slots or write
        // an auction line.
        const AdSlot* winner = PickBest(interSlots, true, "Interstitial");
        if (winner == nullptr) {
            EmitAuctionLog("Inter SHOW skip: no ready unit (auction found none).");
            return false;
        }
        // Stored before the SDK call, since the events take their placement and their unit check
        // from it.
        activeInterAd = ActiveInterAd{placement, winner->AdUnitId};
        isInterstitialShowPending = true;
        SyncMemoryPressureGate();
        const std::string unit = winner->AdUnitId;
        sdk::AdMediation::ShowInterstitial(unit);
        EmitAuctionLog("Showing Interstitial Ad: " + ShortId(unit));
        // Stamped once the show has been requested, without waiting for the display. The refusals
        // above return earlier, so they do not restart the cooldown.
        StampInterCooldown();
        return true;
    } catch (const std::exception& e) {
        LogSystem::LogError(LOG_KEY, std::string("Error in ShowInterstitialAd: ") + e.what());
        return false;
    }
}

void AdManager::OnInterstitialDisplayedEvent(const std::string& unitId, const sdk::AdInfo& info) {
    try {
        // Another unit's display is not the shown ad's: no watch is counted for it.
        if (IsFromOtherInterstitial(unitId)) {
            LogSystem::LogWarning(LOG_KEY,
                                  "Interstitial display from " + ShortId(unitId) + " ignored: not the ad being shown.");
            return;
        }
        isFullscreenAdVisible = true;
        SyncMemoryPressureGate();
        EmitAuctionLog(fmt::format("Interstitial DISPLAYED {0}: {1} | mem={2}MB", ShortId(unitId), FormatAdInfo(&info),
                                   AllocMB()));
        if (AnalyticManager* a = AnalyticManager::Instance())
            a->AdDisplayed(Inter, activeInterAd ? activeInterAd->Placement : "", &info);
        // An interstitial counts as watched when it is displayed, while a rewarded ad counts only
        // when its reward is accepted.
        if (AdjustManager* adjust = AdjustManager::Instance()) adjust->TrackInterstitialWatch();
    } catch (const std::exception& e) {
        LogSystem::LogError(LOG_KEY, std::string("Error in OnInterstitialDisplayedEvent: ") + e.what());
    }
}

// Only reports. None of the handlers here clears activeInterAd, so a click or a payment that
// arrives after the close still carries the placement of the last interstitial.
void AdManager::OnInterstitialClickedEvent(const std::string& unitId, const sdk::AdInfo& info) {
    try {
        EmitAuctionLog("Interstitial CLICKED " + ShortId(unitId));
        if (AnalyticManager* a = AnalyticManager::Instance())
            a->AdClicked(Inter, activeInterAd ? activeInterAd->Placement : "", &info);
    } catch (const std::exception& e) {
        LogSystem::LogError(LOG_KEY, std::string("Error in OnInterstitialClickedEvent: ") + e.what());
    }
}

void AdManager::OnInterstitialAdRevenuePaidEvent(const std::string& unitId, const sdk::AdInfo& info) {
    try {
        EmitAuctionLog("Interstitial REVENUE PAID " + ShortId(unitId) + ": " + FormatAdInfo(&info));
        if (AnalyticManager* a = AnalyticManager::Instance())
            a->AdRevenuePaid(Inter, activeInterAd ? activeInterAd->Placement : "", &info);
    } catch (const std::exception& e) {
        LogSystem::LogError(LOG_KEY, std::string("Error in OnInterstitialAdRevenuePaidEvent: ") + e.what());
    }
}

// An interstitial is on its way or on screen, and the event is from another unit.
bool AdManager::IsFromOtherInterstitial(const std::string& unitId) const {
    // The pending flag is needed because activeInterAd outlives its show. While A is pending, an
    // event from B gives true and one from A gives false; after A has closed, both give false.
    return isInterstitialShowPending && activeInterAd && activeInterAd->AdUnitId != unitId;
}

void AdManager::OnInterstitialAdFailedToDisplayEvent(const std::string& unitId, const sdk::AdError& error,
                                                     const sdk::AdInfo& info) {
    try {
        // Another unit's failure leaves the shown ad and the level flow's wait alone.
        if (IsFromOtherInterstitial(unitId)) {
            LogSystem::LogWarning(
                LOG_KEY, "Interstitial display failure from " + ShortId(unitId) + " ignored: not the ad being shown.");
            // As with rewarded ads, the other unit's slot is marked while the running show keeps
            // its flags.
            MarkSlotFailed(kInterstitialKind, unitId);
            return;
        }
        // Interstitials have no caller callbacks, so the end of the show is recorded in these
        // flags alone. They are cleared whether or not a display event came first.
        isFullscreenAdVisible = false;
        isInterstitialShowPending = false;
        SyncMemoryPressureGate();
        EmitAuctionLog("Interstitial DISPLAY FAILED " + ShortId(unitId) + ": " + error.Message);
        if (AnalyticManager* a = AnalyticManager::Instance())
            a->AdDisplayFailed(Inter, activeInterAd ? activeInterAd->Placement : "", &error, &info);
        MarkSlotFailed(kInterstitialKind, unitId);
    } catch (const std::exception& e) {
        LogSystem::LogError(LOG_KEY, std::string("Error in OnInterstitialAdFailedToDisplayEvent: ") + e.what());
    }
}

void AdManager::OnInterstitialHiddenEvent(const std::string& unitId, const sdk::AdInfo& info) {
    try {
        if (IsFromOtherInterstitial(unitId)) {
            LogSystem::LogWarning(LOG_KEY,
                                  "Interstitial close from " + ShortId(unitId) + " ignored: not the ad being shown.");
            return;
        }
        // Once pending is false, IsFromOtherInterstitial stops filtering by unit.
        isFullscreenAdVisible = false;
        isInterstitialShowPending = false;
        SyncMemoryPressureGate();
        EmitAuctionLog(fmt::format("Interstitial HIDDEN {0} -> reloading | mem={1}MB", ShortId(unitId), AllocMB()));
        if (AnalyticManager* a = AnalyticManager::Instance())
            a->AdHidden(Inter, activeInterAd ? activeInterAd->Placement : "", &info);
        // The used ad is cleared from its slot before the reload, in the same way as for a
        // rewarded close.
        if (AdSlot* slot = FindSlot(interSlots, unitId)) {
            slot->RetryAttempt = 0;
            slot->IsLoaded = false;
            slot->LastRevenue = -1;
        }
        LoadAllInterstitials();
    } catch (const std::exception& e) {
        LogSystem::LogError(LOG_KEY, std::string("Error in OnInterstitialHiddenEvent: ") + e.what());
    }
}

}  // namespace Vexa::Core::Managers
