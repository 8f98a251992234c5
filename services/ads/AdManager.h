// The game's only wrapper around the advertising mediation service: starts it during the boot
// chain, turns the ad-unit rows into slots per format, keeps rewarded and interstitial slots
// loaded with a back-off retry, shows the ready slot with the best reported revenue, runs the
// banner auction, and owns the ad-free and test-user rules and the memory-pressure flags.
// Decisions that need no engine or service state come from the ad rule library.
#pragma once
#include <array>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "core/AtomicEvent.h"
#include "core/SingletonManager.h"
#include "data/shop/eAdUnitType.h"
#include "platform/engine/Event.h"
#include "platform/engine/Routine.h"
#include "platform/sdk/AdMediation.h"

namespace Vexa::Core::Managers {

class AdManager final : public SingletonManager<AdManager> {
public:
    static constexpr const char* LOG_KEY = "AdManager";
    static constexpr int LOW_RAM_THRESHOLD_MB = 3000;
    static constexpr float LOW_MEMORY_CLEANUP_COOLDOWN = 30.f;
    // The service's initialization has no time limit of its own; start-up gives up after this
    // budget (real time) and the manager stays uninitialized, so every ad operation refuses.
    static constexpr float SDK_INIT_BUDGET_SECONDS = 30.f;
    // How long (real time) after a rewarded ad closes its reward may still arrive.
    static constexpr float LATE_REWARD_GRACE_SECONDS = 0.5f;

    struct AdSlot {
        std::string AdUnitId;
        double LastRevenue = -1;
        double AvgRevenue = -1;
        bool LoadInFlight = false;
        bool IsLoaded = false;
        bool Created = false;
        int RetryAttempt = 0;
        engine::Coroutine RetryRoutine;
    };
    struct ActiveRewardedAd {
        std::string Placement;
        std::string AdUnitId;
        bool IsReceived = false;
        std::function<void()> OnAdRewarded, OnAdHidden, OnAdSkipped, OnAdFailed;
    };
    struct ActiveInterAd {
        std::string Placement;
        std::string AdUnitId;
    };

    // Start-up.
    engine::Routine DOInitialization() override;
    void CompleteInit();

    // Readiness and rules.
    bool IsRewardedAdReady() const;
    bool IsInterReady() const;
    void PreloadRewardedAd();
    bool IsAdFreeActive() const;
    bool IsAdFreeDaysActive() const;
    bool IsAdFreeLevelsActive() const;
    bool IsAdFreePlaytimeActive() const;
    bool AmITestUser() const;
    bool IsDebugUser() const;
    void ShowMediationDebugger();

    // Rewarded and interstitial shows.
    void ShowRewardedAd(const std::string& placement, std::function<void()> _onAdRewarded,
                        std::function<void()> _onAdHidden, std::function<void()> _onAdSkipped,
                        std::function<void()> _onAdFailed);
    bool ShowInterstitialAd(const std::string& placement, bool _force);

    // Banner.
    void ShowBanner();
    void HideBanner();
    void DestroyBanner();
    bool IsBannerLoaded() const { return isBannerLoaded; }
    bool IsBannerShown() const { return isBannerShown; }
    engine::Routine DOInitializeBannerAds();
    engine::Routine DORenableBanner();
    std::function<void()> ActionBannerLoaded, ActionBannerDestroyed;

    // Test switches and debug helpers.
    bool IsTestModeEnabled() const { return isTestModeEnabled; }
    void SetIsTestModeEnabled(bool value);
    bool IsInterTestEnabled() const { return isInterTestEnabled; }
    void SetIsInterTestEnabled(bool value) { isInterTestEnabled = value; }
    bool IsBannerTestEnabled() const { return isBannerTestEnabled; }
    void SetIsBannerTestEnabled(bool value);
    static AtomicEvent<const std::string&>& OnAdDebugLog();
    std::string GetAuctionSnapshot() const;
    void TestRebuildSlots(eAdUnitType type);
    void TestLoadAll(eAdUnitType type);
    void StopInterstitialRetry() { StopSlotRetries(interSlots); }
    void StopRewardedRetry() { StopSlotRetries(rewardedSlots); }
    void ClearFullscreenAdState();

    // Read-only state, for the debug tools.
    const std::vector<AdSlot>& InterSlots() const { return interSlots; }
    const std::vector<AdSlot>& RewardedSlots() const { return rewardedSlots; }
    const std::vector<AdSlot>& BannerSlots() const { return bannerSlots; }
    bool IsSdkInitialized() const { return isSDKInitialized; }
    bool IsFullscreenAdVisible() const { return isFullscreenAdVisible; }
    bool IsInterstitialShowPending() const { return isInterstitialShowPending; }
    bool IsRewardedShowPending() const { return isRewardedShowPending; }
    const std::optional<std::string>& CurrentVisibleBannerId() const { return currentVisibleBannerId; }
    int LowMemoryWarningCount() const { return lowMemoryWarningCount; }

    // The engine's low-memory notification.
    void HandleLowMemory();

