// The shipped game booted headless on a fresh data folder, driven through its screens the way a
// player does: taps on the buttons' rects through the event system.
#include <string>

#include <gtest/gtest.h>

#include "content/scenes/GameContent.h"
#include "core/shared/tests/LogCapture.h"
#include "data/core/DB_Currency.h"
#include "data/core/DB_CurrencyBalance.h"
#include "data/core/DB_PlayerProgress.h"
#include "game/boot/GameManager.h"
#include "game/boot/WalletManager.h"
#include "game/level/LevelManager.h"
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

constexpr int kBootFrames = 60 * 60;

class FlowScreens : public ::testing::Test {
protected:
    FlowScreens() { Boot(); }
    ~FlowScreens() override { engine::Application::SetIsPlaying(false); }

    void Boot() {
        engine::Application::SetIsPlaying(true);
        content::InstallGameContent(content::DefaultContentDir());
        engine::App::RunPendingStartupHooks();
        engine::SceneManager::LoadScene(content::SceneBoot, false);
        ASSERT_TRUE(h.StepUntil([] { return InMainMenu(); }, kBootFrames)) << "never reached the main menu";
    }

    static bool InMainMenu() {
        const GameManager* game = GameManager::TryGetInstance();
        const UIScreenMain* main = UIScreenMain::Instance();
        return game && game->InitState == GameManager::eInitState::Initialized &&
               game->GameState == GameManager::eGameState::MainMenu && main && main->IsVisible();
    }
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
        return UIScreenMain::Instance()->transform()->Find("Container/LevelLabel")->GetComponent<engine::Text>()->text();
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

    engine::testing::Harness h;
    Qd::testing::LogCapture log;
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
    EXPECT_TRUE(log.Contains("[UIManager] Show UIScreenComplete (coin 120, gem 0, gold 0, prestige 0)"));
    h.Step(30);
    const auto* coin = UIScreenComplete::Instance()->transform()->Find("Container/Rewards2/Coin/Amount");
    ASSERT_NE(coin, nullptr);
    EXPECT_EQ(coin->GetComponent<engine::Text>()->text(), "120");

    // Pressed three times while it hides: one next level.
    for (int i = 0; i < 3; ++i) {
        engine::Input::scripted().Tap(static_cast<engine::RectTransform*>(
            UIScreenComplete::Instance()->transform()->Find("Container/ButtonNoThanks")));
        h.Step(2);
    }
    ASSERT_TRUE(StepUntil([] { return InMainMenu() && !UIScreenLevelTransition::Instance()->IsVisible(); }, 1200));
    EXPECT_EQ(ActualLevel(), 1);
    EXPECT_EQ(MainLevelText(), "Level 2");
    EXPECT_TRUE(log.Contains("[UIManager] Show UIScreenLevelTransition"));

    // The order a player sees.
    std::vector<std::string> shown;
    for (const std::string& line : log.lines)
        if (line.rfind("[UIManager] Show ", 0) == 0) shown.push_back(line.substr(17, line.find(' ', 17) - 17));
    const std::vector<std::string> expected{"UIScreenMain", "UIScreenGame", "UIScreenComplete",
                                            "UIScreenLevelTransition", "UIScreenMain"};
    EXPECT_EQ(shown, expected);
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
    EXPECT_TRUE(log.Contains("Not enough energy to start the level."));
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
