/*
 * Runs the banner side of AdManager against scripted AdMediation units and checks which unit is on
 * screen, when views exist and which log line explains a refusal. A test adds its units, scripts
 * and settings first, then calls Boot, which starts the SDK, completes the initialization and
 * steps a few frames. Later loads are fed in with ScheduleBannerLoad, and h moves frames and time
 * on so that their results reach the manager.
 */
#include "services/ads/AdManager.h"

#include "data/shop/DB_Shop.h"
#include "data/shop/DB_ShopItem.h"
#include "data/shop/DB_ShopNoAds.h"
#include "data/shop/DB_ShopPurchasedItems.h"
#include "game/boot/GameManager.h"
#include "platform/engine/SystemInfo.h"
#include "platform/sdk/AdMediation.h"
#include "services/tests/ServicesFixture.h"

namespace Vexa::Core::Managers {
namespace {

using Game::Managers::GameManager;
using Services::Testing::ServicesFixture;

class AdManagerBannerTest : public ServicesFixture {
protected:
    AdManagerBannerTest() {
        engine::SystemInfo::SetSystemMemorySize(8000);
        // A start-up chain that has already finished.
        game = Make<GameManager>("GameManager");
        // Stopped before InitState is set, so no coroutine of the manager is left to move the
        // state on afterwards.
        game->StopAllCoroutines();
        game->InitState = GameManager::eInitState::Initialized;
    }

    // The slots come from the units added so far, so AddUnit goes first. It returns void because
    // ASSERT_TRUE needs that, and hands the manager over through ads.
    void Boot() {
        ads = Make<AdManager>("AdManager");
        ASSERT_TRUE(RunToEnd(ads, ads->DOInitialization(), 100));
        ads->CompleteInit();
        h.Step(3);
    }
    const AdManager::AdSlot& Slot(const std::string& id) {
        for (const auto& s : ads->BannerSlots())
            if (s.AdUnitId == id) return s;
        throw std::runtime_error("no slot " + id);
    }
    std::string Visible() { return ads->CurrentVisibleBannerId().value_or(""); }

