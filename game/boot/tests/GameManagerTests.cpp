// The start-up chain on a fresh engine with the shipped rows: its order, its progress values,
// its bounded waits and its first-launch set-up.
#include <gtest/gtest.h>

#include <algorithm>
#include <any>
#include <string>
#include <vector>

#include "core/EventManager.h"
#include "core/shared/tests/LogCapture.h"
#include "data/Tables.h"
#include "data/core/DB_CurrencyRegeneration.h"
#include "data/core/DB_EventBus.h"
#include "data/core/DB_PlayerSettings.h"
#include "game/boot/GameManager.h"
#include "game/boot/NotificationManager.h"
#include "game/boot/PlayerDataSo.h"
#include "game/boot/RemoteConfigSo.h"
#include "game/boot/UIScreenSplash.h"
#include "platform/engine/App.h"
#include "platform/engine/Application.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Resources.h"
#include "platform/engine/SceneManager.h"
#include "platform/engine/testing/Harness.h"
#include "platform/tabledb/ContentLoader.h"
#include "platform/tabledb/Database.h"

namespace Vexa::Game::Managers {
namespace {

using eInitState = GameManager::eInitState;

struct ChainSetup {
    bool splash = true;
    bool saveAsset = true;
};

class GameManagerChain : public ::testing::Test {
protected:
    GameManagerChain() {
        engine::Application::SetIsPlaying(true);
        data::RegisterTables(db);
        tabledb::Database::SetCurrent(&db);
        tabledb::ContentLoader::LoadDirectory(db, std::string(VEXA_CONTENT_DIR) + "/database");
        engine::GameObject::Create("EventManager")->AddComponent<Core::Managers::EventManager>();
        progressListener = [this](const Core::EventPayload* p) {
            progress.push_back(std::any_cast<float>(p->at("Progress")));
        };
        Core::Managers::EventManager::StartListening(DB_EventBus::E_OnInitProgress(), progressListener);
        initializeListener = [this](const Core::EventPayload*) { events.push_back("OnGameManagerInitialize"); };
        Core::Managers::EventManager::StartListening(DB_EventBus::E_OnGameManagerInitialize(), initializeListener);
        levelLoadListener = [this](const Core::EventPayload* p) {
            events.push_back("OnLevelLoad " + std::to_string(std::any_cast<int>(p->at("LevelIndex"))));
        };
        Core::Managers::EventManager::StartListening(DB_EventBus::E_OnLevelLoad(), levelLoadListener);
        subscription = GameManager::InitStateChanged().Subscribe([this](eInitState s) { states.push_back(s); });
    }
    ~GameManagerChain() override {
        GameManager::InitStateChanged().Unsubscribe(subscription);
        engine::Application::SetIsPlaying(false);
        tabledb::Database::SetCurrent(nullptr);
    }

    GameManager* Start(ChainSetup setup) {
        if (setup.saveAsset)
            engine::Resources::RegisterFactory<engine::Object>("Database/PlayerDataSo", [] {
                auto save = std::make_shared<Core::Data::PlayerDataSo>();
                save->OnEnable();
                return std::static_pointer_cast<engine::Object>(save);
            });
        engine::Resources::RegisterFactory<engine::Object>("Database/RemoteConfigSo", [] {
            auto remote = std::make_shared<Core::Data::SO::RemoteConfigSo>();
            remote->OnEnable();
            return std::static_pointer_cast<engine::Object>(remote);
        });
        engine::SceneManager::RegisterScene("SceneUI", [](engine::Scene&) { engine::GameObject::Create("ui"); });
        engine::SceneManager::RegisterScene("SceneLevel", [](engine::Scene&) { engine::GameObject::Create("lv"); });
        if (setup.splash) engine::GameObject::Create("Splash")->AddComponent<UI::UIScreenSplash>();
        return engine::GameObject::Create("GameManager")->AddComponent<GameManager>();
    }

    bool RunToInitialized(GameManager* manager, int maxFrames) {
        return h.StepUntil([&] { return manager->InitState == eInitState::Initialized; }, maxFrames);
    }

