// The shipped game booted headless on a fresh data folder, driven through its screens the way a
// player does: taps on the buttons' rects through the event system.
#include <unistd.h>

#include <algorithm>
#include <climits>
#include <filesystem>
#include <functional>
#include <limits>
#include <string>
#include <vector>

#include <glm/glm.hpp>

#include <gtest/gtest.h>

#include "content/scenes/GameContent.h"
#include "game/testing/ScreenBox.h"
#include "game/testing/ShippedGame.h"
#include "platform/engine/testing/LogCapture.h"
#include "data/core/DB_Currency.h"
#include "data/core/DB_CurrencyBalance.h"
#include "data/core/DB_PlayerProgress.h"
#include "data/shop/DB_DoubleRewardSettings.h"
#include "platform/engine/DateTime.h"
#include "platform/sdk/AdMediation.h"
#include "platform/sdk/ProductAnalytics.h"
#include "shop/ui/UIPopUpFixedOffers.h"
#include "ui/pages/stages/UIPopupUpgrade.h"
#include "content/screens/tests/CoverLift.h"
#include "content/screens/tests/PressesWhileHiding.h"
#include "core/EventListener.h"
#include "core/EventManager.h"
#include "data/core/DB_EventBus.h"
#include "data/shop/DB_Shop.h"
#include "data/shop/DB_ShopItem.h"
#include "data/shop/DB_ShopPurchasedItems.h"
#include "platform/canvas/Image.h"
#include "platform/canvas/Sprite.h"
#include "ui/flow/popups/UIPopupEraInfo.h"
#include "shop/ui/EnergyAlertDot.h"
#include "ui/flow/upgrades/WeaponAnimHelper.h"
#include "animation/ZelvoPlayer.h"
#include "game/boot/CloudSaveManager.h"
#include "game/boot/GameManager.h"
#include "game/meta/prestige/PrestigeAnimationHelper.h"
#include "data/skills/DB_Blessings.h"
#include "data/skills/DB_PlayerHero.h"
#include "platform/sdk/InAppReview.h"
#include "data/core/DB_CloudSaveSettings.h"
#include "data/core/DB_PlayerSettings.h"
#include "ui/flow/popups/UIPopupCloudSavePrompt.h"
#include "ui/framework/UIToggle.h"
#include "ui/framework/widgets/UIPagination.h"
#include "ui/framework/widgets/UIPaginationPage.h"
#include "ui/pages/stages/UIPopupSettings.h"
#include "game/combat/DamageDetector.h"
#include "game/finish/SkillCard.h"
#include "data/skills/DB_SkillsActive.h"
#include "data/skills/DB_SkillsPassive.h"
#include "data/weapons/DB_Anvil.h"
#include "data/weapons/DB_Weapons.h"
#include "game/inventory/SkillProgressUnlock.h"
#include "platform/canvas/Canvas.h"
#include "ui/flow/upgrades/UIFrameWeapon.h"
#include "ui/pages/stages/UIPopUpSkillUpgrade.h"
#include "game/finish/SkillManager.h"
#include "game/runner/PlayerController.h"
#include "platform/canvas/CanvasGroup.h"
#include "ui/flow/hud/FloatingText.h"
#include "ui/pages/stages/AlertManagers.h"
#include "game/boot/WalletManager.h"
#include "game/level/LevelManager.h"
#include "platform/canvas/GraphicRaycaster.h"
#include "game/finish/UIRarityBar.h"
#include "platform/canvas/RectTransform.h"
#include "platform/canvas/Text.h"
#include "platform/engine/App.h"
#include "platform/engine/Application.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/SceneManager.h"
#include "platform/engine/testing/Harness.h"
#include "platform/input/Input.h"
#include "platform/input/ScriptedInput.h"
#include "ui/flow/screens/UIScreenComplete.h"
#include "ui/flow/screens/UIScreenEraComplete.h"
#include "ui/flow/screens/UIScreenFail.h"
#include "ui/flow/screens/UIScreenGame.h"
#include "ui/flow/screens/UIScreenLevelTransition.h"
#include "ui/flow/screens/UIScreenMain.h"
#include "ui/pages/stages/UIPopUpEnergy.h"
#include "shop/ui/UIButtonShopItem.h"
#include "shop/ui/UIEnergyPackList.h"
#include "platform/render/Material.h"
#include "platform/sdk/DebugPanel.h"
#include "game/boot/DebugOptions.h"

namespace {

using Vexa::Game::Components::RunnerLevel::LevelManager;
using Vexa::Game::Managers::GameManager;
using Vexa::Game::Managers::WalletManager;
using Vexa::Game::UI::Popups::Energy::UIPopUpEnergy;
using Vexa::Game::UI::Screens::Complete::UIScreenComplete;
using Vexa::Game::UI::Screens::Complete::UIScreenEraComplete;
using Vexa::Game::UI::Screens::Fail::UIScreenFail;
using Vexa::Game::UI::Screens::Game::UIScreenGame;
using Vexa::Game::UI::Screens::LevelTransition::UIScreenLevelTransition;
using Vexa::Game::UI::Screens::Main::UIScreenMain;

constexpr int kFlowBootFrames = 60 * 60;

class FlowScreens : public ::testing::Test {
protected:
    FlowScreens() { Boot(); }
    ~FlowScreens() override { engine::Application::SetIsPlaying(false); }

    void Boot() {
        Vexa::Testing::InstallShippedGame();
        ASSERT_TRUE(Vexa::Testing::BootShippedGame(h, InMainMenu, kFlowBootFrames)) << "never reached the main menu";
    }

    static bool InMainMenu() { return Vexa::Testing::InMainMenu(); }
    static GameManager::eGameState State() { return GameManager::Instance()->GameState; }

    // Taps the named button of a screen at the centre of its rect, and steps until it is handled.
    void Tap(engine::Component* screen, const std::string& path) {
        engine::Transform* button = screen->transform()->Find(path);
        ASSERT_NE(button, nullptr) << path;
        ASSERT_TRUE(button->gameObject()->activeInHierarchy()) << path << " is not on screen";
        engine::Input::scripted().Tap(static_cast<engine::RectTransform*>(button));
        h.Step(3);
    }
    bool StepUntil(const std::function<bool()>& done, int frames = 600) { return h.StepUntil(done, frames); }

    static std::int64_t Balance(DB_Currency* currency) {
        return WalletManager::Instance()->GetBalance(currency)->Amount();
    }
    static int ActualLevel() { return DB_PlayerProgress::E_Default()->ActualLevelIndex(); }
    static std::string MainLevelText() {
        return UIScreenMain::Instance()
            ->transform()
            ->Find("Container/Pagination/UIPageStages/Container/LevelLabel")
            ->GetComponent<engine::Text>()
            ->text();
    }

    // Play from the main screen until the run is on.
    void StartRun() {
        Tap(UIScreenMain::Instance(), "Container/Pagination/UIPageStages/Container/ButtonPlay");
        ASSERT_TRUE(StepUntil([] { return State() == GameManager::eGameState::Game; }));
    }
    // The level flow's finish, as the level end reports it; waits for the result screen.
    template <typename Screen>
    void FinishAndWaitFor(LevelManager::eFinishState state, bool portal = false) {
        LevelManager::Instance()->FinishLevel(state, portal);
        ASSERT_TRUE(StepUntil([] { return Screen::Instance()->IsVisible(); }));
    }
    // A run won with these tallies, on the complete screen once its watch button takes a press.
    UIScreenComplete* WinToAPressableDouble(std::int64_t coin, std::int64_t gem) {
        StartRun();
        LevelManager::Instance()->AddLevelGainedCoin(coin);
        if (gem > 0) LevelManager::Instance()->AddLevelGainedGem(gem);
        FinishAndWaitFor<UIScreenComplete>(LevelManager::eFinishState::Win);
        UIScreenComplete* screen = UIScreenComplete::Instance();
        const bool pressable = StepUntil([screen] {
            return screen->btnWatchAd->gameObject()->activeInHierarchy() && screen->btnWatchAd->interactable();
        });
        EXPECT_TRUE(pressable) << "the watch button never took a press";
        return pressable ? screen : nullptr;
    }

    // The next-level loads that asked the ad manager for an interstitial, shown or skipped.
    int InterstitialAttempts() const {
        int asks = 0;
        for (const std::string& line : log.lines)
            if (line.rfind("[AdManager] Inter SHOW skip", 0) == 0 ||
                line.rfind("[AdManager] Showing Interstitial", 0) == 0)
                ++asks;
        return asks;
    }
    static engine::Transform* UIPopupEraInfoRoot() {
        return Vexa::Game::UI::Popups::EraInfo::UIPopupEraInfo::Instance()->transform();
    }
    // Closes the era info popup through its close button once that shows.
    void ClosePopup() {
        h.StepSeconds(0.6f);
        Tap(Vexa::Game::UI::Popups::EraInfo::UIPopupEraInfo::Instance(), "Container/Panel/ButtonClose");
        h.StepSeconds(0.5f);
    }

