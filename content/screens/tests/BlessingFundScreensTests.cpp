// The blessings and funds of the shipped game driven as a player does: the stages page's hub
// buttons, the popups' tabs, claim and purchase buttons pressed through the event system, the
// store stand-in for the premium lane, and a restart on the same data folder.
#include <unistd.h>

#include <filesystem>
#include <limits>
#include <string>

#include <gtest/gtest.h>

#include "data/core/DB_PlayerProgress.h"
#include "data/events/DB_FundDefinition.h"
#include "data/events/DB_FundProgress.h"
#include "data/skills/DB_Blessings.h"
#include "data/skills/DB_BlessingsCardSettings.h"
#include "data/skills/DB_BlessingsSettings.h"
#include "platform/canvas/Text.h"
#include "events/blessings/BlessingsManager.h"
#include "events/funds/FundManager.h"
#include "events/ui/UIFundRewardList.h"
#include "events/ui/UIPopUpFunds.h"
#include "platform/engine/DateTime.h"
#include "platform/sdk/AdMediation.h"
#include "platform/sdk/DebugPanel.h"
#include "platform/sdk/Store.h"
#include "services/ads/AdManager.h"
#include "game/testing/ShopFixture.h"
#include "ui/flow/blessings/BlessingsButton.h"
#include "ui/flow/blessings/UIBlessingCard.h"
#include "ui/flow/blessings/UIPopUpBlessings.h"
#include "events/common/LiveOpsHooks.h"
#include "game/level/LevelManager.h"
#include "ui/flow/screens/UIScreenComplete.h"
#include "ui/flow/screens/UIScreenFail.h"
#include "ui/flow/screens/UIScreenLevelTransition.h"

namespace {

using shoptest::ShopFixture;
using Vexa::Core::Managers::AdManager;
using Vexa::Game::Components::Shop::ShopManager;
using Vexa::Game::Managers::GameManager;
using Vexa::Game::Managers::WalletManager;
using Vexa::Game::Managers::Blessings::BlessingsManager;
using Vexa::Game::Managers::Funds::FundManager;
using Vexa::Game::UI::Funds::UIPopUpFunds;
using Vexa::Game::UI::Popups::Blessings::UIPopUpBlessings;
using Vexa::Game::UI::Screens::Main::UIScreenMain;
using Vexa::Game::UI::Screens::Shop::UIShopContentController;

// Runs the shipped game on a temporary data folder, puts table rows into the state a case needs,
// invokes a manager's change event where the UI must follow, then taps buttons or calls a manager
// directly. Outcomes are read from the wallet balance, the table rows and the shown texts. The
// folder name joins the process id and a counter, so parallel processes and successive tests do
// not share a save. The fixture keeps the folder until its destructor, which lets a restart inside
// a test find the same data.
std::filesystem::path NewFolder() {
    static int count = 0;
    const auto folder = std::filesystem::temp_directory_path() /
                        ("vexa-blessing-fund-" + std::to_string(::getpid()) + "-" + std::to_string(++count));
    std::filesystem::create_directories(folder);
    return folder;
}

class BlessingFundScreens : public ShopFixture {
protected:
    // The base gets the parameter rather than the member, because base classes are constructed
    // before members and folder does not exist yet at that point.
    explicit BlessingFundScreens(std::filesystem::path dataFolder = NewFolder())
        : ShopFixture(dataFolder), folder(dataFolder) {
        Boot();
    }
    ~BlessingFundScreens() override {
        // The error_code overload reports a failed delete instead of throwing, which would end the
        // process from a destructor.
        std::error_code error;
        std::filesystem::remove_all(folder, error);
    }

