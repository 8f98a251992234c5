/*
 * Calls AnalyticManager's reporting methods and checks what reaches the recording fakes of the
 * game analytics, product analytics, social, attribution and crash services. The fixture creates
 * the manager for each test, and tests add other managers, such as AdjustManager or
 * PrestigeManager, where a value depends on them. Most tests set the progress row first, send an
 * event and then read the recorded calls. Those records grow during a test, so tests that send in
 * a loop note the length beforehand and look only at what was added. Several tests push counters
 * to the int limit to check that numbers saturate.
 */
#include "services/analytics/AnalyticManager.h"

#include <functional>
#include <limits>
#include <optional>
#include <regex>

#include "data/core/DB_Currency.h"
#include "data/core/DB_CurrencyBalance.h"
#include "data/shop/DB_Shop.h"
#include "data/shop/DB_ShopItem.h"
#include "data/skills/DB_PrestigeConfig.h"
#include "game/meta/prestige/PrestigeManager.h"
#include "platform/sdk/Attribution.h"
#include "platform/sdk/CrashReporter.h"
#include "platform/sdk/SocialSdk.h"
#include "services/adjustrules/AdjustRules.h"
#include "services/attribution/AdjustManager.h"
#include "platform/engine/Time.h"
#include "services/rules/AdRules.h"
#include "services/tests/ServicesFixture.h"
#include "ui/framework/widgets/AnalyticParams.h"

