// The event pass and the season pass in the shipped game booted headless, on the simulated
// clock: slots and seasons roll over, a clock set back keeps what was bought, free claims go in
// order with their Gold costs, and the premium lanes are bought through the shop from the popups
// and claimed by pressing the rows' buttons.
#include <algorithm>
#include <functional>
#include <limits>
#include <memory>
#include <string>
#include <vector>

#include "data/world/DB_Tutorial.h"
#include "data/core/DB_CurrencyBalance.h"
#include "data/core/DB_PlayerProgress.h"
#include "data/events/DB_FundProgress.h"
#include "data/events/DB_FundInstantReward.h"
#include "platform/sdk/Store.h"
#include "events/premium_cards/PremiumCardManager.h"
#include "data/events/DB_FundDefinition.h"
#include "data/events/DB_PremiumCard.h"
#include "data/events/DB_PremiumCardEnergyConfig.h"
#include "events/funds/FundManager.h"
#include "events/ui/UIFundRewardList.h"
#include "events/ui/UIPopUpFunds.h"
#include "platform/sdk/DebugPanel.h"
#include "data/events/DB_EventPassDefinition.h"
#include "data/events/DB_EventPassProgress.h"
#include "data/events/DB_EventPassSettings.h"
#include "data/events/DB_EventPassTier.h"
#include "data/events/DB_FundTier.h"
#include "events/common/LiveOpsHooks.h"
#include "data/events/DB_TarvexPassDefinition.h"
#include "data/events/DB_TarvexPassProgress.h"
#include "data/events/DB_TarvexPassSettings.h"
#include "data/events/DB_TarvexPassTier.h"
#include "core/EventManager.h"
#include "data/core/DB_EventBus.h"
#include "data/shop/DB_OfferPopupSettings.h"
#include "events/passes/EventPassManager.h"
#include "game/combat/DamageData.h"
#include "game/combat/DamageDetector.h"
#include "game/finish/LevelEndColumnController.h"
#include "events/passes/TarvexPassManager.h"
#include "platform/canvas/RectTransform.h"
#include "events/ui/TarvexPassButton.h"
#include "events/ui/UIEventPassBanner.h"
#include "events/ui/UIPopUpEventPass.h"
#include "events/ui/UIPopUpTarvexPass.h"
#include "events/ui/UIPopUpTarvexPassPremium.h"
#include "game/boot/PlayerDataSo.h"
#include "game/meta/heroes/HeroManager.h"
#include "platform/canvas/Text.h"
#include "platform/engine/Clock.h"
#include "platform/engine/TimeSpan.h"
#include "game/testing/ShopFixture.h"
#include "ui/framework/UIButton.h"

namespace {

using engine::Clock;
using engine::TimeSpan;
using Vexa::Game::Managers::HeroManager;
using Vexa::Game::Managers::EventPass::EventPassManager;
using Vexa::Game::Managers::Funds::FundManager;
using Vexa::Game::Managers::TarvexPass::TarvexPassManager;
using Vexa::Game::UI::Components::EventPass::UIEventPassBanner;
using Vexa::Game::UI::Components::TarvexPass::TarvexPassButton;
using Vexa::Game::UI::Funds::UIPopUpFunds;
using Vexa::Game::UI::Popups::EventPass::UIPopUpEventPass;
using Vexa::Game::UI::Popups::TarvexPass::UIPopUpTarvexPass;
using Vexa::Game::UI::Popups::TarvexPass::UIPopUpTarvexPassPremium;

// Path from the main screen's transform down to the parent of the event, season and fund entrance
// buttons. PressStagesButton looks for its button among that parent's children, and one test joins
// a longer path onto it to reach the event banner.
constexpr const char* kStages = "Container/Pagination/UIPageStages/Container";

// This lookup and the two below ask for their row by name at each call. A test that relaunches
// halfway therefore gets the row as it stands after the relaunch, and need not hold a pointer
// taken before it.
DB_TarvexPassProgress* SeasonProgress() { return DB_TarvexPassProgress::GetEntity(std::string_view("Default")); }
DB_TarvexPassSettings* SeasonSettings() { return DB_TarvexPassSettings::GetEntity(std::string_view("Default")); }
// The index counts from 1, like the numbers in the season's claim masks, where tier 1 is stored as
// "1". The popup's rows count from 0, so tier 1 is drawn in Row0 and tier 5 in Row4. The event
// pass and the funds start their masks at "0" instead.
DB_TarvexPassTier* SeasonTier(int index) {
    return DB_TarvexPassTier::GetEntity(std::string_view("Season 1 Tier " + std::to_string(index)));
}

// Fixture that drives the passes and funds through the running game: tests write progress on the
// data rows or managers, move the simulated clock, step frames so the managers notice, then press
// buttons or buy items and read the rows back. The event pass is started in place with
// ActivateFromIntro, while the season pass needs LaunchWithSeasonPassUnlocked. A clock change has
// to be followed by steps before its effect is checked, and a test that relaunches has to read its
// messages through Log().
class PassScreens : public shoptest::ShopFixture {
protected:
    // GoogleTest builds a new fixture object for each test, so booting here starts each one from
    // its own boot.
    PassScreens() { Boot(); }

    // Empty until a test relaunches. From then on it holds the messages, and Log() picks it over
    // the fixture's first catcher.
    std::unique_ptr<engine::testing::LogCapture> relaunchLog;

    // The season pass as a player past its unlock era finds it: switched on by the start-up step
    // of the next launch (the shipped content, its unlock era cleared, on the same save).
    void LaunchWithSeasonPassUnlocked() {
        // The order of these steps matters. The content has to be installed before the season's
        // row can be edited, and the edit has to come before the start-up hooks, because the hooks
        // are what switch the pass on. The scene is loaded last, and the helper returns once the
        // main menu is up.
        h.Restart();
        relaunchLog = std::make_unique<engine::testing::LogCapture>();  // the restart drops the first catcher
        engine::Application::SetIsPlaying(true);
        content::InstallGameContent(content::DefaultContentDir());
        // A null unlock era stands for a player already past it. Set after the hooks had run, it
        // would come too late for this launch.
        DB_TarvexPassDefinition::GetEntity(std::string_view("Season 1"))->SetUnlockEra(nullptr);
        engine::App::RunPendingStartupHooks();
        engine::SceneManager::LoadScene(content::SceneBoot, false);
        // A fatal assertion leaves only the function it stands in. The tests therefore check
        // IsFeatureEnabled or press a button after this call, which shows whether the launch got
        // there.
        ASSERT_TRUE(h.StepUntil([] { return shoptest::InMainMenu(); }, shoptest::kBootFrames));
    }
    // Tests that relaunch read messages through this. Those that stay on the first boot can use
    // log directly, as it is the same catcher.
    const engine::testing::LogCapture& Log() const { return relaunchLog ? *relaunchLog : log; }

