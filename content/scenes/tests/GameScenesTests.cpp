// The shipped scenes booted the way `vexa play` boots them: every manager the start-up chain
// looks for is in place, and a level played through the level manager reaches the services.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "content/scenes/GameContent.h"
#include "platform/engine/testing/LogCapture.h"
#include "data/core/DB_PlayerProgress.h"
#include "data/core/DB_PlayerTracking.h"
#include "game/boot/GameManager.h"
#include "game/boot/HapticManager.h"
#include "game/boot/SoundManager.h"
#include "game/level/LevelManager.h"
#include "platform/engine/App.h"
#include "platform/engine/Application.h"
#include "platform/engine/SceneManager.h"
#include "platform/engine/testing/Harness.h"
#include "platform/sdk/AdMediation.h"
#include "platform/sdk/Attribution.h"
#include "platform/sdk/CloudSave.h"
#include "platform/sdk/ProductAnalytics.h"
#include "services/ads/AdManager.h"
#include "services/adtest/UIScreenAdTest.h"
#include "services/analytics/AnalyticManager.h"
#include "services/adjustrules/AdjustRules.h"
#include "services/attribution/AdjustManager.h"
#include "services/iap/InAppPurchaseManager.h"

namespace content {
namespace {

using Vexa::Game::Components::RunnerLevel::LevelManager;
using Vexa::Game::Managers::GameManager;

class ShippedScenes : public ::testing::Test {
protected:
    ShippedScenes() {
        engine::Application::SetIsPlaying(true);
        InstallGameContent(VEXA_CONTENT_DIR);
        subscription = GameManager::InitStateChanged().Subscribe(
            [this](GameManager::eInitState state) { steps.emplace_back(GameManager::InitStateName(state)); });
    }
    ~ShippedScenes() override {
        GameManager::InitStateChanged().Unsubscribe(subscription);
        engine::Application::SetIsPlaying(false);
    }

    bool Boot() {
        engine::SceneManager::LoadScene(SceneBoot, false);
        return h.StepUntil(
            [] {
                const GameManager* game = GameManager::TryGetInstance();
                return game != nullptr && game->InitState == GameManager::eInitState::Initialized;
            },
            3000);
    }

