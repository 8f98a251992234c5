/*
 * Checks how AdManager starts, loads, shows and shuts down rewarded and interstitial ads, with
 * AdMediation driven by a script per unit. Boot runs DOInitialization to its end and then
 * CompleteInit, which builds the slots from the rows added so far and requests their loads;
 * LoadAll steps the frames in which the results arrive. A show call picks a loaded unit, answers
 * through callbacks or a bool, and holds MemoryPressureGate until that ad closes or fails. Time
 * moves with the stepped frames, so retries, cooldowns and the grace time are tested as sums of
 * steps.
 */
#include "services/ads/AdManager.h"

#include <algorithm>
#include <fstream>
#include <limits>

#include "core/MemoryPressureGate.h"
#include "data/shop/DB_TestDevices.h"
#include "platform/engine/Resources.h"
#include "platform/engine/SystemInfo.h"
#include "platform/engine/Time.h"
#include "platform/sdk/AdMediation.h"
#include "platform/sdk/CrashReporter.h"
#include "services/adjustrules/AdjustRules.h"
#include "services/analytics/AnalyticManager.h"
#include "platform/sdk/GameAnalytics.h"
#include "services/attribution/AdjustManager.h"
#include "services/tests/ServicesFixture.h"

namespace Vexa::Core::Managers {
namespace {

using Services::Testing::ServicesFixture;

// Units, settings and unit scripts belong before Boot, because the slots are built in it. The
// memory size is set high so that the slots are not cut; the slot test below shows the cut under
// 3000.
class AdManagerTest : public ServicesFixture {
protected:
    AdManagerTest() { engine::SystemInfo::SetSystemMemorySize(8000); }

    // Starts the SDK and runs CompleteInit; interstitials count as initialized from now.
    void Boot() {
        ads = Make<AdManager>("AdManager");
        ASSERT_TRUE(RunToEnd(ads, ads->DOInitialization(), 100));
        // No frame follows, so right after Boot the first loads are requested but not yet
        // answered; some tests check just that state.
        ads->CompleteInit();
    }
    void LoadAll() { h.Step(3); }
    std::vector<std::string> Ids(const std::vector<AdManager::AdSlot>& slots) {
        std::vector<std::string> ids;
        for (const auto& s : slots) ids.push_back(s.AdUnitId);
        return ids;
    }

