/*
 * Turns flags, settings and elapsed times handed in by the caller into yes/no answers, gate
 * reasons, indices and record strings. Nothing is remembered between calls, so the caller keeps
 * the running averages, timers and switches and passes them in again. The rule classes do not call
 * each other: an ad-free result reaches a gate only as the input's AdFreeActive flag. In both
 * gates the order of the tests matters, because the first match is the reason returned.
 */
#include "services/rules/AdRules.h"

#include <cmath>

namespace Vexa::AnalyticsRules {

bool AdFreeRules::IsAdFreeActive(int adFreeDays, int firstLoginYear, double daysSinceFirstLogin, int adFreePlayMinutes,
                                 float playMinutes, int adFreeLevels, int actualLevelIndex) {
    // Settings are checked before each clause; for levels this is the only such check, and without
    // it a setting of -2 with level index -10 would count as ad-free.
    if (adFreeDays >= 1 && IsDaysGateActive(adFreeDays, firstLoginYear, daysSinceFirstLogin)) return true;
    if (adFreePlayMinutes >= 1 && IsPlaytimeGateActive(playMinutes, adFreePlayMinutes)) return true;
    if (adFreeLevels > 0 && IsLevelsGateActive(actualLevelIndex, adFreeLevels)) return true;
    return false;
}

bool AdFreeRules::IsDaysGateActive(int adFreeDays, int firstLoginYear, double daysSinceFirstLogin) {
    if (adFreeDays < 1) return false;
    // The sentinel is tested first, so an unrecorded login counts as inside the period however
    // large the elapsed days are. Otherwise the end is exclusive: with 3 days, 2.99 is inside and
    // 3.0 is over.
    return firstLoginYear < FirstLoginSentinelYear || static_cast<double>(adFreeDays) > daysSinceFirstLogin;
}

// Indices 0 to 4 are covered by a setting of 5. A setting that is off must be filtered out by the
// caller.
bool AdFreeRules::IsLevelsGateActive(int actualLevelIndex, int adFreeLevels) { return actualLevelIndex < adFreeLevels; }

bool AdFreeRules::IsPlaytimeGateActive(float playMinutes, int adFreePlayMinutes) {
    if (adFreePlayMinutes < 1) return false;
    return static_cast<float>(adFreePlayMinutes) > playMinutes;
}

bool AdFreeRules::ShouldInitInterstitialAndBanner(bool noAdsActive, bool adFreeActive) {
    return !noAdsActive && !adFreeActive;
}

std::string_view ReasonName(eInterGateReason reason) {
    switch (reason) {
        case eInterGateReason::Allowed: return "Allowed";
        case eInterGateReason::SdkNotInitialized: return "SdkNotInitialized";
        case eInterGateReason::TestModeDisabled: return "TestModeDisabled";
        case eInterGateReason::AdsDisabled: return "AdsDisabled";
        case eInterGateReason::InterstitialDisabled: return "InterstitialDisabled";
        case eInterGateReason::NoAdsPurchase: return "NoAdsPurchase";
        case eInterGateReason::AdFreePeriod: return "AdFreePeriod";
        case eInterGateReason::FirstCooldown: return "FirstCooldown";
        case eInterGateReason::Cooldown: return "Cooldown";
    }
    // Reached only by a value outside the enumerators. With no default label, compilers can warn
    // when a new reason lacks a name.
    return "Unknown";
}

std::string_view ReasonName(eBannerGateReason reason) {
    switch (reason) {
        case eBannerGateReason::Allowed: return "Allowed";
        case eBannerGateReason::SdkNotInitialized: return "SdkNotInitialized";
        case eBannerGateReason::TestModeDisabled: return "TestModeDisabled";
        case eBannerGateReason::AdsDisabled: return "AdsDisabled";
        case eBannerGateReason::BannerDisabled: return "BannerDisabled";
        case eBannerGateReason::NoAdsPurchase: return "NoAdsPurchase";
        case eBannerGateReason::AdFreePeriod: return "AdFreePeriod";
    }
    return "Unknown";
}

eInterGateReason InterstitialGateRules::Evaluate(const InterGateInput& in) {
    if (!in.SdkInitialized) return eInterGateReason::SdkNotInitialized;
    if (in.TestMode) return in.InterTestEnabled ? eInterGateReason::Allowed : eInterGateReason::TestModeDisabled;
    if (!in.AdsEnabled) return eInterGateReason::AdsDisabled;
    if (!in.InterstitialEnabled) return eInterGateReason::InterstitialDisabled;
    // Placed after the settings and before the purchase test: moved higher it would override
    // switched-off ads, moved lower it would no longer lift a no-ads purchase.
    if (in.Force) return eInterGateReason::Allowed;
    if (in.NoAdsActive) return eInterGateReason::NoAdsPurchase;
    if (in.AdFreeActive) return eInterGateReason::AdFreePeriod;
    // Strict comparison, so a time equal to the cooldown passes; this holds for the next test too.
    if (in.SecondsSinceSessionStart < in.FirstCooldownSeconds) return eInterGateReason::FirstCooldown;
    if (in.SecondsSinceLastInter < in.CooldownSeconds) return eInterGateReason::Cooldown;
    return eInterGateReason::Allowed;
}

eBannerGateReason InterstitialGateRules::EvaluateBanner(const BannerGateInput& in) {
    if (!in.SdkInitialized) return eBannerGateReason::SdkNotInitialized;
    if (in.TestMode) return in.BannerTestEnabled ? eBannerGateReason::Allowed : eBannerGateReason::TestModeDisabled;
    if (!in.AdsEnabled) return eBannerGateReason::AdsDisabled;
    if (!in.BannerEnabled) return eBannerGateReason::BannerDisabled;
    if (in.NoAdsActive) return eBannerGateReason::NoAdsPurchase;
    if (in.AdFreeActive) return eBannerGateReason::AdFreePeriod;
    return eBannerGateReason::Allowed;
}

double BannerAuctionRules::UpdateEma(double average, double revenue, double alpha) {
    // Only a negative average is unset. Zero is a real average and is blended: from 0, a revenue
    // of 0.02 at alpha 0.3 gives 0.006.
    if (average < 0) return revenue;
    return (1.0 - alpha) * average + alpha * revenue;
}

int BannerAuctionRules::PickBestIndex(const std::vector<double>& revenues, const std::vector<bool>& ready) {
    int best = -1;
    // Entries beyond the shorter list are ignored, which keeps both lookups in range.
    const std::size_t count = revenues.size() < ready.size() ? revenues.size() : ready.size();
    for (std::size_t i = 0; i < count; ++i) {
        if (!ready[i]) continue;
        // The first ready entry is taken whatever its revenue, even a negative one; after that
        // only a strictly higher revenue replaces it.
        if (best < 0 || revenues[i] > revenues[static_cast<std::size_t>(best)]) best = static_cast<int>(i);
    }
    return best;
}

bool BannerAuctionRules::ShouldSwitchBanner(bool visibleExists, bool visibleLoaded, double visibleAverage,
                                            double bestAverage, double secondsSinceLastSwitch) {
    // A missing or unloaded banner is replaced at once, so this comes before the cooldown.
    if (!visibleExists || !visibleLoaded) return true;
    if (secondsSinceLastSwitch < SwitchCooldownSeconds) return false;
    if (visibleAverage <= 0) return true;
    // An average of 0.010 needs a challenger of at least 0.0125: 0.013 switches, 0.012 does not.
    return bestAverage >= visibleAverage * (1.0 + SwitchMargin);
}

int BannerAuctionRules::EffectiveUnitCount(bool autoBidEnabled, bool lowRamDevice, int availableCount) {
    // Caps at one without inventing a unit: 3 becomes 1, while 0 stays 0.
    if (lowRamDevice || !autoBidEnabled) return availableCount < 2 ? availableCount : 1;
    return availableCount;
}

bool AdRevenueRules::ShouldSend(bool hasAdInfo, double revenue) {
    return hasAdInfo && !std::isnan(revenue) && revenue > 0;
}

std::string AdRevenueRules::ResolveNetwork(std::string_view networkName) {
    return std::string(networkName.empty() ? FallbackNetwork : networkName);
}

std::string AdRevenueRules::ResolvePlacement(std::string_view gamePlacement, std::string_view sdkPlacement) {
    // The game's own placement wins; when both are empty the result is empty.
    return std::string(gamePlacement.empty() ? sdkPlacement : gamePlacement);
}

float AdRevenueRules::ToFacebookRevenue(double revenue) { return static_cast<float>(revenue); }

}  // namespace Vexa::AnalyticsRules