    engine::testing::Harness h;
    engine::testing::LogCapture log;
    std::vector<std::string> steps;
    engine::Subscription subscription = 0;
};

TEST_F(ShippedScenes, StartUpRunsEveryServiceStepInOrder) {
    ASSERT_TRUE(Boot());
    EXPECT_EQ(steps, (std::vector<std::string>{"AnalyticManager", "AdManager", "AdjustManager", "LoadRemote",
                                               "LoadLocal", "SettingsManager", "WalletManager", "InAppPurchaseManager",
                                               "ShopManager", "NotificationManager", "LevelManager", "Initialized"}));
    EXPECT_NE(Vexa::Game::Managers::AnalyticManager::TryGetInstance(), nullptr);
    EXPECT_NE(Vexa::Game::Managers::AdjustManager::TryGetInstance(), nullptr);
    ASSERT_NE(Vexa::Core::Managers::AdManager::TryGetInstance(), nullptr);
    EXPECT_TRUE(Vexa::Core::Managers::AdManager::TryGetInstance()->IsSdkInitialized());
    ASSERT_NE(Vexa::Core::Managers::InAppPurchaseManager::Instance(), nullptr);
    EXPECT_TRUE(Vexa::Core::Managers::InAppPurchaseManager::Instance()->IsInitialized());
    EXPECT_NE(Vexa::Game::UI::Screens::AdTest::UIScreenAdTest::Instance(), nullptr);
    // The cloud stand-in keeps its side inside the data folder.
    EXPECT_EQ(std::filesystem::path(sdk::CloudSave::Folder()).parent_path(),
              std::filesystem::path(engine::Application::persistentDataPath()));
}

TEST_F(ShippedScenes, EverySoundTypeHasALiveClipAndItsHaptic) {
    ASSERT_TRUE(Boot());
    auto* sounds = Vexa::Game::Managers::SoundManager::TryGetInstance();
    ASSERT_NE(sounds, nullptr);
    ASSERT_EQ(sounds->soundDataList.size(), 13u);
    for (const auto& entry : sounds->soundDataList) {
        SCOPED_TRACE(Vexa::Game::Managers::SoundTypeName(entry.Type));
        EXPECT_NE(entry.Clip.get(), nullptr);
    }
    auto* haptics = Vexa::Game::Managers::HapticManager::TryGetInstance();
    ASSERT_NE(haptics, nullptr);
    EXPECT_FALSE(haptics->hapticDataList.empty());
}

TEST_F(ShippedScenes, APlayedLevelSendsItsStartAndEndEvents) {
    ASSERT_TRUE(Boot());
    LevelManager* level = LevelManager::Instance();
    ASSERT_NE(level, nullptr);
    level->StartLevel();
    ASSERT_EQ(sdk::ProductAnalytics::Events("level_start").size(), 1u);
    level->FinishLevel(LevelManager::eFinishState::Lose);
    const auto ends = sdk::ProductAnalytics::Events("level_end");
    ASSERT_EQ(ends.size(), 1u);
    EXPECT_EQ(ends[0].value("success", ""), "false");
    EXPECT_EQ(ends[0].value("era_transition", ""), "False");
    EXPECT_TRUE(ends[0].contains("event_id"));
}

// The next level after a win shows the level-complete interstitial when its gate lets it, and the
// rebuild waits for the ad to close; a refused interstitial adds no wait.
TEST_F(ShippedScenes, TheNextLevelWaitsForTheLevelCompleteInterstitialItsGateAllows) {
    ASSERT_TRUE(Boot());
    auto* ads = Vexa::Core::Managers::AdManager::Instance();
    LevelManager* level = LevelManager::Instance();
    ASSERT_NE(ads, nullptr);
    ASSERT_NE(level, nullptr);

    // A new player is in the ad-free period: no interstitial, no deferral.
    level->LoadNextLevel(true, false);
    h.Step(120);
    EXPECT_EQ(sdk::AdMediation::CountCalls("show_interstitial"), 0);
    EXPECT_FALSE(log.HasLine("[Level Manager] Deferring level load until fullscreen ad clears."));
    EXPECT_EQ(DB_PlayerProgress::E_Default()->CurrentLevelIndex(), 1);

    // In test mode the gate allows it.
    ads->SetIsTestModeEnabled(true);
    ads->TestLoadAll(eAdUnitType::Interstitial);
    h.Step(10);
    ASSERT_TRUE(ads->IsInterReady());
    level->LoadNextLevel(true, false);
    // The ad follows the transition screen's show.
    EXPECT_TRUE(h.StepUntil([] { return sdk::AdMediation::CountCalls("show_interstitial") == 1; }, 120));
    EXPECT_TRUE(log.HasLine("[Level Manager] Deferring level load until fullscreen ad clears."));
    EXPECT_EQ(GameManager::Instance()->GameState, GameManager::eGameState::Initializing);
    h.Step(120);
    EXPECT_EQ(GameManager::Instance()->GameState, GameManager::eGameState::MainMenu);
    EXPECT_EQ(DB_PlayerProgress::E_Default()->CurrentLevelIndex(), 2);
}

// Moving on reaches the attribution funnels: the third level and the first era's completion.
TEST_F(ShippedScenes, MovingOnSendsTheLevelAndEraFunnelEvents) {
    ASSERT_TRUE(Boot());
    LevelManager* level = LevelManager::Instance();
    ASSERT_NE(level, nullptr);
    const auto tokens = Vexa::AdjustRules::AdjustFunnelRules::Tokens();
    const auto tracked = [] {
        std::vector<std::string> list;
        for (const auto& e : sdk::Attribution::TrackedEvents()) list.push_back(e.Token);
        return list;
    };
    DB_PlayerProgress::E_Default()->SetActualLevelIndex(2);
    level->LoadNextLevel(false, false);  // actual level 3: the first level milestone
    h.Step(120);
    EXPECT_EQ(tracked(), std::vector<std::string>{tokens.Level.at(0)});

    level->LoadNextEra();  // the end of "Era 1" of the first timeline
    h.Step(120);
    ASSERT_EQ(tracked().size(), 2u);
    EXPECT_EQ(tracked().back(), tokens.Era.at(0).at(0));
    EXPECT_EQ(DB_PlayerProgress::E_Default()->CurrentEraIndex(), 1);
}

// The stable user id is made once, saved with the player data and published again at the next
// start.
TEST_F(ShippedScenes, TheStableUserIdSurvivesARestart) {
    ASSERT_TRUE(Boot());
    ASSERT_NE(DB_PlayerTracking::E_Default(), nullptr);
    const std::string id = DB_PlayerTracking::E_Default()->UserId();
    EXPECT_EQ(id.size(), 32u);
    EXPECT_EQ(sdk::ProductAnalytics::UserId(), id);
    EXPECT_FALSE(log.HasLine("'PlayerTracking' table missing"));

    engine::App::SendApplicationQuit();
    h.Restart();
    engine::Application::SetIsPlaying(true);
    InstallGameContent(VEXA_CONTENT_DIR);
    ASSERT_TRUE(Boot());
    EXPECT_EQ(DB_PlayerTracking::E_Default()->UserId(), id);
    EXPECT_EQ(sdk::ProductAnalytics::UserId(), id);
}

}  // namespace
}  // namespace content
