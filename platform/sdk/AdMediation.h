// The advertising mediation service stand-in: start-up, rewarded and interstitial units that load
// and show, banner views that load and refresh by themselves, and the callbacks of each, all
// delivered on the main thread at the start of a frame. Units answer as scripted per unit id
// (revenue, network, load failures, display failures, reward or skip). Every request is kept in
// memory for tests and written to "sdk/ad_mediation.jsonl".
#pragma once
#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "platform/engine/Event.h"

namespace sdk {

struct AdInfo {
    std::string AdUnitIdentifier;
    std::string NetworkName;
    std::string NetworkPlacement;
    std::string Placement;
    std::string CreativeIdentifier;
    double Revenue = 0;
    std::string RevenuePrecision = "exact";
    std::int64_t LatencyMillis = 0;
    std::string DspName;
};

struct AdError {
    int Code = 0;
    std::string Message;
};

struct AdReward {
    std::string Label;
    int Amount = 0;
};

struct SdkConfiguration {
    std::string CountryCode;
};

// How one unit answers.
struct AdUnitScript {
    double Revenue = 0.01;
    std::string NetworkName = "LocalNetwork";
    bool FailLoad = false;     // every load fails
    bool FailDisplay = false;  // a show fails to display
    bool GrantReward = true;   // rewarded: the reward arrives before the close
    int LoadDelayFrames = 1;   // negative: the answer never comes
    int ShowFrames = 2;        // frames between displayed and hidden
};

class AdMediation {
public:
    // Callbacks of one full-screen format.
    struct FullscreenEvents {
        engine::Event<const std::string&, const AdInfo&> Loaded;
        engine::Event<const std::string&, const AdError&> LoadFailed;
        engine::Event<const std::string&, const AdInfo&> Displayed;
        engine::Event<const std::string&, const AdInfo&> Clicked;
        engine::Event<const std::string&, const AdInfo&> RevenuePaid;
        engine::Event<const std::string&, const AdInfo&> Hidden;
        engine::Event<const std::string&, const AdError&, const AdInfo&> DisplayFailed;
        engine::Event<const std::string&, const AdReward&, const AdInfo&> ReceivedReward;  // rewarded only
    };
    struct BannerEvents {
        engine::Event<const std::string&, const AdInfo&> Loaded;
        engine::Event<const std::string&, const AdError&> LoadFailed;
        engine::Event<const std::string&, const AdInfo&> Clicked;
        engine::Event<const std::string&, const AdInfo&> RevenuePaid;
        engine::Event<const std::string&, const AdInfo&> Expanded;
        engine::Event<const std::string&, const AdInfo&> Collapsed;
    };

    static engine::Event<const SdkConfiguration&>& OnSdkInitialized();
    static FullscreenEvents& Rewarded();
    static FullscreenEvents& Interstitial();
    static BannerEvents& Banner();

    // Start-up and settings.
    static void SetVerboseLogging(bool enabled);
    static void SetExtraParameter(const std::string& key, const std::string& value);
    static void InitializeSdk();
    static bool IsInitialized();
    static void SetHasUserConsent(bool consent);
    static void SetDoNotSell(bool doNotSell);
    static void ShowMediationDebugger();

    // Full-screen units.
    static void LoadInterstitial(const std::string& unitId);
    static void LoadRewardedAd(const std::string& unitId);
    static bool IsInterstitialReady(const std::string& unitId);
    static bool IsRewardedAdReady(const std::string& unitId);
    static void ShowInterstitial(const std::string& unitId);
    static void ShowRewardedAd(const std::string& unitId);

    // Banner views, at the bottom centre.
    static void CreateBanner(const std::string& unitId);
    static void SetBannerBackgroundColor(const std::string& unitId, float r, float g, float b, float a);
    static void StartBannerAutoRefresh(const std::string& unitId);
    static void StopBannerAutoRefresh(const std::string& unitId);
    static void ShowBanner(const std::string& unitId);
    static void HideBanner(const std::string& unitId);
    static void DestroyBanner(const std::string& unitId);
    static bool IsBannerVisible(const std::string& unitId);
    static bool IsBannerCreated(const std::string& unitId);

    // Scripting and inspection for tests.
    static void SetInitializeDelayFrames(int frames);  // negative: never
    static void SetUnitScript(const std::string& unitId, AdUnitScript script);
    // A banner (re)load result as the view's refresh would report it, delivered next frame.
    static void ScheduleBannerLoad(const std::string& unitId, double revenue, bool fail = false);
    static int BannerRefreshFrames();                // a refreshing view reloads this often
    static void SetBannerRefreshFrames(int frames);  // 0: no automatic refresh
    static const std::vector<nlohmann::json>& Calls();
    static int CountCalls(const std::string& call, const std::string& unitId = {});
};

}  // namespace sdk