    engine::testing::Harness h;
    engine::testing::LogCapture log;
};

TEST_F(FlowScreens, PlayRunsTheLevelToTheCompleteScreenAndNoThanksLoadsTheNextLevelOnce) {
    const std::int64_t energy = Balance(DB_Currency::E_Energy());
    ASSERT_GT(energy, 0);
    EXPECT_EQ(MainLevelText(), "Level 1");

    StartRun();
    EXPECT_TRUE(UIScreenGame::Instance()->IsVisible());
    EXPECT_FALSE(UIScreenMain::Instance()->IsVisible());
    EXPECT_EQ(Balance(DB_Currency::E_Energy()), energy - 1);

    LevelManager::Instance()->AddLevelGainedCoin(120);
    FinishAndWaitFor<UIScreenComplete>(LevelManager::eFinishState::Win);
    EXPECT_FALSE(UIScreenGame::Instance()->IsVisible());
    EXPECT_TRUE(log.HasLine("[UIManager] Show UIScreenComplete (coin 120, gem 0, gold 0, prestige 0)"));
    h.Step(30);
    const auto* coin = UIScreenComplete::Instance()->transform()->Find("Container/Rewards2/Coin/Amount");
    ASSERT_NE(coin, nullptr);
    EXPECT_EQ(coin->GetComponent<engine::Text>()->text(), "120");

    // Pressed three times while it hides: one next level. The main menu's state comes as the cover
    // starts to lift, the level's load once it has lifted.
    int loads = 0;
    Vexa::Core::EventListener onLoad([&](const Vexa::Core::EventPayload*) { ++loads; });
    Vexa::Core::Managers::EventManager::StartListening(DB_EventBus::E_OnLevelLoad(), onLoad);
    for (int i = 0; i < 3; ++i) {
        engine::Input::scripted().Tap(static_cast<engine::RectTransform*>(
            UIScreenComplete::Instance()->transform()->Find("Container/ButtonNoThanks")));
        h.Step(2);
    }
    Vexa::Testing::ExpectMainMenuThroughTheLift(h, loads);
    EXPECT_EQ(loads, 1) << "the load as the lift ends";
    ASSERT_TRUE(StepUntil([] { return InMainMenu() && !UIScreenLevelTransition::Instance()->IsVisible(); }, 1200));
    EXPECT_EQ(loads, 1);
    Vexa::Core::Managers::EventManager::StopListening(DB_EventBus::E_OnLevelLoad(), onLoad);
    EXPECT_EQ(ActualLevel(), 1);
    EXPECT_EQ(MainLevelText(), "Level 2");
    EXPECT_TRUE(log.HasLine("[UIManager] Show UIScreenLevelTransition"));

    // The order a player sees.
    std::vector<std::string> shown;
    for (const std::string& line : log.Texts())
        if (line.rfind("[UIManager] Show ", 0) == 0) shown.push_back(line.substr(17, line.find(' ', 17) - 17));
    const std::vector<std::string> expected{"UIScreenMain", "UIScreenGame", "UIScreenComplete",
                                            "UIScreenLevelTransition", "UIScreenMain"};
    EXPECT_EQ(shown, expected);
}

// Play pressed three times while the main screen fades away starts one level for one Energy.
TEST_F(FlowScreens, PlayPressedWhileTheMainScreenHidesStartsOneLevel) {
    const std::int64_t energy = Balance(DB_Currency::E_Energy());
    const int starts = log.Occurrences("[AnalyticManager] LevelStarted");
    engine::Transform* play =
        UIScreenMain::Instance()->transform()->Find("Container/Pagination/UIPageStages/Container/ButtonPlay");
    ASSERT_NE(play, nullptr);
    for (int i = 0; i < 3 && play->gameObject()->activeInHierarchy(); ++i) {
        engine::Input::scripted().Tap(static_cast<engine::RectTransform*>(play));
        h.Step(2);
    }
    ASSERT_TRUE(StepUntil([] { return State() == GameManager::eGameState::Game; }));
    h.StepSeconds(2.f);
    EXPECT_EQ(Balance(DB_Currency::E_Energy()), energy - 1);
    EXPECT_EQ(log.Occurrences("[AnalyticManager] LevelStarted") - starts, 1);
}

TEST_F(FlowScreens, PlayWithoutEnergyOpensTheEnergyPopupAndSpendsNothing) {
    WalletManager::Instance()->SetBalance(DB_Currency::E_Energy(), 0);
    Tap(UIScreenMain::Instance(), "Container/Pagination/UIPageStages/Container/ButtonPlay");
    h.Step(30);
    EXPECT_TRUE(UIPopUpEnergy::Instance()->IsVisible());
    EXPECT_EQ(Balance(DB_Currency::E_Energy()), 0);
    EXPECT_TRUE(UIScreenMain::Instance()->IsVisible());
    EXPECT_FALSE(UIScreenGame::Instance()->IsVisible());
    EXPECT_EQ(State(), GameManager::eGameState::MainMenu);
    EXPECT_TRUE(log.HasLine("Not enough energy to start the level."));
}

TEST_F(FlowScreens, AFailedLevelShowsTheFailScreenAndRetryKeepsTheProgress) {
    StartRun();
    const int level = ActualLevel();
    const int inEra = DB_PlayerProgress::E_Default()->CurrentLevelIndex();
    FinishAndWaitFor<UIScreenFail>(LevelManager::eFinishState::Lose);
    EXPECT_FALSE(UIScreenComplete::Instance()->IsVisible());

    Tap(UIScreenFail::Instance(), "Container/ButtonRetry");
    EXPECT_FALSE(UIScreenFail::Instance()->IsVisible());
    ASSERT_TRUE(StepUntil([] { return InMainMenu() && !UIScreenLevelTransition::Instance()->IsVisible(); }, 1200));
    EXPECT_EQ(ActualLevel(), level);
    EXPECT_EQ(DB_PlayerProgress::E_Default()->CurrentLevelIndex(), inEra);
}

// Retry loads the level behind the transition's cover: its circle closes over the screen as
// the cover shows (from open, 1, to covered, 0), stays closed while the level is rebuilt and
// opens again as it hides.
TEST_F(FlowScreens, TheLevelTransitionsCircleClosesOverTheRebuildAndOpensAfter) {
    StartRun();
    FinishAndWaitFor<UIScreenFail>(LevelManager::eFinishState::Lose);
    UIScreenLevelTransition* transition = UIScreenLevelTransition::Instance();
    ASSERT_NE(transition->imgTransition->material(), nullptr);
    const auto radius = [transition] { return transition->imgTransition->material()->GetFloat("_Radius"); };
    const auto covering = [transition] { return transition->Container->activeInHierarchy(); };
    Tap(UIScreenFail::Instance(), "Container/ButtonRetry");
    ASSERT_TRUE(StepUntil(covering));

    std::vector<float> seen;
    for (int frame = 0; frame < 1200 && covering(); ++frame) {
        seen.push_back(radius());
        h.Step(1);
    }
    ASSERT_FALSE(covering()) << "the cover never lifted";
    ASSERT_GE(seen.size(), 10u);
    const auto closed = std::find_if(seen.begin(), seen.end(), [](float r) { return r <= 0.001f; });
    ASSERT_NE(closed, seen.end()) << "the circle never closed";
    EXPECT_GT(seen.front(), 0.5f) << "the cover came in already closed";
    EXPECT_TRUE(std::is_sorted(seen.begin(), closed, std::greater<float>())) << "the circle opened while closing";
    const auto opening = std::find_if(closed, seen.end(), [](float r) { return r > 0.001f; });
    ASSERT_NE(opening, seen.end()) << "the circle never opened";
    EXPECT_GE(std::count_if(closed, opening, [](float) { return true; }), 30) << "closed for under half a second";
    EXPECT_TRUE(std::is_sorted(opening, seen.end())) << "the circle closed while opening";
    EXPECT_FLOAT_EQ(radius(), 1.f);
    EXPECT_TRUE(InMainMenu());
}

TEST_F(FlowScreens, EraCompleteContinuePaysTenEnergyOnceAndLoadsTheNextEra) {
    StartRun();
    FinishAndWaitFor<UIScreenEraComplete>(LevelManager::eFinishState::Win, true);
    const std::int64_t energy = Balance(DB_Currency::E_Energy());
    const int era = DB_PlayerProgress::E_Default()->CurrentEraIndex();
    for (int i = 0; i < 2; ++i) {
        engine::Input::scripted().Tap(static_cast<engine::RectTransform*>(
            UIScreenEraComplete::Instance()->transform()->Find("Container/ButtonContinue")));
        h.Step(2);
    }
    EXPECT_EQ(Balance(DB_Currency::E_Energy()), energy + 10);
    ASSERT_TRUE(StepUntil([] { return InMainMenu() && !UIScreenLevelTransition::Instance()->IsVisible(); }, 1200));
    EXPECT_EQ(DB_PlayerProgress::E_Default()->CurrentEraIndex(), era + 1);
}

// Without the Energy wallet row Continue logs the gift as unpaid and still loads the next era,
// instead of leaving the player on the screen.
TEST_F(FlowScreens, EraCompleteContinueWithoutTheEnergyRowStillLoadsTheNextEra) {
    StartRun();
    FinishAndWaitFor<UIScreenEraComplete>(LevelManager::eFinishState::Win, true);
    const int era = DB_PlayerProgress::E_Default()->CurrentEraIndex();
    DB_CurrencyBalance* row = WalletManager::Instance()->GetBalance(DB_Currency::E_Energy());
    ASSERT_NE(row, nullptr);
    const std::int64_t energy = row->Amount();
    row->SetCurrency(nullptr);
    Tap(UIScreenEraComplete::Instance(), "Container/ButtonContinue");
    row->SetCurrency(DB_Currency::E_Energy());
    EXPECT_TRUE(log.ErrorMentions("No wallet row for Energy"));
    EXPECT_EQ(Balance(DB_Currency::E_Energy()), energy);
    ASSERT_TRUE(StepUntil([] { return InMainMenu() && !UIScreenLevelTransition::Instance()->IsVisible(); }, 1200));
    EXPECT_EQ(DB_PlayerProgress::E_Default()->CurrentEraIndex(), era + 1);
}

// Every way out of a result screen of the level flow, pressed three times while the screen fades
// away, goes once: one level load, and a retry counts one level for an active blessing.
struct ResultWayOut {
    const char* name;
    LevelManager::eFinishState finish;
    bool portal;
    const char* button;
};

class FlowScreensWayOut : public FlowScreens, public ::testing::WithParamInterface<ResultWayOut> {};

TEST_P(FlowScreensWayOut, PressedWhileTheScreenHidesLoadsOneLevel) {
    const ResultWayOut& c = GetParam();
    DB_Blessings* blessing = DB_Blessings::GetEntity("Blessing of Power");
    ASSERT_NE(blessing, nullptr);
    StartRun();
    blessing->SetIsActive(true);
    blessing->SetRemainingLevels(5);
    LevelManager::Instance()->FinishLevel(c.finish, c.portal);
    Vexa::UI::Core::Components::Element::UIElement* screen = nullptr;
    if (c.finish == LevelManager::eFinishState::Lose) screen = UIScreenFail::Instance();
    else if (c.portal) screen = UIScreenEraComplete::Instance();
    else screen = UIScreenComplete::Instance();
    ASSERT_TRUE(StepUntil([screen] { return screen->IsVisible(); }));
    h.Step(30);
    const int loads = log.Occurrences("[UIManager] Show UIScreenLevelTransition");
    engine::Transform* button = screen->transform()->Find(c.button);
    ASSERT_NE(button, nullptr) << c.button;
    for (int i = 0; i < 3 && button->gameObject()->activeInHierarchy(); ++i) {
        engine::Input::scripted().Tap(static_cast<engine::RectTransform*>(button));
        h.Step(2);
    }
    ASSERT_TRUE(StepUntil([] { return InMainMenu() && !UIScreenLevelTransition::Instance()->IsVisible(); }, 1200));
    h.StepSeconds(2.f);
    EXPECT_EQ(log.Occurrences("[UIManager] Show UIScreenLevelTransition") - loads, 1);
    EXPECT_EQ(blessing->RemainingLevels(), 4);
}

INSTANTIATE_TEST_SUITE_P(ResultScreens, FlowScreensWayOut,
                         ::testing::Values(ResultWayOut{"FailRetry", LevelManager::eFinishState::Lose, false,
                                                        "Container/ButtonRetry"},
                                           ResultWayOut{"CompleteNoThanks", LevelManager::eFinishState::Win, false,
                                                        "Container/ButtonNoThanks"},
                                           ResultWayOut{"EraCompleteContinue", LevelManager::eFinishState::Win, true,
                                                        "Container/ButtonContinue"}),
                         [](const auto& paramInfo) { return std::string(paramInfo.param.name); });

// Every other button of the main screen, pressed while Play fades the screen away, takes no
// press: the run starts once, for one Energy, with no popup, page or purchase started over it.
class FlowScreensMainButton : public FlowScreens, public ::testing::WithParamInterface<const char*> {};

TEST_P(FlowScreensMainButton, PressedWhilePlayHidesTheMainScreenIsNotTaken) {
    UIScreenMain* main = UIScreenMain::Instance();
    const std::string path = std::string("Container/") + GetParam();
    engine::Transform* button = main->transform()->Find(path);
    ASSERT_NE(button, nullptr) << path;
    ASSERT_TRUE(button->gameObject()->activeInHierarchy()) << path << " is not on screen";
    const std::int64_t energy = Balance(DB_Currency::E_Energy());
    const int starts = log.Occurrences("[AnalyticManager] LevelStarted");
    const int shown = log.Occurrences("[UIManager] Show ");
    const int page = main->paginationSystem->CurrentPageIndex();
    engine::Input::scripted().Tap(static_cast<engine::RectTransform*>(
        main->transform()->Find("Container/Pagination/UIPageStages/Container/ButtonPlay")));
    h.Step(2);
    ASSERT_FALSE(main->IsVisible()) << "the main screen has begun to hide";
    ASSERT_TRUE(main->Container->activeInHierarchy()) << "and still fades";
    EXPECT_EQ(Vexa::Testing::PressThriceWhileItHides(h, main, path), 0);
    ASSERT_TRUE(StepUntil([] { return State() == GameManager::eGameState::Game; }));
    h.StepSeconds(2.f);
    EXPECT_EQ(State(), GameManager::eGameState::Game);
    EXPECT_EQ(Balance(DB_Currency::E_Energy()), energy - 1);
    EXPECT_EQ(log.Occurrences("[AnalyticManager] LevelStarted") - starts, 1);
    EXPECT_EQ(log.Occurrences("[UIManager] Show ") - shown, 0) << "no screen or popup over the run";
    EXPECT_EQ(main->paginationSystem->CurrentPageIndex(), page);
}

INSTANTIATE_TEST_SUITE_P(
    StagesPage, FlowScreensMainButton,
    ::testing::Values(
        "TopBar/ResourceBarCash/Container/ButtonAdd", "TopBar/ResourceBarDiamond/Container/ButtonAdd",
        "TopBar/ResourceBarGold/Container/ButtonAdd", "Pagination/UIPageStages/Container/ButtonSettings",
        "Pagination/UIPageStages/Container/ButtonEraInfo", "Pagination/UIPageStages/Container/ButtonPrestige",
        "Pagination/UIPageStages/Container/ButtonAnvil", "Pagination/UIPageStages/Container/ButtonIncremental_Income",
        "Pagination/UIPageStages/Container/ButtonIncremental_WaterJetXP",
        "Pagination/UIPageStages/Container/ButtonGameSpeed", "Pagination/UIPageStages/Container/ButtonWeaponBonus",
        "Pagination/UIPageStages/Container/ButtonEraUpgrade", "Pagination/UIPageStages/Container/ButtonBlessings",
        "Pagination/UIPageStages/Container/ButtonFunds", "Pagination/UIPageStages/Container/ButtonNoAds",
        "Pagination/UIPageStages/Container/ButtonVIPOffer", "Pagination/UIPageStages/Container/ButtonPetOffer",
        "Pagination/UIPageStages/Container/ButtonOnePlusOne", "Pagination/UIPageStages/Container/ButtonSpecialOffer",
        "Pagination/UIPageStages/Container/ButtonEraOffer", "Pagination/UIPageStages/Container/ButtonEventPass",
        "Pagination/UIPageStages/Container/ButtonTarvexPass", "ButtonPageHero", "TabStages", "TabShop",
        "ButtonPageGear", "ButtonPageCollection"),
    [](const auto& paramInfo) {
        std::string name = paramInfo.param;
        name = name.substr(name.find_last_of('/') == std::string::npos ? 0 : name.find_last_of('/') + 1);
        if (name == "ButtonAdd") {
            const std::string bar = std::string(paramInfo.param).substr(7);
            name = bar.substr(0, bar.find('/')) + "Add";
        }
        return name;
    });

// The first era cleared, the Bronze era's first step shows and asks the store for a review: the
// request, then the launch of the review flow, both answered.
TEST_F(FlowScreens, TheBronzeErasFirstStepAsksForAStoreReview) {
    sdk::InAppReview::ClearRecords();
    StartRun();
    FinishAndWaitFor<UIScreenEraComplete>(LevelManager::eFinishState::Win, true);
    EXPECT_TRUE(sdk::InAppReview::records().empty()) << "no review is asked for in the first era";
    Tap(UIScreenEraComplete::Instance(), "Container/ButtonContinue");
    ASSERT_TRUE(StepUntil([] { return InMainMenu() && !UIScreenLevelTransition::Instance()->IsVisible(); }, 1200));
    ASSERT_TRUE(StepUntil([&] { return log.Occurrences("[Review Manager] Android review flow completed.") == 1; }));
    EXPECT_EQ(log.Occurrences("[Review Manager] ShowReviewPopup called."), 1);
    const auto& calls = sdk::InAppReview::records();
    ASSERT_EQ(calls.size(), 2u);
    EXPECT_EQ(calls[0].call, sdk::ReviewRecord::eCall::RequestReviewFlow);
    EXPECT_EQ(calls[1].call, sdk::ReviewRecord::eCall::LaunchReviewFlow);
}

TEST_F(FlowScreens, ASecondLaunchResumesOnTheSavedLevel) {
    StartRun();
    FinishAndWaitFor<UIScreenComplete>(LevelManager::eFinishState::Win);
    Tap(UIScreenComplete::Instance(), "Container/ButtonNoThanks");
    ASSERT_TRUE(StepUntil([] { return InMainMenu() && !UIScreenLevelTransition::Instance()->IsVisible(); }, 1200));
    ASSERT_EQ(ActualLevel(), 1);

    engine::Application::NotifyQuitting();
    h.Restart();
    Boot();
    EXPECT_EQ(ActualLevel(), 1);
    EXPECT_EQ(MainLevelText(), "Level 2");
}

}  // namespace