    // The name may be a deeper path, such as "ButtonFunds/Container". A path that does not resolve
    // gives null, so callers that dereference the result at once rely on the page layout.
    engine::GameObject* StagesButton(const std::string& name) {
        engine::Transform* found =
            UIScreenMain::Instance()->transform()->Find("Container/Pagination/UIPageStages/Container/" + name);
        return found != nullptr ? found->gameObject() : nullptr;
    }
    // The stages page's button, then the popup's fade-in.
    void Open(const std::string& button) {
        // A failed assertion here returns from this helper only and the calling test runs on, so
        // tests check that the popup is visible before they depend on it.
        engine::GameObject* object = StagesButton(button);
        ASSERT_NE(object, nullptr) << button;
        Tap(object);
        h.StepSeconds(0.6f);
    }
    // Funds on, the prestige fund's era reached and the player at prestige level 3.
    void FundsReached() {
        ASSERT_TRUE(sdk::DebugPanel::Run("Enable Funds"));
        DB_PlayerProgress::E_Default()->SetCurrentEraIndex(2);
        // Level 3 reaches the first three tiers, which is why the claims in the tests expect the
        // mask "0,1,2".
        DB_PlayerProgress::E_Default()->SetPrestigeLevel(3);
        // The rows were written directly, so the change is announced by hand; the two frames then
        // let the page react before a test taps its button.
        FundManager::Instance()->OnProgressChanged.Invoke();
        h.Step(2);
    }
    // The blessings unlocked, paid claims only, the Diamonds given, and their popup open.
    void OpenPaidBlessings(std::int64_t diamonds) {
        DB_PlayerProgress::E_Default()->SetActualLevelIndex(BlessingsManager::Settings()->UnlockActualLevel());
        // Has to be set before the popup opens, so that the cards are drawn with the paid button
        // that the tests tap.
        BlessingsManager::Settings()->SetFreeRewardCount(0);
        SetBalance(DB_Currency::E_Diamond(), diamonds);
        BlessingsManager::Instance()->OnBlessingsChanged.Invoke();
        h.Step(2);
        Open("ButtonBlessings");
    }
    static DB_FundProgress* Prestige() { return FundManager::GetProgress(eFundType::Prestige); }
    // Takes a path below the first reward row, such as "Free/ButtonClaimFree". Gives null for a
    // missing list, an empty one, a destroyed row or an unknown path, so it is called once the
    // popup is open and its rows exist.
    static engine::GameObject* FirstRowButton(const std::string& lane) {
        auto* list = UIPopUpFunds::Instance()->prestigeRewardList.get();
        if (list == nullptr || list->Rows().empty() || !list->Rows().front()) return nullptr;
        engine::Transform* found = list->Rows().front()->transform()->Find(lane);
        return found != nullptr ? found->gameObject() : nullptr;
    }

