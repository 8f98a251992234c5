/*
 * Checks the attribution funnel and purchase rules with tables of cases: each row holds inputs and
 * the result they must give, and a loop compares the two. Expected tokens are mostly read from the
 * token tables in use, so these cases test which position is chosen and not how a token is
 * spelled. Those tables are shared by the whole process, so a test that installs its own must put
 * the defaults back before the next one runs.
 */
#include <set>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "services/adjustrules/AdjustRules.h"

using namespace Vexa::AdjustRules;

namespace {

// Restores the stand-in tokens after a test that installs its own.
struct TokensGuard {
    // Runs when the test's scope ends, also when a fatal assertion returns early, so replaced
    // tokens can't leak into later tests.
    ~TokensGuard() { AdjustFunnelRules::Configure(AdjustTokens::LocalDefaults()); }
};

const AdjustTokens& T() { return AdjustFunnelRules::Tokens(); }

}  // namespace

TEST(AdjustFunnelRules, ExactMatchFunnels) {
    struct Case {
        const char* what;
        std::optional<std::string> actual, expected;
    };
    // Funnels match a threshold exactly, so 160 gives nothing although 150 was passed. Level 170
    // sits at index 17: 3 and 5 come first, then the fifteen tens from 10 to 150. Era arguments
    // count from zero, so timeline 2, era 5 is (1, 4).
    const Case cases[] = {
        {"level 3 is the first", AdjustFunnelRules::ResolveLevelToken(3), T().Level[0]},
        {"no level threshold between 150 and 170", AdjustFunnelRules::ResolveLevelToken(160), std::nullopt},
        {"level 170 is the 18th", AdjustFunnelRules::ResolveLevelToken(170), T().Level[17]},
        {"level 500 is the last", AdjustFunnelRules::ResolveLevelToken(500), T().Level[24]},
        {"prestige 0 has none", AdjustFunnelRules::ResolvePrestigeToken(0), std::nullopt},
        {"prestige 5", AdjustFunnelRules::ResolvePrestigeToken(5), T().Prestige[4]},
        {"rewarded watch 10", AdjustFunnelRules::ResolveRewardedWatchToken(10), T().RewardedWatch[1]},
        {"rewarded watch 31", AdjustFunnelRules::ResolveRewardedWatchToken(31), std::nullopt},
        {"interstitial watch 30", AdjustFunnelRules::ResolveInterstitialWatchToken(30), T().InterWatch[5]},
        {"era T2E5 is the last", AdjustFunnelRules::ResolveEraToken(1, 4), T().Era[1][4]},
        {"no third timeline", AdjustFunnelRules::ResolveEraToken(2, 0), std::nullopt},
        {"no sixth era", AdjustFunnelRules::ResolveEraToken(0, 5), std::nullopt},
        {"negative era", AdjustFunnelRules::ResolveEraToken(0, -1), std::nullopt},
    };
    for (const Case& c : cases) EXPECT_EQ(c.actual, c.expected) << c.what;
}

TEST(AdjustFunnelRules, PlayTimeSendsEveryPassedThresholdOnce) {
    struct Case {
        // maxSent is the input taken from earlier sends; newMax is the value the call must hand
        // back to be stored.
        int current, maxSent, newMax;
        std::vector<std::string> tokens;
    };
    const auto& p = T().PlayTime;
    // The new maximum is the last threshold passed, not the current minute: 47 minutes from 0
    // sends 15, 30 and 45 and returns 45. At 50 with 45 stored nothing is due, and with nothing
    // due the stored value comes back unchanged.
    const Case cases[] = {
        {14, 0, 0, {}},    {47, 0, 45, {p[0], p[1], p[2]}},
        {50, 45, 45, {}},  {90, 45, 90, {p[3], p[4], p[5]}},
        {200, 90, 90, {}}, {15, 0, 15, {p[0]}},
    };
    for (const Case& c : cases) {
        const PlaytimeResult r = AdjustFunnelRules::ResolvePlaytimeTokens(c.current, c.maxSent);
        EXPECT_EQ(r.NewMaxSentMinute, c.newMax) << c.current << "/" << c.maxSent;
        EXPECT_EQ(r.Tokens, c.tokens) << c.current << "/" << c.maxSent;
    }
}

TEST(AdjustFunnelRules, ComboOncePerLevelAndBand) {
    struct Case {
        const char* what;
        int level, watches, rw5, rw10;
        std::optional<std::string> token;
        bool rw10Band;
        // Both masks are checked in every row, because a call that sends nothing must still return
        // the masks it was given.
        int newRw5, newRw10;
    };
    // Bit i stands for the i-th combo level, so level 20 is bit 1 (value 2) and level 50 is bit 4
    // (value 16). The last row starts with bit 0 set and must keep it: 1 | 16 = 17.
    const Case cases[] = {
        {"10 watches at level 10", 10, 12, 0, 0, T().Rw10Level[0], true, 0, 1},
        {"10-band already sent; the 5-band is not considered", 10, 12, 0, 1, std::nullopt, false, 0, 1},
        {"not a combo level", 15, 7, 0, 0, std::nullopt, false, 0, 0},
        {"7 watches at level 20", 20, 7, 0, 0, T().Rw5Level[1], false, 2, 0},
        {"5-band already sent at level 20", 20, 9, 2, 0, std::nullopt, false, 2, 0},
        {"4 watches is no band", 10, 4, 0, 0, std::nullopt, false, 0, 0},
        {"exactly 5 watches", 50, 5, 1, 0, T().Rw5Level[4], false, 1 | 16, 0},
    };
    for (const Case& c : cases) {
        const ComboResult r = AdjustFunnelRules::ResolveRwLevelCombo(c.level, c.watches, c.rw5, c.rw10);
        EXPECT_EQ(r.Token, c.token) << c.what;
        EXPECT_EQ(r.IsRw10Band, c.rw10Band) << c.what;
        EXPECT_EQ(r.NewRw5Mask, c.newRw5) << c.what;
        EXPECT_EQ(r.NewRw10Mask, c.newRw10) << c.what;
    }
}

