/*
 * Checks the ad and analytics rules with plain values, needing no SDK, clock or fixture. Rules
 * with many branches use tables of named cases, and the name is printed on failure to tell which
 * row broke. The gate tables pin the order of the checks by making several conditions fail at once
 * and expecting the earliest reason. Numeric rows sit on or beside a boundary, so changing a
 * strict comparison to an inclusive one shows up.
 */
#include <cmath>
#include <limits>
#include <vector>

#include <gtest/gtest.h>

#include "services/rules/AdRules.h"
#include "services/rules/AnalyticsEventRules.h"

using namespace Vexa::AnalyticsRules;

TEST(AdFreeRules, EachClauseAndItsBoundary) {
    struct Case {
        const char* what;
        int days, year;
        double daysSince;
        int playSetting;
        float played;
        int levels, levelIndex;
        bool expected;
    };
    // Each row leaves the other clauses at 0, so a true result can come only from the clause under
    // test. Rows with settings off use year 1 to prove that the sentinel year alone grants
    // nothing.
    const Case cases[] = {
        {"first login never recorded counts as inside the days", 3, 1, 9999.0, 0, 0.f, 0, 0, true},
        {"2.99 days of 3", 3, 2024, 2.99, 0, 0.f, 0, 0, true},
        {"exactly 3.0 days of 3 is over", 3, 2024, 3.0, 0, 0.f, 0, 0, false},
        {"days off ignores the sentinel year", 0, 1, 0.0, 0, 0.f, 0, 0, false},
        {"29.5 of 30 play minutes", 0, 2024, 100.0, 30, 29.5f, 0, 0, true},
        {"30.0 of 30 play minutes is over", 0, 2024, 100.0, 30, 30.f, 0, 0, false},
        {"level 4 of 5 ad-free levels", 0, 2024, 100.0, 0, 0.f, 5, 4, true},
        {"level 5 of 5 ad-free levels is over", 0, 2024, 100.0, 0, 0.f, 5, 5, false},
        {"all settings off", 0, 1, 0.0, 0, 0.f, 0, 0, false},
        {"negative settings are off", -1, 1, 0.0, -5, 0.f, -2, -10, false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(
            AdFreeRules::IsAdFreeActive(c.days, c.year, c.daysSince, c.playSetting, c.played, c.levels, c.levelIndex),
            c.expected)
            << c.what;
}

TEST(AdFreeRules, InterstitialAndBannerStartOnlyWithoutNoAdsOrAdFree) {
    // Either flag alone is enough to block the start, so each is raised separately.
    EXPECT_TRUE(AdFreeRules::ShouldInitInterstitialAndBanner(false, false));
    EXPECT_FALSE(AdFreeRules::ShouldInitInterstitialAndBanner(true, false));
    EXPECT_FALSE(AdFreeRules::ShouldInitInterstitialAndBanner(false, true));
}

namespace {

// Everything allowed: the SDK is up, ads on, no purchase, out of both cooldowns.
InterGateInput OpenInter() {
    InterGateInput in;
    in.SdkInitialized = in.AdsEnabled = in.InterstitialEnabled = true;
    // Has no effect until a case turns TestMode on; set here so that such a case is allowed unless
    // it clears the switch itself.
    in.InterTestEnabled = true;
    // Both elapsed times lie far beyond their cooldowns of 60 and 30 seconds, so a case triggers a
    // cooldown by lowering one elapsed time.
    in.SecondsSinceSessionStart = 1000;
    in.FirstCooldownSeconds = 60;
    in.SecondsSinceLastInter = 1000;
    in.CooldownSeconds = 30;
    return in;
}

}  // namespace

TEST(InterstitialGateRules, FirstFailingStepDecides) {
    struct Case {
        const char* what;
        // A plain function pointer is enough because the lambdas capture nothing; each edits only
        // the fields that its case is about.
        void (*change)(InterGateInput&);
        eInterGateReason expected;
    };
    const Case cases[] = {
        {"open", [](InterGateInput&) {}, eInterGateReason::Allowed},
        {"sdk down beats everything",
         [](InterGateInput& i) {
             i.SdkInitialized = false;
             // Test mode with its switch on would return Allowed, so this row fails if the SDK
             // check is moved below it.
             i.TestMode = true;
         },
         eInterGateReason::SdkNotInitialized},
        {"test mode allows with ads off and cooldowns running",
         [](InterGateInput& i) {
             i.TestMode = true;
             // Each of these settings would block outside test mode, so Allowed proves that none
             // of them is consulted.
             i.AdsEnabled = false;
             i.NoAdsActive = i.AdFreeActive = true;
             i.SecondsSinceSessionStart = 0;
             i.SecondsSinceLastInter = 0;
         },
         eInterGateReason::Allowed},
        {"test mode without the inter switch",
         [](InterGateInput& i) {
             i.TestMode = true;
             i.InterTestEnabled = false;
         },
         eInterGateReason::TestModeDisabled},
        {"ads off",
         [](InterGateInput& i) {
             i.AdsEnabled = false;
             // Both settings are off, and the general ads switch must be the one reported.
             i.InterstitialEnabled = false;
         },
         eInterGateReason::AdsDisabled},
        {"interstitials off",
         [](InterGateInput& i) {
             i.InterstitialEnabled = false;
             // The purchase would block as well; the expected reason shows that the interstitial
             // setting is checked earlier.
             i.NoAdsActive = true;
         },
         eInterGateReason::InterstitialDisabled},
        {"no-ads before ad-free", [](InterGateInput& i) { i.NoAdsActive = i.AdFreeActive = true; },
         eInterGateReason::NoAdsPurchase},
        {"ad-free", [](InterGateInput& i) { i.AdFreeActive = true; }, eInterGateReason::AdFreePeriod},
        {"45 s into a 60 s first cooldown", [](InterGateInput& i) { i.SecondsSinceSessionStart = 45; },
         eInterGateReason::FirstCooldown},
        {"equal to the first cooldown passes", [](InterGateInput& i) { i.SecondsSinceSessionStart = 60; },
         eInterGateReason::Allowed},
        {"rewarded reward 10 s ago", [](InterGateInput& i) { i.SecondsSinceLastInter = 10; },
         eInterGateReason::Cooldown},
        {"force lifts purchases, ad-free and cooldowns",
         [](InterGateInput& i) {
             // The times of 0 set below are under both cooldowns, so all four liftable blocks are
             // present at once.
             i.Force = true;
             i.NoAdsActive = i.AdFreeActive = true;
             i.SecondsSinceSessionStart = 0;
             i.SecondsSinceLastInter = 0;
         },
         eInterGateReason::Allowed},
        {"force does not lift the settings",
         [](InterGateInput& i) {
             // Force is read only after the settings, so a disabled interstitial still blocks.
             i.Force = true;
             i.InterstitialEnabled = false;
         },
         eInterGateReason::InterstitialDisabled},
    };
    for (const Case& c : cases) {
        // Every case starts from a fresh open input, so one row's changes cannot leak into the
        // next.
        InterGateInput in = OpenInter();
        c.change(in);
        EXPECT_EQ(InterstitialGateRules::Evaluate(in), c.expected) << c.what;
    }
}

TEST(InterstitialGateRules, BannerGateOrder) {
    struct Case {
        const char* what;
        BannerGateInput in;
        eBannerGateReason expected;
    };
    // The inputs are filled by position: SDK, test mode, banner test switch, ads, banner, no-ads,
    // ad-free. All are bools, so reordering the struct's fields would still compile and silently
    // change what the rows mean.
    const Case cases[] = {
        {"open", {true, false, false, true, true, false, false}, eBannerGateReason::Allowed},
        {"sdk down", {false, true, true, true, true, false, false}, eBannerGateReason::SdkNotInitialized},
        {"test mode with banner switch ignores settings and no-ads",
         {true, true, true, false, false, true, true},
         eBannerGateReason::Allowed},
        {"test mode without banner switch",
         {true, true, false, true, true, false, false},
         eBannerGateReason::TestModeDisabled},
        {"ads off", {true, false, true, false, true, false, false}, eBannerGateReason::AdsDisabled},
        {"banner off", {true, false, true, true, false, false, false}, eBannerGateReason::BannerDisabled},
        {"no-ads and ad-free: no-ads is reported",
         {true, false, true, true, true, true, true},
         eBannerGateReason::NoAdsPurchase},
        {"ad-free", {true, false, true, true, true, false, true}, eBannerGateReason::AdFreePeriod},
    };
    // Banners have no force flag and no cooldown, so these rows cover each reason the gate can
    // return.
    for (const Case& c : cases) EXPECT_EQ(InterstitialGateRules::EvaluateBanner(c.in), c.expected) << c.what;
}

TEST(BannerAuctionRules, MovingAverage) {
    EXPECT_DOUBLE_EQ(BannerAuctionRules::UpdateEma(-1, 0.02, 0.3), 0.02);
    // 0.7 × 0.01 + 0.3 × 0.02 = 0.013; the tolerance absorbs floating-point rounding.
    EXPECT_NEAR(BannerAuctionRules::UpdateEma(0.01, 0.02, 0.3), 0.013, 1e-12);
    EXPECT_DOUBLE_EQ(BannerAuctionRules::UpdateEma(0, 0.02, 0.3), 0.006);  // 0 is a value, not "unset"
}

TEST(BannerAuctionRules, BestReadyIndex) {
    struct Case {
        const char* what;
        std::vector<double> revenues;
        std::vector<bool> ready;
        int expected;
    };
    // The tie row leaves index 0 out as not ready and expects 1 rather than 2, which would fail if
    // the comparison became inclusive. The last row has a negative revenue, the same value that
    // means "unset" for an average, and a ready unit must still be chosen.
    const Case cases[] = {
        {"highest ready, earliest on a tie", {0.5, 0.9, 0.9}, {false, true, true}, 1},
        {"a not-ready higher revenue loses", {0.9, 0.1}, {false, true}, 1},
        {"two ready, the higher wins", {0.01, 0.02}, {true, true}, 1},
        {"none ready", {0.5, 0.9}, {false, false}, -1},
        {"empty", {}, {}, -1},
        {"only ready with no revenue still wins", {-1.0}, {true}, 0},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(BannerAuctionRules::PickBestIndex(c.revenues, c.ready), c.expected) << c.what;
    }
}

TEST(BannerAuctionRules, SwitchNeedsMarginAndCooldown) {
    struct Case {
        const char* what;
        bool visible, loaded;
        double visibleAvg, bestAvg, seconds;
        bool expected;
    };
    // Rows follow the order of the rule's tests. The unloaded row has a worse challenger only 1
    // second after a switch and still expects true, so neither cooldown nor margin may apply to
    // it. With a visible average of 0.010 the bar is 0.0125, which 0.013 clears and 0.012 misses.
    // The 15.0 and 14.9 rows differ only in time, pinning the cooldown's inclusive end.
    const Case cases[] = {
        {"nothing visible", false, false, -1, 0.01, 0, true},
        {"visible no longer loaded, inside cooldown", true, false, 0.01, 0.001, 1, true},
        {"25% better after 15 s", true, true, 0.010, 0.013, 15.0, true},
        {"just inside the cooldown", true, true, 0.010, 0.013, 14.9, false},
        {"20% better is not enough", true, true, 0.010, 0.012, 20.0, false},
        {"visible earns nothing", true, true, 0.0, 0.0, 15.0, true},
    };
    for (const Case& c : cases)
        EXPECT_EQ(BannerAuctionRules::ShouldSwitchBanner(c.visible, c.loaded, c.visibleAvg, c.bestAvg, c.seconds),
                  c.expected)
            << c.what;
}

TEST(BannerAuctionRules, UnitCount) {
    EXPECT_EQ(BannerAuctionRules::EffectiveUnitCount(true, false, 3), 3);
    // Three available units drop to one when auto-bid is off, and in the next line when the device
    // is low on RAM, so either condition is enough.
    EXPECT_EQ(BannerAuctionRules::EffectiveUnitCount(false, false, 3), 1);
    EXPECT_EQ(BannerAuctionRules::EffectiveUnitCount(true, true, 3), 1);
    // The cap must not raise the count: with nothing available the answer stays 0.
    EXPECT_EQ(BannerAuctionRules::EffectiveUnitCount(true, true, 0), 0);
    EXPECT_EQ(BannerAuctionRules::EffectiveUnitCount(false, false, 1), 1);
}

TEST(AdRevenueRules, RecordShaping) {
    // Zero revenue is refused, while 0.0001 below is sent, so the limit is strictly above zero
    // with no minimum amount.
    EXPECT_FALSE(AdRevenueRules::ShouldSend(true, 0));
    EXPECT_FALSE(AdRevenueRules::ShouldSend(false, 1));
    EXPECT_FALSE(AdRevenueRules::ShouldSend(true, std::numeric_limits<double>::quiet_NaN()));
    EXPECT_TRUE(AdRevenueRules::ShouldSend(true, 0.0001));
    EXPECT_EQ(AdRevenueRules::ResolveNetwork(""), AdRevenueRules::FallbackNetwork);
    EXPECT_EQ(AdRevenueRules::ResolveNetwork("NetA"), "NetA");
    // The SDK's placement is only a fallback; the next line gives both and expects the game's.
    EXPECT_EQ(AdRevenueRules::ResolvePlacement("", "sdk_place"), "sdk_place");
    EXPECT_EQ(AdRevenueRules::ResolvePlacement("level_complete", "sdk_place"), "level_complete");
}

TEST(FirebaseEventRules, BoundsAndMappings) {
    // Three billion does not fit in 32 bits, so a plain cast would not keep the value; the clamp
    // gives the nearest int limit.
    EXPECT_EQ(FirebaseEventRules::ClampToInt(3000000000LL), 2147483647);
    // The lowest int is written as a subtraction because 2147483648 does not fit in an int
    // literal.
    EXPECT_EQ(FirebaseEventRules::ClampToInt(-3000000000LL), -2147483647 - 1);
    EXPECT_EQ(FirebaseEventRules::ClampToInt(42), 42);
    EXPECT_EQ(FirebaseEventRules::ClampEraProgression(150), 100);
    EXPECT_EQ(FirebaseEventRules::ClampEraProgression(-5), 0);
    // Level 4 is ignored while prestige is locked; the next line shows that an unlocked level 0
    // gives 1, keeping the two apart.
    EXPECT_EQ(FirebaseEventRules::ResolvePrestigeParam(false, 4), 0);
    EXPECT_EQ(FirebaseEventRules::ResolvePrestigeParam(true, 0), 1);
    EXPECT_EQ(FirebaseEventRules::ToPascalBoolString(true), "True");
    EXPECT_EQ(FirebaseEventRules::ToLowerBoolString(false), "false");
}

TEST(PurchaseEventRules, CentsTruncateAndSourceDefaults) {
    EXPECT_EQ(PurchaseEventRules::ToRevenueCents(2.5), 250);
    // 99.9 cents becomes 99, not 100. The negative row gives -99, which tells truncation toward
    // zero apart from rounding down.
    EXPECT_EQ(PurchaseEventRules::ToRevenueCents(0.999), 99);
    EXPECT_EQ(PurchaseEventRules::ToRevenueCents(-0.999), -99);
    // The cents far exceed an int, so the result stops at the maximum.
    EXPECT_EQ(PurchaseEventRules::ToRevenueCents(1e12), std::numeric_limits<int>::max());
    EXPECT_EQ(PurchaseEventRules::ToRevenueCents(std::nan("")), 0);
    EXPECT_EQ(PurchaseEventRules::ResolveSource(""), "shop");
    EXPECT_EQ(PurchaseEventRules::ResolveSource("offer_popup"), "offer_popup");
}