    engine::testing::Harness h;
    Qd::testing::LogCapture log;
    tabledb::Database db;
    std::vector<float> progress;
    std::vector<std::string> events;
    std::vector<eInitState> states;
    Core::EventListener progressListener, initializeListener, levelLoadListener;
    engine::Subscription subscription = 0;
};

TEST_F(GameManagerChain, RunsItsStepsInOrderWithRisingProgressAndEndsInTheMainMenu) {
    GameManager* manager = Start({});
    ASSERT_TRUE(RunToInitialized(manager, 120));

    EXPECT_EQ(states, (std::vector<eInitState>{eInitState::LoadRemote, eInitState::LoadLocal,
                                                 eInitState::SettingsManager, eInitState::WalletManager,
                                                 eInitState::Initialized}));
    ASSERT_GE(progress.size(), 6u);
    EXPECT_TRUE(std::is_sorted(progress.begin(), progress.end()));
    EXPECT_FLOAT_EQ(progress[0], 0.f);
    EXPECT_FLOAT_EQ(progress[1], 0.f);
    EXPECT_FLOAT_EQ(progress[2], 0.15f);
    EXPECT_FLOAT_EQ(progress[3], 0.4f);
    EXPECT_NE(std::find(progress.begin(), progress.end(), 0.575f), progress.end());
    EXPECT_NE(std::find(progress.begin(), progress.end(), 0.75f), progress.end());
    EXPECT_FLOAT_EQ(progress.back(), 1.f);

    // Initialize once, then the first level load, with the game in the main menu.
    EXPECT_EQ(events, (std::vector<std::string>{"OnGameManagerInitialize", "OnLevelLoad 0"}));
    EXPECT_EQ(manager->GameState, GameManager::eGameState::MainMenu);
    EXPECT_EQ(engine::SceneManager::GetActiveScene().name(), "SceneLevel");
    EXPECT_EQ(manager->StartupTimingLine().rfind("[StartupTiming] boot=", 0), 0u) << manager->StartupTimingLine();
    EXPECT_TRUE(log.Contains("[GameManager] Initialization Completed"));
    EXPECT_TRUE(log.Contains("[GameManager] " + manager->StartupTimingLine()));
}

// Every wait of the chain ends within its stated budget, and the chain goes on without what
// it waited for, saying what was missing.
struct MissingCase {
    const char* what;
    ChainSetup setup;
    float budgetSeconds;
    const char* problem;
};

class GameManagerMissing : public GameManagerChain, public ::testing::WithParamInterface<MissingCase> {};

TEST_P(GameManagerMissing, CostsAtMostItsBudget) {
    const MissingCase& c = GetParam();
    GameManager* manager = Start(c.setup);
    const int frames = static_cast<int>(c.budgetSeconds * 60) + 60;
    ASSERT_TRUE(RunToInitialized(manager, frames));
    const auto problems = log.Problems();
    EXPECT_TRUE(std::any_of(problems.begin(), problems.end(),
                            [&](const std::string& l) { return l.find(c.problem) != std::string::npos; }));
    EXPECT_EQ(manager->GameState, GameManager::eGameState::MainMenu);
}

INSTANTIATE_TEST_SUITE_P(
    Waits, GameManagerMissing,
    ::testing::Values(MissingCase{"NoSplash", {false, true}, GameManager::SplashWaitSeconds,
                                  "UIScreenSplash not found"},
                      MissingCase{"NoSaveAsset", {true, false}, GameManager::DataAssetWaitSeconds,
                                  "Save data asset not found"}),
    [](const ::testing::TestParamInfo<MissingCase>& info) { return std::string(info.param.what); });

TEST_F(GameManagerChain, FirstLaunchStartsEveryRegenerationClockAtOneInstantOnce) {
    DB_PlayerSettings::E_Default()->SetIsGameFirstLaunch(true);
    std::vector<DB_CurrencyRegeneration*> rows;
    DB_CurrencyRegeneration::ForEachEntity([&](DB_CurrencyRegeneration* row) { rows.push_back(row); });
    ASSERT_FALSE(rows.empty());
    h.Step(1);  // the clock moves between the content load and the launch

    GameManager* manager = Start({});
    ASSERT_TRUE(RunToInitialized(manager, 120));
    EXPECT_FALSE(DB_PlayerSettings::E_Default()->IsGameFirstLaunch());
    for (DB_CurrencyRegeneration* row : rows) EXPECT_EQ(row->LastUpdateTime(), rows.front()->LastUpdateTime());

    // A later launch leaves the clocks alone.
    const engine::DateTime stamped = rows.front()->LastUpdateTime();
    h.StepSeconds(2.f);
    GameManager* second = engine::GameObject::Create("GameManager 2")->AddComponent<GameManager>();
    ASSERT_TRUE(RunToInitialized(second, 120));
    EXPECT_EQ(rows.front()->LastUpdateTime(), stamped);
}

TEST_F(GameManagerChain, SchedulesNotificationsOnceWhetherPausedThenKilledOrQuitting) {
    engine::GameObject::Create("NotificationManager")->AddComponent<NotificationManager>();
    struct Case {
        const char* what;
        std::vector<const char*> steps;
        int schedules;
    };
    const Case cases[] = {
        {"pause then quit", {"pause", "quit"}, 1},
        {"pause, resume, quit", {"pause", "resume", "quit"}, 2},
        {"quit", {"quit"}, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        GameManager* manager = Start({});
        log.lines.clear();
        log.types.clear();
        for (const std::string step : c.steps) {
            if (step == "quit") engine::App::SendApplicationQuit();
            else engine::Application::SetPaused(step == "pause");
        }
        const auto scheduled = std::count_if(log.lines.begin(), log.lines.end(), [](const std::string& line) {
            return line.find("ScheduleAllNotifications") != std::string::npos;
        });
        EXPECT_EQ(scheduled, c.schedules);
        engine::DestroyImmediate(manager->gameObject());
        engine::Application::SetPaused(false);
    }
}

}  // namespace
}  // namespace Vexa::Game::Managers