    std::filesystem::path folder;
};

TEST_F(BlessingFundScreens, TheFundsButtonOpensThePopupAndAClaimPaysTheReachedTiersOnce) {
    EXPECT_FALSE(StagesButton("ButtonFunds/Container")->activeInHierarchy()) << "hidden while funds are off";
    FundsReached();
    Open("ButtonFunds");
    UIPopUpFunds* popup = UIPopUpFunds::Instance();
    ASSERT_TRUE(popup->IsVisible());
    EXPECT_EQ(popup->SelectedFund(), eFundType::Prestige);
    EXPECT_EQ(popup->titleText->text(), "PRESTIGE FUND");
    EXPECT_EQ(popup->metricText->text(), "3") << "the popup syncs the prestige level";

    const std::int64_t diamonds = Balance(DB_Currency::E_Diamond());
    int credits = 0;
    // Counts credit events rather than amounts: the 20, 40 and 60 of the three tiers must arrive
    // as a single addition of 120.
    WalletManager::Instance()->ActionBalanceAdd.Subscribe([&](auto*, auto*, int, bool) { ++credits; });
    engine::GameObject* claim = FirstRowButton("Free/ButtonClaimFree");
    ASSERT_NE(claim, nullptr);
    Tap(claim);
    EXPECT_EQ(Balance(DB_Currency::E_Diamond()), diamonds + 20 + 40 + 60);
    EXPECT_EQ(credits, 1) << "three tiers of one currency, one credit";
    // The mask lists the indices of the claimed tiers, so one press on the first row has claimed
    // all three reached tiers and not just its own.
    EXPECT_EQ(Prestige()->ClaimedFreeMask(), "0,1,2");
    // The claim redraws the open popup: the tier reads claimed at once.
    const auto shown = [&](const char* mark) { return claim->transform()->Find(mark)->gameObject()->activeSelf(); };
    EXPECT_TRUE(shown("Claimed"));
    EXPECT_FALSE(shown("Claimable"));
    Tap(claim);
    EXPECT_EQ(Balance(DB_Currency::E_Diamond()), diamonds + 120) << "a second press pays nothing";

    // The raid tab slides in with its lock: its era is reached, so it shows its own tiers.
    Tap(popup->raidTabButton->gameObject());
    // Outlasts the tab's slide, which the transition check below confirms; which panel is active
    // is judged only after that.
    h.StepSeconds(1.f);
    EXPECT_EQ(popup->SelectedFund(), eFundType::Raid);
    EXPECT_FALSE(popup->IsTabTransitioning());
    EXPECT_TRUE(popup->raidPanel->gameObject()->activeSelf());
    EXPECT_FALSE(popup->prestigePanel->gameObject()->activeSelf());
    EXPECT_EQ(popup->titleText->text(), "RAID FUND");
}

// A fund's list is as tall as its tiers: a player drags it up to the last tier, below the
// view at first, and claims there.
TEST_F(BlessingFundScreens, TheLastTierScrollsIntoViewAndItsClaimPays) {
    FundsReached();
    // Replaces the level 3 set by FundsReached with one high enough for all ten tiers, as the mask
    // at the end of the test shows.
    DB_PlayerProgress::E_Default()->SetPrestigeLevel(1000);
    // FundsReached announced the earlier level, so the new one needs its own announcement before
    // the popup is opened.
    FundManager::Instance()->OnProgressChanged.Invoke();
    h.Step(2);
    Open("ButtonFunds");
    UIPopUpFunds* popup = UIPopUpFunds::Instance();
    ASSERT_TRUE(popup->IsVisible());
    const auto& rows = popup->prestigeRewardList->Rows();
    // Also guards the back() calls below, which need a list that is not empty.
    ASSERT_GE(rows.size(), 6u) << "more tiers than the view holds";
    ASSERT_TRUE(rows.back());
    engine::Transform* last = rows.back()->transform()->Find("Free/ButtonClaimFree");
    ASSERT_NE(last, nullptr);
    // Corner 0 supplies the lower edge of the rect, and a smaller y lies further down the screen.
    const auto lowY = [](engine::Transform* t) {
        return static_cast<engine::RectTransform*>(t)->GetWorldCorners()[0].y;
    };
    EXPECT_LT(lowY(last), lowY(popup->scrollRect->viewport())) << "the last tier starts below the view";

    const std::int64_t diamonds = Balance(DB_Currency::E_Diamond());
    // The test does no scrolling of its own: the fixture's Tap brings the button into view before
    // pressing, and the next check measures that with a tolerance of half a unit.
    Tap(last->gameObject());
    EXPECT_GE(lowY(last), lowY(popup->scrollRect->viewport()) - 0.5f) << "dragged into view";
    EXPECT_GT(Balance(DB_Currency::E_Diamond()), diamonds) << "the claim on the last tier pays";
    EXPECT_EQ(Prestige()->ClaimedFreeMask(), "0,1,2,3,4,5,6,7,8,9");
}

TEST_F(BlessingFundScreens, ThePremiumLaneBoughtInThePopupPaysItsInstantRewardsOnceAcrossARestart) {
    FundsReached();
    Open("ButtonFunds");
    UIPopUpFunds* popup = UIPopUpFunds::Instance();
    ASSERT_TRUE(popup->activateButtonRoot->activeSelf());
    const std::int64_t diamonds = Balance(DB_Currency::E_Diamond());
    Tap(popup->activateButton->gameObject());
    // Waits at most 1200 frames for the store's answer. The two seconds after it leave time for
    // the grant and the redraw before the balance and the popup are read.
    ASSERT_TRUE(h.StepUntil([] { return !ShopManager::Instance()->HasPendingPurchase(); }, 60 * 20));
    h.StepSeconds(2.f);
    ASSERT_TRUE(FundManager::IsPremiumActive(eFundType::Prestige));
    EXPECT_EQ(Balance(DB_Currency::E_Diamond()), diamonds + 300) << "the instant Diamonds";
    EXPECT_FALSE(popup->activateButtonRoot->activeSelf());
    EXPECT_TRUE(popup->premiumActiveRoot->activeSelf()) << "redrawn without reopening";

    // A premium claim through a row's premium button.
    engine::GameObject* premium = FirstRowButton("Premium/ButtonClaimPremium");
    ASSERT_NE(premium, nullptr);
    Tap(premium);
    // The premium tiers pay three times the free ones, 360 together, so with the 300 instant
    // Diamonds the balance stands 660 above the start.
    EXPECT_EQ(Balance(DB_Currency::E_Diamond()), diamonds + 300 + 60 + 120 + 180);
    EXPECT_EQ(Prestige()->ClaimedPremiumMask(), "0,1,2");

    const std::int64_t afterClaims = Balance(DB_Currency::E_Diamond());
    // Quitting is announced before the restart, in the order of a real exit, and Boot then starts
    // on the same data folder. The checks that follow look the fund row up again through
    // Prestige() and leave popup and premium alone, since those belong to the earlier session.
    engine::Application::NotifyQuitting();
    h.Restart();
    Boot();
    EXPECT_TRUE(FundManager::IsPremiumActive(eFundType::Prestige));
    EXPECT_TRUE(Prestige()->InstantRewardsGranted());
    EXPECT_EQ(Prestige()->ClaimedPremiumMask(), "0,1,2");
    EXPECT_EQ(Balance(DB_Currency::E_Diamond()), afterClaims);
    // Bought again: the lane stays open, the instant rewards are not paid twice.
    ShopManager::Instance()->DOPurchase(Item("Prestige Fund Premium"), nullptr, {}, {}, UIPopUpFunds::PurchaseSource);
    // The premium lane is already active here, so this waits on the pending purchase itself;
    // waiting for the lane would return at once and prove nothing.
    ASSERT_TRUE(h.StepUntil([] { return !ShopManager::Instance()->HasPendingPurchase(); }, 60 * 20));
    h.StepSeconds(2.f);
    EXPECT_EQ(Balance(DB_Currency::E_Diamond()), afterClaims);
    EXPECT_TRUE(log.Contains("[Fund] Premium activated: Prestige"));
    EXPECT_TRUE(log.HasLine("[ShopManager] Fund premium activated"));
}

TEST_F(BlessingFundScreens, AFundItemWithNoEnabledFundIsRefusedUnpaid) {
    FundManager::GetDefinition(eFundType::Prestige)->SetIsEnabled(false);
    // Taken before the attempt, so the later comparison measures this purchase alone.
    const int purchases = sdk::Store::CountCalls("purchase");
    bool failed = false, succeeded = false;
    ShopManager::Instance()->DOPurchase(
        Item("Prestige Fund Premium"), nullptr, [&] { succeeded = true; }, [&] { failed = true; },
        UIPopUpFunds::PurchaseSource);
    // Waits for either callback, so a purchase that wrongly succeeds fails the checks below at
    // once instead of running into the frame limit.
    ASSERT_TRUE(h.StepUntil([&] { return failed || succeeded; }, 60 * 20));
    EXPECT_TRUE(failed);
    EXPECT_FALSE(succeeded);
    EXPECT_EQ(sdk::Store::CountCalls("purchase"), purchases) << "the store is never asked";
    EXPECT_TRUE(log.ErrorMentions("The Prestige fund is not available"));
    // Read from the progress table by name, so the answer does not pass through FundManager while
    // the fund is disabled.
    EXPECT_FALSE(DB_FundProgress::GetEntity(std::string_view("Prestige"))->IsPremiumActive());
}

TEST_F(BlessingFundScreens, TheBlessingsButtonOpensCardsAndAFreeClaimWithTheCardActivatesAtOnce) {
    EXPECT_FALSE(StagesButton("ButtonBlessings/Container")->activeInHierarchy()) << "hidden below the unlock level";
    DB_PlayerProgress::E_Default()->SetActualLevelIndex(BlessingsManager::Settings()->UnlockActualLevel());
    // An end time in the future is what makes the card count as running; the 25% discount and the
    // immediate free claim checked below both depend on it.
    BlessingsManager::CardSettings()->SetEndTime(engine::DateTime::Now().AddDays(2));
    BlessingsManager::Instance()->OnBlessingsChanged.Invoke();
    h.Step(2);
    Open("ButtonBlessings");
    UIPopUpBlessings* popup = UIPopUpBlessings::Instance();
    ASSERT_TRUE(popup->IsVisible());
    ASSERT_EQ(popup->SpawnedCards().size(), 3u);
    EXPECT_EQ(popup->txtDiscount->text(), "Discounts: 25%");
    auto* card = popup->SpawnedCards().front().get();
    EXPECT_EQ(card->txtTitle->text(), "Blessing of Power");
    EXPECT_EQ(card->txtValue->text(), "+10%");

    // The free button sits under "Paid" in the card's layout. The blessing is checked straight
    // after the tap, with no time stepped for an ad.
    TapPath(card, "Paid/ButtonFree");
    DB_Blessings* power = card->Blessing();
    EXPECT_TRUE(power->IsActive());
    EXPECT_EQ(power->RemainingLevels(), 3);
    EXPECT_EQ(power->CurrentLevel(), 2) << "5 base XP and 5 from the card climb past 10";
    EXPECT_EQ(card->txtStatus->text(), "ACTIVE");
    EXPECT_EQ(card->txtRemainingLevels->text(), "3 Levels");
    // Compares only the beginning of the text, because the seconds depend on how many frames have
    // run since the claim.
    EXPECT_EQ(popup->txtRefreshCountdown->text().rfind("Refresh: 23:59:", 0), 0u) << popup->txtRefreshCountdown->text();
    auto* button = StagesButton("ButtonBlessings")->GetComponent<Vexa::Game::UI::Popups::Blessings::BlessingsButton>();
    // The button on the stages page mirrors the claim: its first icon slot turns active and shows
    // the same three levels as the card.
    EXPECT_TRUE(button->iconSlots[0].activeRoot->activeSelf());
    EXPECT_EQ(button->iconSlots[0].remainingText->text(), "3");
}

TEST_F(BlessingFundScreens, APaidClaimShortOfDiamondsSendsThePlayerToTheShop) {
    // One Diamond is less than the first blessing costs, whether at its full price of 30 or at the
    // discounted 22.
    OpenPaidBlessings(1);
    auto* card = UIPopUpBlessings::Instance()->SpawnedCards().front().get();
    TapPath(card, "Paid/ButtonPaid");
    h.StepSeconds(1.f);
    EXPECT_FALSE(card->Blessing()->IsActive());
    EXPECT_EQ(Balance(DB_Currency::E_Diamond()), 1);
    EXPECT_FALSE(UIPopUpBlessings::Instance()->IsVisible());
    EXPECT_TRUE(UIShopContentController::Find()->gameObject()->activeInHierarchy()) << "the shop page is up";
}

// With the card on and no discount, the largest price stays the largest: the card shows it and
// a tap with a few Diamonds activates nothing and charges nothing.
TEST_F(BlessingFundScreens, TheLargestPriceUnderTheCardStaysOutOfReach) {
    // The end time and the discount are set before the popup opens, so the cards are drawn with
    // the card running at 0% off.
    BlessingsManager::CardSettings()->SetEndTime(engine::DateTime::Now().AddDays(3));
    BlessingsManager::CardSettings()->SetDiscountPercent(0.f);
    OpenPaidBlessings(1000);
    auto* card = UIPopUpBlessings::Instance()->SpawnedCards().front().get();
    card->Blessing()->SetPrice(std::numeric_limits<std::int32_t>::max());
    // Writing the price does not change a text already on screen, so the card is redrawn by hand
    // before it is read.
    card->Refresh();
    ASSERT_TRUE(BlessingsManager::IsCardActive());
    // This value has no exact float: it rounds up to 2147483648, which no longer fits a 32-bit
    // int. The exact digits show that the price came through the discount step unchanged.
    EXPECT_EQ(card->txtPaidPrice->text(), "2147483647");
    TapPath(card, "Paid/ButtonPaid");
    h.StepSeconds(1.f);
    EXPECT_FALSE(card->Blessing()->IsActive());
    EXPECT_EQ(Balance(DB_Currency::E_Diamond()), 1000);
}

// The paid button charges the price it shows. The card (25% off: 30 shows 22) ends while the
// popup stands open, before or after the tap; a tap that meets a price other than the one shown
// pays nothing and shows the new one, and the next tap pays that.
TEST_F(BlessingFundScreens, APaidClaimChargesThePriceTheCardShows) {
    struct Case {
        const char* name;
        double cardEndsInSeconds;  // from the popup's opening
        const char* firstShown;
        std::int64_t firstPaid;   // Diamonds the first tap takes
        const char* secondShown;  // after the first tap, "" when it activated
        std::int64_t secondPaid;
    };
    // A quarter off 30 is 22.5, shown and charged as 22. The second case ends the card between the
    // drawing and the tap, so the first tap must take nothing and the second must take the full
    // 30.
    const Case cases[] = {
        {"card running through the tap", 3600.0, "22", 22, "", 0},
        {"card ended before the tap", 2.0, "22", 0, "30", 30},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The added 0.6 seconds match the fade-in that Open steps through, so the case's time
        // counts from the open popup. Two seconds then run out within the five stepped below,
        // while 3600 do not.
        BlessingsManager::CardSettings()->SetEndTime(engine::DateTime::Now().AddSeconds(c.cardEndsInSeconds + 0.6));
        OpenPaidBlessings(1000);
        UIPopUpBlessings* popup = UIPopUpBlessings::Instance();
        auto* card = popup->SpawnedCards().front().get();
        ASSERT_EQ(card->txtPaidPrice->text(), c.firstShown);
        h.StepSeconds(5.f);
        EXPECT_EQ(card->txtPaidPrice->text(), c.firstShown) << "the text stands until something refreshes it";
        TapPath(card, "Paid/ButtonPaid");
        h.Step(2);
        EXPECT_EQ(Balance(DB_Currency::E_Diamond()), 1000 - c.firstPaid);
        // Payment and activation go together: the blessing may be active after the first tap only
        // in the case where that tap paid.
        EXPECT_EQ(card->Blessing()->IsActive(), c.firstPaid > 0);
        if (c.secondPaid > 0) {
            EXPECT_EQ(card->txtPaidPrice->text(), c.secondShown);
            EXPECT_EQ(popup->txtDiscount->text(), "Discounts: 0%");
            TapPath(card, "Paid/ButtonPaid");
            h.Step(2);
            // Measured from the full 1000, because in this case the first tap took nothing.
            EXPECT_EQ(Balance(DB_Currency::E_Diamond()), 1000 - c.secondPaid);
            EXPECT_TRUE(card->Blessing()->IsActive());
        }
        // Back to a closed popup and an inactive blessing for the next case.
        popup->Hide(false);
        h.StepSeconds(1.f);
        // Both fields are cleared by hand, since the next case shares this game and must find the
        // blessing inactive. The balance needs no reset here: OpenPaidBlessings sets it to 1000
        // again.
        card->Blessing()->SetIsActive(false);
        card->Blessing()->SetRemainingLevels(0);
    }
}

TEST_F(BlessingFundScreens, ASkippedAdEndsTheFreeClaimWithOneAnswerAndNoBlessing) {
    DB_PlayerProgress::E_Default()->SetActualLevelIndex(BlessingsManager::Settings()->UnlockActualLevel());
    // The main and the backup unit both get the script that withholds the reward, so the outcome
    // is the same whichever of them serves the ad.
    for (const char* unit : {"vexa-drd-rewarded-main", "vexa-drd-rewarded-backup"}) {
        sdk::AdUnitScript skip;
        skip.GrantReward = false;
        sdk::AdMediation::SetUnitScript(unit, skip);
    }
    // The manager's instance is tested before it is used, and the claim waits until an ad is
    // ready; otherwise the test could end without an ad having been shown or skipped.
    ASSERT_TRUE(
        h.StepUntil([] { return AdManager::Instance() && AdManager::Instance()->IsRewardedAdReady(); }, 60 * 30));
    DB_Blessings* power = DB_Blessings::GetEntity(std::string_view("Blessing of Power"));
    // A counter rather than a flag, so that a callback run twice for one ad is caught as well as
    // one that does not come.
    int answers = 0;
    BlessingsManager::Instance()->TryActivateFree(power, [&] { ++answers; });
    h.StepSeconds(5.f);
    EXPECT_EQ(answers, 1);
    EXPECT_FALSE(power->IsActive());
    // A skipped ad must not use up one of the player's free claims.
    EXPECT_EQ(power->FreeAdsUsed(), 0);
}

TEST_F(BlessingFundScreens, AnActiveBlessingRaisesDamageAndCountsDownOnRetryAndOnTheNextLevel) {
    using Vexa::Game::Components::RunnerLevel::LevelManager;
    using Vexa::Game::LiveOps::LiveOpsHooks;
    using Vexa::Game::UI::Screens::Complete::UIScreenComplete;
    using Vexa::Game::UI::Screens::Fail::UIScreenFail;
    using Vexa::Game::UI::Screens::LevelTransition::UIScreenLevelTransition;
    DB_PlayerProgress::E_Default()->SetActualLevelIndex(BlessingsManager::Settings()->UnlockActualLevel());
    BlessingsManager::CardSettings()->SetEndTime(engine::DateTime::Now().AddDays(2));
    BlessingsManager::Instance()->OnBlessingsChanged.Invoke();
    h.Step(2);
    Open("ButtonBlessings");
    auto* card = UIPopUpBlessings::Instance()->SpawnedCards().front().get();
    DB_Blessings* power = card->Blessing();
    TapPath(card, "Paid/ButtonFree");
    ASSERT_TRUE(power->IsActive());
    // Level 1 shows +10% on the card; the free claim lifts the blessing to level 2, which gives
    // 15%.
    EXPECT_FLOAT_EQ(LiveOpsHooks::BlessingDamageFraction(), 0.15f) << "level 2 of the Power blessing";
    TapPath(UIPopUpBlessings::Instance(), "Container/Panel/ButtonClose");
    h.StepSeconds(0.6f);

    // The main menu's state can come while the transition cover is still down, so both are
    // required before the next tap, which the cover could otherwise receive.
    const auto menu = [] { return shoptest::InMainMenu() && !UIScreenLevelTransition::Instance()->IsVisible(); };
    // Taps Play and waits for the run to begin. The assertion inside leaves only the lambda, so a
    // failed start is recorded but does not stop the test.
    const auto play = [&] {
        TapPath(UIScreenMain::Instance(), "Container/Pagination/UIPageStages/Container/ButtonPlay");
        ASSERT_TRUE(
            h.StepUntil([] { return GameManager::Instance()->GameState == GameManager::eGameState::Game; }, 600));
    };
    play();
    // Ends the run directly as a loss, so the test depends on neither combat nor the squad's
    // strength.
    LevelManager::Instance()->FinishLevel(LevelManager::eFinishState::Lose, false);
    ASSERT_TRUE(h.StepUntil([] { return UIScreenFail::Instance()->IsVisible(); }, 600));
    h.StepSeconds(0.6f);
    TapPath(UIScreenFail::Instance(), "Container/ButtonRetry");
    ASSERT_TRUE(h.StepUntil(menu, 1200));
    // The claim gave three levels, so the retry leaves two. The count is read after the menu is
    // back, when the reload behind the retry is over.
    EXPECT_EQ(power->RemainingLevels(), 2) << "a retry counts one level";

    play();
    LevelManager::Instance()->FinishLevel(LevelManager::eFinishState::Win, false);
    ASSERT_TRUE(h.StepUntil([] { return UIScreenComplete::Instance()->IsVisible(); }, 600));
    h.StepSeconds(1.f);
    // Leaves the complete screen by the button that declines its offer, then waits for the next
    // level's menu before counting.
    TapPath(UIScreenComplete::Instance(), "Container/ButtonNoThanks");
    ASSERT_TRUE(h.StepUntil(menu, 1200));
    EXPECT_EQ(power->RemainingLevels(), 1) << "the next level counts one";
    // With one level left the blessing still runs, and its damage bonus must be the same 15% as at
    // the start.
    EXPECT_TRUE(power->IsActive());
    EXPECT_FLOAT_EQ(LiveOpsHooks::BlessingDamageFraction(), 0.15f);
}

}  // namespace