TEST(AdjustFunnelRules, LegacyMask) {
    EXPECT_EQ(AdjustFunnelRules::BuildLegacyRwLevelMask(0), 0);
    // Levels 10, 20 and 30 give 1 + 2 + 4 = 7; 35 adds nothing because the next threshold is 40.
    EXPECT_EQ(AdjustFunnelRules::BuildLegacyRwLevelMask(30), 7);
    EXPECT_EQ(AdjustFunnelRules::BuildLegacyRwLevelMask(35), 7);
    EXPECT_EQ(AdjustFunnelRules::BuildLegacyRwLevelMask(50), 31);
}

TEST(AdjustFunnelRules, StandInTokensAreCompleteValidAndDistinct) {
    EXPECT_EQ(AdjustFunnelRules::ValidateTables(), std::nullopt);
    const auto all = AdjustFunnelRules::EnumerateAllTokens();
    // 25 levels + 6 play times + 10 eras + 5 prestige + 6 rewarded + 5 + 5 combo + 6 interstitial
    // = 68. This one is an ASSERT because the fixed indexes below need a full list.
    ASSERT_EQ(all.size(), 68u);
    EXPECT_EQ(all.front().first, "Level3");
    EXPECT_EQ(all[25].first, "PlayTime15");
    EXPECT_EQ(all[31].first, "EraComplete_T1E1");
    EXPECT_EQ(all.back().first, "InterWatch30");
    std::set<std::string> distinct;
    for (const auto& [label, token] : all) {
        EXPECT_TRUE(AdjustPurchaseRules::IsValidTokenFormat(token)) << label;
        distinct.insert(token);
    }
    for (const auto& token : AdjustPurchaseRules::ReservedTokens()) distinct.insert(token);
    // The set drops duplicates, so 68 funnel tokens plus the two reserved ones reach 70 only if no
    // two are equal.
    EXPECT_EQ(distinct.size(), 70u);
    EXPECT_EQ(T().AppToken.size(), 12u);
}

TEST(AdjustFunnelRules, SettingsOverrideAndMismatchReport) {
    TokensGuard guard;
    // A list in the JSON replaces the whole default list, it isn't merged entry by entry. Level
    // and Rw5Level shrink to one token while Rw10Level keeps its five, which is what the mismatch
    // report below shows.
    const auto json = nlohmann::json::parse(R"({"Level":["aaaaaa"],"Rw5Level":["bbbbbb"],"Purchase":"pppppp"})");
    AdjustFunnelRules::Configure(AdjustTokens::FromJson(json, AdjustTokens::LocalDefaults()));
    EXPECT_EQ(AdjustFunnelRules::ResolveLevelToken(3), "aaaaaa");
    EXPECT_EQ(AdjustFunnelRules::ResolveLevelToken(5), std::nullopt);  // no token for that threshold
    EXPECT_EQ(AdjustPurchaseRules::PurchaseToken(), "pppppp");
    EXPECT_EQ(AdjustFunnelRules::ValidateTables(),
              "LEVEL: 25 threshold / 1 token\nRW_LEVEL: 5 threshold / 1 rw5 / 5 rw10 token");
    // A string where a list belongs and an array where the object belongs must both throw.
    EXPECT_THROW(AdjustTokens::FromJson(nlohmann::json::parse(R"({"Level":"x"})"), {}), nlohmann::json::exception);
    EXPECT_THROW(AdjustTokens::FromJson(nlohmann::json::array(), {}), nlohmann::json::exception);
}

TEST(AdjustPurchaseRules, VerificationAndTokens) {
    struct Status {
        std::optional<std::string> status;
        bool track;
    };
    // Letter case is ignored but spaces aren't trimmed: "not_verified " with a trailing space is a
    // different status and is still tracked.
    const Status statuses[] = {{std::nullopt, true},   {"", true},        {"verified", true},
                               {"failed", false},      {"FAILED", false}, {"NOT_VERIFIED", false},
                               {"not_verified ", true}};
    for (const Status& s : statuses)
        EXPECT_EQ(AdjustPurchaseRules::ShouldTrackAfterVerification(s.status), s.track) << s.status.value_or("(none)");

    EXPECT_EQ(AdjustPurchaseRules::ResolveExtraProductToken(""), std::nullopt);
    EXPECT_EQ(AdjustPurchaseRules::ResolveExtraProductToken(AdjustPurchaseRules::PurchaseToken()), std::nullopt);
    EXPECT_EQ(AdjustPurchaseRules::ResolveExtraProductToken("abc123"), "abc123");

    // A token is exactly six lower-case letters or digits; these break the length, the case or the
    // character set.
    for (const char* bad : {"", "abc12", "abc1234", "Abc123", "abc-12"})
        EXPECT_FALSE(AdjustPurchaseRules::IsValidTokenFormat(bad)) << bad;
    EXPECT_TRUE(AdjustPurchaseRules::IsValidTokenFormat("z09az9"));
}