    static std::string ShortId(const std::string& id);
    static std::string FormatAdInfo(const sdk::AdInfo* info);

protected:
    void OnDisable() override;
    void OnDestroy() override;
    void OnApplicationPause(bool paused) override;

private:
    // Start-up and slots.
    void OnSdkInitializedEvent(const sdk::SdkConfiguration& configuration);
    void InitializeRewardedAds();
    void InitializeInterstitialAds();
    std::vector<std::string> GetActiveUnits(eAdUnitType type) const;
    void BuildSlots(std::vector<AdSlot>& list, eAdUnitType type);
    void LoadAllRewarded();
    void LoadAllInterstitials();
    void LoadInterstitialSlot(AdSlot* slot);
    void LoadRewardedSlot(AdSlot* slot);
    // Interstitial and rewarded slots load the same way; their kind names what differs.
    struct FullScreenKind;
    static const FullScreenKind kInterstitialKind;
    static const FullScreenKind kRewardedKind;
    std::vector<AdSlot>& SlotsOf(const FullScreenKind& kind);
    void LoadSlot(AdSlot* slot, const FullScreenKind& kind);
    void OnSlotLoaded(const FullScreenKind& kind, const std::string& unitId, const sdk::AdInfo& info);
    void OnSlotLoadFailed(const FullScreenKind& kind, const std::string& unitId, const sdk::AdError& error);
    void ScheduleSlotRetry(std::vector<AdSlot>& list, const std::string& unitId, bool interstitial);
    void MarkSlotFailed(const FullScreenKind& kind, const std::string& unitId);
    bool IsFromOtherInterstitial(const std::string& unitId) const;
    engine::Routine DORetryLoadSlot(std::vector<AdSlot>* list, std::string unitId, bool interstitial);
    void StopSlotRetries(std::vector<AdSlot>& list);
    void SyncMemoryPressureGate();
    void SetCrashlyticsAdContext(const std::string& name);
    engine::Routine DOLowMemoryCleanup();
    void UnregisterAllAds();
    void UnRegisterRewardedAds();
    void UnRegisterInterstitialAds();
    void UnRegisterBannerAds();
    void EmitAuctionLog(const std::string& message) const;
    AdSlot* FindSlot(std::vector<AdSlot>& list, const std::string& unitId);
    const AdSlot* PickBest(const std::vector<AdSlot>& slots, bool interstitial, const char* typeName) const;
    std::string GetMemoryInfo() const;
    static int AllocMB();

    // Full-screen callbacks.
    void OnRewardedAdLoadedEvent(const std::string& unitId, const sdk::AdInfo& info);
    void OnRewardedAdLoadFailedEvent(const std::string& unitId, const sdk::AdError& error);
    void OnRewardedAdDisplayedEvent(const std::string& unitId, const sdk::AdInfo& info);
    void OnRewardedAdClickedEvent(const std::string& unitId, const sdk::AdInfo& info);
    void OnRewardedAdRevenuePaidEvent(const std::string& unitId, const sdk::AdInfo& info);
    void OnRewardedAdReceivedRewardEvent(const std::string& unitId, const sdk::AdReward& reward,
                                         const sdk::AdInfo& info);
    void OnRewardedAdFailedToDisplayEvent(const std::string& unitId, const sdk::AdError& error,
                                          const sdk::AdInfo& info);
    void OnRewardedAdHiddenEvent(const std::string& unitId, const sdk::AdInfo& info);
    engine::Routine DOLateRewardGrace(int showSerial);
    void OnInterstitialLoadedEvent(const std::string& unitId, const sdk::AdInfo& info);
    void OnInterstitialLoadFailedEvent(const std::string& unitId, const sdk::AdError& error);
    void OnInterstitialDisplayedEvent(const std::string& unitId, const sdk::AdInfo& info);
    void OnInterstitialClickedEvent(const std::string& unitId, const sdk::AdInfo& info);
    void OnInterstitialAdRevenuePaidEvent(const std::string& unitId, const sdk::AdInfo& info);
    void OnInterstitialAdFailedToDisplayEvent(const std::string& unitId, const sdk::AdError& error,
                                              const sdk::AdInfo& info);
    void OnInterstitialHiddenEvent(const std::string& unitId, const sdk::AdInfo& info);

    // Banner.
    void InitializeBannerAds();
    void RefreshBannerWinner();
    void OnBannerAdLoadedEvent(const std::string& unitId, const sdk::AdInfo& info);
    void OnBannerAdLoadFailedEvent(const std::string& unitId, const sdk::AdError& error);
    void OnBannerAdClickedEvent(const std::string& unitId, const sdk::AdInfo& info);
    void OnBannerAdRevenuePaidEvent(const std::string& unitId, const sdk::AdInfo& info);
    void RecomputeBannerLoaded();

    std::vector<AdSlot> interSlots;
    std::vector<AdSlot> rewardedSlots;
    std::vector<AdSlot> bannerSlots;
    std::optional<std::string> currentVisibleBannerId;
    float lastBannerSwitchTime = 0.f;
    bool isBannerLoaded = false;
    bool isBannerShown = false;
    bool isSDKInitialized = false;
    bool isCompleteInitDone = false;
    bool isBannerCreated = false;
    bool isInterstitialInitialized = false;
    bool isRewardedInitialized = false;
    int lowMemoryWarningCount = 0;
    bool isFullscreenAdVisible = false;
    bool isInterstitialShowPending = false;
    bool isRewardedShowPending = false;
    float lastLowMemoryCleanupTime = 0.f;
    engine::Coroutine lowMemoryCleanupRoutine;
    std::optional<ActiveRewardedAd> currentDisplayingRewardedAd;
    // A rewarded ad closed without its reward, waiting out the grace for a late one.
    std::optional<ActiveRewardedAd> closedRewardedAd;
    int closedRewardedSerial = 0;
    std::optional<ActiveInterAd> activeInterAd;
    bool isInterTestEnabled = true;
    bool isBannerTestEnabled = true;
    bool isTestModeEnabled = false;

    engine::ScopedSubscription sdkInitSubscription;
    // Each array holds one subscription per event of its format, in the order they are joined.
    std::array<engine::ScopedSubscription, 8> rewardedSubscriptions;
    std::array<engine::ScopedSubscription, 7> interSubscriptions;
    std::array<engine::ScopedSubscription, 6> bannerSubscriptions;
    bool lowMemoryHooked = false;
};

}  // namespace Vexa::Core::Managers
