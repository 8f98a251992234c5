// Ad decisions that need no engine, SDK or table state: the ad-free period, the interstitial and
// banner gates with their reasons, the choice among ready units and banner switching, and the
// shape of ad revenue records. Every operation takes plain values and keeps nothing.
#pragma once
#include <string>
#include <string_view>
#include <vector>

namespace Vexa::AnalyticsRules {

class AdFreeRules {
public:
    // A first-login year below this means the first login was never recorded.
    static constexpr int FirstLoginSentinelYear = 2000;

    // Any of the days, play-time and levels clauses; a setting of 0 or less switches its clause off.
    static bool IsAdFreeActive(int adFreeDays, int firstLoginYear, double daysSinceFirstLogin, int adFreePlayMinutes,
                               float playMinutes, int adFreeLevels, int actualLevelIndex);
    // Single clauses, for diagnostic lines only.
    static bool IsDaysGateActive(int adFreeDays, int firstLoginYear, double daysSinceFirstLogin);
    static bool IsLevelsGateActive(int actualLevelIndex, int adFreeLevels);
    static bool IsPlaytimeGateActive(float playMinutes, int adFreePlayMinutes);
    static bool ShouldInitInterstitialAndBanner(bool noAdsActive, bool adFreeActive);
};

enum class eInterGateReason {
    Allowed = 0,
    SdkNotInitialized = 1,
    TestModeDisabled = 2,
    AdsDisabled = 3,
    InterstitialDisabled = 4,
    NoAdsPurchase = 5,
    AdFreePeriod = 6,
    FirstCooldown = 7,
    Cooldown = 8,
};

enum class eBannerGateReason {
    Allowed = 0,
    SdkNotInitialized = 1,
    TestModeDisabled = 2,
    AdsDisabled = 3,
    BannerDisabled = 4,
    NoAdsPurchase = 5,
    AdFreePeriod = 6,
};

std::string_view ReasonName(eInterGateReason reason);
std::string_view ReasonName(eBannerGateReason reason);

struct InterGateInput {
    bool SdkInitialized = false;
    bool TestMode = false;
    bool InterTestEnabled = false;
    bool AdsEnabled = false;
    bool InterstitialEnabled = false;
    bool NoAdsActive = false;
    bool AdFreeActive = false;
    bool Force = false;
    double SecondsSinceSessionStart = 0;
    double FirstCooldownSeconds = 0;
    double SecondsSinceLastInter = 0;
    double CooldownSeconds = 0;
};

struct BannerGateInput {
    bool SdkInitialized = false;
    bool TestMode = false;
    bool BannerTestEnabled = false;
    bool AdsEnabled = false;
    bool BannerEnabled = false;
    bool NoAdsActive = false;
    bool AdFreeActive = false;
};

class InterstitialGateRules {
public:
    // The first failing check decides; test mode decides alone; force lifts purchases, the
    // ad-free period and both cooldowns only.
    static eInterGateReason Evaluate(const InterGateInput& input);
    static eBannerGateReason EvaluateBanner(const BannerGateInput& input);
};

class BannerAuctionRules {
public:
    static constexpr double EmaAlpha = 0.3;
    static constexpr double SwitchMargin = 0.25;
    static constexpr float SwitchCooldownSeconds = 15.f;

    // The revenue itself while the average is unset (below 0).
    static double UpdateEma(double average, double revenue, double alpha);
    // The ready index with the highest revenue, the earliest on ties; -1 when none is ready.
    static int PickBestIndex(const std::vector<double>& revenues, const std::vector<bool>& ready);
    static bool ShouldSwitchBanner(bool visibleExists, bool visibleLoaded, double visibleAverage, double bestAverage,
                                   double secondsSinceLastSwitch);
    // At most one unit on a low-RAM device or without auto-bid.
    static int EffectiveUnitCount(bool autoBidEnabled, bool lowRamDevice, int availableCount);
};

class AdRevenueRules {
public:
    static constexpr std::string_view Currency = "USD";
    // Short name of the mediation platform and its own bidding network (the local stand-in's).
    static constexpr std::string_view AdPlatform = "vexamediation";
    static constexpr std::string_view FallbackNetwork = "Vexa Mediation Bidding";
    static constexpr int ImpressionsPerCallback = 1;

    static bool ShouldSend(bool hasAdInfo, double revenue);
    static std::string ResolveNetwork(std::string_view networkName);
    static std::string ResolvePlacement(std::string_view gamePlacement, std::string_view sdkPlacement);
    static float ToFacebookRevenue(double revenue);
};

}  // namespace Vexa::AnalyticsRules