    // Waits out the popup's fade, then presses the button at path under the component.
    void Press(engine::Component* root, const std::string& path) {
        // The wait comes before the press, so several presses in a row each find the popup
        // settled. The frames after it let the press take effect before the caller reads any
        // state.
        h.StepSeconds(0.6f);
        TapPath(root, path);
        h.Step(3);
    }
    void PressStagesButton(const char* name) {
        // The main screen is fetched at each press, so the helper works the same before and after
        // a relaunch. It adds no frames of its own, and a missing button fails with the name that
        // was looked for.
        engine::Transform* stages = shoptest::UIScreenMain::Instance()->transform()->Find(kStages);
        ASSERT_NE(stages, nullptr);
        engine::Transform* button = stages->Find(name);
        ASSERT_NE(button, nullptr) << name;
        Tap(button->gameObject());
    }
    // Buys the item from the shop's own button; true when the purchase succeeded, false when it failed.
    bool Buy(DB_ShopItem* item) {
        // Exactly one of the two flags is expected to be set by the shop's callbacks. A refusal
        // made before the store is asked also has to arrive through the failure callback, or the
        // wait below runs out.
        bool failed = false, succeeded = false;
        shoptest::ShopManager::Instance()->DOPurchase(
            item, nullptr, [&] { succeeded = true; }, [&] { failed = true; }, "shop_btn");
        // A function that returns a value cannot use ASSERT, hence EXPECT here. If neither
        // callback comes within 1200 frames, the failure is recorded and the result is false. A
        // test that expects a refusal therefore cannot pass on a purchase that never answered.
        EXPECT_TRUE(h.StepUntil([&] { return failed || succeeded; }, 60 * 20)) << item->name();
        // Leaves time for what follows the callback, such as the grant and the popups' refresh,
        // before the caller looks at balances and lanes.
        h.StepSeconds(2.f);
        return succeeded;
    }
    // Buys the item through the store the popup's press started, and waits for the grant.
    void WaitForGrant(DB_ShopItem* item) {
        // The item must not have been bought before in the test. The count is compared with zero
        // and not with an earlier value, so an older purchase would end the wait at once.
        ASSERT_TRUE(h.StepUntil([item] { return item->PurchasedAmount() > 0; }, 60 * 15)) << item->name();
        h.StepSeconds(3.f);
    }
};

// Seasons and slots on the clock.

TEST_F(PassScreens, ASeasonRollsAfter672HoursAndClearsItsXpPremiumLaneClaimsAndHeroSlot) {
    // The zero has to reach the save before the relaunch, because the next launch reads it from
    // there. After that launch the length is expected to read 672 hours, which is 28 days.
    SeasonSettings()->SetDurationHours(0.f);  // the default length
    Vexa::Core::Data::PlayerDataSo::SaveToFile();
    LaunchWithSeasonPassUnlocked();
    TarvexPassManager* pass = TarvexPassManager::GetOrCreate();
    ASSERT_TRUE(pass->IsFeatureEnabled());
    EXPECT_TRUE(Log().Contains("[TarvexPass] Tarvex Pass activated"));
    EXPECT_FLOAT_EQ(SeasonSettings()->DurationHours(), 672.f);
    EXPECT_EQ(SeasonProgress()->LastSeasonIndex(), 0);

    // Gives the roll something to clear: XP, an open premium lane, a claimed premium tier and the
    // hero slot that comes with the lane. Each of them is checked again once season 1 has begun.
    pass->AddXp(400, true);
    pass->ActivatePremium(true);
    ASSERT_TRUE(pass->TryClaimPremium(SeasonTier(1)));
    ASSERT_TRUE(HeroManager::Instance()->IsPremiumSlotUnlocked());

    const engine::DateTime epoch = SeasonSettings()->EpochStart();
    // Advance takes a distance and not a moment, so the present time is subtracted from the
    // target. This lands one minute before the season's end, where the XP must still stand. The
    // two minutes added next land one minute into season 1.
    Clock::Advance(epoch.AddHours(672) - engine::DateTime::Now() - TimeSpan::FromMinutes(1));
    h.Step(5);
    EXPECT_EQ(pass->GetXp(), 400) << "still season 0";
    Clock::Advance(TimeSpan::FromMinutes(2));
    h.Step(5);
    EXPECT_TRUE(Log().Contains("[TarvexPass] New season started: 1"));
    const DB_TarvexPassProgress* progress = SeasonProgress();
    EXPECT_EQ(progress->LastSeasonIndex(), 1);
    EXPECT_EQ(progress->Xp(), 0);
    EXPECT_FALSE(progress->IsPremiumActive());
    EXPECT_EQ(progress->ClaimedFreeMask(), "");
    EXPECT_EQ(progress->ClaimedPremiumMask(), "");
    EXPECT_FALSE(HeroManager::Instance()->IsPremiumSlotUnlocked());
    // The season after it ends 672 hours later.
    const TimeSpan left = pass->GetRemainingTime();
    // One minute of the new season has gone, so about 671.983 hours are left. The tolerance of
    // 0.02 hours is 72 seconds, enough for the few frames stepped since.
    EXPECT_NEAR(left.TotalHours(), 672.0 - 1.0 / 60, 0.02);
}

TEST_F(PassScreens, TheEventPassRotatesBCAOverItsSlotsAndEachNewSlotStartsFromZero) {
    // Table order A, B, C with OrderInRotation 5, 1, 1: the rotation is B, C, A.
    DB_EventPassDefinition::GetEntity(std::string_view("Skill Rush"))->SetOrderInRotation(5);
    DB_EventPassDefinition::GetEntity(std::string_view("Column Crusher"))->SetOrderInRotation(1);
    DB_EventPassDefinition::GetEntity(std::string_view("Gold Rush"))->SetOrderInRotation(1);
    EventPassManager* pass = EventPassManager::Instance();
    // The rotation orders above are changed before this call, because it already picks the
    // definition of slot 0. The log line checked next shows that the new order was used.
    pass->ActivateFromIntro(true);
    ASSERT_TRUE(log.Contains("[EventPass] Slot reset to 0, event=Column Crusher"));
    // Every slot below is measured from this start, so it is read only after the pass has been
    // activated.
    const engine::DateTime epoch = DB_EventPassSettings::E_Default()->EpochStart();

    // Four slots over three definitions: the fourth entry repeats the first, which proves that the
    // rotation wraps. The trackers array runs parallel to this one, so the two must be changed
    // together.
    const char* expected[] = {"Column Crusher", "Gold Rush", "Skill Rush", "Column Crusher"};
    const eEventPassTrackerType trackers[] = {eEventPassTrackerType::LevelEndObstacle,
                                              eEventPassTrackerType::GoldCollected, eEventPassTrackerType::SkillClaim,
                                              eEventPassTrackerType::LevelEndObstacle};
    for (int slot = 0; slot < 4; ++slot) {
        SCOPED_TRACE(slot);
        // Lands one hour into each slot, at 1, 73, 145 and 217 hours after the start. Being well
        // inside the slot keeps the stepped frames from reaching its edge.
        Clock::Advance(epoch.AddHours(72.0 * slot + 1) - engine::DateTime::Now());
        h.Step(3);
        ASSERT_NE(pass->ActiveDefinition(), nullptr);
        EXPECT_EQ(pass->ActiveDefinition()->name(), expected[slot]);
        EXPECT_EQ(DB_EventPassProgress::E_Default()->LastSlotIndex(), slot);
        // From the second turn on, these checks look at what the end of the previous turn left
        // behind: 100000 progress, an open premium lane and claimed free tiers. The roll must have
        // cleared all of it.
        EXPECT_EQ(pass->MetricProgress(), 0) << "a new slot starts from zero";
        EXPECT_FALSE(pass->IsPremiumActive());
        EXPECT_EQ(DB_EventPassProgress::E_Default()->ClaimedFreeMask(), "");
        // Only the running definition's metric counts.
        const auto other = trackers[slot] == eEventPassTrackerType::SkillClaim ? eEventPassTrackerType::GoldCollected
                                                                               : eEventPassTrackerType::SkillClaim;
        // The foreign metric is SkillClaim, except in the slot that counts SkillClaim itself,
        // where GoldCollected takes its place. It must leave the counter at zero before the slot's
        // own metric is added.
        pass->AddProgress(other, 7);
        EXPECT_EQ(pass->MetricProgress(), 0);
        pass->AddProgress(trackers[slot], 100000);
        EXPECT_EQ(pass->MetricProgress(), 100000);
        // Opens the lane and claims so that the next slot has something to reset. The argument of
        // ClaimAllClaimable picks the lane, false for free and true for premium.
        pass->ActivatePremium();
        EXPECT_GT(pass->ClaimAllClaimable(false), 0);
    }
    // The banner counts down to the end of slot 3.
    auto* banner = static_cast<UIEventPassBanner*>(nullptr);
    // Keeps the last banner found, and stays null if the scene has none, which the assertion below
    // catches.
    for (UIEventPassBanner* b : engine::SceneManager::FindObjectsByType<UIEventPassBanner>()) banner = b;
    ASSERT_NE(banner, nullptr);
    // Longer than a second, so the banner has refreshed after the last jump of the clock.
    h.StepSeconds(1.5f);
    EXPECT_TRUE(banner->WasVisible());
    EXPECT_EQ(banner->timerText->text(), UIPopUpEventPass::FormatRemaining(pass->RemainingTime()));
    // The clock stands one hour and a moment into a 72-hour slot. Slightly less than 71 hours are
    // left, so the text begins with 70 hours and 59 minutes, not with 71.
    EXPECT_EQ(banner->timerText->text().substr(0, 4), "70H ");
}

// A slot longer than an int of seconds (a million hours) still counts down on the banner.
TEST_F(PassScreens, TheBannerCountsDownASlotLongerThanAnIntOfSeconds) {
    // A million hours are 3.6 billion seconds, against the 2,147,483,647 that fit in an int. The
    // length is set before the activation, so the first slot already has it.
    DB_EventPassSettings::E_Default()->SetDurationHours(1e6f);
    EventPassManager* pass = EventPassManager::Instance();
    pass->ActivateFromIntro(true);
    auto* banner = static_cast<UIEventPassBanner*>(nullptr);
    for (UIEventPassBanner* b : engine::SceneManager::FindObjectsByType<UIEventPassBanner>()) banner = b;
    ASSERT_NE(banner, nullptr);
    h.StepSeconds(1.5f);
    ASSERT_TRUE(banner->WasVisible());
    ASSERT_GT(pass->RemainingTime().TotalSeconds(), 2147483647.0);
    // Kept to prove that the countdown moves. A time held at the largest int would show the same
    // text again after the five seconds that follow.
    const std::string first = banner->timerText->text();
    EXPECT_EQ(first, UIPopUpEventPass::FormatRemaining(pass->RemainingTime()));
    Clock::Advance(TimeSpan::FromSeconds(5));
    h.Step(3);
    EXPECT_NE(banner->timerText->text(), first);
    EXPECT_EQ(banner->timerText->text(), UIPopUpEventPass::FormatRemaining(pass->RemainingTime()));
}

TEST_F(PassScreens, SlotAndSeasonIndicesFromTheirStartMoments) {
    using Vexa::Game::Managers::EventPass::EventPassScheduler;
    using Vexa::Game::Managers::TarvexPass::TarvexPassScheduler;
    DB_EventPassSettings* event = DB_EventPassSettings::E_Default();
    DB_TarvexPassSettings* season = SeasonSettings();
    event->SetEnabled(true);
    season->SetEnabled(true);
    // Taken once, so all the starts in both tables are placed around the same moment. This test
    // moves the epoch instead of the clock.
    const engine::DateTime now = engine::DateTime::Now();
    // With 24-hour slots begun 50 hours ago, two slots are over (48 hours), so the index is 2, the
    // end lies 3 x 24 = 72 hours after the start and the third definition runs. A start 3 hours
    // ahead gives index -1, whose end is the start itself.
    const struct {
        float hours;
        double startHoursAgo;
        std::int64_t index;
        double endHoursAfterStart;
        const char* definition;
    } eventCases[] = {{24.f, 50.0, 2, 72.0, "Gold Rush"},
                      {72.f, 0.5, 0, 72.0, "Skill Rush"},
                      {24.f, -3.0, -1, 0.0, "Skill Rush"}};  // before the start: the first of the rotation
    for (const auto& c : eventCases) {
        SCOPED_TRACE(c.startHoursAgo);
        event->SetDurationHours(c.hours);
        // The sign is turned because the table counts hours ago: 50 puts the start in the past,
        // and -3 puts it three hours ahead.
        event->SetEpochStart(now.AddHours(-c.startHoursAgo));
        std::int64_t index = 0;
        engine::DateTime end;
        DB_EventPassDefinition* definition = nullptr;
        // The call succeeds even before the start. Callers have to tell that case by the negative
        // index and not by the result.
        ASSERT_TRUE(EventPassScheduler::TryGetSlot(index, end, definition));
        EXPECT_EQ(index, c.index);
        // Compared with the start as read back from the settings, so any rounding in storing it
        // falls on both sides alike.
        EXPECT_EQ(end, event->EpochStart().AddHours(c.endHoursAfterStart));
        EXPECT_EQ(definition->name(), c.definition);
    }
    // No length, no slot: the feature is on but nothing runs and nothing counts down.
    event->SetDurationHours(0.f);
    std::int64_t index = 0;
    engine::DateTime end;
    DB_EventPassDefinition* definition = nullptr;
    EXPECT_FALSE(EventPassScheduler::TryGetSlot(index, end, definition));
    EXPECT_TRUE(EventPassManager::Instance()->IsFeatureEnabled());
    EXPECT_EQ(EventPassScheduler::GetRemainingTime(), TimeSpan::Zero);

    // Seasons of 36.5 hours: season 3 begins 109.5 hours in; before the start the index is -1.
    season->SetDurationHours(36.5f);
    // The two moments around 109.5 hours show that the half hour counts. A length cut to 36 would
    // already give index 3 at 109.4 hours (3.04), and one rounded to 37 would still give 2 at
    // 109.6 (2.96).
    const struct {
        double hoursIn;
        std::int64_t index;
    } seasonCases[] = {{109.4, 2}, {109.6, 3}, {-1.0, -1}};
    for (const auto& c : seasonCases) {
        SCOPED_TRACE(c.hoursIn);
        season->SetEpochStart(now.AddHours(-c.hoursIn));
        std::int64_t seasonIndex = 0;
        engine::DateTime seasonEnd;
        DB_TarvexPassDefinition* current = nullptr;
        ASSERT_TRUE(TarvexPassScheduler::TryGetSeason(seasonIndex, seasonEnd, current));
        EXPECT_EQ(seasonIndex, c.index);
    }
}

// A slot or season length too short for the clock's range: the index is the last one, not a
// wrapped one before the start, and its end is not before the start.
TEST_F(PassScreens, ASlotOrSeasonTooShortForTheClockGivesTheLastIndex) {
    using Vexa::Game::Managers::EventPass::EventPassScheduler;
    using Vexa::Game::Managers::TarvexPass::TarvexPassScheduler;
    constexpr std::int64_t kLast = std::numeric_limits<std::int64_t>::max();
    DB_EventPassSettings* event = DB_EventPassSettings::E_Default();
    DB_TarvexPassSettings* season = SeasonSettings();
    event->SetEnabled(true);
    season->SetEnabled(true);
    const engine::DateTime now = engine::DateTime::Now();
    // Shared check for both schedulers. Their definition types differ, so each caller wraps its
    // own call and passes on only the index and the end.
    const auto expectLast = [&](const std::function<bool(std::int64_t&, engine::DateTime&)>& get,
                                const engine::DateTime& start) {
        std::int64_t index = 0;
        engine::DateTime end;
        ASSERT_TRUE(get(index, end));
        EXPECT_EQ(index, kLast);
        EXPECT_GE(end, start);
    };
    // Ten hours split into slots of 1e-30 hours make 1e31 slots, far above the 9.2e18 or so that
    // the index can hold. The second value is the smallest positive float. Both are above zero, so
    // neither falls under the rule that no length means no slot.
    for (const float hours : {1e-30f, std::numeric_limits<float>::denorm_min()}) {
        SCOPED_TRACE(hours);
        event->SetDurationHours(hours);
        event->SetEpochStart(now.AddHours(-10.0));
        season->SetDurationHours(hours);
        season->SetEpochStart(now.AddHours(-10.0));
        expectLast(
            [](std::int64_t& index, engine::DateTime& end) {
                DB_EventPassDefinition* definition = nullptr;
                // The rotation must still name a definition when the index is the largest one, so
                // a null here counts as a failure.
                return EventPassScheduler::TryGetSlot(index, end, definition) && definition != nullptr;
            },
            event->EpochStart());
        expectLast(
            [](std::int64_t& index, engine::DateTime& end) {
                DB_TarvexPassDefinition* definition = nullptr;
                return TarvexPassScheduler::TryGetSeason(index, end, definition);
            },
            season->EpochStart());
    }
    // The running pass takes that slot as its own and keeps it.
    EventPassManager::Instance()->ActivateFromIntro(true);
    // Shortened only after the pass is running, so the change reaches it as a slot roll during
    // play. The steps that follow let the manager see it and store the last index.
    event->SetDurationHours(1e-30f);
    h.Step(3);
    EXPECT_EQ(DB_EventPassProgress::E_Default()->LastSlotIndex(), kLast);
    EXPECT_NE(EventPassManager::Instance()->ActiveDefinition(), nullptr);
}

// Progress saved near the 64-bit limit holds there as more comes in: the event pass from play,
// the raid fund from hunt wins and the season pass's XP. Every tier stays reached.
TEST_F(PassScreens, MetricsAndXpHoldAtThe64BitLimitAndKeepEveryTierReached) {
    constexpr std::int64_t kMax = std::numeric_limits<std::int64_t>::max();
    using Vexa::Game::LiveOps::LiveOpsHooks;

    EventPassManager* event = EventPassManager::Instance();
    event->ActivateFromIntro(true);
    ASSERT_NE(event->ActiveDefinition(), nullptr);
    const int tracker = static_cast<int>(event->ActiveDefinition()->TrackerType());
    // Two below the limit, so the first step of 5 would pass it by 3. The second step adds the
    // whole limit to a counter that already stands there.
    DB_EventPassProgress::E_Default()->SetMetricProgress(kMax - 2);
    // The hook takes the tracker as a plain int, hence the cast above. Going through it, and not
    // through the manager, covers the way progress arrives from play.
    LiveOpsHooks::EventPassStep(tracker, 5);
    LiveOpsHooks::EventPassStep(tracker, kMax);
    EXPECT_EQ(event->MetricProgress(), kMax);
    EXPECT_GT(event->ClaimAllClaimable(false), 0);
    for (const DB_EventPassTier* tier : event->GetActiveTiers()) EXPECT_GE(event->MetricProgress(), tier->Threshold());
    // One call has claimed every reached free tier and the premium lane was never bought, so
    // nothing is left to take.
    EXPECT_FALSE(event->HasAnyClaimable());

    FundManager* funds = FundManager::TryGetInstance();
    ASSERT_NE(funds, nullptr);
    funds->EnableFeature();
    DB_PlayerProgress::E_Default()->SetCurrentEraIndex(1);
    // The fund starts exactly at the limit, so adding even 1 must leave it unchanged instead of
    // turning it negative.
    FundManager::GetProgress(eFundType::Raid)->SetMetricProgress(kMax);
    funds->AddRaidProgress(1);  // a hunt win
    EXPECT_EQ(FundManager::GetMetric(eFundType::Raid), kMax);
    EXPECT_GT(funds->ClaimAllClaimable(eFundType::Raid, false), 0);
    for (const DB_FundTier* tier : FundManager::GetTiers(eFundType::Raid))
        EXPECT_GE(FundManager::GetMetric(eFundType::Raid), tier->Threshold());

    // The season part comes last because it relaunches the game. The event and fund managers
    // fetched above are not used after this point.
    LaunchWithSeasonPassUnlocked();
    TarvexPassManager* pass = TarvexPassManager::GetOrCreate();
    ASSERT_TRUE(pass->IsFeatureEnabled());
    // The first call brings the XP to one below the limit, and the second adds far more than the
    // single point of room left. Both the manager and the saved row must read the limit.
    pass->AddXp(kMax - 1, true);
    pass->AddXp(kMax, true);
    EXPECT_EQ(pass->GetXp(), kMax);
    EXPECT_EQ(SeasonProgress()->Xp(), kMax);
    for (int tier = 1; tier <= 3; ++tier) EXPECT_TRUE(pass->IsTierReached(SeasonTier(tier))) << tier;
}

TEST_F(PassScreens, TheCountdownTexts) {
    // Units above the largest one in use are left out, but zeros below it stay: 8 seconds give
    // "8S", while one hour gives "1H 0M 0S". Hours are not turned into days, so 27 hours stay
    // "27H", and a negative time reads as zero.
    const struct {
        TimeSpan left;
        const char* text;
    } cases[] = {
        {TimeSpan::Zero, "0S"},
        {TimeSpan::FromSeconds(-5), "0S"},
        {TimeSpan::FromSeconds(8), "8S"},
        {TimeSpan::FromMinutes(59) + TimeSpan::FromSeconds(59), "59M 59S"},
        {TimeSpan::FromHours(1), "1H 0M 0S"},
        {TimeSpan::FromHours(27) + TimeSpan::FromMinutes(5) + TimeSpan::FromSeconds(9), "27H 5M 9S"},
    };
    for (const auto& c : cases) EXPECT_EQ(UIPopUpEventPass::FormatRemaining(c.left), c.text) << c.text;
}

// A clock set back.

TEST_F(PassScreens, MovingTheClockBackADayKeepsBothPremiumLanesAndTheirClaims) {
    LaunchWithSeasonPassUnlocked();
    TarvexPassManager* season = TarvexPassManager::GetOrCreate();
    EventPassManager* event = EventPassManager::Instance();

    // Into season 1, a day into it, and event slot 1, half a day into it: both lanes bought and used.
    Clock::Advance(TimeSpan::FromHours(672 + 24 - 72 - 12));
    // The event pass starts 612 hours on (672 + 24 - 72 - 12). The 84 hours added next bring the
    // total to 696, which is 24 past the first season's 672, and put the event pass 12 hours into
    // its second slot, index 1.
    event->ActivateFromIntro(true);
    Clock::Advance(TimeSpan::FromHours(72 + 12));
    h.Step(5);
    ASSERT_EQ(SeasonProgress()->LastSeasonIndex(), 1);
    const std::int64_t slot = DB_EventPassProgress::E_Default()->LastSlotIndex();
    ASSERT_EQ(slot, 1);
    season->AddXp(300, true);
    season->ActivatePremium(true);
    ASSERT_TRUE(season->TryClaimFree(SeasonTier(1)));
    ASSERT_TRUE(season->TryClaimPremium(SeasonTier(1)));
    event->ActivatePremium();
    event->AddProgress(event->ActiveDefinition()->TrackerType(), 1000);
    ASSERT_GT(event->ClaimAllClaimable(true), 0);
    // Kept as text so that the later checks compare the claims themselves, whichever tiers the
    // 1000 progress reached.
    const std::string eventClaims = DB_EventPassProgress::E_Default()->ClaimedPremiumMask();

    // Back into season 0 and an earlier slot; the game looks again on resume and when the
    // popups open.
    Clock::MoveBack(TimeSpan::FromDays(1) + TimeSpan::FromMinutes(1));
    // The clock now stands at 671 hours 59 minutes of the season's time and 59 hours 59 minutes of
    // the event's, so both would work out as index 0. Pausing and resuming makes the game look at
    // the clock again, as it does when a player comes back.
    engine::Application::SetPaused(true);
    h.Step(2);
    engine::Application::SetPaused(false);
    h.Step(5);
    PressStagesButton("ButtonTarvexPass");
    ASSERT_TRUE(UIPopUpTarvexPass::Instance()->IsVisible());
    // Hidden before the next entrance button is pressed, so the first popup does not lie over it.
    UIPopUpTarvexPass::Instance()->Hide(false);
    PressStagesButton("ButtonEventPass");
    ASSERT_TRUE(UIPopUpEventPass::Instance()->IsVisible());
    UIPopUpEventPass::Instance()->Hide(false);
    h.Step(3);
    EXPECT_TRUE(season->IsPremiumActive());
    EXPECT_EQ(season->GetXp(), 300);
    EXPECT_EQ(SeasonProgress()->ClaimedFreeMask(), "1");
    EXPECT_EQ(SeasonProgress()->ClaimedPremiumMask(), "1");
    // The stored index stays at 1 although the clock points to season 0. A season is cleared only
    // on going forward, so a lower index must neither be written nor start a new season.
    EXPECT_EQ(SeasonProgress()->LastSeasonIndex(), 1);
    EXPECT_TRUE(HeroManager::Instance()->IsPremiumSlotUnlocked());
    EXPECT_TRUE(event->IsPremiumActive());
    EXPECT_EQ(DB_EventPassProgress::E_Default()->ClaimedPremiumMask(), eventClaims);
    EXPECT_EQ(DB_EventPassProgress::E_Default()->LastSlotIndex(), slot);
    EXPECT_FALSE(Log().Contains("New season started: 0"));

    // And forward again: the same season and slot, nothing lost.
    Clock::Advance(TimeSpan::FromDays(1) + TimeSpan::FromMinutes(2));
    // One minute past the moment where the clock was set back, still inside season 1 and slot 1.
    // The stored indices match the clock again, so this must not count as a roll and clear the
    // lanes.
    h.Step(5);
    EXPECT_TRUE(season->IsPremiumActive());
    EXPECT_TRUE(season->IsPremiumClaimed(SeasonTier(1)));
    EXPECT_TRUE(event->IsPremiumActive());
    EXPECT_EQ(DB_EventPassProgress::E_Default()->ClaimedPremiumMask(), eventClaims);
}

// Claims through the popups.

TEST_F(PassScreens, FreeSeasonClaimsGoInTierOrderAndChargeTheirGold) {
    LaunchWithSeasonPassUnlocked();
    TarvexPassManager* pass = TarvexPassManager::GetOrCreate();
    pass->AddXp(750, true);  // tiers 1 to 5; tier 5 costs 50 Gold
    // One short of the price of tier 5, so tiers 1 to 4 can be claimed while the fifth is reached
    // but cannot be paid for.
    SetBalance(DB_Currency::E_Gold(), 49);
    const std::int64_t diamonds = Balance(DB_Currency::E_Diamond());
    const std::int64_t cash = Balance(DB_Currency::E_Cash());

    PressStagesButton("ButtonTarvexPass");
    UIPopUpTarvexPass* popup = UIPopUpTarvexPass::Instance();
    ASSERT_TRUE(popup->IsVisible());
    const std::string rows = "Container/Panel/RewardsPanel/Rows/";
    // Tier 2 first: not its turn, so its claim button does not stand.
    const auto shows = [&](const std::string& button) {
        // Asks for the state in the whole hierarchy, so a button under a hidden parent also counts
        // as not shown.
        return popup->transform()->Find(rows + button)->gameObject()->activeInHierarchy();
    };
    EXPECT_FALSE(shows("Row1/ButtonFreeClaim"));
    EXPECT_TRUE(shows("Row0/ButtonFreeClaim"));
    // The order of the rows is needed. Each claim makes the next tier the one in turn, and only
    // then does its button stand. At the start only Row0's could be pressed.
    for (int row = 0; row < 4; ++row) Press(popup, rows + "Row" + std::to_string(row) + "/ButtonFreeClaim");
    for (int tier = 1; tier <= 4; ++tier) EXPECT_TRUE(pass->IsFreeClaimed(SeasonTier(tier))) << tier;
    // The sums are what the first four tiers pay together: 18 Diamonds and 9000 Cash on top of
    // what was there before.
    EXPECT_EQ(Balance(DB_Currency::E_Diamond()), diamonds + 7 + 11);
    EXPECT_EQ(Balance(DB_Currency::E_Cash()), cash + 3000 + 6000);
    EXPECT_EQ(SeasonProgress()->ClaimedFreeMask(), "1,2,3,4");

    // Tier 5 costs 50 Gold: no claim at 49, charged at 50.
    EXPECT_FALSE(shows("Row4/ButtonFreeClaim"));
    EXPECT_FALSE(pass->IsFreeClaimed(SeasonTier(5)));
    EXPECT_EQ(Balance(DB_Currency::E_Gold()), 49);
    SetBalance(DB_Currency::E_Gold(), 50);
    // The balance was changed behind the popup's back, so it is asked to draw its rows again. The
    // button of tier 5 can then stand for the press that follows.
    popup->Refresh();
    Press(popup, rows + "Row4/ButtonFreeClaim");
    EXPECT_TRUE(pass->IsFreeClaimed(SeasonTier(5)));
    // The 50 Gold are charged in full, which leaves nothing. The 15 Diamonds of the tier come on
    // top of the 18 paid earlier.
    EXPECT_EQ(Balance(DB_Currency::E_Gold()), 0);
    EXPECT_EQ(Balance(DB_Currency::E_Diamond()), diamonds + 7 + 11 + 15);
    // A claimed tier hides its Gold cost; an unreached one is locked.
    const auto* row4 = popup->transform()->Find(rows + "Row4");
    EXPECT_FALSE(row4->Find("FreeCost")->gameObject()->activeSelf());
    EXPECT_TRUE(row4->Find("FreeClaimed")->gameObject()->activeSelf());
    EXPECT_TRUE(popup->transform()->Find(rows + "Row5/FreeLocked")->gameObject()->activeSelf());
    // Tier 6 is not reached with 750 XP and the premium lane is closed, so neither lane has
    // anything left.
    EXPECT_FALSE(pass->HasAnyClaimable());
}

TEST_F(PassScreens, TheSeasonPremiumLaneIsBoughtFromItsPopupThroughTheShopAndAPremiumRewardClaimed) {
    LaunchWithSeasonPassUnlocked();
    TarvexPassManager* pass = TarvexPassManager::GetOrCreate();
    // Enough for tier 1 alone. Its free claim is left untouched, so the Diamonds counted at the
    // end come from the premium reward only.
    pass->AddXp(150, true);  // tier 1
    const std::int64_t diamonds = Balance(DB_Currency::E_Diamond());

    PressStagesButton("ButtonTarvexPass");
    UIPopUpTarvexPass* popup = UIPopUpTarvexPass::Instance();
    ASSERT_TRUE(popup->IsVisible());
    const std::string row0 = "Container/Panel/RewardsPanel/Rows/Row0/";
    // Not bought yet: no premium claim stands, its lock does.
    EXPECT_FALSE(popup->transform()->Find(row0 + "ButtonPremiumClaim")->gameObject()->activeInHierarchy());
    EXPECT_TRUE(popup->transform()->Find(row0 + "PremiumLocked")->gameObject()->activeInHierarchy());
    EXPECT_FALSE(pass->IsPremiumClaimed(SeasonTier(1)));
    // This button only opens the second popup. The purchase starts from that popup's own button.
    Press(popup, "Container/Panel/ActivateRoot/ButtonActivate");
    UIPopUpTarvexPassPremium* premium = UIPopUpTarvexPassPremium::Instance();
    ASSERT_TRUE(premium->IsVisible());
    EXPECT_EQ(premium->titleText->text(), "PREMIUM PASS");
    // The popup starts the purchase itself, so there is no callback to wait on. WaitForGrant
    // watches the item's purchase count instead.
    Press(premium, "Container/Panel/ButtonPurchase");
    WaitForGrant(Item("Tarvex Pass Premium"));
    EXPECT_TRUE(pass->IsPremiumActive());
    EXPECT_TRUE(Log().Contains("[TarvexPass] Premium activated"));
    EXPECT_TRUE(Log().HasLine("[ShopManager] Tarvex Pass premium activated"));
    EXPECT_TRUE(HeroManager::Instance()->IsPremiumSlotUnlocked());

    // Shown again, both popups know the lane is bought.
    premium->Hide(false);
    popup->Hide(false);
    h.Step(3);
    PressStagesButton("ButtonTarvexPass");
    ASSERT_TRUE(popup->IsVisible());
    EXPECT_TRUE(popup->premiumActiveRoot->activeSelf());
    EXPECT_FALSE(popup->activateButtonRoot->activeSelf());
    Press(popup, row0 + "ButtonPremiumClaim");
    EXPECT_TRUE(pass->IsPremiumClaimed(SeasonTier(1)));
    EXPECT_EQ(Balance(DB_Currency::E_Diamond()), diamonds + 25);
    EXPECT_TRUE(popup->transform()->Find(row0 + "PremiumClaimed")->gameObject()->activeSelf());
}

// A premium lane bought as its season or slot ends opens in the one running when the store pays:
// the clock passes the end at each frame of the purchase in turn, the grant's frame among them.
TEST_F(PassScreens, APremiumLaneBoughtAsItsSeasonOrSlotEndsOpensInTheOneRunningAtTheGrant) {
    LaunchWithSeasonPassUnlocked();
    TarvexPassManager* season = TarvexPassManager::GetOrCreate();
    EventPassManager* event = EventPassManager::Instance();
    event->ActivateFromIntro(true);
    h.StepSeconds(1.f);
    // The entries are functions because each round has to read the current value: time left, lane
    // state and period all change while the clock moves. The close entry clears the flag on the
    // progress row, so the next round starts with a shut lane.
    const struct Lane {
        const char* item;
        std::function<engine::TimeSpan()> left;
        std::function<bool()> premium;
        std::function<void()> close;
        std::function<std::int64_t()> period;
    } lanes[] = {
        {"Tarvex Pass Premium", [season] { return season->GetRemainingTime(); },
         [season] { return season->IsPremiumActive(); }, [] { SeasonProgress()->SetIsPremiumActive(false); },
         [] { return SeasonProgress()->LastSeasonIndex(); }},
        {"Event Pass Premium", [event] { return event->RemainingTime(); }, [event] { return event->IsPremiumActive(); },
         [] { DB_EventPassProgress::E_Default()->SetIsPremiumActive(false); },
         [] { return DB_EventPassProgress::E_Default()->LastSlotIndex(); }},
    };
    for (const Lane& lane : lanes) {
        int walked = 0;
        // The loop has no limit of its own and ends at the first purchase that finishes within its
        // frames. If the store needs 5 frames, the rounds 0 to 4 each pass the end one frame later
        // than the last, and round 5 is paid before the end and leaves.
        for (int frame = 0;; ++frame) {
            SCOPED_TRACE(std::string(lane.item) + ", the end passes at frame " + std::to_string(frame));
            const std::int64_t before = lane.period();
            bool done = false;
            // Both callbacks set the same flag, so a refused purchase ends the wait too. The check
            // of the lane below is what tells the two apart.
            shoptest::ShopManager::Instance()->DOPurchase(
                Item(lane.item), nullptr, [&] { done = true; }, [&] { done = true; }, "shop_btn");
            for (int i = 0; i < frame && !done; ++i) h.Step();
            if (done) break;  // paid before the end: every frame up to the grant's was walked
            // One millisecond more than the time left puts the clock just past the end while the
            // purchase is still under way. The time is asked for here, after the steps, because
            // they have used some of it.
            Clock::Advance(lane.left() + TimeSpan::FromMilliseconds(1));
            ASSERT_TRUE(h.StepUntil([&] { return done; }, 60 * 20));
            h.StepSeconds(1.f);
            // Compared with the period read at the start of this round, since each round moves the
            // clock on by one season or slot. The lane must be open in the new period and not lost
            // with the old one.
            EXPECT_EQ(lane.period(), before + 1);
            EXPECT_TRUE(lane.premium()) << "paid, so the lane is open";
            lane.close();
            ++walked;
        }
        // At least two rounds must have run. If the store paid at once, the loop would leave early
        // and the end would never have passed during a purchase.
        EXPECT_GT(walked, 1) << lane.item;
        // The round that broke out has just paid for its lane. It is given time to settle and is
        // then shut, so the lane is closed behind it.
        h.StepSeconds(1.f);
        lane.close();
    }
}

TEST_F(PassScreens, TheEventPremiumLaneIsBoughtFromTheBannersPopupAndOnePressClaimsEveryPremiumTier) {
    EventPassManager* pass = EventPassManager::Instance();
    pass->ActivateFromIntro(true);  // slot 0: Skill Rush
    ASSERT_EQ(pass->ActiveDefinition()->name(), "Skill Rush");
    // Tiers 1 and 2 are the first two entries, stored in the masks as 0 and 1. The third stays out
    // of reach, which the last check uses.
    pass->AddProgress(eEventPassTrackerType::SkillClaim, 10);  // tiers 1 and 2
    h.StepSeconds(1.5f);
    const std::int64_t diamonds = Balance(DB_Currency::E_Diamond());
    const std::int64_t gold = Balance(DB_Currency::E_Gold());
    const std::int64_t cash = Balance(DB_Currency::E_Cash());

    PressStagesButton("ButtonEventPass");
    UIPopUpEventPass* popup = UIPopUpEventPass::Instance();
    ASSERT_TRUE(popup->IsVisible());
    EXPECT_EQ(popup->titleText->text(), "SKILL RUSH");
    EXPECT_EQ(popup->metricText->text(), "10");
    // A single press on the first row takes both reached tiers, as the mask "0,1" shows. In the
    // season popup each free tier has to be claimed by its own press.
    Press(popup, "Container/Panel/Rewards/Row0/Free/ButtonFreeClaim");
    EXPECT_EQ(Balance(DB_Currency::E_Cash()), cash + 2000);
    EXPECT_EQ(Balance(DB_Currency::E_Diamond()), diamonds + 15);
    EXPECT_EQ(DB_EventPassProgress::E_Default()->ClaimedFreeMask(), "0,1");

    Press(popup, "Container/Panel/ActivateRoot/ButtonActivate");
    WaitForGrant(Item("Event Pass Premium"));
    ASSERT_TRUE(pass->IsPremiumActive());
    EXPECT_TRUE(log.Contains("[EventPass] Premium activated for current slot"));
    EXPECT_TRUE(log.HasLine("[ShopManager] Event Pass premium activated"));
    EXPECT_TRUE(popup->premiumActiveRoot->activeSelf()) << "the popup refreshes on the grant";
    // The last row's button claims every claimable premium tier.
    Press(popup, "Container/Panel/Rewards/Row1/Premium/ButtonPremiumClaim");
    EXPECT_EQ(DB_EventPassProgress::E_Default()->ClaimedPremiumMask(), "0,1");
    EXPECT_EQ(Balance(DB_Currency::E_Diamond()), diamonds + 15 + 30);
    EXPECT_EQ(Balance(DB_Currency::E_Gold()), gold + 75);
    EXPECT_TRUE(popup->transform()->Find("Container/Panel/Rewards/Row0/Premium/Claimed")->gameObject()->activeSelf());
    // The lane is bought, yet the third row keeps its lock because 10 claims do not reach its
    // tier.
    EXPECT_TRUE(popup->transform()->Find("Container/Panel/Rewards/Row2/Premium/Locked")->gameObject()->activeSelf());
}

// An item that is both a fund's premium item and the season pass's opens the fund's lane: the
// grant asks for a fund item before it asks for the season pass's.
TEST_F(PassScreens, AnItemOfBothAFundAndTheSeasonPassOpensTheFundsLane) {
    LaunchWithSeasonPassUnlocked();
    TarvexPassManager* pass = TarvexPassManager::GetOrCreate();
    // The item belongs to the season pass from the content. Giving it to the raid fund as well
    // makes both match the same purchase.
    DB_ShopItem* item = Item("Tarvex Pass Premium");
    DB_FundDefinition* raid = FundManager::GetDefinition(eFundType::Raid);
    ASSERT_NE(raid, nullptr);
    raid->SetPremiumShopItem(item);
    // Both lanes must be shut beforehand, or the result after the purchase would not show which
    // one it opened.
    ASSERT_FALSE(FundManager::IsPremiumActive(eFundType::Raid));
    ASSERT_FALSE(pass->IsPremiumActive());
    EXPECT_TRUE(Buy(item));
    EXPECT_TRUE(FundManager::IsPremiumActive(eFundType::Raid));
    EXPECT_FALSE(pass->IsPremiumActive());
    EXPECT_TRUE(Log().HasLine("[ShopManager] Fund premium activated"));
}

// Every claim button of the passes and the funds pays Diamonds. With the Diamond's wallet row
// gone each press logs an error and neither pays nor marks its tiers; with the row back the same
// presses pay and mark them.
TEST_F(PassScreens, AClaimWhoseCurrencyHasNoWalletRowPaysAndMarksNothingUntilItCan) {
    LaunchWithSeasonPassUnlocked();
    TarvexPassManager::GetOrCreate()->AddXp(150, true);  // season tier 1
    // Written straight to the row, without a purchase. That opens the lane for claiming and leaves
    // the wallet as it is.
    SeasonProgress()->SetIsPremiumActive(true);
    EventPassManager* event = EventPassManager::Instance();
    event->ActivateFromIntro(true);
    event->AddProgress(eEventPassTrackerType::SkillClaim, 10);  // event tiers 1 and 2
    DB_EventPassProgress* eventProgress = DB_EventPassProgress::E_Default();
    eventProgress->SetIsPremiumActive(true);
    ASSERT_TRUE(sdk::DebugPanel::Run("Enable Funds"));
    DB_PlayerProgress::E_Default()->SetCurrentEraIndex(2);
    DB_PlayerProgress::E_Default()->SetPrestigeLevel(3);  // prestige fund tiers 1 to 3
    DB_FundProgress* fund = FundManager::GetProgress(eFundType::Prestige);
    fund->SetIsPremiumActive(true);
    // The levels and flags above were set directly on the rows, so the fund's listeners are told
    // by hand before the popup is opened.
    FundManager::Instance()->OnProgressChanged.Invoke();
    h.StepSeconds(1.5f);

    const auto fundRow = [](const std::string& lane) {
        // Looked up at each press and not kept, since the list's rows belong to the popup. The
        // first row's button claims the whole lane, which is why the expected mask is "0,1,2".
        auto* list = UIPopUpFunds::Instance()->prestigeRewardList.get();
        return list->Rows().front()->transform()->Find(lane)->gameObject();
    };
    // One entry for each claim button: how to press it, which mask it writes and what that mask
    // must read once the payment can be made. While the wallet row is missing the mask has to stay
    // empty.
    struct Claim {
        const char* name;
        std::function<void()> press;
        std::function<std::string()> mask;
        std::string paidMask;
    };
    const std::string seasonRows = "Container/Panel/RewardsPanel/Rows/";
    const std::string eventRows = "Container/Panel/Rewards/";
    // The order is part of the test: entries come in pairs, a popup's free lane and then its
    // premium lane. The open and close helpers below go by these positions, so a changed order
    // needs changes there too.
    const std::vector<Claim> claims = {
        {"event free", [&] { Press(UIPopUpEventPass::Instance(), eventRows + "Row0/Free/ButtonFreeClaim"); },
         [&] { return eventProgress->ClaimedFreeMask(); }, "0,1"},
        {"event premium", [&] { Press(UIPopUpEventPass::Instance(), eventRows + "Row1/Premium/ButtonPremiumClaim"); },
         [&] { return eventProgress->ClaimedPremiumMask(); }, "0,1"},
        {"season free", [&] { Press(UIPopUpTarvexPass::Instance(), seasonRows + "Row0/ButtonFreeClaim"); },
         [] { return SeasonProgress()->ClaimedFreeMask(); }, "1"},
        {"season premium", [&] { Press(UIPopUpTarvexPass::Instance(), seasonRows + "Row0/ButtonPremiumClaim"); },
         [] { return SeasonProgress()->ClaimedPremiumMask(); }, "1"},
        {"fund free", [&] { Tap(fundRow("Free/ButtonClaimFree")); }, [&] { return fund->ClaimedFreeMask(); }, "0,1,2"},
        {"fund premium", [&] { Tap(fundRow("Premium/ButtonClaimPremium")); },
         [&] { return fund->ClaimedPremiumMask(); }, "0,1,2"},
    };
    // Each popup is opened for its own two lanes and closed after them.
    const auto open = [&](std::size_t claim) {
        if (claim == 0) PressStagesButton("ButtonEventPass");
        if (claim == 2) PressStagesButton("ButtonTarvexPass");
        if (claim == 4) {
            PressStagesButton("ButtonFunds");
            // The fund buttons are pressed with Tap, which does not wait for the popup as Press
            // does, so the wait is made here.
            h.StepSeconds(0.6f);
        }
    };
    const auto close = [&](std::size_t claim) {
        if (claim == 1) UIPopUpEventPass::Instance()->Hide(false);
        if (claim == 3) UIPopUpTarvexPass::Instance()->Hide(false);
        if (claim == 5) UIPopUpFunds::Instance()->Hide(false);
        h.Step(3);
    };

    // The row is fetched while it can still be found by its currency. The pointer is needed later
    // to read the amount and to put the currency back.
    DB_CurrencyBalance* diamonds = WalletManager::Instance()->GetBalance(DB_Currency::E_Diamond());
    ASSERT_NE(diamonds, nullptr);
    const std::int64_t diamondsBefore = diamonds->Amount();
    const std::int64_t cash = Balance(DB_Currency::E_Cash());
    const std::int64_t gold = Balance(DB_Currency::E_Gold());
    // Without its currency the row no longer answers for Diamonds, but its amount stays in place
    // and can be read through the pointer.
    diamonds->SetCurrency(nullptr);
    for (std::size_t i = 0; i < claims.size(); ++i) {
        open(i);
        claims[i].press();
        EXPECT_EQ(claims[i].mask(), "") << claims[i].name << ": nothing is marked";
        close(i);
    }
    for (const char* tag : {"[EventPass]", "[TarvexPass]", "[Fund]"})
        EXPECT_TRUE(Log().ErrorMentions(std::string(tag) + " No wallet row for Diamond")) << tag;
    EXPECT_EQ(diamonds->Amount(), diamondsBefore);
    EXPECT_EQ(Balance(DB_Currency::E_Cash()), cash) << "no other currency of a refused claim is paid";
    EXPECT_EQ(Balance(DB_Currency::E_Gold()), gold);

    diamonds->SetCurrency(DB_Currency::E_Diamond());
    // The same presses again in the same order. The refused ones must have left no trace that
    // would block them now.
    for (std::size_t i = 0; i < claims.size(); ++i) {
        open(i);
        claims[i].press();
        EXPECT_EQ(claims[i].mask(), claims[i].paidMask) << claims[i].name;
        close(i);
    }
    EXPECT_GT(diamonds->Amount(), diamondsBefore);
    // The 2000 Cash and 75 Gold are what the first two event tiers pay, free and premium, and they
    // arrive exactly once despite the two rounds of presses.
    EXPECT_EQ(Balance(DB_Currency::E_Cash()), cash + 2000);
    EXPECT_EQ(Balance(DB_Currency::E_Gold()), gold + 75);
}

// Every shop item that only opens something, each premium card and every pass's and fund's
// premium lane in the content, is refused before the store is asked while it would open nothing,
// and sold once it would.
TEST_F(PassScreens, AnItemThatWouldOpenNothingIsRefusedUnpaidAndSoldOnceItOpens) {
    LaunchWithSeasonPassUnlocked();
    EventPassManager::Instance()->ActivateFromIntro(true);
    // One way for an item to open nothing. Calling breakIt with true sets up the obstacle and with
    // false removes it, refusal is the error expected meanwhile, and opened tells whether the
    // item's lane or card is active.
    struct Case {
        DB_ShopItem* item;
        std::string refusal;
        std::function<void(bool broken)> breakIt;
        std::function<bool()> opened;
    };
    std::vector<Case> cases;
    // Walks the shop's items and keeps those that carry a premium card, so a card added to the
    // content is picked up without a change here.
    DB_ShopItem::ForEachEntity([&](DB_ShopItem* item) {
        auto* card = dynamic_cast<DB_PremiumCard*>(item->Item());
        if (card == nullptr) return;
        cases.push_back({item, "The premium card " + card->name() + " is disabled",
                         [card](bool broken) { card->SetEnabled(!broken); },
                         [card] { return Vexa::Game::Managers::PremiumCard::PremiumCardManager::IsActive(card); }});
    });
    // A progress row is gone while it carries another name.
    const auto renamed = [](auto* row) {
        // The name is copied when the lambda is made, before anything is renamed, so the row can
        // get its own name back. Lookups by name miss the row in between.
        return [row, name = row->name()](bool broken) { row->Setname(broken ? "Gone" : name); };
    };
    // The pass's slots share their item: one case for each item.
    DB_EventPassDefinition::ForEachEntity([&](DB_EventPassDefinition* pass) {
        if (std::any_of(cases.begin(), cases.end(),
                        [pass](const Case& c) { return c.item == pass->PremiumShopItem(); }))
            return;
        cases.push_back({pass->PremiumShopItem(), "The event pass has no progress row",
                         renamed(DB_EventPassProgress::E_Default()),
                         [] { return EventPassManager::Instance()->IsPremiumActive(); }});
    });
    DB_TarvexPassDefinition::ForEachEntity([&](DB_TarvexPassDefinition* season) {
        // Shared by the two season cases, which sell the same item and differ only in what stands
        // in the way: the season switched off, or its progress row gone.
        const auto opened = [] { return TarvexPassManager::GetOrCreate()->IsPremiumActive(); };
        cases.push_back({season->PremiumShopItem(), "The item is not the running season's pass",
                         [season](bool broken) { season->SetIsEnabled(!broken); }, opened});
        cases.push_back(
            {season->PremiumShopItem(), "The season pass has no progress row", renamed(SeasonProgress()), opened});
    });
    DB_FundDefinition::ForEachEntity([&](DB_FundDefinition* fund) {
        const eFundType type = fund->FundType();
        cases.push_back({fund->PremiumShopItem(),
                         std::string("The ") + FundManager::TypeName(type) + " fund is not available",
                         [fund](bool broken) { fund->SetIsEnabled(!broken); },
                         [type] { return FundManager::IsPremiumActive(type); }});
    });
    // Guards against a walk that quietly finds less: 5 + 1 + 2 + 2. Content with another card,
    // season or fund changes this number.
    ASSERT_EQ(cases.size(), 10u) << "five cards, one event pass, the season twice and two funds";

    for (const Case& c : cases) {
        ASSERT_NE(c.item, nullptr);
        SCOPED_TRACE(c.item->name() + ": " + c.refusal);
        // Not always false. The second season case comes when the first has already bought the
        // lane, so the refused purchase is checked for leaving this state unchanged, not for
        // leaving the lane shut.
        const bool openedBefore = c.opened();
        const int bought = c.item->PurchasedAmount();
        c.breakIt(true);
        // Counted before the attempt and compared after it. The counter runs through all the
        // cases, so only the difference says anything.
        const int storeCalls = sdk::Store::CountCalls("purchase");
        EXPECT_FALSE(Buy(c.item));
        EXPECT_EQ(sdk::Store::CountCalls("purchase"), storeCalls) << "the store is never asked";
        EXPECT_TRUE(Log().ErrorMentions(c.refusal));
        EXPECT_EQ(c.item->PurchasedAmount(), bought) << "nothing is logged as bought";
        // The obstacle is removed before opened is asked again, because in some cases the answer
        // comes from the very row that was renamed.
        c.breakIt(false);
        EXPECT_EQ(c.opened(), openedBefore) << "nothing opened";
        EXPECT_TRUE(Buy(c.item));
        EXPECT_TRUE(c.opened());
    }
}

// A fund's instant rewards come with its premium item: while one of their currencies has no
// wallet row the item is refused unpaid and its lane stays shut; with the row back it is sold and
// pays them. Every instant reward currency of every fund in turn.
TEST_F(PassScreens, AFundItemWhoseInstantRewardHasNoWalletRowIsRefusedUnpaid) {
    for (DB_FundDefinition* fund : DB_FundDefinition::FindEntities()) {
        DB_FundProgress* progress = FundManager::GetProgress(fund->FundType());
        ASSERT_NE(progress, nullptr) << fund->name();
        // The distinct currencies among the fund's instant rewards, each listed once. Rewards
        // without a currency or with an amount of zero or less are left out, as a missing wallet
        // row could not hold them up.
        std::vector<DB_Currency*> currencies;
        for (const DB_FundInstantReward* reward : fund->FundInstantReward())
            if (reward->Currency() != nullptr && reward->Amount() > 0 &&
                std::find(currencies.begin(), currencies.end(), reward->Currency()) == currencies.end())
                currencies.push_back(reward->Currency());
        // With an empty list the loop below would run no checks at all and the fund would seem to
        // pass.
        ASSERT_FALSE(currencies.empty()) << fund->name();
        for (DB_Currency* currency : currencies) {
            SCOPED_TRACE(fund->name() + " without " + currency->name());
            // The previous round ended with the item bought. Both flags are cleared so that the
            // refusal is tested on an unopened fund and the instant rewards can be paid again.
            progress->SetIsPremiumActive(false);
            progress->SetInstantRewardsGranted(false);
            DB_CurrencyBalance* row = WalletManager::Instance()->GetBalance(currency);
            ASSERT_NE(row, nullptr);
            // Only this currency's row is taken away, so each round shows that a single unpayable
            // reward is enough to refuse the whole item.
            row->SetCurrency(nullptr);
            const int storeCalls = sdk::Store::CountCalls("purchase");
            EXPECT_FALSE(Buy(fund->PremiumShopItem()));
            EXPECT_EQ(sdk::Store::CountCalls("purchase"), storeCalls) << "the store is never asked";
            EXPECT_TRUE(log.ErrorMentions(fund->PremiumShopItem()->name() + ": No wallet row for " + currency->name()));
            EXPECT_FALSE(progress->IsPremiumActive());
            EXPECT_FALSE(progress->InstantRewardsGranted());

            row->SetCurrency(currency);
            const std::int64_t before = row->Amount();
            EXPECT_TRUE(Buy(fund->PremiumShopItem()));
            EXPECT_TRUE(progress->IsPremiumActive());
            EXPECT_TRUE(progress->InstantRewardsGranted());
            // The same currency may stand in several of the fund's rewards, so the expected
            // payment is their sum and not the first match.
            std::int64_t paid = 0;
            for (const DB_FundInstantReward* reward : fund->FundInstantReward())
                if (reward->Currency() == currency && reward->Amount() > 0) paid += reward->Amount();
            EXPECT_EQ(row->Amount(), before + paid);
        }
    }
}

// A card that pays a grant with its purchase (the energy card's activation Energy) is refused
// unpaid while that currency has no wallet row, and sold and paid with the row back.
TEST_F(PassScreens, ACardWhoseActivationGrantHasNoWalletRowIsRefusedUnpaid) {
    using Vexa::Game::Managers::PremiumCard::PremiumCardManager;
    // Counts the cards that reached the checks. Items without a grant leave the lambda early, and
    // without the count a walk that found none would pass.
    int walked = 0;
    DB_ShopItem::ForEachEntity([&](DB_ShopItem* item) {
        auto* card = dynamic_cast<DB_PremiumCard*>(item->Item());
        DB_Currency* grant = PremiumCardManager::ActivationRewardCurrency(card);
        if (grant == nullptr) return;
        ++walked;
        SCOPED_TRACE(card->name() + " without " + grant->name());
        DB_CurrencyBalance* row = WalletManager::Instance()->GetBalance(grant);
        ASSERT_NE(row, nullptr);
        row->SetCurrency(nullptr);
        const int storeCalls = sdk::Store::CountCalls("purchase");
        EXPECT_FALSE(Buy(item));
        EXPECT_EQ(sdk::Store::CountCalls("purchase"), storeCalls) << "the store is never asked";
        EXPECT_TRUE(log.ErrorMentions(item->name() + ": No wallet row for " + grant->name()));
        EXPECT_FALSE(PremiumCardManager::IsActive(card));

        row->SetCurrency(grant);
        const std::int64_t before = row->Amount();
        EXPECT_TRUE(Buy(item));
        EXPECT_TRUE(PremiumCardManager::IsActive(card));
        // The amount is read from the card's own configuration, so the check follows the content
        // when the reward is changed.
        EXPECT_EQ(row->Amount(), before + card->PremiumCardEnergyConfig().front()->ActivationEnergyReward());
    });
    EXPECT_EQ(walked, 1) << "the energy card";
}

// The pass from play.

TEST_F(PassScreens, TheIntroPopupOfTheFifthLevelSwitchesTheEventPassOnAndClosesWithItsButton) {
    EventPassManager* pass = EventPassManager::Instance();
    ASSERT_FALSE(pass->IsFeatureEnabled());
    ASSERT_EQ(pass->ActiveDefinition(), nullptr);
    // Offer popups wait for the tutorial's pending steps: a player past them.
    DB_Tutorial::ForEachEntity([](DB_Tutorial* row) { row->SetisCompleted(true); });
    // Both level indices are set, and then the level-load event is raised by hand. That stands in
    // for playing up to the level and lets the popup come up on its own.
    DB_PlayerProgress::E_Default()->SetActualLevelIndex(5);
    DB_PlayerProgress::E_Default()->SetCurrentLevelIndex(5);
    Vexa::Core::Managers::EventManager::TriggerEvent(DB_EventBus::E_OnLevelLoad(), nullptr);
    UIPopUpEventPass* popup = UIPopUpEventPass::Instance();
    ASSERT_TRUE(h.StepUntil([popup] { return popup->IsVisible(); }, 120));
    EXPECT_TRUE(pass->IsFeatureEnabled());
    EXPECT_TRUE(log.Contains("[EventPass] Activated from intro. EpochStart="));
    EXPECT_EQ(popup->titleText->text(), "SKILL RUSH");
    const std::string timer = popup->timerText->text();
    // A few frames may pass between the start of the slot and the drawing of the text. The full 72
    // hours and anything within the minute below them are therefore both accepted.
    EXPECT_TRUE(timer == "72H 0M 0S" || timer.rfind("71H 59M ", 0) == 0) << timer;
    Press(popup, "Container/Panel/ButtonClose");
    h.StepSeconds(1.f);
    EXPECT_FALSE(popup->IsVisible());
    // Remembered on the offer's row. The next test starts from this same flag.
    EXPECT_TRUE(EventPassManager::FindEventPassOfferRow()->HasBeenShown());
    // The banner shows the running pass within a second.
    h.StepSeconds(1.5f);
    engine::Transform* banner =
        shoptest::UIScreenMain::Instance()->transform()->Find(std::string(kStages) + "/ButtonEventPass/Container");
    ASSERT_NE(banner, nullptr);
    EXPECT_TRUE(banner->gameObject()->activeInHierarchy());
}

TEST_F(PassScreens, AnIntroShownBeforeThePassWasStartedStartsItAtTheNextLaunch) {
    // The offer row says the intro was seen while the settings say the pass is off. Both have to
    // be saved before the restart, since the next launch is what has to find and settle the
    // mismatch.
    EventPassManager::FindEventPassOfferRow()->SetHasBeenShown(true);
    ASSERT_FALSE(DB_EventPassSettings::E_Default()->Enabled());
    Vexa::Core::Data::PlayerDataSo::SaveToFile();
    h.Restart();
    // Made before Boot, so that the activation message written during start-up is caught.
    relaunchLog = std::make_unique<engine::testing::LogCapture>();
    Boot();
    EXPECT_TRUE(DB_EventPassSettings::E_Default()->Enabled());
    EXPECT_TRUE(Log().Contains("[EventPass] Activated from intro. EpochStart="));
    ASSERT_NE(EventPassManager::Instance()->ActiveDefinition(), nullptr);
    EXPECT_EQ(DB_EventPassProgress::E_Default()->LastSlotIndex(), 0);
}

TEST_F(PassScreens, ADestroyedLevelEndColumnIsOneStepOnlyWhileTheRunningPassCountsColumns) {
    EventPassManager* pass = EventPassManager::Instance();
    pass->ActivateFromIntro(true);  // Skill Rush: columns do not count
    // Only columns that are active and have a detector can be hit. Two are needed because a column
    // is used up by being destroyed: one for the slot that ignores columns and one for the slot
    // that counts them.
    std::vector<Vexa::Game::Components::LevelEnd::LevelEndColumnController*> columns;
    for (auto* column :
         engine::SceneManager::FindObjectsByType<Vexa::Game::Components::LevelEnd::LevelEndColumnController>())
        if (column->gameObject()->activeInHierarchy() && column->damageDetector) columns.push_back(column);
    ASSERT_GE(columns.size(), 2u);
    const auto destroy = [this](Vexa::Game::Components::LevelEnd::LevelEndColumnController* column) {
        // The detector is switched on first, because the hit is given straight to it and not
        // through a run of the level. The damage is far beyond what a column should need, so one
        // hit is meant to be enough, and the second of steps lets the destruction play out.
        column->damageDetector->ToggleActivation(true);
        Vexa::Game::Data::Local::DamageData hit;
        hit.Damage = 1e9f;
        column->damageDetector->ApplyDamage(hit);
        h.StepSeconds(1.f);
    };
    destroy(columns[0]);
    EXPECT_EQ(pass->MetricProgress(), 0);

    // The next slot runs Column Crusher.
    Clock::Advance(TimeSpan::FromHours(72));
    h.Step(3);
    ASSERT_EQ(pass->ActiveDefinition()->name(), "Column Crusher");
    destroy(columns[1]);
    // Exactly one. The column destroyed in the previous slot is not added later, and one
    // destruction does not count twice.
    EXPECT_EQ(pass->MetricProgress(), 1);
}

// A tier row's locks stand in the place of their claim buttons, which do not show while they
// cannot be pressed, and lie over nothing else shown of the row (not the Gold cost).
TEST_F(PassScreens, ASeasonRowsLocksTakeTheClaimButtonsPlaceAndCoverNothingShown) {
    LaunchWithSeasonPassUnlocked();
    PressStagesButton("ButtonTarvexPass");
    UIPopUpTarvexPass* popup = UIPopUpTarvexPass::Instance();
    ASSERT_TRUE(popup->IsVisible());
    // Row5 is tier 6. No XP has been added, so its free lane is locked, and its Gold cost is on
    // show for the lock to avoid.
    engine::Transform* row = popup->transform()->Find("Container/Panel/RewardsPanel/Rows/Row5");
    ASSERT_NE(row, nullptr);
    ASSERT_TRUE(row->Find("FreeLocked")->gameObject()->activeSelf());
    ASSERT_TRUE(row->Find("FreeCost")->gameObject()->activeSelf());
    // Corners 0 and 2 lie diagonally opposite each other, so together they give the lower and
    // upper bounds of the rectangle. Dropping the depth is enough, as the row is compared as a
    // flat picture.
    const auto bounds = [](engine::Transform* t) {
        const auto corners = static_cast<engine::RectTransform*>(t)->GetWorldCorners();
        return std::pair{glm::vec2(corners[0]), glm::vec2(corners[2])};
    };
    for (const auto& [lock, claim] :
         {std::pair{"FreeLocked", "ButtonFreeClaim"}, std::pair{"PremiumLocked", "ButtonPremiumClaim"}}) {
        ASSERT_TRUE(row->Find(lock)->gameObject()->activeSelf()) << lock;
        EXPECT_FALSE(row->Find(claim)->gameObject()->activeSelf()) << claim << " shows though it cannot be pressed";
        const auto [low, high] = bounds(row->Find(lock));
        const auto [claimLow, claimHigh] = bounds(row->Find(claim));
        // Compares the two centres. The claim button is switched off at this point, but its
        // rectangle still has a place that can be measured.
        EXPECT_LT(glm::distance((low + high) * 0.5f, (claimLow + claimHigh) * 0.5f), 1.f) << lock;
        // Looks at the row's direct children and passes over the lock itself and whatever is
        // switched off. The hidden claim button in the same place is therefore not counted as
        // covered.
        for (int i = 0; i < row->childCount(); ++i) {
            engine::Transform* other = row->GetChild(i);
            if (other->gameObject()->name() == lock || !other->gameObject()->activeSelf()) continue;
            const auto [otherLow, otherHigh] = bounds(other);
            // Two rectangles overlap only if they do so on both axes. The comparisons are strict,
            // so neighbours that merely share an edge are allowed.
            const bool overlap =
                low.x < otherHigh.x && otherLow.x < high.x && low.y < otherHigh.y && otherLow.y < high.y;
            EXPECT_FALSE(overlap) << lock << " covers " << other->gameObject()->name();
        }
    }
}

}  // namespace