namespace Vexa::Game::Managers {
namespace {

using Services::Testing::ServicesFixture;
using Params = Data::Local::Analytic::AnalyticParams;
using Finish = Components::RunnerLevel::LevelManager::eFinishState;

class AnalyticManagerTest : public ServicesFixture {
protected:
    // The initialiser runs once the base fixture is built, so the manager exists before a test
    // body starts.
    AnalyticManager* analytics = Make<AnalyticManager>("AnalyticManager");
};

TEST_F(AnalyticManagerTest, StartUpWaitsForBothServicesThenRunsTheClock) {
    // The services answer after 3 and 4 frames, so start-up has to wait for real answers, and 200
    // frames is far more than it needs.
    sdk::GameAnalytics::SetInitializeDelayFrames(3);
    sdk::SocialSdk::SetInitDelayFrames(4);
    ASSERT_TRUE(RunToEnd(analytics, analytics->DOInitialization(), 200));
    EXPECT_TRUE(sdk::GameAnalytics::IsInitialized());
    EXPECT_EQ(sdk::SocialSdk::CallsOf("auto_log_app_events").at(0)["enabled"], false);
    EXPECT_GE(sdk::SocialSdk::CallsOf("activate_app").size(), 1u);
    EXPECT_TRUE(log.HasLine("[AnalyticManager] AnalyticManager Initialization Finished"));
    // Nothing calls AddPlayTime here. If the pending amount grows during the 30 frames, the
    // manager's own loop is running.
    const float before = analytics->PendingPlayMinutes();
    h.Step(30);
    EXPECT_GT(analytics->PendingPlayMinutes(), before) << "the play-time loop runs after start-up";
}

TEST_F(AnalyticManagerTest, PlayTimeCountsAtMostHalfASecondAFrameAndCommitsWholeMinutes) {
    // A frame of 3 s counts as 0.5 s, which is 0.5 / 60 = 0.0083 minutes, so a long stall adds
    // hardly any play time.
    analytics->AddPlayTime(3.f);
    EXPECT_NEAR(analytics->PendingPlayMinutes(), 0.5f / 60.f, 1e-6);
    // The clamped frame and these 120 make 121 × 0.5 = 60.5 s. The commit moves all 60.5 s and not
    // just the full minute, so nothing is left pending.
    for (int i = 0; i < 120; ++i) analytics->AddPlayTime(0.5f);
    EXPECT_NEAR(progress->PlayTimeMinute(), 121 * 0.5f / 60.f, 1e-4) << "the whole pending amount moves";
    EXPECT_FLOAT_EQ(analytics->PendingPlayMinutes(), 0.f);
}

TEST_F(AnalyticManagerTest, PlayTimeWaitsForTheFirstLoginToBeRecorded) {
    // A default time stands for a first login that has not been recorded. The 130 frames make 65
    // s, more than a minute, yet nothing may be committed; the time stays pending instead of being
    // lost.
    progress->SetFirstLoginTime(engine::DateTime());
    for (int i = 0; i < 130; ++i) analytics->AddPlayTime(0.5f);
    EXPECT_FLOAT_EQ(progress->PlayTimeMinute(), 0.f);
    EXPECT_GT(analytics->PendingPlayMinutes(), 1.f) << "kept until progress is set up";
}

TEST_F(AnalyticManagerTest, PlayTimeCommitReachesTheAttributionFunnel) {
    auto* adjust = Make<AdjustManager>("AdjustManager");
    // 14.5 minutes plus the 60.5 s committed below comes to about 15.5, which crosses the
    // 15-minute step of the attribution funnel.
    progress->SetPlayTimeMinute(14.5f);
    for (int i = 0; i < 121; ++i) analytics->AddPlayTime(0.5f);
    EXPECT_EQ(adjust->TrackingData().MaxSentPlayTimeMinute, 15);
}

// A won level reports the last column's health and the play time as whole numbers; past the int
// range (a looped column raised by a large remote percent, a play time from a long-kept save) each
// reads as the largest int instead of wrapping to the smallest, and the play-time funnel counts
// every step as reached.
TEST_F(AnalyticManagerTest, LevelEndNumbersPastTheIntRangeReportTheLargestInt) {
    constexpr int kMax = std::numeric_limits<int>::max();
    auto* adjust = Make<AdjustManager>("AdjustManager");
    auto* level = Make<Components::RunnerLevel::LevelManager>("LevelManager");
    // The first case shows that fractions are cut off, not rounded: 80.9 gives 80 and 12.5 gives
    // 12. In the second both values are far above the largest int, about 2.1e9, where a plain cast
    // has no defined result.
    const struct {
        float health, playMinutes;
        int wantHealth, wantPlayTime;
    } cases[] = {{80.9f, 12.5f, 80, 12}, {1e12f, 5e9f, kMax, kMax}};
    for (const auto& c : cases) {
        level->StartEventLevel();
        // Calls from the first case are still recorded, so the new ones are found from this
        // offset; a won level adds two.
        const std::size_t progressionBefore = sdk::GameAnalytics::CallsOf("progression").size();
        level->SetLastObstacleInitialHealth(c.health);
        level->SetLastObstacleRowIndex(0);
        progress->SetPlayTimeMinute(c.playMinutes);
        level->FinishLevel(Finish::Win);
        const auto progression = sdk::GameAnalytics::CallsOf("progression");
        ASSERT_EQ(progression.size(), progressionBefore + 2);
        EXPECT_EQ(progression[progressionBefore]["score"], c.wantHealth) << c.health;
        std::optional<float> playTime;
        // There is no early exit, so the last match wins. That is the newest event, because both
        // cases use the same id.
        for (const auto& design : sdk::GameAnalytics::CallsOf("design"))
            if (design["id"] == "LevelCompleteTime:Level1") playTime = design["value"].get<float>();
        ASSERT_TRUE(playTime.has_value());
        // Compared as floats because the event carries a float, which can't hold the largest int
        // exactly; both sides round alike.
        EXPECT_FLOAT_EQ(*playTime, static_cast<float>(c.wantPlayTime)) << c.playMinutes;
    }
    // The play time is still 5e9 minutes from the last case. The commit passes it to the funnel,
    // which has to end on its last step instead of treating a wrapped number as negative.
    for (int i = 0; i < 121; ++i) analytics->AddPlayTime(0.5f);
    EXPECT_EQ(adjust->TrackingData().MaxSentPlayTimeMinute,
              AdjustRules::AdjustFunnelRules::PLAY_TIME_THRESHOLDS.back());
}

TEST_F(AnalyticManagerTest, LevelEndParametersBoundAndSpellTheirValues) {
    struct Case {
        std::optional<int> progression, eraTransition, rowIndex;
        bool success;
        std::int64_t wantProgression, wantIdx;
        std::string wantEra, wantSuccess;
    };
    // Progress is held between 0 and 100, so 150 gives 100 and -5 gives 0. Row index 4 is sent as
    // 5, which leaves 0 free to mean that no row was given. Only an era transition of exactly 1
    // counts as true; 2 does not. The era flag is spelled with a capital letter and the success
    // flag without.
    const Case cases[] = {
        {150, 1, 4, true, 100, 5, "True", "true"},
        {-5, 0, std::nullopt, false, 0, 0, "False", "false"},
        {40, 2, 0, true, 40, 1, "False", "true"},
    };
    for (const Case& c : cases) {
        Params p;
        // Absent values are left out of the map instead of being stored as 0, because the missing
        // key is what the second case tests.
        if (c.progression) p.IntVals["era_progression"] = *c.progression;
        if (c.eraTransition) p.IntVals["era_transition"] = *c.eraTransition;
        if (c.rowIndex) p.IntVals["last_obstacle_row_index"] = *c.rowIndex;
        const auto params = AnalyticManager::GetLevelEndParameters(c.success, &p);
        // Looks parameters up by key, so this test does not depend on their order. A missing key
        // is reported by name.
        auto get = [&](const std::string& key) {
            for (const auto& [k, v] : params)
                if (k == key) return v;
            ADD_FAILURE() << key << " missing";
            return sdk::ProductAnalytics::Parameter{};
        };
        EXPECT_EQ(std::get<std::int64_t>(get("era_progression")), c.wantProgression);
        EXPECT_EQ(std::get<std::int64_t>(get("last_obstacle_idx")), c.wantIdx);
        EXPECT_EQ(std::get<std::string>(get("era_transition")), c.wantEra);
        // The cases do not supply this value, so it has to fall back to "False".
        EXPECT_EQ(std::get<std::string>(get("timeline_transition")), "False");
        EXPECT_EQ(std::get<std::string>(get("success")), c.wantSuccess);
    }
}

TEST_F(AnalyticManagerTest, CommonParametersFollowTheLevelEndOnesAndFallBackWithoutRows) {
    progress->SetCurrentLevelIndex(4);
    progress->SetActualLevelIndex(11);
    progress->SetActualTimelineIndex(2);
    // With no parameter object the five level-end values still appear with defaults, followed by
    // the twelve common ones. The indexes below rely on that order, so inserting a parameter
    // shifts them.
    const auto params = AnalyticManager::GetLevelEndParameters(true, nullptr);
    std::vector<std::string> keys;
    for (const auto& [k, v] : params) keys.push_back(k);
    ASSERT_EQ(keys.size(), 5u + 12u);
    EXPECT_EQ(keys[0], "last_obstacle_idx");
    EXPECT_EQ(keys[5], "level_number");
    // Level index 4 is sent as 5, and the actual level index 11 below as 12.
    EXPECT_EQ(std::get<std::int64_t>(params[5].second), 5);
    EXPECT_EQ(std::get<std::string>(params[9].second), "Timeline3") << "no timeline row: ActualTimelineIndex + 1";
    EXPECT_EQ(std::get<std::int64_t>(params[10].second), 12);
    EXPECT_EQ(std::get<std::int64_t>(params[11].second), 0) << "no wallet: balance 0";
}

TEST_F(AnalyticManagerTest, CompletedLevelWithoutOptionalValuesSendsTheRest) {
    // The balance event asserted below depends on this wallet row.
    DB_CurrencyBalance::NewEntity([](DB_CurrencyBalance* row) {
        row->Setname("Cash");
        row->SetAmount(1234);
    });
    Params p;
    // Health is the one value given. The event for the level's completion time has nothing to
    // report and is left out, while the progression, balance, level end and social events are
    // still sent.
    p.IntVals["last_obstacle_initial_health"] = 80;
    analytics->LevelFinished(Finish::Win, 2, &p);
    const auto progression = sdk::GameAnalytics::CallsOf("progression");
    ASSERT_EQ(progression.size(), 2u);
    // Level index 2 is reported as level 3, in the progression name as well as in the social
    // event's number.
    EXPECT_EQ(progression[0]["p2"], "Level3");
    EXPECT_EQ(progression[0]["score"], 80);
    const auto design = sdk::GameAnalytics::CallsOf("design");
    ASSERT_EQ(design.size(), 1u) << "only the balance event";
    EXPECT_EQ(design[0]["id"], "Cash_Balance:Level3");
    EXPECT_EQ(sdk::ProductAnalytics::Events("level_end").at(0)["success"], "true");
    const auto social = sdk::SocialSdk::CallsOf("app_event");
    ASSERT_EQ(social.size(), 1u);
    EXPECT_EQ(social[0]["name"], "fb_mobile_level_achieved");
    EXPECT_EQ(social[0]["params"]["fb_level"], 3);
}

TEST_F(AnalyticManagerTest, FailedLevelSendsFailProgressionAndLevelEnd) {
    // A lost level must cope with a null parameter object, and unlike a won one it sends no social
    // event.
    analytics->LevelFinished(Finish::Lose, 0, nullptr);
    EXPECT_EQ(sdk::GameAnalytics::CallsOf("progression").at(0)["status"], "Fail");
    EXPECT_EQ(sdk::ProductAnalytics::Events("level_end").at(0)["success"], "false");
    EXPECT_TRUE(sdk::SocialSdk::CallsOf("app_event").empty());
}

TEST_F(AnalyticManagerTest, SimulationSkillNeedsAnAreaContextAndSharesItsIndex) {
    // Without a prepared context the skill event is dropped, not sent with made-up values.
    analytics->SimulationSkillEarned("burn", "Rare");
    EXPECT_TRUE(sdk::ProductAnalytics::Events("simulation_skill_earned").empty());
    // Each preparation raises the area index by one, so two calls give index 2, while the level
    // passed last, 4, replaces the 3. Both skills earned afterwards report the same area.
    analytics->PrepareSimulationSkillClaimContext(3);
    analytics->PrepareSimulationSkillClaimContext(4);
    analytics->SimulationSkillEarned("burn", "Rare");
    analytics->SimulationSkillEarned("freeze", "Epic");
    const auto events = sdk::ProductAnalytics::Events("simulation_skill_earned");
    ASSERT_EQ(events.size(), 2u);
    EXPECT_EQ(events[1]["area_index"], 2);
    EXPECT_EQ(events[1]["sprayer_lv"], 4);
    EXPECT_FALSE(events[0].contains("cash_balance")) << "only seven common parameters are copied";
    EXPECT_TRUE(events[0].contains("total_level_number"));
    // Starting a level discards the context, so the next skill is dropped and the count stays at
    // 2.
    analytics->LevelStarted(0, nullptr);
    analytics->SimulationSkillEarned("burn", "Rare");
    EXPECT_EQ(sdk::ProductAnalytics::Events("simulation_skill_earned").size(), 2u)
        << "a level start clears the context";
}

TEST_F(AnalyticManagerTest, EveryProductEventCarriesAFreshEventId) {
    // Two identical clicks, so the event id is what must tell them apart.
    analytics->ButtonClicked("Play");
    analytics->ButtonClicked("Play");
    const auto events = sdk::ProductAnalytics::Events("button_click");
    ASSERT_EQ(events.size(), 2u);
    const std::regex hex32("^[0-9a-f]{32}$");
    EXPECT_TRUE(std::regex_match(events[0]["event_id"].get<std::string>(), hex32));
    EXPECT_NE(events[0]["event_id"], events[1]["event_id"]);
}

TEST_F(AnalyticManagerTest, PurchaseWithEmptySourceIsReportedAsShopInCents) {
    DB_Shop* shop = DB_Shop::NewEntity([](DB_Shop* row) { row->Setname("Offers"); });
    // The item is created under the shop, which is where the item type "Offers" in the business
    // event comes from.
    DB_ShopItem* item = DB_ShopItem::NewEntity(shop, [](DB_ShopItem* row) { row->Setname("Gem Pack"); });
    Core::Managers::InAppPurchaseManager::ActivePurchaseProcess process;
    process.ShopItem = item;
    process.ProductId = "gems_1";
    // 0.999 is 99.9 cents and is sent as 99: the fraction is cut off, not rounded up to 100.
    process.Price = 0.999;
    process.CurrencyCode = "EUR";
    // The source of the purchase was left unset, and both services then receive "shop".
    analytics->TrackPurchase(process);
    const auto business = sdk::GameAnalytics::CallsOf("business").at(0);
    EXPECT_EQ(business["amount"], 99);
    EXPECT_EQ(business["itemType"], "Offers");
    EXPECT_EQ(business["cartType"], "shop");
    EXPECT_EQ(sdk::ProductAnalytics::Events("purchase").at(0)["source"], "shop");
    EXPECT_EQ(sdk::SocialSdk::CallsOf("purchase").at(0)["params"]["fb_content_id"], "gems_1");
}

TEST_F(AnalyticManagerTest, AdRevenueIsSentOnlyWhenPositive) {
    // Clears the recorded ad revenues so that the emptiness check and the count of one below
    // concern this test alone.
    sdk::Attribution::Reset();
    sdk::AdInfo info;
    info.NetworkName = "";
    info.AdUnitIdentifier = "unit-1";
    info.Placement = "sdk_place";
    // Zero revenue must reach neither product analytics nor attribution. The same call with 0.02
    // reaches both.
    info.Revenue = 0;
    analytics->AdRevenuePaid(AnalyticManager::AdType::RewardedVideo, "", &info);
    EXPECT_TRUE(sdk::ProductAnalytics::Events("ad_impression").empty());
    EXPECT_TRUE(sdk::Attribution::TrackedAdRevenues().empty());

    info.Revenue = 0.02;
    analytics->AdRevenuePaid(AnalyticManager::AdType::RewardedVideo, "", &info);
    ASSERT_EQ(sdk::Attribution::TrackedAdRevenues().size(), 1u);
    const auto& record = sdk::Attribution::TrackedAdRevenues()[0];
    EXPECT_EQ(record.Placement, "sdk_place") << "the mediation's placement when the game's is empty";
    // The network name was empty, so the fixed fallback name is sent in its place.
    EXPECT_EQ(record.Network, std::string(Vexa::AnalyticsRules::AdRevenueRules::FallbackNetwork));
    EXPECT_EQ(sdk::ProductAnalytics::Events("ad_impression").at(0)["ad_format"], "RewardedVideo");
    EXPECT_EQ(sdk::CrashReporter::CustomKeys().at("ad_status"), "RevenuePaid");
}

TEST_F(AnalyticManagerTest, DisplayFailureIsASocialEventWithTheStatusKeys) {
    sdk::AdInfo info;
    info.NetworkName = "NetA";
    // The error object is null, and the event must still go out with the network taken from the ad
    // info.
    analytics->AdDisplayFailed(AnalyticManager::AdType::Interstitial, "level_complete", nullptr, &info);
    const auto event = sdk::SocialSdk::CallsOf("app_event").at(0);
    EXPECT_EQ(event["name"], "ad_display_failed");
    EXPECT_EQ(event["params"]["ad_source"], "NetA");
    // The status also goes to the crash reporter, as custom keys and as a log line, so a later
    // crash report shows the last ad state.
    EXPECT_EQ(sdk::CrashReporter::CustomKeys().at("last_ad_placement"), "level_complete");
    EXPECT_EQ(sdk::CrashReporter::LogLines().back(), "Ad status updated: DisplayFailed");
}

TEST_F(AnalyticManagerTest, UserPropertiesMirrorAttributionCutAndSkipEmpty) {
    auto* adjust = Make<AdjustManager>("AdjustManager");
    // The attribution data is filled in by hand, so no boot is needed before the properties are
    // set.
    adjust->UserAttributionData.AdjustDeviceId = "adid-1";
    sdk::AttributionRecord record;
    record.Network = std::string(40, 'n');
    record.Campaign = "";
    adjust->UserAttributionData.AdjustAttribution = record;
    analytics->SetFirebaseUserProperty();
    EXPECT_EQ(sdk::ProductAnalytics::UserProperty("adjust_device_id"), "adid-1");
    EXPECT_EQ(sdk::ProductAnalytics::UserProperty("is_test_user"), "0");
    EXPECT_EQ(sdk::ProductAnalytics::UserProperty("ua_network")->size(), 36u);
    // An empty campaign leaves the property without a value instead of setting it to an empty
    // string. The network of 40 letters above is cut to 36.
    EXPECT_FALSE(sdk::ProductAnalytics::UserProperty("ua_campaign").has_value());
}

TEST_F(AnalyticManagerTest, GoingToTheBackgroundCommitsAndSaves) {
    // Half a second is far below the full minute that normally triggers a commit, so it is the
    // pause that moves the time into the progress row.
    analytics->AddPlayTime(0.5f);
    engine::Application::SetPaused(true);
    EXPECT_GT(progress->PlayTimeMinute(), 0.f);
    EXPECT_FLOAT_EQ(analytics->PendingPlayMinutes(), 0.f);
    // The paused state is static and is reset here so that it does not carry over to other tests.
    engine::Application::SetPaused(false);
}

}  // namespace
}  // namespace Vexa::Game::Managers