    AdManager* ads = nullptr;
};

TEST_F(AdManagerTest, DisabledAdsNeverStartTheSdk) {
    adSettings->SetEnabled(false);
    AddUnit(eAdUnitType::Rewarded, "rew-aaaa");
    // The coroutine still runs to its end when ads are disabled, so Boot succeeds and only the
    // state shows that nothing was started.
    Boot();
    EXPECT_FALSE(ads->IsSdkInitialized());
    EXPECT_EQ(sdk::AdMediation::CountCalls("initialize"), 0);
    EXPECT_TRUE(ads->RewardedSlots().empty()) << "CompleteInit does nothing";
    ads->PreloadRewardedAd();
    EXPECT_TRUE(log.HasLine("[AdManager] SDK is not initialized yet. Cannot preload rewarded ad."));
    EXPECT_FALSE(ads->IsRewardedAdReady());
}

TEST_F(AdManagerTest, AnSdkThatNeverAnswersLeavesAdsOffAfterTheBudget) {
    sdk::AdMediation::SetInitializeDelayFrames(-1);
    ads = Make<AdManager>("AdManager");
    // The step limit has to outlast SDK_INIT_BUDGET_SECONDS, since with a silent SDK the coroutine
    // ends only when the manager gives up waiting.
    ASSERT_TRUE(RunToEnd(ads, ads->DOInitialization(), 60 * 40));
    EXPECT_FALSE(ads->IsSdkInitialized());
    EXPECT_GE(engine::Time::realtimeSinceStartup(), AdManager::SDK_INIT_BUDGET_SECONDS);
}

TEST_F(AdManagerTest, SlotsComeFromActiveRowsWithAnIdCutByAutoBidAndMemory) {
    AddUnit(eAdUnitType::Interstitial, "int-first");
    AddUnit(eAdUnitType::Interstitial, "int-off", false);
    AddUnit(eAdUnitType::Interstitial, "");
    AddUnit(eAdUnitType::Interstitial, "int-second");
    AddUnit(eAdUnitType::Rewarded, "rew-only");
    struct Case {
        bool autoBid;
        int memory;
        std::vector<std::string> want;
        bool lowRamTuning;
    };
    // A memory size of 3000 still keeps both units and 2999 cuts to the first, as does switching
    // AutoBid off. The extra SDK parameter goes with low memory alone, not with the AutoBid cut.
    const Case cases[] = {{true, 3000, {"int-first", "int-second"}, false},
                          {true, 2999, {"int-first"}, true},
                          {false, 8000, {"int-first"}, false}};
    for (const Case& c : cases) {
        adSettings->SetAutoBidSystem(c.autoBid);
        engine::SystemInfo::SetSystemMemorySize(c.memory);
        const int tuningBefore = sdk::AdMediation::CountCalls("extra_parameter");
        Boot();
        EXPECT_EQ(Ids(ads->InterSlots()), c.want) << c.memory;
        EXPECT_EQ(Ids(ads->RewardedSlots()), std::vector<std::string>{"rew-only"});
        EXPECT_EQ(sdk::AdMediation::CountCalls("extra_parameter") - tuningBefore, c.lowRamTuning ? 1 : 0);
        // The old manager goes before the next Boot; otherwise two of them would answer the same
        // service events.
        engine::DestroyImmediate(ads->gameObject());
    }
}

TEST_F(AdManagerTest, RepeatedLoadFailuresBackOffUpTo64Seconds) {
    AddUnit(eAdUnitType::Rewarded, "rew-fail");
    sdk::AdMediation::SetUnitScript("rew-fail", {.FailLoad = true});
    Boot();
    std::vector<float> requests;
    int seen = 0;
    const float start = engine::Time::realtimeSinceStartup();
    // The condition runs on each step and stamps the time of new requests. The first stamp is for
    // the request made during Boot, so eight stamps give seven gaps, which add up to 190 s.
    h.StepUntil(
        [&] {
            const int now = sdk::AdMediation::CountCalls("load_rewarded");
            for (; seen < now; ++seen) requests.push_back(engine::Time::realtimeSinceStartup() - start);
            return requests.size() >= 8;
        },
        60 * 400);
    ASSERT_EQ(requests.size(), 8u);
    const float want[] = {2, 4, 8, 16, 32, 64, 64};
    // The wait doubles from 2 s: after the sixth failure it is 64, and the seventh would give 128
    // but is held at 64. The tolerance covers the frames a failing load takes.
    for (int i = 0; i < 7; ++i) EXPECT_NEAR(requests[i + 1] - requests[i], want[i], 0.1f) << "retry " << i + 1;
}

TEST_F(AdManagerTest, ASuccessfulLoadResetsTheBackOff) {
    AddUnit(eAdUnitType::Rewarded, "rew-flaky");
    sdk::AdMediation::SetUnitScript("rew-flaky", {.FailLoad = true});
    Boot();
    h.StepSeconds(7.f);  // loads at 0, 2 and 6 s failed; the third retry waits 8 s
    EXPECT_EQ(ads->RewardedSlots()[0].RetryAttempt, 3);
    // The script changes while the third retry is pending. That retry falls due at 6 + 8 = 14 s,
    // and 7 + 8.5 = 15.5 s leaves time for its load to arrive.
    sdk::AdMediation::SetUnitScript("rew-flaky", {.FailLoad = false});
    h.StepSeconds(8.5f);
    EXPECT_TRUE(ads->RewardedSlots()[0].IsLoaded);
    EXPECT_EQ(ads->RewardedSlots()[0].RetryAttempt, 0);
}

TEST_F(AdManagerTest, PauseDuringALoadClearsItAndResumeLoadsAgain) {
    AddUnit(eAdUnitType::Rewarded, "rew-slow");
    // The load never answers, so LoadInFlight and the memory gate can be released only by the
    // pause itself.
    sdk::AdMediation::SetUnitScript("rew-slow", {.LoadDelayFrames = -1});
    Boot();
    EXPECT_TRUE(ads->RewardedSlots()[0].LoadInFlight);
    EXPECT_TRUE(MemoryPressureGate::BlocksHeavyMemoryWork());
    engine::Application::SetPaused(true);
    EXPECT_FALSE(ads->RewardedSlots()[0].LoadInFlight);
    EXPECT_FALSE(MemoryPressureGate::BlocksHeavyMemoryWork());
    engine::Application::SetPaused(false);
    // One request from Boot and one from the resume, made inside the call since no frame is
    // stepped.
    EXPECT_EQ(sdk::AdMediation::CountCalls("load_rewarded"), 2);
}

TEST_F(AdManagerTest, RewardedShowsTheBestReadyUnitAndReportsTheOutcome) {
    AddUnit(eAdUnitType::Rewarded, "rew-low");
    AddUnit(eAdUnitType::Rewarded, "rew-high");
    sdk::AdMediation::SetUnitScript("rew-low", {.Revenue = 0.01});
    sdk::AdMediation::SetUnitScript("rew-high", {.Revenue = 0.02, .GrantReward = false});
    Boot();
    LoadAll();
    struct Case {
        std::string unit;
        std::vector<std::string> want;
    };
    // The high unit skips its reward; once consumed the low one wins.
    const Case cases[] = {{"rew-high", {"hidden", "skipped"}}, {"rew-low", {"rewarded", "hidden"}}};
    for (const Case& c : cases) {
        std::vector<std::string> calls;
        // Set after the first load of the high unit, this keeps its reload from ever finishing.
        // Without it the unit could be ready again in the second round and beat the low one.
        sdk::AdMediation::SetUnitScript("rew-high", {.Revenue = 0.02, .GrantReward = false, .LoadDelayFrames = -1});
        ads->ShowRewardedAd(
            "ad_test_screen", [&] { calls.push_back("rewarded"); }, [&] { calls.push_back("hidden"); },
            [&] { calls.push_back("skipped"); }, [&] { calls.push_back("failed"); });
        EXPECT_TRUE(log.HasLine("[AdManager] Showing Rewarded Ad: " + AdManager::ShortId(c.unit)));
        // The gate blocks from within ShowRewardedAd, before any frame is stepped, so no level
        // change can slip in ahead of the ad.
        EXPECT_TRUE(MemoryPressureGate::BlocksLevelTransition());
        h.Step(6);
        h.StepSeconds(AdManager::LATE_REWARD_GRACE_SECONDS + 0.1f);  // a skip waits for a late reward
        EXPECT_EQ(calls, c.want) << c.unit;
        EXPECT_FALSE(MemoryPressureGate::BlocksLevelTransition());
    }
}

// One grant per shown ad, whatever order and how often the service reports: the ad's close
// and reward come from the service's own events here, as they would from the network.
TEST_F(AdManagerTest, RewardedGrantsOncePerShownAdAndOnlyForThatAd) {
    AddUnit(eAdUnitType::Rewarded, "rew-shown");
    struct Case {
        const char* what;
        std::vector<std::string> events;  // "reward:", "hidden:" or "failed:" and the unit, after the display
        std::vector<std::string> want;
    };
    // Traced for the reward from another unit: it is ignored, the close calls hidden, and as no
    // reward of rew-shown follows within the grace time, skipped comes last. A reward after the
    // close is still granted, so there hidden comes before rewarded.
    const Case cases[] = {
        {"duplicate reward", {"reward:rew-shown", "reward:rew-shown", "hidden:rew-shown"}, {"rewarded", "hidden"}},
        {"reward just after the close", {"hidden:rew-shown", "reward:rew-shown"}, {"hidden", "rewarded"}},
        {"reward from another unit", {"reward:rew-other", "hidden:rew-shown"}, {"hidden", "skipped"}},
        {"close from another unit",
         {"hidden:rew-other", "reward:rew-shown", "hidden:rew-shown"},
         {"rewarded", "hidden"}},
        {"display failure from another unit",
         {"failed:rew-other", "reward:rew-shown", "hidden:rew-shown"},
         {"rewarded", "hidden"}},
        {"display from another unit",
         {"displayed:rew-other", "reward:rew-shown", "hidden:rew-shown"},
         {"rewarded", "hidden"}},
    };
    // Made so that displays reach GameAnalytics, where the end of each round counts them.
    Make<Game::Managers::AnalyticManager>("AnalyticManager");
    // The service neither rewards this ad nor closes it while the test runs, so reward and close
    // come from the table alone.
    sdk::AdMediation::SetUnitScript("rew-shown", {.GrantReward = false, .ShowFrames = 1000000});
    Boot();
    LoadAll();
    std::size_t shows = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ASSERT_TRUE(ads->IsRewardedAdReady());
        std::vector<std::string> calls;
        ads->ShowRewardedAd(
            "p", [&] { calls.push_back("rewarded"); }, [&] { calls.push_back("hidden"); },
            [&] { calls.push_back("skipped"); }, [&] { calls.push_back("failed"); });
        // Lets the ad's own display arrive first; the table's events then meet an ad on screen.
        h.Step(2);
        bool shownClosed = false;
        for (const std::string& e : c.events) {
            const std::string unit = e.substr(e.find(':') + 1);
            sdk::AdInfo info;
            info.AdUnitIdentifier = unit;
            // rfind with position 0 tests for a prefix, and the last branch takes the remaining
            // kind, hidden.
            if (e.rfind("reward:", 0) == 0)
                sdk::AdMediation::Rewarded().ReceivedReward.Invoke(unit, sdk::AdReward{}, info);
            else if (e.rfind("failed:", 0) == 0)
                sdk::AdMediation::Rewarded().DisplayFailed.Invoke(unit, sdk::AdError{1, "gone"}, info);
            else if (e.rfind("displayed:", 0) == 0) sdk::AdMediation::Rewarded().Displayed.Invoke(unit, info);
            else sdk::AdMediation::Rewarded().Hidden.Invoke(unit, info);
            h.Step(1);
            // Only the shown ad's own close lets the level flow on.
            shownClosed = shownClosed || e == "hidden:rew-shown";
            EXPECT_EQ(MemoryPressureGate::BlocksLevelTransition(), !shownClosed) << e;
        }
        h.StepSeconds(AdManager::LATE_REWARD_GRACE_SECONDS + 0.1f);
        EXPECT_EQ(calls, c.want);
        ++shows;
        EXPECT_EQ(sdk::GameAnalytics::CallsOf("ad").size(), shows) << "one display reported a shown ad";
        LoadAll();
    }
}

TEST_F(AdManagerTest, RewardedRefusalsCallOnlyTheFailureCallback) {
    AddUnit(eAdUnitType::Rewarded, "rew-one");
    Boot();
    int failed = 0;
    ads->ShowRewardedAd("p", nullptr, nullptr, nullptr, [&] { ++failed; });
    EXPECT_EQ(failed, 1);
    EXPECT_TRUE(log.HasLine("[AdManager] Rewarded SHOW skip: no ready unit (none loaded yet)."));
    LoadAll();
    // Missing callbacks are allowed. With no frame stepped, this ad is still in progress when the
    // next call comes, and that call is refused.
    ads->ShowRewardedAd("p", nullptr, nullptr, nullptr, nullptr);
    ads->ShowRewardedAd("p", nullptr, nullptr, nullptr, [&] { ++failed; });
    EXPECT_EQ(failed, 2);
    EXPECT_TRUE(log.HasLine("[AdManager] Rewarded SHOW skip: another rewarded already in progress."));
}

TEST_F(AdManagerTest, ADisplayFailureEndsTheShowAndSchedulesAReload) {
    AddUnit(eAdUnitType::Rewarded, "rew-broken");
    sdk::AdMediation::SetUnitScript("rew-broken", {.FailDisplay = true});
    Boot();
    LoadAll();
    std::vector<std::string> calls;
    ads->ShowRewardedAd(
        "p", [&] { calls.push_back("rewarded"); }, [&] { calls.push_back("hidden"); },
        [&] { calls.push_back("skipped"); }, [&] { calls.push_back("failed"); });
    h.Step(3);
    // A display failure replaces hidden and skipped, so a caller must continue its flow from the
    // failure callback too.
    EXPECT_EQ(calls, std::vector<std::string>{"failed"});
    EXPECT_FALSE(ads->IsRewardedShowPending());
    EXPECT_TRUE(static_cast<bool>(ads->RewardedSlots()[0].RetryRoutine));
    int again = 0;
    ads->ShowRewardedAd("p", nullptr, nullptr, nullptr, [&] { ++again; });
    EXPECT_EQ(again, 1) << "nothing is in progress any more, but nothing is ready";
}

TEST_F(AdManagerTest, InterstitialGateCooldownsForceAndTestMode) {
    AddUnit(eAdUnitType::Interstitial, "int-unit");
    adSettings->SetInterstitialFirstCooldown(60);
    adSettings->SetInterstitialCooldown(30);
    Boot();
    LoadAll();
    // At 45 s the ordinary cooldown of 30 s is over, so the first one of 60 s is what refuses.
    h.StepSeconds(45.f);
    EXPECT_FALSE(ads->ShowInterstitialAd("level_complete", false));
    EXPECT_TRUE(log.HasLine("[AdManager] Inter SHOW skip: first cooldown active."));
    h.StepSeconds(16.f);
    EXPECT_TRUE(ads->ShowInterstitialAd("level_complete", false)) << "61 s after start-up both cooldowns are over";
    h.Step(6);
    // The unit is loaded again, so the refusal comes from the cooldown and not from a missing ad.
    LoadAll();
    EXPECT_FALSE(ads->ShowInterstitialAd("level_complete", false));
    EXPECT_TRUE(log.HasLine("[AdManager] Inter SHOW skip: cooldown active.")) << "the cooldown counts from the request";
}

TEST_F(AdManagerTest, ForcedAndTestModeInterstitials) {
    AddUnit(eAdUnitType::Interstitial, "int-unit");
    // Both cooldowns are far longer than the test runs, so each accepted show below got past them
    // by force or by test mode.
    adSettings->SetInterstitialFirstCooldown(600);
    adSettings->SetInterstitialCooldown(600);
    Boot();
    LoadAll();
    EXPECT_TRUE(ads->ShowInterstitialAd("ad_test_screen", true)) << "force lifts both cooldowns";
    EXPECT_TRUE(ads->IsInterstitialShowPending());
    h.Step(6);
    EXPECT_FALSE(ads->IsInterstitialShowPending());
    LoadAll();
    adSettings->SetEnabled(false);
    EXPECT_FALSE(ads->ShowInterstitialAd("ad_test_screen", true)) << "but not the master switch";
    ads->SetIsTestModeEnabled(true);
    // Passes unforced although ads are disabled and the cooldowns still run.
    EXPECT_TRUE(ads->ShowInterstitialAd("ad_test_screen", false)) << "test mode decides alone";
    h.Step(6);
    LoadAll();
    // In test mode this switch has the last word: force does not get past it.
    ads->SetIsInterTestEnabled(false);
    EXPECT_FALSE(ads->ShowInterstitialAd("ad_test_screen", true));
    EXPECT_TRUE(log.HasLine("[AdManager] Inter SHOW skip: disabled by Debugger (Test Mode)."));
}

TEST_F(AdManagerTest, AdFreePeriodSkipsInterstitialsAndBannersAtStartUp) {
    adSettings->SetAdFreeLevels(5);
    AddUnit(eAdUnitType::Interstitial, "int-unit");
    AddUnit(eAdUnitType::Banner, "ban-unit");
    Boot();
    h.Step(60);
    EXPECT_TRUE(ads->InterSlots().empty());
    EXPECT_FALSE(ads->ShowInterstitialAd("level_complete", true)) << "force passes the gate; no unit was ever loaded";
    EXPECT_TRUE(log.HasLine("[AdManager] Inter SHOW skip: no ready unit (auction found none)."));
    ads->ShowBanner();
    EXPECT_TRUE(log.HasLine("[AdManager] Banner SHOW skip: Ad-Free period active."));
}

TEST_F(AdManagerTest, TestUsersAreListedAdvertisingIdsOnly) {
    // The list is not empty, so the answer below comes from the unreadable id of the device. No
    // Boot is needed for these checks.
    DB_TestDevices::NewEntity([](DB_TestDevices* row) { row->SetIDFA("ABCDEF-01"); });
    ads = Make<AdManager>("AdManager");
    // This platform cannot read an advertising id, so nobody is a test user.
    EXPECT_FALSE(ads->AmITestUser());
    EXPECT_FALSE(ads->IsDebugUser());
    ads->ShowMediationDebugger();
    EXPECT_TRUE(log.HasLine("[AdManager] Mediation Debugger denied (not a debug user)"));
    EXPECT_EQ(sdk::AdMediation::CountCalls("mediation_debugger"), 0);
}

TEST_F(AdManagerTest, ShortIdAndSnapshot) {
    // At most six characters are kept, a shorter id stays whole, and an empty one gives a question
    // mark so that it still shows in a log line.
    const std::pair<std::string, std::string> cases[] = {{"abcdefgh", "abcdef"}, {"abc", "abc"}, {"", "?"}};
    for (const auto& [id, want] : cases) EXPECT_EQ(AdManager::ShortId(id), want);
    Boot();
    const std::string snapshot = ads->GetAuctionSnapshot();
    // Compared as a prefix, since the memory figures after it are not fixed.
    EXPECT_EQ(snapshot.rfind("AutoBid=True\nMEM: ", 0), 0u);
    EXPECT_NE(
        snapshot.find("[Interstitial] (no active units)\n[Rewarded] (no active units)\n[Banner] (no active units)\n"),
        std::string::npos);
}

TEST_F(AdManagerTest, LowMemoryWarningsAreCountedLoggedAndReported) {
    Make<Game::Managers::AnalyticManager>("AnalyticManager");
    Boot();
    ads->HandleLowMemory();
    // Ten seconds lie inside the 30 s limit on cleanups, and the second warning is still counted
    // and logged.
    h.StepSeconds(10.f);
    ads->HandleLowMemory();
    EXPECT_EQ(ads->LowMemoryWarningCount(), 2);
    const auto line = std::find_if(log.lines.begin(), log.lines.end(), [](const std::string& l) {
        return l.rfind("[AdManager] !! LOW MEMORY WARNING #2 | mono=", 0) == 0;
    });
    ASSERT_NE(line, log.lines.end());
    EXPECT_NE(line->find("lowMemWarns=2"), std::string::npos);
    EXPECT_EQ(sdk::CrashReporter::CustomKeys().at("low_memory_warning_count"), "2");
}

TEST_F(AdManagerTest, ARewardedRewardRestartsTheInterstitialCooldownAndCountsWatches) {
    auto* adjust = Make<Game::Managers::AdjustManager>("AdjustManager");
    AddUnit(eAdUnitType::Rewarded, "rew-unit");
    AddUnit(eAdUnitType::Interstitial, "int-unit");
    adSettings->SetInterstitialCooldown(30);
    Boot();
    LoadAll();
    // 40 s put the 30 s cooldown behind, so the refusal further down can only come from the
    // restart by the reward.
    h.StepSeconds(40.f);
    ads->ShowRewardedAd("level_end_double_reward", nullptr, nullptr, nullptr, nullptr);
    h.Step(6);
    EXPECT_EQ(adjust->TrackingData().RewardedWatchCount, 1);
    h.StepSeconds(10.f);
    EXPECT_FALSE(ads->ShowInterstitialAd("level_complete", false));
    EXPECT_TRUE(log.HasLine("[AdManager] Inter SHOW skip: cooldown active."));
    h.StepSeconds(21.f);
    EXPECT_TRUE(ads->ShowInterstitialAd("level_complete", false));
    h.Step(2);
    EXPECT_EQ(adjust->TrackingData().InterstitialWatchCount, 1);
}

// The kept watch counts at the largest int stay there through a rewarded and an interstitial
// watch, so the rewarded combos of the funnel still see ten watches and more.
TEST_F(AdManagerTest, WatchCountsKeptAtTheLargestIntStayThere) {
    constexpr int kTop = std::numeric_limits<int>::max();
    // Written before the manager exists, as it takes its counts from the file when it is made. The
    // stream is a temporary, so it is closed and the text written out at the end of the statement.
    std::ofstream(Game::Managers::AdjustManager::TrackingFilePath())
        << R"({"RewardedWatchCount":2147483647,"InterstitialWatchCount":2147483647,"RwLevelMaskMigrated":true})";
    auto* adjust = Make<Game::Managers::AdjustManager>("AdjustManager");
    AddUnit(eAdUnitType::Rewarded, "rew-unit");
    AddUnit(eAdUnitType::Interstitial, "int-unit");
    // The first threshold stands for the lowest bit, hence the mask of 1 below.
    progress->SetActualLevelIndex(AdjustRules::AdjustFunnelRules::RW_LEVEL_THRESHOLDS.front());
    Boot();
    LoadAll();
    h.StepSeconds(40.f);
    ads->ShowRewardedAd("level_end_double_reward", nullptr, nullptr, nullptr, nullptr);
    h.Step(6);
    // Adding one here would overflow a signed int, which is undefined in C++; a count that turned
    // negative would no longer pass for ten watches.
    EXPECT_EQ(adjust->TrackingData().RewardedWatchCount, kTop);
    EXPECT_EQ(adjust->TrackingData().SentRw10LevelMask, 1) << "the ten-watch combo of the level";
    h.StepSeconds(31.f);
    ASSERT_TRUE(ads->ShowInterstitialAd("level_complete", false));
    h.Step(2);
    EXPECT_EQ(adjust->TrackingData().InterstitialWatchCount, kTop);
    // The next manager can get the counts only from the file, so this shows that they were saved
    // as well as held in memory.
    engine::DestroyImmediate(adjust->gameObject());
    h.Step();
    auto* again = Make<Game::Managers::AdjustManager>("AdjustManager");
    EXPECT_EQ(again->TrackingData().RewardedWatchCount, kTop) << "kept so";
    EXPECT_EQ(again->TrackingData().InterstitialWatchCount, kTop);
}

TEST_F(AdManagerTest, RebuildingSlotsKeepsTheStateOfUnitsStillThere) {
    AddUnit(eAdUnitType::Rewarded, "rew-keep");
    DB_AdUnits* dropped = AddUnit(eAdUnitType::Rewarded, "rew-drop");
    sdk::AdMediation::SetUnitScript("rew-keep", {.Revenue = 0.04});
    Boot();
    LoadAll();
    dropped->SetIsActive(false);
    AddUnit(eAdUnitType::Rewarded, "rew-new");
    // Matches rows to old slots by unit id: rew-keep carries its revenue and loaded state over,
    // the inactive row drops out, and rew-new starts unloaded.
    ads->TestRebuildSlots(eAdUnitType::Rewarded);
    ASSERT_EQ(Ids(ads->RewardedSlots()), (std::vector<std::string>{"rew-keep", "rew-new"}));
    EXPECT_DOUBLE_EQ(ads->RewardedSlots()[0].LastRevenue, 0.04);
    EXPECT_TRUE(ads->RewardedSlots()[0].IsLoaded);
    EXPECT_TRUE(ads->RewardedSlots()[1].LoadInFlight) << "the new unit is loaded at once";
    EXPECT_TRUE(log.HasLine("[AdManager] Rebuilt rewarded slots: 2 unit(s)."));
    const std::string snapshot = ads->GetAuctionSnapshot();
    // Ids appear cut to six characters, and -1.0000 marks a unit that has not loaded yet.
    EXPECT_NE(
        snapshot.find("[Rewarded] \n  rew-ke rev=0.0400 ready=True inFlight=False\n  rew-ne rev=-1.0000 ready=False "
                      "inFlight=True\n"),
        std::string::npos)
        << snapshot;
}

// The level flow waits on the shown interstitial only: another unit's close or display failure
// neither ends that wait nor stops the shown ad's own close from ending it, and another unit's
// display counts no watch.
TEST_F(AdManagerTest, InterstitialEventsFromAnotherUnitLeaveTheShownAdAlone) {
    auto* adjust = Make<Game::Managers::AdjustManager>("AdjustManager");
    AddUnit(eAdUnitType::Interstitial, "int-shown");
    AddUnit(eAdUnitType::Interstitial, "int-other");
    // The test relies on int-shown winning the auction, and the long display keeps it open until
    // the test closes it.
    sdk::AdMediation::SetUnitScript("int-shown", {.Revenue = 0.02, .ShowFrames = 1000000});
    Boot();
    LoadAll();
    const char* others[] = {"hidden", "failed", "displayed"};
    int shows = 0;
    for (const char* other : others) {
        SCOPED_TRACE(other);
        h.StepSeconds(31.f);
        ASSERT_TRUE(ads->ShowInterstitialAd("level_complete", true));
        h.Step(2);
        ++shows;
        sdk::AdInfo info;
        info.AdUnitIdentifier = "int-other";
        if (std::string(other) == "hidden") sdk::AdMediation::Interstitial().Hidden.Invoke("int-other", info);
        else if (std::string(other) == "displayed")
            sdk::AdMediation::Interstitial().Displayed.Invoke("int-other", info);
        else sdk::AdMediation::Interstitial().DisplayFailed.Invoke("int-other", sdk::AdError{1, "gone"}, info);
        h.Step(1);
        EXPECT_TRUE(MemoryPressureGate::BlocksLevelTransition());
        EXPECT_TRUE(ads->IsInterstitialShowPending());
        // The count is checked after the foreign event, so a display of int-other would show up
        // here as one watch too many.
        EXPECT_EQ(adjust->TrackingData().InterstitialWatchCount, shows) << "one watch a shown ad";
        info.AdUnitIdentifier = "int-shown";
        sdk::AdMediation::Interstitial().Hidden.Invoke("int-shown", info);
        h.Step(1);
        EXPECT_FALSE(MemoryPressureGate::BlocksLevelTransition());
        EXPECT_FALSE(ads->IsInterstitialShowPending());
        LoadAll();
    }
}

TEST_F(AdManagerTest, AnInterstitialThatCannotDisplayStillStartsTheCooldown) {
    AddUnit(eAdUnitType::Interstitial, "int-broken");
    sdk::AdMediation::SetUnitScript("int-broken", {.FailDisplay = true});
    adSettings->SetInterstitialCooldown(30);
    Boot();
    LoadAll();
    h.StepSeconds(31.f);
    // True means the show was accepted; the failure arrives in the frames that follow.
    EXPECT_TRUE(ads->ShowInterstitialAd("level_complete", false));
    EXPECT_TRUE(MemoryPressureGate::BlocksLevelTransition());
    h.Step(2);
    EXPECT_FALSE(MemoryPressureGate::BlocksLevelTransition()) << "the level flow's wait ends";
    EXPECT_TRUE(static_cast<bool>(ads->InterSlots()[0].RetryRoutine));
    // Forced, so the cooldown cannot be the reason: the unit itself is not ready, as it waits for
    // its retry.
    EXPECT_FALSE(ads->ShowInterstitialAd("level_complete", true));
    EXPECT_TRUE(log.HasLine("[AdManager] Inter SHOW skip: no ready unit (auction found none)."));
    h.StepSeconds(3.f);
    // Not forced, so the call meets the cooldown, which counts although no ad was displayed.
    EXPECT_FALSE(ads->ShowInterstitialAd("level_complete", false));
    EXPECT_TRUE(log.HasLine("[AdManager] Inter SHOW skip: cooldown active."));
}

TEST_F(AdManagerTest, LowMemoryCleanupRunsAtMostOnceEvery30Seconds) {
    int seen = 0;
    // Returns the calls since the last check; the one before the loop throws away what the start
    // itself caused.
    auto cleanupsSinceLastCheck = [&] {
        const int now = engine::Resources::unloadUnusedAssetsCalls();
        const int since = now - seen;
        seen = now;
        return since;
    };
    Boot();
    cleanupsSinceLastCheck();
    struct Step {
        float wait;
        int cleaned;
    };
    // The first warning comes after 31 s of play; the next ones 10 s apart.
    const Step steps[] = {{31.f, 1}, {10.f, 0}, {10.f, 0}, {10.f, 1}};
    // Warnings come at about 31, 41, 51 and 61 s. The fourth lies 30 s and a few stepped frames
    // after the first cleanup, so it cleans again; the two warnings without a cleanup do not push
    // that moment back.
    for (const Step& step : steps) {
        h.StepSeconds(step.wait);
        ads->HandleLowMemory();
        h.Step(3);
        EXPECT_EQ(cleanupsSinceLastCheck(), step.cleaned) << "warning " << ads->LowMemoryWarningCount();
    }
    EXPECT_EQ(ads->LowMemoryWarningCount(), 4);
}

// The manager joins every rewarded and interstitial event of the service once per start and
// leaves them all when it is disabled; a rewarded ad shown after a restart is reported once.
TEST_F(AdManagerTest, TheServiceEventsAreJoinedOncePerStartAndLeftOnDisable) {
    AddUnit(eAdUnitType::Rewarded, "rew-aaaa");
    AddUnit(eAdUnitType::Interstitial, "int-aaaa");
    auto& rewarded = sdk::AdMediation::Rewarded();
    auto& inter = sdk::AdMediation::Interstitial();
    // Lists the counters in a fixed order, so two results compare event by event. The interstitial
    // side has no reward event.
    const auto counts = [&] {
        return std::vector<std::size_t>{rewarded.Loaded.Count(),        rewarded.LoadFailed.Count(),
                                        rewarded.Displayed.Count(),     rewarded.Clicked.Count(),
                                        rewarded.RevenuePaid.Count(),   rewarded.Hidden.Count(),
                                        rewarded.DisplayFailed.Count(), rewarded.ReceivedReward.Count(),
                                        inter.Loaded.Count(),           inter.LoadFailed.Count(),
                                        inter.Displayed.Count(),        inter.Clicked.Count(),
                                        inter.RevenuePaid.Count(),      inter.Hidden.Count(),
                                        inter.DisplayFailed.Count()};
    };
    const std::vector<std::size_t> before = counts();
    std::vector<std::size_t> joined = before;
    // Built from the counts found before, so listeners that were already there do not matter.
    for (std::size_t& n : joined) ++n;

    Boot();
    EXPECT_EQ(counts(), joined);
    ads->gameObject()->SetActive(false);
    EXPECT_EQ(counts(), before) << "left on disable";
    ads->gameObject()->SetActive(true);
    // The start sequence is run again by hand after enabling. The counts would stand two above
    // before if the first joins had been left in place.
    ASSERT_TRUE(RunToEnd(ads, ads->DOInitialization(), 100));
    ads->CompleteInit();
    EXPECT_EQ(counts(), joined) << "joined again, once";

    LoadAll();
    int hidden = 0;
    ads->ShowRewardedAd(
        "ad_test_screen", [] {}, [&] { ++hidden; }, [] {}, [] {});
    h.Step(6);
    h.StepSeconds(AdManager::LATE_REWARD_GRACE_SECONDS + 0.1f);
    EXPECT_EQ(hidden, 1);
    engine::DestroyImmediate(ads->gameObject());
    EXPECT_EQ(counts(), before) << "left on destroy";
}

}  // namespace
}  // namespace Vexa::Core::Managers