namespace {

using Vexa::Game::Components::Detectors::DamageDetector;
using Vexa::Game::Managers::Alert::MoneyAlertManager;
using Vexa::Game::Managers::Alert::PrestigeButtonAlertManager;
using Vexa::Game::Managers::Alert::PrestigeLevelAlertManager;
using Vexa::Game::Managers::Alert::PrestigeUpgradeAlertManager;
using Vexa::Game::Managers::Alert::TierLevelAlertManager;
using Vexa::Game::UI::Components::FloatingText::FloatingText;

// The active damage numbers of the shipped pools.
std::vector<FloatingText*> ActiveNumbers() {
    std::vector<FloatingText*> active;
    for (FloatingText* t : engine::SceneManager::FindObjectsByType<FloatingText>(false)) active.push_back(t);
    return active;
}

TEST_F(FlowScreens, HitsShowTheirNumberFromTheirPoolAndTheNumberGoesBackAfterItsLife) {
    auto* target = engine::GameObject::Create("Target")->AddComponent<DamageDetector>();
    struct Case {
        float damage;
        bool critical;
        const char* text;
        const char* pool;
    };
    for (const Case& c : {Case{1234.5f, true, "1.23K", "CriticalDamage"}, Case{40.f, false, "40", "Damage"}}) {
        SCOPED_TRACE(c.text);
        target->ApplyDamage({nullptr, c.damage, c.critical, {0.f, 1.f, 10.f}});
        const std::vector<FloatingText*> shown = ActiveNumbers();
        ASSERT_EQ(shown.size(), 1u);
        EXPECT_EQ(shown[0]->PoolId(), c.pool);
        EXPECT_EQ(shown[0]->text->text(), c.text);
        if (c.critical) {
            EXPECT_EQ(shown[0]->text->color(), glm::vec4(1.f, 0.5f, 0.f, 1.f));
        }
        h.StepSeconds(0.6f);
        EXPECT_EQ(ActiveNumbers().size(), 1u) << "still on its way";
        h.StepSeconds(0.5f);
        EXPECT_TRUE(ActiveNumbers().empty()) << "back in its pool";
    }
    // Many hits in one frame: one number each, the pool grows past its preload.
    for (int i = 0; i < 25; ++i) target->ApplyDamage({nullptr, 5.f, false, {0.f, 1.f, 10.f}});
    EXPECT_EQ(ActiveNumbers().size(), 25u);
}

using Box = Vexa::Testing::ScreenBox;
using Vexa::Testing::OnScreen;

// Each toast plays through its manager when its action is raised, on the screen; the
// prestige-upgrade one writes its message.
TEST_F(FlowScreens, EachToastPlaysWithItsText) {
    using Vexa::Game::Managers::Alert::RaiseAlert;
    struct Case {
        const char* name;
        std::function<void()> raise;
        const char* text;
    };
    const Case cases[] = {
        {"MoneyAlertManager", [] { RaiseAlert(MoneyAlertManager::ActionShowMoneyAlert); }, "Not enough money!"},
        {"PrestigeButtonAlertManager", [] { RaiseAlert(PrestigeButtonAlertManager::ActionShowPrestigeButtonAlert); },
         "Prestige unlocks in the next era!"},
        {"PrestigeLevelAlertManager", [] { RaiseAlert(PrestigeLevelAlertManager::ActionShowPrestigeLevelAlert); },
         "You need a higher prestige level!"},
        {"TierLevelAlertManager", [] { RaiseAlert(TierLevelAlertManager::ActionShowTierLevelAlert); },
         "You need a higher prestige tier!"},
        {"PrestigeUpgradeAlertManager",
         [] { RaiseAlert(PrestigeUpgradeAlertManager::ActionShowPrestigeUpgradeAlert, 1); },
         "You need to play 1 more levels to make a prestıge!"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        engine::Transform* toast =
            UIScreenMain::Instance()->transform()->parent()->Find(std::string("AlertToasts/") + c.name + "/Toast");
        ASSERT_NE(toast, nullptr);
        auto* group = toast->GetComponent<engine::CanvasGroup>();
        EXPECT_EQ(group->alpha(), 0.f);
        c.raise();
        h.StepSeconds(0.5f);
        EXPECT_EQ(group->alpha(), 1.f);
        EXPECT_EQ(toast->Find("Message")->GetComponent<engine::Text>()->text(), c.text);
        // On the screen, in its upper half, across most of its width, at its full size.
        const Box screen = OnScreen(toast);
        EXPECT_NEAR(screen.low.x, 90.f, 1.f);
        EXPECT_NEAR(screen.high.x, 990.f, 1.f);
        EXPECT_NEAR(screen.low.y, 1430.f, 1.f);
        EXPECT_NEAR(screen.high.y, 1570.f, 1.f);
        const Box message = OnScreen(toast->Find("Message"));
        EXPECT_TRUE(message.low.x >= screen.low.x && message.high.x <= screen.high.x && message.low.y >= screen.low.y &&
                    message.high.y <= screen.high.y)
            << "the text stays on its panel";
        h.StepSeconds(2.f);
        EXPECT_EQ(group->alpha(), 0.f);
    }
}

}  // namespace

namespace {

using Vexa::Game::Components::Player::PlayerController;
using Vexa::Game::Managers::SkillManager;

// A zone whose experience reached the first rarity: leaving it draws one skill of that rarity
// and flies its card into the first slot of the run screen's strip; shooting then restarts.
TEST_F(FlowScreens, LeavingAZoneGrantsTheEarnedSkillCardIntoTheRunScreensStrip) {
    auto* skills = engine::GameObject::Create("SkillManager")->AddComponent<SkillManager>();
    StartRun();
    h.Step();
    PlayerController::OnEnterCleaningZone.Invoke();
    for (int i = 0; i < 10; ++i) {
        skills->AddCleaningZoneXP(5.f, nullptr, 0);
        h.Step(5);
    }
    PlayerController::OnExitCleaningZone.Invoke();
    ASSERT_TRUE(
        StepUntil([&] { return skills->AcquiredSkills().size() == 1 && !skills->IsWaitingForSkillAnimation(); }));
    engine::Transform* slot = UIScreenGame::Instance()->transform()->Find("Container/SkillCardContainer/Slot1");
    ASSERT_NE(slot, nullptr);
    ASSERT_EQ(slot->childCount(), 1);
    const auto* card = slot->GetChild(0)->GetComponent<SkillCard>();
    ASSERT_NE(card, nullptr);
    EXPECT_EQ(card->SkillEntity(), skills->AcquiredSkills().front());
}

// A level that finishes while a zone's cards are on their way (the bar's cards flying to the
// middle, or a drawn card flying to its slot) ends that grant with the level: nothing is drawn
// afterwards, the strip stays empty and new troops are not held back waiting for the cards.
TEST_F(FlowScreens, ALevelFinishingWhileTheZonesCardsFlyEndsTheirGrant) {
    auto* skills = engine::GameObject::Create("SkillManager")->AddComponent<SkillManager>();
    engine::Transform* slot = nullptr;
    const auto slotCards = [&] { return slot != nullptr ? slot->childCount() : -1; };
    struct Case {
        const char* what;
        bool cardDrawn;  // finish once the card is drawn, else while the bar's cards fly
    };
    for (const Case c : {Case{"to the middle", false}, Case{"to the slot", true}}) {
        SCOPED_TRACE(c.what);
        // A press may land while the reload's transition still covers the page: pressed again then.
        for (int attempt = 0; attempt < 5 && State() != GameManager::eGameState::Game; ++attempt) {
            Tap(UIScreenMain::Instance(), "Container/Pagination/UIPageStages/Container/ButtonPlay");
            StepUntil([] { return State() == GameManager::eGameState::Game; }, 120);
        }
        ASSERT_EQ(State(), GameManager::eGameState::Game);
        h.Step();
        slot = UIScreenGame::Instance()->transform()->Find("Container/SkillCardContainer/Slot1");
        ASSERT_NE(slot, nullptr);
        PlayerController::OnEnterCleaningZone.Invoke();
        for (int i = 0; i < 10; ++i) {
            skills->AddCleaningZoneXP(5.f, nullptr, 0);
            h.Step(5);
        }
        PlayerController::OnExitCleaningZone.Invoke();
        h.Step();
        ASSERT_TRUE(skills->IsWaitingForSkillAnimation());
        if (c.cardDrawn) {
            ASSERT_TRUE(StepUntil([&] { return !skills->AcquiredSkills().empty(); }));
        }
        ASSERT_TRUE(skills->AcquiredSkills().empty() != c.cardDrawn) << "the finish came too late";
        LevelManager::Instance()->FinishLevel(LevelManager::eFinishState::Win);
        h.StepSeconds(4.f);
        EXPECT_TRUE(skills->AcquiredSkills().empty()) << "a skill was drawn after the level's clear";
        EXPECT_FALSE(skills->IsWaitingForSkillAnimation());
        EXPECT_EQ(slotCards(), 0);
        LevelManager::Instance()->ReloadLevel();
        ASSERT_TRUE(StepUntil(InMainMenu));
    }
}

// A drawn card's flight to its slot steps the rarity bar's backing strip aside and brings it
// back. A level that finishes while the strip is away hides the run screen, which stops that
// step: the next level's zones show the bar without its strip until a card flies again.
TEST_F(FlowScreens, ALevelFinishingWhileTheBarsStripStepsAsideBringsItBackForTheNext) {
    auto* skills = engine::GameObject::Create("SkillManager")->AddComponent<SkillManager>();
    const auto enterAndEarn = [&] {
        PlayerController::OnEnterCleaningZone.Invoke();
        for (int i = 0; i < 10; ++i) {
            skills->AddCleaningZoneXP(5.f, nullptr, 0);
            h.Step(5);
        }
    };
    StartRun();
    h.Step();
    Vexa::Game::UI::Components::UIRarityBar* bar = UIScreenGame::Instance()->RarityBar();
    ASSERT_NE(bar, nullptr);
    Qd::Zelvo::Runtime::ZelvoPlayer* stepAside = bar->fbHideBackground.get();
    engine::Transform* backing = bar->transform()->Find("Background");
    ASSERT_TRUE(stepAside != nullptr && backing != nullptr);
    auto* strip = backing->GetComponent<engine::CanvasGroup>();
    ASSERT_NE(strip, nullptr);
    enterAndEarn();
    PlayerController::OnExitCleaningZone.Invoke();
    ASSERT_TRUE(StepUntil([&] { return stepAside->PlayState() == Qd::Qd_PlayState::Playing; }, 60 * 10))
        << "no card flew to its slot";
    h.Step(20);
    ASSERT_EQ(strip->alpha(), 0.f) << "the strip is not aside when the level finishes";
    LevelManager::Instance()->FinishLevel(LevelManager::eFinishState::Win);
    h.StepSeconds(3.f);
    LevelManager::Instance()->ReloadLevel();
    ASSERT_TRUE(StepUntil(InMainMenu));
    for (int attempt = 0; attempt < 5 && State() != GameManager::eGameState::Game; ++attempt) {
        Tap(UIScreenMain::Instance(), "Container/Pagination/UIPageStages/Container/ButtonPlay");
        StepUntil([] { return State() == GameManager::eGameState::Game; }, 120);
    }
    ASSERT_EQ(State(), GameManager::eGameState::Game);
    h.Step();
    enterAndEarn();
    EXPECT_EQ(stepAside->PlayState(), Qd::Qd_PlayState::Stopped);
    EXPECT_EQ(strip->alpha(), 1.f) << "the next zone's bar shows without its strip";
}

// Entering a zone empties the bar at once and slides its handle back to the start, for both
// kinds of zone.
TEST_F(FlowScreens, EnteringAZoneSlidesTheRarityBarsHandleBackToTheStart) {
    auto* skills = engine::GameObject::Create("SkillManager")->AddComponent<SkillManager>();
    StartRun();
    h.Step();
    auto* bar = UIScreenGame::Instance()->RarityBar();
    ASSERT_NE(bar, nullptr);
    ASSERT_NE(bar->handle.get(), nullptr);
    const float start = bar->HandlePositionX(0.f);
    for (engine::Event<>* enter : {&PlayerController::OnEnterCleaningZone, &PlayerController::OnEnterRailSlideZone}) {
        PlayerController::OnEnterCleaningZone.Invoke();
        skills->AddCleaningZoneXP(5.f, nullptr, 0);
        h.StepSeconds(0.5f);
        const float reached = bar->handle->anchoredPosition().x;
        ASSERT_GT(reached, start + 1.f);
        enter->Invoke();
        EXPECT_FLOAT_EQ(bar->fillImage->fillAmount(), 0.f);
        h.Step();
        const float sliding = bar->handle->anchoredPosition().x;
        EXPECT_GT(sliding, start);
        EXPECT_LT(sliding, reached);
        h.StepSeconds(0.5f);
        EXPECT_FLOAT_EQ(bar->handle->anchoredPosition().x, start);
    }
}

// The rarity bar's backing strip fades away while the earned card flies to its slot and is back
// once the card sits there.
TEST_F(FlowScreens, TheRarityBarsBackingStepsAsideForTheCardsFlight) {
    auto* skills = engine::GameObject::Create("SkillManager")->AddComponent<SkillManager>();
    StartRun();
    h.Step();
    engine::Transform* backing = UIScreenGame::Instance()->transform()->Find("Container/RarityBar/Background");
    ASSERT_NE(backing, nullptr);
    auto* group = backing->GetComponent<engine::CanvasGroup>();
    ASSERT_NE(group, nullptr);
    PlayerController::OnEnterCleaningZone.Invoke();
    for (int i = 0; i < 10; ++i) {
        skills->AddCleaningZoneXP(5.f, nullptr, 0);
        h.Step(5);
    }
    EXPECT_FLOAT_EQ(group->alpha(), 1.f);
    PlayerController::OnExitCleaningZone.Invoke();
    float lowest = 1.f;
    ASSERT_TRUE(StepUntil([&] {
        lowest = std::min(lowest, group->alpha());
        return skills->AcquiredSkills().size() == 1 && !skills->IsWaitingForSkillAnimation();
    }));
    EXPECT_FLOAT_EQ(lowest, 0.f);
    h.StepSeconds(0.5f);
    EXPECT_FLOAT_EQ(group->alpha(), 1.f);
}

}  // namespace

namespace {

using Vexa::Game::UI::Popups::CloudSave::UIPopupCloudSavePrompt;
using Vexa::Game::UI::Popups::Settings::UIPopupSettings;

// The stages page's settings button opens the popup; its sound switch stores the setting, and
// the popup shows the stored value when it opens again. The close button closes it.
TEST_F(FlowScreens, SettingsPopupSwitchesSoundAndShowsTheStoredValueAgain) {
    const char* stages = "Container/Pagination/UIPageStages/Container/ButtonSettings";
    Tap(UIScreenMain::Instance(), stages);
    UIPopupSettings* popup = UIPopupSettings::Instance();
    ASSERT_TRUE(popup->IsVisible());
    ASSERT_TRUE(DB_PlayerSettings::E_Default()->IsSoundOn());
    EXPECT_TRUE(popup->toggleSound->isOn());

    Tap(popup, "Container/Panel/ToggleSound");
    EXPECT_FALSE(DB_PlayerSettings::E_Default()->IsSoundOn());
    h.StepSeconds(0.6f);  // the close button shows after 0.5 s
    Tap(popup, "Container/Panel/ButtonClose");
    // Until its fade ends, the closing popup's background still takes the taps.
    ASSERT_TRUE(StepUntil([popup] { return !popup->IsVisible() && !popup->Container->activeSelf(); }));

    popup->toggleSound->SetValue(true, true, false);  // a stale look, without storing it
    Tap(UIScreenMain::Instance(), stages);
    EXPECT_FALSE(popup->toggleSound->isOn());
    EXPECT_FALSE(DB_PlayerSettings::E_Default()->IsSoundOn());
}

// A tap on the settings panel's empty part keeps the popup open; a tap above the panel closes it.
TEST_F(FlowScreens, SettingsPopupClosesOnATapOutsideItsPanelOnly) {
    Tap(UIScreenMain::Instance(), "Container/Pagination/UIPageStages/Container/ButtonSettings");
    UIPopupSettings* popup = UIPopupSettings::Instance();
    ASSERT_TRUE(popup->IsVisible());
    h.StepSeconds(0.6f);                                  // closing waits for the close button, 0.5 s
    engine::Input::scripted().Tap(glm::vec2{150, 1500});  // inside the panel, left of the title
    h.Step(3);
    EXPECT_TRUE(popup->IsVisible());
    engine::Input::scripted().Tap(glm::vec2{540, 1700});  // above the panel
    h.Step(3);
    EXPECT_FALSE(popup->IsVisible());
}

// The cloud-save prompt comes with a level load from the configured level on; Enable turns
// cloud save on and closes it in one press.
TEST_F(FlowScreens, CloudSavePromptAfterALevelLoadAndEnableTurnsCloudSaveOn) {
    DB_CloudSaveSettings* cloud = DB_CloudSaveSettings::E_Default();
    cloud->SetIsCloudSaveOn(false);
    cloud->SetPromptFirstLevel(1);
    StartRun();
    FinishAndWaitFor<UIScreenFail>(LevelManager::eFinishState::Lose);
    Tap(UIScreenFail::Instance(), "Container/ButtonRetry");
    UIPopupCloudSavePrompt* prompt = UIPopupCloudSavePrompt::Instance();
    ASSERT_TRUE(StepUntil([prompt] { return prompt->IsVisible(); }, 1200));
    Tap(prompt, "Container/Panel/ButtonEnable");
    EXPECT_TRUE(cloud->IsCloudSaveOn());
    ASSERT_TRUE(StepUntil([prompt] { return !prompt->IsVisible(); }));
}

// A level count held at the largest int is past any first prompt level: the prompt still comes.
TEST_F(FlowScreens, CloudSavePromptComesAtALevelCountHeldAtTheLargestInt) {
    DB_CloudSaveSettings* cloud = DB_CloudSaveSettings::E_Default();
    cloud->SetIsCloudSaveOn(false);
    cloud->SetPromptFirstLevel(5);
    DB_PlayerProgress::E_Default()->SetActualLevelIndex(INT_MAX);
    StartRun();
    FinishAndWaitFor<UIScreenFail>(LevelManager::eFinishState::Lose);
    Tap(UIScreenFail::Instance(), "Container/ButtonRetry");
    UIPopupCloudSavePrompt* prompt = UIPopupCloudSavePrompt::Instance();
    ASSERT_TRUE(StepUntil([prompt] { return prompt->IsVisible(); }, 1200));
    EXPECT_EQ(cloud->LastPromptActualLevel(), INT_MAX);
}

// Every popup's object disabled and enabled again keeps each of its buttons' handlers, once; the
// cloud-save prompt's own Enable then still turns cloud save on.
TEST_F(FlowScreens, APopupEnabledAgainKeepsEachButtonsHandlersOnce) {
    using Vexa::UI::Core::Components::Button::UIButton;
    using Vexa::UI::Core::Components::Element::UIElement;
    std::vector<engine::GameObject*> popups;
    for (UIElement* element : engine::SceneManager::FindObjectsByType<UIElement>(true)) {
        engine::GameObject* root = element->gameObject();
        if (root->name().rfind("UIPop", 0) == 0 && root->activeSelf() &&
            std::find(popups.begin(), popups.end(), root) == popups.end())
            popups.push_back(root);
    }
    EXPECT_GE(popups.size(), 5u);
    for (engine::GameObject* root : popups) {
        std::vector<std::pair<UIButton*, std::size_t>> handlers;
        for (UIButton* button : root->GetComponentsInChildren<UIButton>(true))
            handlers.emplace_back(button, button->OnClickedEvent.Count());
        root->SetActive(false);
        root->SetActive(true);
        for (const auto& [button, count] : handlers)
            EXPECT_EQ(button->OnClickedEvent.Count(), count) << root->name() << " / " << button->gameObject()->name();
    }

    DB_CloudSaveSettings* cloud = DB_CloudSaveSettings::E_Default();
    cloud->SetIsCloudSaveOn(false);
    UIPopupCloudSavePrompt* prompt = UIPopupCloudSavePrompt::Instance();
    prompt->Show(true);
    h.StepSeconds(0.6f);
    Tap(prompt, "Container/Panel/ButtonEnable");
    EXPECT_TRUE(cloud->IsCloudSaveOn());
    ASSERT_TRUE(StepUntil([prompt] { return !prompt->IsVisible(); }));
}

// The load after a prestige belongs to its presentation: the cloud-save prompt due then waits
// for the next load, as the offer popups do.
TEST_F(FlowScreens, TheCloudSavePromptWaitsOutTheLevelLoadAfterAPrestige) {
    DB_CloudSaveSettings* cloud = DB_CloudSaveSettings::E_Default();
    cloud->SetIsCloudSaveOn(false);
    cloud->SetPromptFirstLevel(1);
    auto* presentation = engine::SceneManager::FindFirstObjectByType<PrestigeAnimationHelper>(true);
    ASSERT_NE(presentation, nullptr);
    // Only the flag: its animated reset would reload the level once more.
    presentation->playPresentationOnLoad = false;
    UIPopupCloudSavePrompt* prompt = UIPopupCloudSavePrompt::Instance();

    DB_PlayerProgress::E_Default()->SetPrestigeUpgraded(true);
    StartRun();  // Play loads the level
    h.StepSeconds(2.f);
    EXPECT_FALSE(DB_PlayerProgress::E_Default()->PrestigeUpgraded()) << "the presentation took the load";
    EXPECT_FALSE(prompt->IsVisible());
    EXPECT_LT(cloud->LastPromptActualLevel(), 0);

    FinishAndWaitFor<UIScreenFail>(LevelManager::eFinishState::Lose);
    Tap(UIScreenFail::Instance(), "Container/ButtonRetry");
    ASSERT_TRUE(StepUntil([prompt] { return prompt->IsVisible(); }, 1200));
    EXPECT_EQ(cloud->LastPromptActualLevel(), ActualLevel());
}

}  // namespace

namespace {

// The tabs change the main page; a show on a page past the last keeps the current one.
// No two buttons of a main-screen page, or of a page and the screen's own bar, cover each other,
// counting the ones that show only later (blessings, funds, passes, offers): a tap on one would
// reach the other. A page's panels and popups lie over its buttons on purpose; the bar lies over
// them too, so it may cover none of theirs.
TEST_F(FlowScreens, NoTwoButtonsOfTheMainScreenCoverEachOther) {
    using Vexa::UI::Core::Components::Button::UIButton;
    UIScreenMain* main = UIScreenMain::Instance();
    struct Placed {
        UIButton* button;
        glm::vec2 low, high;
        int page;                    // -1: the screen's own, over every page
        engine::Transform* overlay;  // the panel or popup of the page it lies in, if any
    };
    std::vector<Placed> placed;
    const auto pageOf = [main](engine::Transform* t) {
        const auto& pages = main->paginationSystem->pages;
        for (std::size_t i = 0; i < pages.size(); ++i)
            if (pages[i] && t->IsChildOf(pages[i]->transform())) return static_cast<int>(i);
        return -1;
    };
    const auto overlayOf = [main](engine::Transform* t) -> engine::Transform* {
        const auto& pages = main->paginationSystem->pages;
        for (engine::Transform* up = t->parent(); up != nullptr && up != main->transform(); up = up->parent()) {
            const bool isPage =
                std::any_of(pages.begin(), pages.end(), [up](const auto& p) { return p && p->transform() == up; });
            if (isPage) return nullptr;
            if (!up->gameObject()->activeSelf() ||
                up->gameObject()->GetComponent<Vexa::UI::Core::Components::Element::UIElement>() != nullptr)
                return up;
        }
        return nullptr;
    };
    for (UIButton* button : main->GetComponentsInChildren<UIButton>(true)) {
        const auto corners = static_cast<engine::RectTransform*>(button->transform())->GetWorldCorners();
        placed.push_back({button, glm::vec2(corners[0]), glm::vec2(corners[2]), pageOf(button->transform()),
                          overlayOf(button->transform())});
    }
    const auto path = [main](engine::Transform* t) {
        std::string p;
        for (; t != nullptr && t != main->transform(); t = t->parent()) p = "/" + t->gameObject()->name() + p;
        return p;
    };
    for (std::size_t i = 0; i < placed.size(); ++i) {
        for (std::size_t j = i + 1; j < placed.size(); ++j) {
            const Placed& a = placed[i];
            const Placed& b = placed[j];
            if (a.page != b.page && a.page != -1 && b.page != -1) continue;
            if (a.page == b.page && a.page != -1 && a.overlay != b.overlay) continue;
            engine::Transform* ta = a.button->transform();
            engine::Transform* tb = b.button->transform();
            if (ta->IsChildOf(tb) || tb->IsChildOf(ta)) continue;
            const bool overlap = a.low.x < b.high.x && b.low.x < a.high.x && a.low.y < b.high.y && b.low.y < a.high.y;
            EXPECT_FALSE(overlap) << path(ta) << " covers " << path(tb);
        }
    }
}

// Every button the main screen shows at the start takes a tap at its centre: nothing on another
// canvas (the slot bar, the equipment bar) lies over it.
TEST_F(FlowScreens, EveryShownMainScreenButtonTakesATapAtItsCentre) {
    using Vexa::UI::Core::Components::Button::UIButton;
    UIScreenMain* main = UIScreenMain::Instance();
    int checked = 0;
    for (UIButton* button : main->GetComponentsInChildren<UIButton>(false)) {
        // A button whose face is hidden shows nothing to tap.
        const auto* face = button->GetComponent<engine::Image>();
        if (face == nullptr || !face->raycastTarget() || !face->enabled()) continue;
        auto* rect = static_cast<engine::RectTransform*>(button->transform());
        const auto corners = rect->GetWorldCorners();
        const glm::vec2 centre = (glm::vec2(corners[0]) + glm::vec2(corners[2])) * 0.5f;
        const engine::RaycastResult hit = engine::GraphicRaycaster::RaycastTop(centre);
        ASSERT_NE(hit.gameObject, nullptr) << button->gameObject()->name();
        EXPECT_TRUE(hit.gameObject->transform()->IsChildOf(rect))
            << button->gameObject()->name() << " lies under " << hit.gameObject->name();
        ++checked;
    }
    EXPECT_GT(checked, 5);
}

// Every popup button of the stages page reports its tap under its own name, before its popup
// opens or its toast says why not (the prestige button still locked here).
TEST_F(FlowScreens, EachStagesPageButtonCountsItsTapUnderItsName) {
    using namespace Vexa::Game::UI::Popups;
    // Past the first level, where the skills button shows.
    DB_PlayerProgress::E_Default()->SetCurrentLevelIndex(2);
    DB_PlayerProgress::E_Default()->SetActualLevelIndex(2);
    UIScreenMain::Instance()->Show(0, false);
    h.Step(30);
    struct Entry {
        const char* button;
        const char* name;
        std::function<void()> close;
    };
    const auto hide = [](auto* popup) {
        if (popup != nullptr) popup->Hide(false);
    };
    const std::vector<Entry> entries = {
        {"ButtonEraInfo", "era_info", [&] { hide(EraInfo::UIPopupEraInfo::Instance()); }},
        {"ButtonEraUpgrade", "era_upgrade", [&] { hide(Upgrade::UIPopupUpgrade::Instance()); }},
        {"ButtonSkills", "skills", [&] { hide(SkillUpgrade::UIPopUpSkillUpgrade::Instance()); }},
        {"ButtonEraOffer", "era_offer", [&] { hide(Offers::UIPopUpEraOffer::Instance()); }},
        {"ButtonPrestige", "prestige_upgrade", [] {}},
    };
    for (const Entry& entry : entries) {
        const std::size_t before = sdk::ProductAnalytics::Events("button_click").size();
        Tap(UIScreenMain::Instance(), std::string("Container/Pagination/UIPageStages/Container/") + entry.button);
        const auto clicks = sdk::ProductAnalytics::Events("button_click");
        ASSERT_EQ(clicks.size(), before + 1) << entry.button;
        EXPECT_EQ(clicks.back()["button_name"], entry.name) << entry.button;
        entry.close();
        h.StepSeconds(0.6f);
    }
}

TEST_F(FlowScreens, MainScreenTabsChangePagesAndAShowPastTheLastPageKeepsTheCurrentOne) {
    using Vexa::UI::Core::Components::Pagination::UIPaginationButton;
    UIScreenMain* main = UIScreenMain::Instance();
    auto tab = [main](const char* name) {
        return main->transform()->Find(std::string("Container/") + name)->GetComponent<UIPaginationButton>();
    };
    // The current page's tab shows its current look and takes no press; the others show theirs.
    auto expectCurrent = [&](const char* current, const char* other) {
        ASSERT_NE(tab(current), nullptr);
        ASSERT_NE(tab(other), nullptr);
        EXPECT_EQ(tab(current)->ButtonState, UIPaginationButton::eButtonState::Current) << current;
        EXPECT_TRUE(tab(current)->CurrentState->Container->activeSelf()) << current;
        EXPECT_FALSE(tab(current)->OtherState->Container->activeSelf()) << current;
        EXPECT_FALSE(tab(current)->IsInteractable()) << current;
        EXPECT_EQ(tab(other)->ButtonState, UIPaginationButton::eButtonState::Other) << other;
        EXPECT_TRUE(tab(other)->OtherState->Container->activeSelf()) << other;
        EXPECT_TRUE(tab(other)->IsInteractable()) << other;
    };
    expectCurrent("TabStages", "TabShop");
    EXPECT_EQ(main->paginationSystem->paginationButtons.size(), main->paginationSystem->pages.size());

    Tap(main, "Container/TabShop");
    h.Step(30);
    EXPECT_EQ(main->paginationSystem->CurrentPageIndex(), 1);
    expectCurrent("TabShop", "TabStages");
    Tap(main, "Container/TabShop");
    h.Step(30);
    EXPECT_EQ(main->paginationSystem->CurrentPageIndex(), 1);
    EXPECT_FALSE(main->IsMainPageActive());
    EXPECT_NE(main->GetStagesPage(), nullptr);

    main->Show(5, false);
    h.Step(2);
    EXPECT_EQ(main->paginationSystem->CurrentPageIndex(), 1);
    main->Show(0, false);
    h.Step(2);
    EXPECT_TRUE(main->IsMainPageActive());
    EXPECT_TRUE(main->transform()
                    ->Find("Container/Pagination/UIPageStages/Container/ButtonPlay")
                    ->gameObject()
                    ->activeInHierarchy());
}

}  // namespace

namespace {

// The complete screen's double: in the free phase a rewarded ad pays the run's coin and gem
// tallies again and counts against the window; in the paid phase a press charges the price
// instead of showing an ad. Either way it pays once however often the button is pressed, and
// the window's count survives a restart.
TEST_F(FlowScreens, TheDoubleRewardPaysOnceByAdOrByPriceAndTheWindowIsSaved) {
    DB_DoubleRewardSettings* gate = DB_DoubleRewardSettings::E_Default();
    ASSERT_NE(gate, nullptr);
    ASSERT_EQ(gate->PriceCurrency(), DB_Currency::E_Diamond());
    struct Case {
        const char* what;
        int usedBefore;         // ad-paid doubles already used in a running window
        std::int64_t diamonds;  // balance before the double
        bool paid;
        std::int64_t diamondsAfter;
        int usedAfter;
    };
    const int price = gate->Price();
    const int quota = gate->FreeAdsBeforeCooldown();
    const Case cases[] = {
        {"free: a rewarded ad", 0, 5, false, 5 + 40, 1},
        {"paid: the price instead of an ad", quota, 100, true, 100 - price + 40, quota},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        gate->SetFreeAdsUsed(c.usedBefore);
        gate->SetCoolDownEndTime(c.usedBefore > 0 ? engine::DateTime::Now().AddHours(2) : engine::DateTime::MinValue);
        WalletManager::Instance()->SetBalance(DB_Currency::E_Diamond(), c.diamonds);
        StartRun();
        LevelManager::Instance()->AddLevelGainedCoin(120);
        LevelManager::Instance()->AddLevelGainedGem(40);
        FinishAndWaitFor<UIScreenComplete>(LevelManager::eFinishState::Win);
        UIScreenComplete* screen = UIScreenComplete::Instance();
        ASSERT_TRUE(StepUntil([screen] { return screen->btnWatchAd->gameObject()->activeInHierarchy(); }));
        EXPECT_TRUE(screen->btnWatchAd->interactable());
        EXPECT_TRUE(screen->btnNoThanks->gameObject()->activeInHierarchy()) << "also after the last show's double";
        EXPECT_EQ(screen->txt_rewardedPrice->gameObject()->activeSelf(), c.paid);
        if (c.paid) {
            EXPECT_EQ(screen->txt_rewardedPrice->text(), std::to_string(price));
            EXPECT_EQ(screen->txtWatchAdHint->text(), "Free in 1h 59m \u2014 " + std::to_string(price) + " Diamond");
        } else {
            EXPECT_EQ(screen->rewardedAdPurchaseLimitText->text(), std::to_string(quota));
        }

        const std::int64_t cash = Balance(DB_Currency::E_Cash());
        const int ads = sdk::AdMediation::CountCalls("show_rewarded");
        const int interstitialAsks = InterstitialAttempts();
        for (int i = 0; i < 3; ++i) {
            engine::Input::scripted().Tap(
                static_cast<engine::RectTransform*>(screen->transform()->Find("Container/ButtonWatchAd")));
            h.Step(2);
        }
        EXPECT_EQ(screen->transform()->Find("Container/Rewards2/Coin/Amount")->GetComponent<engine::Text>()->text(),
                  "240")
            << "the doubled amount shows";
        ASSERT_TRUE(StepUntil([] { return InMainMenu() && !UIScreenLevelTransition::Instance()->IsVisible(); }, 1200));
        EXPECT_EQ(Balance(DB_Currency::E_Cash()), cash + 120);
        EXPECT_EQ(Balance(DB_Currency::E_Diamond()), c.diamondsAfter);
        EXPECT_EQ(sdk::AdMediation::CountCalls("show_rewarded"), ads + (c.paid ? 0 : 1));
        EXPECT_EQ(InterstitialAttempts(), interstitialAsks + (c.paid ? 1 : 0))
            << "an ad-paid double skips the interstitial, a paid one allows it";
        EXPECT_EQ(gate->FreeAdsUsed(), c.usedAfter);
    }

    const engine::DateTime windowEnd = gate->CoolDownEndTime();
    engine::Application::NotifyQuitting();
    h.Restart();
    Boot();
    EXPECT_EQ(DB_DoubleRewardSettings::E_Default()->FreeAdsUsed(), quota);
    EXPECT_EQ(DB_DoubleRewardSettings::E_Default()->CoolDownEndTime(), windowEnd);
}

// A double-reward ad closed before its reward gives No Thanks back, so the screen never traps the
// player; an attribution file that cannot be written (a full disk) costs the ad nothing.
TEST_F(FlowScreens, ADoubleRewardAdThatPaysNothingLeavesAWayOnAndAFailedFunnelWriteStillPays) {
    struct Case {
        const char* what;
        bool skip;              // the ad closes before its reward
        bool unwritableFunnel;  // the attribution file cannot be replaced
        std::int64_t doubled;   // Cash the double adds
    };
    const Case cases[] = {
        {"a skipped ad", true, false, 0},
        {"a reward with the funnel file unwritable", false, true, 120},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        DB_DoubleRewardSettings* gate = DB_DoubleRewardSettings::E_Default();
        gate->SetFreeAdsUsed(0);
        gate->SetCoolDownEndTime(engine::DateTime::MinValue);
        for (const char* unit : {"vexa-drd-rewarded-main", "vexa-drd-rewarded-backup"}) {
            sdk::AdUnitScript script;
            script.GrantReward = !c.skip;
            sdk::AdMediation::SetUnitScript(unit, script);
        }
        const std::filesystem::path blocked = h.dataFolder() / ("AdjustTracking.json.tmp-" + std::to_string(getpid()));
        if (c.unwritableFunnel) std::filesystem::create_directories(blocked / "in-the-way");
        UIScreenComplete* screen = WinToAPressableDouble(120, 0);
        ASSERT_NE(screen, nullptr);
        const std::int64_t cash = Balance(DB_Currency::E_Cash());
        Tap(screen, "Container/ButtonWatchAd");
        if (c.skip) {
            // The close, then the grace a late reward has: No Thanks is back and takes the press.
            ASSERT_TRUE(StepUntil(
                [screen] {
                    return screen->btnNoThanks->gameObject()->activeInHierarchy() &&
                           screen->btnNoThanks->interactable();
                },
                600));
            EXPECT_EQ(Balance(DB_Currency::E_Cash()), cash);
            Tap(screen, "Container/ButtonNoThanks");
        }
        ASSERT_TRUE(StepUntil([] { return InMainMenu() && !UIScreenLevelTransition::Instance()->IsVisible(); }, 1200));
        EXPECT_EQ(Balance(DB_Currency::E_Cash()), cash + c.doubled);
        EXPECT_EQ(log.Contains("Failed to save AdjustTracking.json"), c.unwritableFunnel);
        log.Clear();
        std::filesystem::remove_all(blocked);
    }
}

// In the paid phase without the price the button shows the price but takes no press; it opens
// once the balance reaches the price while the screen is up.
TEST_F(FlowScreens, APaidDoubleWaitsForThePriceAndPaysNothingBefore) {
    DB_DoubleRewardSettings* gate = DB_DoubleRewardSettings::E_Default();
    gate->SetFreeAdsUsed(gate->FreeAdsBeforeCooldown());
    gate->SetCoolDownEndTime(engine::DateTime::Now().AddHours(2));
    WalletManager::Instance()->SetBalance(DB_Currency::E_Diamond(), gate->Price() - 1);
    StartRun();
    LevelManager::Instance()->AddLevelGainedCoin(120);
    FinishAndWaitFor<UIScreenComplete>(LevelManager::eFinishState::Win);
    UIScreenComplete* screen = UIScreenComplete::Instance();
    ASSERT_TRUE(StepUntil([screen] { return screen->btnWatchAd->gameObject()->activeInHierarchy(); }));
    EXPECT_FALSE(screen->btnWatchAd->interactable());
    const std::int64_t cash = Balance(DB_Currency::E_Cash());
    Tap(screen, "Container/ButtonWatchAd");
    EXPECT_EQ(Balance(DB_Currency::E_Cash()), cash);
    EXPECT_EQ(Balance(DB_Currency::E_Diamond()), gate->Price() - 1);

    WalletManager::Instance()->SetBalance(DB_Currency::E_Diamond(), gate->Price());
    h.StepSeconds(0.6f);
    EXPECT_TRUE(screen->btnWatchAd->interactable());
    Tap(screen, "Container/ButtonWatchAd");
    EXPECT_EQ(Balance(DB_Currency::E_Cash()), cash + 120);
    EXPECT_EQ(Balance(DB_Currency::E_Diamond()), 0);
}

// The watch button pays what it shows. The paid phase's cooldown runs through the tap, ends while
// the screen stands open, or ends in the tap's frame: once it has ended the button shows the ad's
// free watch in place of the price, and no press takes the price.
TEST_F(FlowScreens, TheDoubleRewardButtonPaysWhatItShowsWhenTheCooldownEndsOnScreen) {
    DB_DoubleRewardSettings* gate = DB_DoubleRewardSettings::E_Default();
    const int price = gate->Price();
    const int quota = gate->FreeAdsBeforeCooldown();
    ASSERT_GT(quota, 0);
    struct Case {
        const char* what;
        double endsInSeconds;  // from the button's showing; < 0 ends it just before the tap
        float waitSeconds;     // the screen stands open this long before the tap
        bool paysPrice;
    };
    const Case cases[] = {
        {"cooldown running through the tap", 7200.0, 5.f, true},
        {"cooldown ending with the screen open", 2.0, 5.f, false},
        {"cooldown ending in the tap's frame", -1.0, 0.f, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        gate->SetFreeAdsUsed(quota);
        gate->SetCoolDownEndTime(engine::DateTime::Now().AddHours(2));
        WalletManager::Instance()->SetBalance(DB_Currency::E_Diamond(), 100);
        UIScreenComplete* screen = WinToAPressableDouble(120, 0);
        ASSERT_NE(screen, nullptr);
        ASSERT_TRUE(screen->txt_rewardedPrice->gameObject()->activeSelf());
        ASSERT_EQ(screen->txt_rewardedPrice->text(), std::to_string(price));
        if (c.endsInSeconds > 0) gate->SetCoolDownEndTime(engine::DateTime::Now().AddSeconds(c.endsInSeconds));
        h.StepSeconds(c.waitSeconds);
        if (c.endsInSeconds < 0) gate->SetCoolDownEndTime(engine::DateTime::Now().AddSeconds(c.endsInSeconds));
        if (!c.paysPrice && c.waitSeconds > 0.f) {
            EXPECT_FALSE(screen->txt_rewardedPrice->gameObject()->activeSelf()) << "the ended cooldown redraws";
            EXPECT_EQ(screen->rewardedAdPurchaseLimitText->text(), std::to_string(quota));
        }
        const std::int64_t cash = Balance(DB_Currency::E_Cash());
        const int ads = sdk::AdMediation::CountCalls("show_rewarded");
        Tap(screen, "Container/ButtonWatchAd");
        EXPECT_EQ(Balance(DB_Currency::E_Diamond()), c.paysPrice ? 100 - price : 100);
        EXPECT_EQ(screen->txt_rewardedPrice->gameObject()->activeSelf(), c.paysPrice);
        // A press that met the redraw watched nothing; the next one watches the shown ad.
        if (!c.paysPrice && sdk::AdMediation::CountCalls("show_rewarded") == ads) {
            EXPECT_EQ(Balance(DB_Currency::E_Cash()), cash);
            Tap(screen, "Container/ButtonWatchAd");
        }
        ASSERT_TRUE(StepUntil([] { return InMainMenu() && !UIScreenLevelTransition::Instance()->IsVisible(); }, 1200));
        EXPECT_EQ(Balance(DB_Currency::E_Cash()), cash + 120);
        EXPECT_EQ(Balance(DB_Currency::E_Diamond()), c.paysPrice ? 100 - price : 100);
        EXPECT_EQ(sdk::AdMediation::CountCalls("show_rewarded"), ads + (c.paysPrice ? 0 : 1));
        EXPECT_EQ(gate->FreeAdsUsed(), c.paysPrice ? quota : 1);
    }
}

// Tallies past half the 64-bit range: the double's animation shows the doubled amounts held at the
// limit, never a wrapped negative number.
TEST_F(FlowScreens, TheDoubledAmountsPastHalfTheRangeShowTheLimit) {
    constexpr std::int64_t kHalf = std::numeric_limits<std::int64_t>::max() / 2 + 1;
    UIScreenComplete* screen = WinToAPressableDouble(kHalf, kHalf + 7);
    ASSERT_NE(screen, nullptr);
    Tap(screen, "Container/ButtonWatchAd");
    engine::Text* coin = screen->transform()->Find("Container/Rewards2/Coin/Amount")->GetComponent<engine::Text>();
    engine::Text* gem = screen->transform()->Find("Container/Rewards2/Gem/Amount")->GetComponent<engine::Text>();
    const std::string max = std::to_string(std::numeric_limits<std::int64_t>::max());
    ASSERT_TRUE(StepUntil([coin] { return coin->color() == glm::vec4(0.f, 1.f, 0.f, 1.f); }, 600));
    EXPECT_EQ(coin->text(), max);
    EXPECT_EQ(gem->text(), max);
}

// A double whose Cash or Diamond has no wallet row is refused with an error before an ad is shown
// or the price charged, and leaves the window's count alone; No Thanks still takes the player on.
// Walked for each currency the double pays, on the ad path and on the paid path.
TEST_F(FlowScreens, ADoubleWithoutAWalletRowSpendsNoAdAndNoPrice) {
    DB_DoubleRewardSettings* gate = DB_DoubleRewardSettings::E_Default();
    ASSERT_NE(gate, nullptr);
    ASSERT_EQ(gate->PriceCurrency(), DB_Currency::E_Diamond());
    for (const bool paid : {false, true})
        for (DB_Currency* missing : {DB_Currency::E_Cash(), DB_Currency::E_Diamond()}) {
            SCOPED_TRACE(std::string(paid ? "paid" : "ad") + " without " + missing->name());
            gate->SetFreeAdsUsed(paid ? gate->FreeAdsBeforeCooldown() : 0);
            gate->SetCoolDownEndTime(paid ? engine::DateTime::Now().AddHours(2) : engine::DateTime::MinValue);
            WalletManager::Instance()->SetBalance(DB_Currency::E_Diamond(), 500);
            UIScreenComplete* screen = WinToAPressableDouble(120, 40);
            ASSERT_NE(screen, nullptr);
            const std::int64_t cash = Balance(DB_Currency::E_Cash());
            const int ads = sdk::AdMediation::CountCalls("show_rewarded");
            const int used = gate->FreeAdsUsed();
            const engine::DateTime windowEnd = gate->CoolDownEndTime();
            DB_CurrencyBalance* row = WalletManager::Instance()->GetBalance(missing);
            log.Clear();
            row->SetCurrency(nullptr);
            Tap(screen, "Container/ButtonWatchAd");
            h.StepSeconds(1.f);
            row->SetCurrency(missing);
            EXPECT_TRUE(log.Contains("No wallet row for " + missing->name()));
            EXPECT_EQ(sdk::AdMediation::CountCalls("show_rewarded"), ads);
            EXPECT_EQ(Balance(DB_Currency::E_Cash()), cash);
            EXPECT_EQ(Balance(DB_Currency::E_Diamond()), 500);
            EXPECT_EQ(gate->FreeAdsUsed(), used);
            EXPECT_EQ(gate->CoolDownEndTime(), windowEnd);

            Tap(screen, "Container/ButtonNoThanks");
            ASSERT_TRUE(
                StepUntil([] { return InMainMenu() && !UIScreenLevelTransition::Instance()->IsVisible(); }, 1200));
            EXPECT_EQ(Balance(DB_Currency::E_Cash()), cash);
        }
}

}  // namespace

namespace {

using Vexa::Game::Helpers::EnergyAlertDot;
using Vexa::Game::Helpers::WeaponAnimHelper;

// The energy button's dot shows while the free pack can still be claimed; it checks again at
// every level load.
TEST_F(FlowScreens, TheEnergyDotShowsWhileTheFreePackCanBeClaimed) {
    // The energy button shows from the second level on.
    StartRun();
    FinishAndWaitFor<UIScreenComplete>(LevelManager::eFinishState::Win);
    Tap(UIScreenComplete::Instance(), "Container/ButtonNoThanks");
    ASSERT_TRUE(StepUntil([] { return InMainMenu() && !UIScreenLevelTransition::Instance()->IsVisible(); }, 1200));
    engine::Transform* button =
        UIScreenMain::Instance()->transform()->Find("Container/TopBar/ResourceBarEnergy/Container/ButtonAdd");
    ASSERT_NE(button, nullptr);
    auto* dot = button->GetComponent<EnergyAlertDot>();
    ASSERT_NE(dot, nullptr);
    engine::GameObject* shown = button->Find("AlertDot")->gameObject();
    EXPECT_TRUE(shown->activeSelf()) << "nothing claimed yet";

    DB_ShopItem* item = DB_ShopItem::GetEntity(std::string_view("Energy Free"));
    ASSERT_NE(item, nullptr);
    DB_ShopPurchasedItems* claims = DB_ShopPurchasedItems::NewEntity();
    claims->SetItem(item);
    struct Case {
        const char* what;
        int claimed, paidLimit, freeLimit;
        std::string itemName;
        bool active;
        const char* warning;
    };
    const Case cases[] = {
        {"claimed up to the limit", 3, 3, 0, "Energy Free", false, nullptr},
        {"one free claim left", 3, 3, 1, "Energy Free", true, nullptr},
        {"no limits at all", 9, 0, 0, "Energy Free", true, nullptr},
        {"an item the section lacks", 0, 3, 0, "Energy Gift", false,
         "[EnergyAlertDot] Could not find 'Energy Gift' shop item in 'Energy Packs' shop."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        claims->SetPurchasedAmount(c.claimed);
        item->SetPurchaseLimit(c.paidLimit);
        item->SetFreePurchaseLimit(c.freeLimit);
        dot->shopItemName = c.itemName;
        Vexa::Core::Managers::EventManager::TriggerEvent(DB_EventBus::E_OnLevelLoad());
        EXPECT_EQ(shown->activeSelf(), c.active);
        if (c.warning) {
            EXPECT_TRUE(log.Contains(c.warning));
        }
    }
}

// Each weapon slot of the run's bar shows its weapon's picture in the frame of its rarity; the
// road carries no bar that nothing fills: the zone's experience fills the rarity bar, and the
// evolver slider shows its water in a colour of its own, below the squad.
TEST_F(FlowScreens, TheRunsWeaponSlotsShowTheirWeaponsAndNoEmptyBarCrossesTheRoad) {
    StartRun();
    h.Step(10);
    engine::GameObject* canvas = nullptr;
    for (engine::Canvas* c : engine::SceneManager::FindObjectsByType<engine::Canvas>(true))
        if (c->gameObject()->name() == "Canvas Run") canvas = c->gameObject();
    ASSERT_NE(canvas, nullptr);
    engine::Transform* holder = canvas->transform()->Find("WeaponSlots/Slot 0/Img");
    ASSERT_NE(holder, nullptr);
    ASSERT_EQ(holder->childCount(), 1) << "the first slot holds the squad's weapon";
    auto* frame = holder->GetChild(0)->GetComponent<Vexa::Game::UI::Frames::UIFrameWeapon>();
    ASSERT_NE(frame, nullptr);
    ASSERT_NE(frame->Entity(), nullptr) << "the slot's frame was never set up";
    ASSERT_NE(frame->imgIcon->sprite(), nullptr) << "the slot shows no weapon";
    EXPECT_EQ(frame->imgIcon->sprite(), frame->Entity()->Weapon()->DefaultIcon());

    engine::Transform* run = UIScreenGame::Instance()->transform();
    EXPECT_EQ(run->Find("Container/CleaningZoneXPBar"), nullptr);
    engine::Transform* evolver = run->Find("Container/Center/WaterJetEvolverSlider");
    ASSERT_NE(evolver, nullptr);
    ASSERT_TRUE(evolver->gameObject()->activeInHierarchy());
    const glm::vec4 track = evolver->Find("Container")->GetComponent<engine::Image>()->color();
    const glm::vec4 water = evolver->Find("Container/Fill")->GetComponent<engine::Image>()->color();
    EXPECT_GT(glm::length(glm::vec3(water) - glm::vec3(track)), 0.3f) << "the fill cannot be told from its track";
    const auto corners = static_cast<engine::RectTransform*>(evolver)->GetWorldCorners();
    EXPECT_LT(corners[2].y, 500.f) << "the slider lies across the road ahead of the squad";
    EXPECT_GT(corners[0].y, 370.f) << "the slider lies over the weapon slots";
}

// The skills popup lists every skill as a card: its name, its picture and its value; a skill of
// a later era is dimmed under where it unlocks.
TEST_F(FlowScreens, TheSkillsPopupsCardsShowNameIconValueAndLock) {
    using Vexa::Game::Components::Player::Progress::SkillProgressUnlock;
    DB_PlayerProgress::E_Default()->SetActualLevelIndex(3);
    UIScreenMain::Instance()->paginationSystem->GoToPage(1);
    h.Step(30);
    UIScreenMain::Instance()->paginationSystem->GoToPage(0);
    h.Step(30);
    Tap(UIScreenMain::Instance(), "Container/Pagination/UIPageStages/Container/ButtonSkills");
    auto* popup = Vexa::Game::UI::Popups::SkillUpgrade::UIPopUpSkillUpgrade::Instance();
    ASSERT_TRUE(StepUntil([popup] { return popup->IsVisible(); }, 120));
    engine::Transform* cards = popup->bottomSkillsContent.get();
    ASSERT_NE(cards, nullptr);
    ASSERT_EQ(cards->childCount(), DB_SkillsPassive::CountEntities() + DB_SkillsActive::CountEntities());
    int locked = 0;
    for (int i = 0; i < cards->childCount(); ++i) {
        engine::Transform* card = cards->GetChild(i);
        const auto* skill = card->GetComponent<SkillCard>();
        ASSERT_NE(skill, nullptr);
        DB_ViewSkills* row = skill->SkillEntity();
        ASSERT_NE(row, nullptr);
        const auto text = [card](const char* path) -> std::string {
            engine::Transform* t = card->Find(path);
            return t != nullptr ? t->GetComponent<engine::Text>()->text() : "<no " + std::string(path) + ">";
        };
        EXPECT_EQ(text("Name"), row->name());
        const auto* icon = card->Find("Icon") != nullptr ? card->Find("Icon")->GetComponent<engine::Image>() : nullptr;
        ASSERT_NE(icon, nullptr) << row->name();
        EXPECT_NE(icon->sprite(), nullptr) << row->name() << " has no picture";
        if (auto* passive = dynamic_cast<DB_SkillsPassive*>(row)) {
            EXPECT_EQ(text("UnlockedContent/Value"), SkillCard::FormatValue(passive->Value(), passive->EffectType()));
        }
        const bool unlocked = SkillProgressUnlock::IsViewSkillUnlockedForCurrentProgress(row);
        EXPECT_EQ(card->Find("LockedContent")->gameObject()->activeSelf(), !unlocked) << row->name();
        EXPECT_EQ(card->Find("UnlockedContent")->gameObject()->activeSelf(), unlocked) << row->name();
        if (!unlocked) {
            ++locked;
            EXPECT_EQ(text("LockedContent/LockedText"), SkillProgressUnlock::GetLockedSkillUnlockDescription(row));
        }
    }
    EXPECT_GT(locked, 0) << "the first era keeps later skills locked";
}

// The run screen borrows the evolver slider from the main screen's centre and gives it back;
// the era button shows the era's sprite.
TEST_F(FlowScreens, TheRunScreenBorrowsTheEvolverSliderAndGivesItBack) {
    engine::Transform* slider = UIScreenMain::Instance()->Center()->Find("WaterJetEvolverSlider");
    ASSERT_NE(slider, nullptr);
    StartRun();
    EXPECT_EQ(slider->parent(), UIScreenGame::Instance()->transform()->Find("Container/Center"));
    FinishAndWaitFor<UIScreenFail>(LevelManager::eFinishState::Lose);
    EXPECT_EQ(slider->parent(), UIScreenMain::Instance()->Center());
    EXPECT_FALSE(log.Contains("waterJetEvolverSliderWaterJet is null"));

    const auto* icon = UIScreenMain::Instance()
                           ->transform()
                           ->Find("Container/Pagination/UIPageStages/Container/ButtonEraInfo/EraIcon")
                           ->GetComponent<engine::Image>();
    ASSERT_NE(icon->sprite(), nullptr);
    EXPECT_EQ(icon->sprite()->name, "era_stone");
}

// The era info popup shows what the last era change brought: the era left and the current one,
// and a frame with the damage of each era's first weapon; reopening keeps one frame a holder.
TEST_F(FlowScreens, TheEraInfoPopupShowsTheEraLeftAndTheWeaponsOfBothEras) {
    const char* eraButton = "Container/Pagination/UIPageStages/Container/ButtonEraInfo";
    const auto text = [](const char* path) {
        return UIPopupEraInfoRoot()
            ->Find(std::string("Container/Panel/EraChange/") + path)
            ->GetComponent<engine::Text>()
            ->text();
    };
    const auto frames = [](const char* holder) {
        return UIPopupEraInfoRoot()->Find(std::string("Container/Panel/EraChange/") + holder)->childCount();
    };
    Tap(UIScreenMain::Instance(), eraButton);
    h.Step(2);
    EXPECT_EQ(text("Era2Text"), "Era 1 Stone");
    EXPECT_EQ(text("Era1Text"), "") << "the first era has none before it";
    EXPECT_EQ(frames("Weapon1"), 0);
    EXPECT_EQ(frames("Weapon2"), 1);
    EXPECT_EQ(text("Weapon1Damage"), "0");
    const std::string firstEraDamage = text("Weapon2Damage");
    EXPECT_NE(firstEraDamage, "0");
    ClosePopup();

    StartRun();
    FinishAndWaitFor<UIScreenEraComplete>(LevelManager::eFinishState::Win, true);
    Tap(UIScreenEraComplete::Instance(), "Container/ButtonContinue");
    ASSERT_TRUE(StepUntil([] { return InMainMenu() && !UIScreenLevelTransition::Instance()->IsVisible(); }, 1200));
    for (int open = 0; open < 2; ++open) {
        Tap(UIScreenMain::Instance(), eraButton);
        h.Step(2);
        EXPECT_EQ(text("Era1Text"), "Era 1 Stone");
        EXPECT_EQ(text("Era2Text"), "Era 2 Bronze");
        EXPECT_EQ(text("Weapon1Damage"), firstEraDamage);
        EXPECT_EQ(text("Weapon2Damage"), text("Weapon3Damage"));
        for (const char* holder : {"Weapon1", "Weapon2", "Weapon3"}) EXPECT_EQ(frames(holder), 1) << holder;
        ClosePopup();
    }
}

// The energy popup's pack cards stand side by side inside its panel: a tap on one never reaches
// its neighbour.
TEST_F(FlowScreens, TheEnergyPopupsPackCardsLieInsideThePanelAndApart) {
    WalletManager::Instance()->SetBalance(DB_Currency::E_Energy(), 0);
    Tap(UIScreenMain::Instance(), "Container/Pagination/UIPageStages/Container/ButtonPlay");
    h.Step(30);
    UIPopUpEnergy* popup = UIPopUpEnergy::Instance();
    ASSERT_TRUE(popup->IsVisible());
    auto* list = popup->gameObject()->GetComponent<Vexa::Game::UI::Screens::Shop::UIEnergyPackList>();
    ASSERT_NE(list, nullptr);
    ASSERT_GE(list->Cards().size(), 3u);
    const auto bounds = [](engine::Transform* t) {
        const auto corners = static_cast<engine::RectTransform*>(t)->GetWorldCorners();
        return std::pair{glm::vec2(corners[0]), glm::vec2(corners[2])};
    };
    const auto [panelLow, panelHigh] = bounds(popup->transform()->Find("Container/Panel"));
    const auto& cards = list->Cards();
    for (std::size_t i = 0; i < cards.size(); ++i) {
        const auto [low, high] = bounds(cards[i]->transform());
        EXPECT_TRUE(low.x >= panelLow.x && high.x <= panelHigh.x && low.y >= panelLow.y && high.y <= panelHigh.y)
            << cards[i]->gameObject()->name() << " leaves the panel";
        for (std::size_t j = i + 1; j < cards.size(); ++j) {
            const auto [otherLow, otherHigh] = bounds(cards[j]->transform());
            const bool overlap =
                low.x < otherHigh.x && otherLow.x < high.x && low.y < otherHigh.y && otherLow.y < high.y;
            EXPECT_FALSE(overlap) << cards[i]->gameObject()->name() << " covers " << cards[j]->gameObject()->name();
        }
    }
}

// The energy popup's packs sit in their category's layout, named after it and at scale 1.
TEST_F(FlowScreens, TheEnergyPopupsPacksSitInTheirCategorysNamedLayout) {
    WalletManager::Instance()->SetBalance(DB_Currency::E_Energy(), 0);
    Tap(UIScreenMain::Instance(), "Container/Pagination/UIPageStages/Container/ButtonPlay");
    h.Step(30);
    auto* list =
        UIPopUpEnergy::Instance()->gameObject()->GetComponent<Vexa::Game::UI::Screens::Shop::UIEnergyPackList>();
    ASSERT_NE(list, nullptr);
    engine::GameObject* layout = list->Layout();
    ASSERT_NE(layout, nullptr);
    EXPECT_EQ(layout->name(), "Layout_" + DB_Shop::E_EnergyPacks()->name());
    EXPECT_EQ(layout->transform()->localScale(), glm::vec3(1.f));
    ASSERT_FALSE(list->Cards().empty());
    for (const auto& card : list->Cards()) EXPECT_EQ(card->transform()->parent(), layout->transform());
}

// The GoToLevel debug option rebuilds the level and the main screen's label names it, as after a
// played level.
TEST_F(FlowScreens, GoToLevelShowsTheNewLevelOnTheMainScreen) {
    ASSERT_EQ(MainLevelText(), "Level 1");
    if (!Vexa::Game::DebugOptions::Current()) Vexa::Game::DebugOptions::Register();  // as vexa play does
    ASSERT_TRUE(sdk::DebugPanel::Set("Level", "3"));
    ASSERT_TRUE(sdk::DebugPanel::Run("GoToLevel"));
    ASSERT_TRUE(StepUntil(
        [] {
            return State() == GameManager::eGameState::MainMenu && UIScreenMain::Instance()->IsVisible() &&
                   !UIScreenLevelTransition::Instance()->IsVisible();
        },
        1200));
    EXPECT_EQ(DB_PlayerProgress::E_Default()->CurrentLevelIndex(), 2);
    EXPECT_EQ(MainLevelText(), "Level 3");
}

// Level and timeline counters held at the int limit show as the limit on the main screen, never
// a wrapped number: the level label and the era button's timeline.
TEST_F(FlowScreens, TheMainScreensCountersAtTheIntLimitShowAsTheLimit) {
    StartRun();
    DB_PlayerProgress::E_Default()->SetActualLevelIndex(std::numeric_limits<int>::max());
    DB_PlayerProgress::E_Default()->SetActualTimelineIndex(std::numeric_limits<int>::max());
    FinishAndWaitFor<UIScreenFail>(LevelManager::eFinishState::Lose);
    Tap(UIScreenFail::Instance(), "Container/ButtonRetry");
    ASSERT_TRUE(StepUntil([] { return InMainMenu() && !UIScreenLevelTransition::Instance()->IsVisible(); }, 1200));
    const std::string max = std::to_string(std::numeric_limits<int>::max());
    EXPECT_EQ(MainLevelText(), "Level " + max);
    EXPECT_EQ(UIScreenMain::Instance()
                  ->transform()
                  ->Find("Container/Pagination/UIPageStages/Container/ButtonEraInfo/Timeline")
                  ->GetComponent<engine::Text>()
                  ->text(),
              "Timeline " + max);
}

}  // namespace

namespace {

using Vexa::Game::Managers::GameManager;

// The local start-up step starts settings and the wallet before the expiry checks, the gear and
// the heroes, and those before the store: the hero rows of a first launch appear between the
// wallet's start and the store's.
TEST(StartupOrder, TheHeroRowsComeAfterSettingsAndTheWalletAndBeforeTheStore) {
    engine::testing::Harness h;
    std::vector<std::pair<GameManager::eInitState, int>> seen;
    engine::ScopedSubscription states = GameManager::InitStateChanged().SubscribeScoped(
        [&](GameManager::eInitState state) { seen.emplace_back(state, DB_PlayerHero::CountEntities()); });
    Vexa::Testing::InstallShippedGame();
    ASSERT_TRUE(Vexa::Testing::BootShippedGame(h, Vexa::Testing::InMainMenu, kFlowBootFrames));
    const auto heroRowsAt = [&](GameManager::eInitState state) {
        for (const auto& [s, rows] : seen)
            if (s == state) return rows;
        return -1;
    };
    EXPECT_EQ(heroRowsAt(GameManager::eInitState::SettingsManager), 0);
    EXPECT_EQ(heroRowsAt(GameManager::eInitState::WalletManager), 0);
    EXPECT_GT(heroRowsAt(GameManager::eInitState::InAppPurchaseManager), 0);
    engine::Application::SetIsPlaying(false);
}

}  // namespace