namespace Vexa::Game::Managers {
namespace {

TEST_F(AnalyticManagerTest, SilentServicesHoldTheBootOnlyForTheirBudget) {
    // A delay of -1 means that the service does not answer at all.
    sdk::GameAnalytics::SetInitializeDelayFrames(-1);
    sdk::SocialSdk::SetInitDelayFrames(-1);
    // 60 × 25 frames is 25 s. The two waits run one after the other, so start-up lasts at least
    // twice the budget, gives one warning for each service and still finishes.
    ASSERT_TRUE(RunToEnd(analytics, analytics->DOInitialization(), 60 * 25));
    EXPECT_GE(engine::Time::realtimeSinceStartup(), 2 * AnalyticManager::SDK_WAIT_BUDGET_SECONDS);
    EXPECT_EQ(log.Count(engine::LogType::Warning), 2);
    EXPECT_TRUE(log.HasLine("[AnalyticManager] AnalyticManager Initialization Finished"));
}

}  // namespace
}  // namespace Vexa::Game::Managers

namespace Vexa::Game::Managers {
namespace {

TEST_F(AnalyticManagerTest, ProgressEventsCarryTheirNamesValuesAndCommonParameters) {
    progress->SetCurrentTimelineIndex(1);
    progress->SetCurrentEraIndex(2);
    progress->SetCurrentLevelIndex(0);
    struct Case {
        std::function<void()> send;
        std::string event, key;
        nlohmann::json value;
        std::string design;  // empty: no design event
        bool common;
    };
    // The design ids count the timeline and era from one, so indexes 1 and 2 become Timeline_2 and
    // Era_3, but level index 0 stays Level_0. A prestige claim of 5,000,000,000 is held at the
    // largest int, and stat level 0 is sent as 1. The last two events go out without the common
    // parameters.
    const Case cases[] = {
        {[&] { analytics->AnvilItemCraft(7); }, "anvil_craft_item", "item_level", 7,
         "anvil_craft_item : Timeline_2:Era_3:Level_0", true},
        {[&] { analytics->PrestigeUpgrade(3, 5'000'000'000); }, "prestige_lvl_up", "prestige_claim_currency",
         2147483647, "prestige_upgrade : Timeline_2:Era_3:Level_0", true},
        {[&] { analytics->PrestigeStatUpgrade("Damage", 0); }, "prestige_stat_upgrade", "stat_level", 1, "", true},
        {[&] { analytics->GoldCurrencySpent("pet", "Gold", 40); }, "spend_currency_gold", "spend_currency_amount", 40,
         "", true},
        {[&] { analytics->TutorialShowed("first_merge"); }, "tutorial_complete", "tutorial_id", "first_merge", "",
         true},
        {[&] { analytics->BuyShopItem(nullptr, true, "shop_btn"); }, "buy_shop_item", "free_phase_claim", "True",
         "Shop:Buy::FreePhase", false},
        {[&] { analytics->SendRcAppliedEvent("applied"); }, "rc_applied", "fetch_status", "applied", "", false},
    };
    for (const Case& c : cases) {
        // Design events pile up across the cases, so the count before sending shows whether this
        // case added one.
        const std::size_t designs = sdk::GameAnalytics::CallsOf("design").size();
        c.send();
        const auto events = sdk::ProductAnalytics::Events(c.event);
        // Every case has its own event name, so exactly one event is expected although earlier
        // cases have already sent theirs.
        ASSERT_EQ(events.size(), 1u) << c.event;
        EXPECT_EQ(events[0][c.key], c.value) << c.event;
        EXPECT_EQ(events[0].contains("level_number"), c.common) << c.event;
        const auto design = sdk::GameAnalytics::CallsOf("design");
        if (c.design.empty()) {
            EXPECT_EQ(design.size(), designs) << c.event;
        } else {
            ASSERT_EQ(design.size(), designs + 1) << c.event;
            EXPECT_EQ(design.back()["id"], c.design);
        }
    }
}

}  // namespace
}  // namespace Vexa::Game::Managers

namespace Vexa::Game::Managers {
namespace {

// Every product event that carries the prestige level, read from what the service received.
std::vector<std::pair<std::string, nlohmann::json>> PrestigeLevelsSent() {
    // Holds everything sent so far in the test, in call order. A caller interested in one round
    // has to remember the earlier length and start from there.
    std::vector<std::pair<std::string, nlohmann::json>> sent;
    for (const auto& call : sdk::ProductAnalytics::Calls())
        if (call["call"] == "log_event" && call["params"].contains("prestige_level"))
            sent.emplace_back(call["name"].get<std::string>(), call["params"]["prestige_level"]);
    return sent;
}

TEST_F(AnalyticManagerTest, PrestigeLevelParameterFollowsThePrestigeUnlock) {
    progress->SetPrestigeLevel(2);
    Params finished;
    finished.IntVals["last_obstacle_initial_health"] = 10;
    // Each entry must produce exactly one event with a prestige level, since the count is checked
    // against the size of this list. A new sender that sends two such events, or none, breaks that
    // check.
    const std::function<void()> senders[] = {
        [&] { analytics->LevelStarted(0, nullptr); },
        [&] { analytics->LevelFinished(Finish::Win, 0, &finished); },
        [&] { analytics->LevelFinished(Finish::Lose, 0, nullptr); },
        [&] { analytics->ButtonClicked("era_info"); },
        [&] { analytics->TutorialShowed("first_merge"); },
        [&] { analytics->GoldCurrencySpent("level_end_double_reward_paid", "Gold", 5); },
        [&] { analytics->AnvilItemCraft(2); },
        [&] { analytics->PrestigeUpgrade(2, 10); },
        [&] { analytics->PrestigeStatUpgrade("Damage", 0); },
        [&] {
            // Prepared again in every round, because LevelStarted at the head of the list clears
            // the context and the skill event would then be dropped.
            analytics->PrepareSimulationSkillClaimContext(1);
            analytics->SimulationSkillEarned("burn", "Rare");
        },
        [&] { analytics->BuyShopItem(nullptr, false, "shop_btn"); },
    };
    struct Case {
        const char* state;
        std::function<void()> enter;
        int want;  // the common parameter; "buy_shop_item" always sends the raw level
    };
    PrestigeManager* prestige = nullptr;
    // The states build on one another: the manager made in the second case still exists in the
    // third, where raising the era index unlocks it. Stored level 2 is then sent as 3; without a
    // manager, or while locked, 0 is sent.
    const Case cases[] = {
        {"no prestige manager", [] {}, 0},
        {"locked in the first era", [&] { prestige = Make<PrestigeManager>("PrestigeManager"); }, 0},
        {"unlocked from the second era", [&] { progress->SetCurrentEraIndex(1); }, 3},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.state);
        c.enter();
        // The slice from here to the end of the list is what this state sent.
        const std::size_t before = PrestigeLevelsSent().size();
        for (const auto& send : senders) send();
        const auto sent = PrestigeLevelsSent();
        std::string names;
        for (std::size_t i = before; i < sent.size(); ++i) names += sent[i].first + " ";
        // Stops before the values are compared if the number of events is off, and lists their
        // names to show which sender is to blame.
        ASSERT_EQ(sent.size() - before, std::size(senders)) << names;
        for (std::size_t i = before; i < sent.size(); ++i)
            EXPECT_EQ(sent[i].second, sent[i].first == "buy_shop_item" ? 2 : c.want) << sent[i].first;
    }
    // Confirms that the second case really created a manager, without which the third would test
    // nothing.
    ASSERT_NE(prestige, nullptr);
}

// A prestige performed by the player reports the level it reached, counted from one.
TEST_F(AnalyticManagerTest, PerformedPrestigeReportsTheNewLevel) {
    // The interval of 3 matches the progress of 3 set below, and era index 1 unlocks prestige, so
    // PerformPrestige has what it needs to succeed.
    DB_PrestigeConfig::NewEntity([](DB_PrestigeConfig* row) {
        row->Setname("Default");
        row->SetLevelIntervalForPrestige(3);
    });
    auto* prestige = Make<PrestigeManager>("PrestigeManager");
    progress->SetCurrentEraIndex(1);
    progress->SetPrestigeLevel(1);
    progress->SetPrestigeLevelProgress(3);
    ASSERT_TRUE(prestige->PerformPrestige());
    const auto events = sdk::ProductAnalytics::Events("prestige_lvl_up");
    ASSERT_EQ(events.size(), 1u);
    // Stored level 1 becomes 2 with the prestige and is sent as 3. Reporting the level from before
    // the prestige would give 2.
    EXPECT_EQ(events[0]["prestige_level"], 3) << "level 2 after the prestige";
}

}  // namespace
}  // namespace Vexa::Game::Managers

namespace Vexa::Game::Managers {
namespace {

// The run counters stop at the largest count; their one-based numbers stop there too.
TEST_F(AnalyticManagerTest, OneBasedNumbersOfTheLargestCountsSaturate) {
    constexpr int Largest = std::numeric_limits<int>::max();
    // One more than this value does not fit in an int, so each one-based number has to stop at the
    // limit before adding.
    progress->SetCurrentLevelIndex(Largest);
    progress->SetCurrentEraIndex(Largest);
    progress->SetCurrentTimelineIndex(Largest);
    progress->SetActualLevelIndex(Largest);
    progress->SetActualTimelineIndex(Largest);
    analytics->ButtonClicked("era_info");
    const auto event = sdk::ProductAnalytics::Events("button_click").at(0);
    for (const char* key : {"level_number", "era_number", "timeline_number", "total_level_number"})
        EXPECT_EQ(event[key], Largest) << key;
    EXPECT_EQ(event["timeline_name"], "Timeline2147483647") << "no timeline row: the run's timeline count";
}

}  // namespace
}  // namespace Vexa::Game::Managers

namespace Vexa::Game::Managers {
namespace {

// Every number counted from one that the analytics services receive, with the level, era,
// timeline, prestige and stat counters at the largest count: event names, progression names,
// parameters and the crash reporter's level all read the largest count, none wraps below 0.
TEST_F(AnalyticManagerTest, EveryOneBasedNumberOfTheLargestCountsSaturates) {
    constexpr int Largest = std::numeric_limits<int>::max();
    const std::string top = std::to_string(Largest);
    progress->SetCurrentLevelIndex(Largest);
    progress->SetCurrentEraIndex(Largest);
    progress->SetCurrentTimelineIndex(Largest);
    progress->SetActualLevelIndex(Largest);
    progress->SetActualTimelineIndex(Largest);
    progress->SetPrestigeLevel(Largest);
    // Without this manager the common prestige level would be 0 and the limit would go untested.
    // The largest era index also puts the run past the era that unlocks prestige.
    Make<PrestigeManager>("PrestigeManager");
    Params finished;
    finished.IntVals["last_obstacle_initial_health"] = 10;
    finished.IntVals["last_obstacle_row_index"] = 0;
    // The calls cover the separate ways a number gets out: a level start, a win, a loss, a click
    // with just the common parameters, a stat upgrade and an ad failure.
    analytics->LevelStarted(Largest, nullptr);
    analytics->LevelFinished(Finish::Win, Largest, &finished);
    analytics->LevelFinished(Finish::Lose, Largest, nullptr);
    analytics->ButtonClicked("era_info");
    analytics->PrestigeStatUpgrade("Damage", Largest);
    analytics->AdLoadFailed(AnalyticManager::AdType::RewardedVideo, "p", nullptr);

    // Everything received is joined into one text, so a single search for the smallest int finds a
    // wrapped number in any name, parameter or key, including ones added later.
    std::string received;
    for (const auto& call : sdk::GameAnalytics::Calls()) received += call.dump() + "\n";
    for (const auto& call : sdk::ProductAnalytics::Calls()) received += call.dump() + "\n";
    for (const auto& [key, value] : sdk::CrashReporter::CustomKeys()) received += key + "=" + value + "\n";
    EXPECT_EQ(received.find("-2147483648"), std::string::npos) << received;
    // The search above would also pass if nothing had been sent. These parts prove that the
    // saturated numbers arrived in each of the spellings in use.
    for (const std::string& part : {"Level" + top, "Level_" + top, "Timeline_" + top, "Era_" + top,
                                    "Timeline_" + top + ":Era_" + top + ":Level_" + top})
        EXPECT_NE(received.find(part), std::string::npos) << part;
    EXPECT_EQ(sdk::CrashReporter::CustomKeys().at("current_level"), top);
    const auto stat = sdk::ProductAnalytics::Events("prestige_stat_upgrade");
    ASSERT_EQ(stat.size(), 1u);
    EXPECT_EQ(stat[0]["stat_level"], Largest);
    const auto sent = PrestigeLevelsSent();
    // An empty list would let the loop below pass without checking anything.
    ASSERT_FALSE(sent.empty());
    for (const auto& [event, level] : sent) EXPECT_EQ(level, Largest) << event;
}

}  // namespace
}  // namespace Vexa::Game::Managers