    GameManager* game = nullptr;
    AdManager* ads = nullptr;
};

TEST_F(AdManagerBannerTest, OneUnitIsCreatedAtStartUpAndShownOnceLoaded) {
    AddUnit(eAdUnitType::Banner, "ban-single");
    Boot();
    EXPECT_TRUE(sdk::AdMediation::IsBannerCreated("ban-single"));
    EXPECT_FALSE(sdk::AdMediation::IsBannerVisible("ban-single")) << "views stay hidden until shown";
    EXPECT_TRUE(ads->IsBannerLoaded());
    ads->ShowBanner();
    EXPECT_TRUE(ads->IsBannerShown());
    EXPECT_TRUE(sdk::AdMediation::IsBannerVisible("ban-single"));
    EXPECT_EQ(Visible(), "ban-single");
}

TEST_F(AdManagerBannerTest, AverageRevenueIsAMovingAverageOfLoads) {
    AddUnit(eAdUnitType::Banner, "ban-avg");
    sdk::AdMediation::SetUnitScript("ban-avg", {.Revenue = 0.010});
    Boot();
    // The first load sets the average outright instead of blending with the -1 of an empty slot.
    EXPECT_NEAR(Slot("ban-avg").AvgRevenue, 0.010, 1e-9);
    sdk::AdMediation::ScheduleBannerLoad("ban-avg", 0.020);
    h.Step(2);
    // 0.7 * 0.010 + 0.3 * 0.020 = 0.013, while LastRevenue keeps the plain 0.020.
    EXPECT_NEAR(Slot("ban-avg").AvgRevenue, 0.013, 1e-9);
    EXPECT_NEAR(Slot("ban-avg").LastRevenue, 0.020, 1e-9);
}

TEST_F(AdManagerBannerTest, AnotherUnitTakesOverOnlyByAMarginAfterTheCooldown) {
    AddUnit(eAdUnitType::Banner, "ban-A");
    AddUnit(eAdUnitType::Banner, "ban-B");
    sdk::AdMediation::SetUnitScript("ban-A", {.Revenue = 0.010});
    // B never finishes a load by itself, so its average starts with the first scheduled one.
    sdk::AdMediation::SetUnitScript("ban-B", {.LoadDelayFrames = -1});
    Boot();
    ads->ShowBanner();
    ASSERT_EQ(Visible(), "ban-A");
    struct Case {
        float wait;
        double revenue;
        std::string want;
    };
    // B's average after each load: 0.012, then 0.7 * 0.012 + 0.3 * 0.0143 = 0.01269 (over 1.25 x 0.010),
    // first inside the 15 s cooldown, then after it.
    const Case cases[] = {{20.f, 0.012, "ban-A"}, {0.f, 0.0143, "ban-B"}};
    for (const Case& c : cases) {
        // The 20 s pass before B's first load, so time no longer holds B back in either round.
        // 0.012 stays under 1.25 x 0.010 = 0.0125 and A remains; 0.01269 is above it and B takes
        // over.
        h.StepSeconds(c.wait);
        sdk::AdMediation::ScheduleBannerLoad("ban-B", c.revenue);
        h.Step(2);
        EXPECT_EQ(Visible(), c.want) << c.revenue;
    }
    EXPECT_FALSE(sdk::AdMediation::IsBannerVisible("ban-A"));
    EXPECT_TRUE(sdk::AdMediation::IsBannerVisible("ban-B"));
    EXPECT_TRUE(log.HasLine("[AdManager] Banner winner -> ban-B avg=0.01269 last=0.01430"));
    // Right after a switch nothing beats the cooldown.
    sdk::AdMediation::ScheduleBannerLoad("ban-A", 0.5);
    // A's average jumps to 0.7 * 0.010 + 0.3 * 0.5 = 0.157, far over the margin, so the time since
    // the switch is what keeps B on screen.
    h.StepSeconds(10.f);
    EXPECT_EQ(Visible(), "ban-B");
}

TEST_F(AdManagerBannerTest, AVisibleUnitThatFailsIsReplacedAtTheNextAuction) {
    AddUnit(eAdUnitType::Banner, "ban-A");
    AddUnit(eAdUnitType::Banner, "ban-B");
    sdk::AdMediation::SetUnitScript("ban-A", {.Revenue = 0.020});
    sdk::AdMediation::SetUnitScript("ban-B", {.Revenue = 0.005});
    Boot();
    ads->ShowBanner();
    ASSERT_EQ(Visible(), "ban-A");
    sdk::AdMediation::ScheduleBannerLoad("ban-A", 0, true);
    h.Step(2);
    EXPECT_EQ(Visible(), "ban-A") << "a failure alone changes nothing on screen";
    // B's load brings the next auction. A failed unit loses its protection: B wins with a quarter
    // of A's revenue and only a few frames after A was shown.
    sdk::AdMediation::ScheduleBannerLoad("ban-B", 0.005);
    h.Step(2);
    EXPECT_EQ(Visible(), "ban-B");
}

TEST_F(AdManagerBannerTest, HideKeepsTheViewsAndDestroyResetsTheAuction) {
    AddUnit(eAdUnitType::Banner, "ban-A");
    Boot();
    int destroyed = 0;
    ads->ActionBannerDestroyed = [&] { ++destroyed; };
    ads->ShowBanner();
    ads->HideBanner();
    EXPECT_FALSE(ads->IsBannerShown());
    EXPECT_TRUE(sdk::AdMediation::IsBannerCreated("ban-A"));
    EXPECT_EQ(destroyed, 0);
    // Unlike hiding, this fires the callback, removes the view and puts the slot back to unloaded
    // with an average of -1.
    ads->DestroyBanner();
    EXPECT_EQ(destroyed, 1);
    EXPECT_FALSE(sdk::AdMediation::IsBannerCreated("ban-A"));
    EXPECT_EQ(Slot("ban-A").AvgRevenue, -1);
    EXPECT_FALSE(ads->IsBannerLoaded());
}

TEST_F(AdManagerBannerTest, ShowBeforeAnyBannerCreatesThemAndWaitsForALoad) {
    adSettings->SetBannerEnabled(false);  // nothing created at start-up
    AddUnit(eAdUnitType::Banner, "ban-late");
    // No load ever arrives, so the wait started by ShowBanner runs out; the 12 s below reach past
    // its 10 s.
    sdk::AdMediation::SetUnitScript("ban-late", {.LoadDelayFrames = -1});
    Boot();
    EXPECT_FALSE(sdk::AdMediation::IsBannerCreated("ban-late"));
    adSettings->SetBannerEnabled(true);
    ads->ShowBanner();
    EXPECT_TRUE(log.HasLine("[AdManager] Banner not created yet. Scheduling init+show."));
    h.StepSeconds(12.f);
    EXPECT_TRUE(sdk::AdMediation::IsBannerCreated("ban-late"));
    EXPECT_FALSE(ads->IsBannerShown()) << "no load within 10 s: shown only by the next ShowBanner";
}

TEST_F(AdManagerBannerTest, TestModeShowsTheBannerWhateverTheSettings) {
    adSettings->SetBannerEnabled(false);
    AddUnit(eAdUnitType::Banner, "ban-test");
    Boot();
    ads->ShowBanner();
    EXPECT_TRUE(log.HasLine("[AdManager] Banner SHOW skip: BannerEnabled=false in settings."));
    ads->SetIsTestModeEnabled(true);
    // No second ShowBanner is needed: switching test mode on gets the banner created, loaded and
    // shown within these frames.
    h.Step(10);
    EXPECT_TRUE(ads->IsBannerShown());
    EXPECT_TRUE(sdk::AdMediation::IsBannerVisible("ban-test"));
    ads->SetIsBannerTestEnabled(false);
    EXPECT_FALSE(sdk::AdMediation::IsBannerCreated("ban-test"));
}

TEST_F(AdManagerBannerTest, BannersWaitForTheEndOfTheStartUpChain) {
    // Replaces the finished state of the constructor before Boot, so the banner start keeps
    // waiting until it gives up.
    game->InitState = GameManager::eInitState::LevelManager;
    AddUnit(eAdUnitType::Banner, "ban-wait");
    Boot();
    h.StepSeconds(31.f);
    EXPECT_FALSE(sdk::AdMediation::IsBannerCreated("ban-wait"));
    EXPECT_TRUE(log.HasLine("[AdManager] Banner init SKIP: GameManager init timeout."));
}

TEST_F(AdManagerBannerTest, TheNoAdsPurchaseKeepsInterstitialsAndBannersAwayButNotRewarded) {
    DB_ShopNoAds* noAds = DB_ShopNoAds::NewEntity([](DB_ShopNoAds* row) { row->Setname("Default"); });
    DB_Shop* shop = DB_Shop::NewEntity([](DB_Shop* row) { row->Setname("Offers"); });
    // The purchase is a chain of rows: the purchased row points to the shop item, which points to
    // the No-Ads row. The ASSERT on IsActive stops the test if that chain does not hold.
    DB_ShopItem* item = DB_ShopItem::NewEntity(shop, [&](DB_ShopItem* row) {
        row->Setname("No Ads");
        row->SetItem(noAds);
    });
    DB_ShopPurchasedItems::NewEntity([&](DB_ShopPurchasedItems* row) { row->SetItem(item); });
    ASSERT_TRUE(noAds->IsActive());
    AddUnit(eAdUnitType::Rewarded, "rew-unit");
    AddUnit(eAdUnitType::Interstitial, "int-unit");
    AddUnit(eAdUnitType::Banner, "ban-unit");
    Boot();
    EXPECT_EQ(ads->RewardedSlots().size(), 1u);
    EXPECT_TRUE(ads->InterSlots().empty());
    EXPECT_FALSE(sdk::AdMediation::IsBannerCreated("ban-unit"));
    // The line count shows that the refusal writes one line and that ShowBanner does not go on to
    // schedule a creation.
    const std::size_t before = log.lines.size();
    ads->ShowBanner();
    ASSERT_EQ(log.lines.size(), before + 1);
    EXPECT_EQ(log.lines.back(), "[AdManager] Banner SHOW skip: No-Ads purchase active.");
    ads->SetIsTestModeEnabled(true);
    h.Step(10);
    EXPECT_TRUE(sdk::AdMediation::IsBannerVisible("ban-unit")) << "the test switches override the purchase";
}

}  // namespace
}  // namespace Vexa::Core::Managers
