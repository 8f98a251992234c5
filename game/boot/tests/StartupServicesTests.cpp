// The start-up chain with the remote configuration, the cloud save and the notifications in its
// scenes, on the shipped rows: what each of them changes by the time the main menu is up, and
// what going to the background and a cloud copy applied while running do.
#include <gtest/gtest.h>

#include <algorithm>
#include <any>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <memory>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "core/EventManager.h"
#include "platform/engine/testing/LogCapture.h"
#include "data/Tables.h"
#include "data/core/DB_EventBus.h"
#include "data/core/DB_GameSettings.h"
#include "data/core/DB_PlayerProgress.h"
#include "data/shop/DB_AdSettings.h"
#include "game/boot/CloudSaveCodec.h"
#include "game/boot/CloudSaveManager.h"
#include "game/boot/GameManager.h"
#include "game/boot/NotificationManager.h"
#include "game/boot/PlayerDataSo.h"
#include "game/boot/RemoteConfigSo.h"
#include "game/boot/RemoteParameters.h"
#include "game/boot/UIScreenSplash.h"
#include "game/testing/ShippedDatabase.h"
#include "platform/engine/App.h"
#include "platform/engine/Application.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/PlayerPrefs.h"
#include "platform/engine/Resources.h"
#include "platform/engine/SceneManager.h"
#include "platform/engine/testing/Harness.h"
#include "platform/sdk/CloudSave.h"
#include "platform/sdk/LocalNotifications.h"
#include "platform/sdk/ProductAnalytics.h"
#include "platform/sdk/RemoteConfig.h"
#include "platform/tabledb/Database.h"
#include "services/analytics/AnalyticManager.h"

namespace Vexa::Game::Managers {
namespace {

using Core::Data::PlayerDataSo;
using Core::Data::Remote::RemoteParameters;
using sdk::LocalNotifications;

class StartupServices : public ::testing::Test {
protected:
    StartupServices() {
        engine::Application::SetIsPlaying(true);
        PlayerDataSo::ResetStatics();
        Install();
    }
    ~StartupServices() override {
        if (HasFailure())
            for (const auto& l : capture->lines) std::cerr << "LOG " << l << "\n";
        engine::Application::SetIsPlaying(false);
    }

    // The assets, the scenes and the event bus, again after every simulated restart.
    void Install() {
        engine::Application::SetIsPlaying(true);
        sdk::CloudSave::SetFolder((h.dataFolder() / "cloud-side").string());
        engine::GameObject::Create("EventManager")->AddComponent<Core::Managers::EventManager>();
        levelLoadListener = [this](const Core::EventPayload* p) {
            levelLoads.push_back(std::any_cast<int>(p->at("LevelIndex")));
        };
        Core::Managers::EventManager::StartListening(DB_EventBus::E_OnLevelLoad(), levelLoadListener);
        engine::Resources::RegisterFactory<engine::Object>("Database/PlayerDataSo", [] {
            auto save = std::make_shared<PlayerDataSo>();
            save->OnEnable();
            return std::static_pointer_cast<engine::Object>(save);
        });
        engine::Resources::RegisterFactory<engine::Object>("Database/RemoteConfigSo", [] {
            auto remote = std::make_shared<Core::Data::SO::RemoteConfigSo>();
            remote->OnEnable();
            return std::static_pointer_cast<engine::Object>(remote);
        });
        engine::SceneManager::RegisterScene("SceneUI", [](engine::Scene&) { engine::GameObject::Create("ui"); });
        engine::SceneManager::RegisterScene("SceneLevel", [](engine::Scene&) {
            engine::GameObject::Create("CloudSaveManager")->AddComponent<CloudSaveManager>();
            engine::GameObject::Create("NotificationManager")->AddComponent<NotificationManager>();
        });
    }

    void WriteRemote(const nlohmann::json& values) {
        std::ofstream(h.dataFolder() / std::string(sdk::RemoteConfig::FileName)) << values.dump();
    }

    GameManager* Boot() {
        engine::GameObject::Create("Splash")->AddComponent<UI::UIScreenSplash>();
        manager = engine::GameObject::Create("GameManager")->AddComponent<GameManager>();
        return manager;
    }
    bool RunToInitialized(int maxFrames) {
        return h.StepUntil([&] { return manager->InitState == GameManager::eInitState::Initialized; }, maxFrames);
    }
    std::vector<int> ScheduledIds() {
        std::vector<int> ids;
        for (const auto& n : LocalNotifications::ScheduledNotifications()) ids.push_back(n.Id);
        std::sort(ids.begin(), ids.end());
        return ids;
    }

    engine::testing::Harness h;
    // Re-made after a simulated restart, which drops the log's listeners.
    std::unique_ptr<engine::testing::LogCapture> capture = std::make_unique<engine::testing::LogCapture>();
    Vexa::Data::Testing::ShippedDatabase shipped;
    GameManager* manager = nullptr;
    std::vector<int> levelLoads;
    Core::EventListener levelLoadListener;
};

TEST_F(StartupServices, RemoteValuesWinOverTheSaveAndTheConfigVersionIsStored) {
    // The save says the levels do not loop, the remote side says they do.
    DB_GameSettings::E_Default()->SetIsLevelLooped(false);
    ASSERT_TRUE(PlayerDataSo::SaveToFile());
    const int interstitial = DB_AdSettings::E_Default()->InterstitialCooldown();
    WriteRemote(
        {{"AdSettings", {{"AdFreeDays", 9}}}, {"GameSettings", {{"IsLevelLooped", true}}}, {"ConfigVer", "v7"}});

    Boot();
    ASSERT_TRUE(RunToInitialized(600));
    EXPECT_EQ(DB_AdSettings::E_Default()->AdFreeDays(), 9);
    EXPECT_EQ(DB_AdSettings::E_Default()->InterstitialCooldown(), interstitial);
    EXPECT_TRUE(DB_GameSettings::E_Default()->IsLevelLooped());
    EXPECT_EQ(DB_GameSettings::E_Default()->RemoteConfigVersion(), "v7");
    EXPECT_EQ(RemoteParameters::AppliedKeys(), (std::vector<std::string>{"AdSettings", "GameSettings"}));
    EXPECT_TRUE(capture->HasLine("[GameManager] Loading Remote Data"));
    EXPECT_TRUE(capture->HasLine("[GameManager] Remote Data Loaded"));
}

// The remote values are applied twice in a boot (after the fetch and after the cloud sync); the
// groups without a remote value are named once, and analytics learns the applied version.
TEST_F(StartupServices, MissingGroupsAreNamedOncePerBootAndTheVersionReachesAnalytics) {
    WriteRemote({{"AdSettings", {{"AdFreeDays", 9}}}, {"ConfigVer", "v8"}});
    Boot();
    ASSERT_TRUE(RunToInitialized(600));
    const auto count = [&](const std::string& text) {
        return std::count_if(capture->lines.begin(), capture->lines.end(),
                             [&](const std::string& l) { return l.find(text) != std::string::npos; });
    };
    EXPECT_EQ(count("[RemoteParameters] [GameSettings] no remote value, keeping baked-in defaults"), 1);
    EXPECT_EQ(count("[RemoteParameters] [CloudSave] no remote value, keeping baked-in defaults"), 1);
    EXPECT_EQ(count("[RemoteParameters] [AdSettings] applied"), 2);
    EXPECT_EQ(sdk::ProductAnalytics::UserProperty("config_ver"), "v8");
}

TEST_F(StartupServices, RemoteStepStaysWithinItsBudgetAndIsSkippedWhenTurnedOff) {
    struct Case {
        const char* what;
        bool useRemote;
        float latency;
        const char* failure;
        const char* line;
    };
    const Case cases[] = {
        {"fetch never answers", true, -1.f, "", ", activating last cached/baked values"},
        {"fetch fails", true, 2.f, "offline", "Fetch failed: offline, activating last cached/baked values"},
        {"remote turned off", false, 0.f, "", "[GameManager] Remote Data Disabled"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        WriteRemote({{"AdSettings", {{"AdFreeDays", 9}}}});
        DB_GameSettings::E_Default()->SetUseRemote(c.useRemote);
        sdk::RemoteConfig::SetFetchLatency(c.latency);
        sdk::RemoteConfig::SetFetchFailure(c.failure);
        const int adFreeDays = DB_AdSettings::E_Default()->AdFreeDays();
        Boot();
        const int budgetFrames = static_cast<int>(Core::Data::SO::RemoteConfigSo::FETCH_BUDGET_SECONDS * 60) + 120;
        ASSERT_TRUE(RunToInitialized(budgetFrames));
        const auto& lines = capture->lines;
        EXPECT_TRUE(std::any_of(lines.begin(), lines.end(),
                                [&](const std::string& l) { return l.find(c.line) != std::string::npos; }));
        // Nothing was fetched, so nothing remote applies, before or after the cloud step.
        EXPECT_EQ(DB_AdSettings::E_Default()->AdFreeDays(), adFreeDays);
        h.Restart();
        capture.reset();  // its listener id may be handed out again after the restart
        capture = std::make_unique<engine::testing::LogCapture>();
        Install();
    }
}

TEST_F(StartupServices, GoingToTheBackgroundSchedulesTheNotificationsAndResumingCancelsThem) {
    Boot();
    ASSERT_TRUE(RunToInitialized(600));
    LocalNotifications::SetPermissionGranted(true);
    ASSERT_TRUE(NotificationManager::Instance()->IsInitialized());

    // Energy is full on a first run, so only the timed reminders go out.
    engine::Application::SetPaused(true);
    EXPECT_EQ(ScheduledIds(), (std::vector<int>{1001, 1003}));
    engine::Application::SetPaused(false);
    EXPECT_TRUE(ScheduledIds().empty());

    // A second trip to the background schedules each once again.
    engine::Application::SetPaused(true);
    EXPECT_EQ(ScheduledIds(), (std::vector<int>{1001, 1003}));
}

// A change made while playing survives the process being killed in the background, and one made
// just before quitting is in the next start's save, whether analytics is in the scenes or not.
TEST_F(StartupServices, GoingToTheBackgroundAndQuittingWriteTheSaveWithOrWithoutAnalytics) {
    for (const bool withAnalytics : {false, true}) {
        SCOPED_TRACE(withAnalytics ? "with analytics" : "without analytics");
        const auto start = [&] {
            if (withAnalytics) engine::GameObject::Create("AnalyticManager")->AddComponent<AnalyticManager>();
            Boot();
            ASSERT_TRUE(RunToInitialized(1200));
            ASSERT_EQ(AnalyticManager::TryGetInstance() != nullptr, withAnalytics);
        };
        const auto restart = [&] {
            h.Restart();
            capture.reset();
            capture = std::make_unique<engine::testing::LogCapture>();
            Install();
            // What the file says must come back; the live rows forget it first.
            DB_PlayerProgress::E_Default()->SetCurrentLevelIndex(0);
        };

        start();
        DB_PlayerProgress::E_Default()->SetCurrentLevelIndex(4);
        engine::Application::SetPaused(true);
        restart();  // killed while in the background: no quit
        start();
        EXPECT_EQ(DB_PlayerProgress::E_Default()->CurrentLevelIndex(), 4);

        DB_PlayerProgress::E_Default()->SetCurrentLevelIndex(6);
        engine::App::SendApplicationQuit();
        restart();
        start();
        EXPECT_EQ(DB_PlayerProgress::E_Default()->CurrentLevelIndex(), 6);

        restart();
        PlayerDataSo::DeleteSave();
    }
}

// Going to the background before the save has been read writes nothing over it.
TEST_F(StartupServices, PausingBeforeTheSaveIsReadKeepsTheFile) {
    DB_PlayerProgress::E_Default()->SetCurrentLevelIndex(3);
    ASSERT_TRUE(PlayerDataSo::SaveToFile());
    DB_PlayerProgress::E_Default()->SetCurrentLevelIndex(0);
    Boot();
    engine::Application::SetPaused(true);
    engine::Application::SetPaused(false);
    ASSERT_TRUE(RunToInitialized(1200));
    EXPECT_EQ(DB_PlayerProgress::E_Default()->CurrentLevelIndex(), 3);
}

TEST_F(StartupServices, CloudCopyAppliedWhileRunningReactsOnlyInTheMainMenu) {
    WriteRemote({{"GameSettings", {{"IsLevelLooped", true}}}});
    Boot();
    ASSERT_TRUE(RunToInitialized(600));
    CloudSaveManager* cloud = CloudSaveManager::Instance();
    ASSERT_NE(cloud, nullptr);

    struct Case {
        GameManager::eGameState state;
        bool reacts;
    };
    for (const Case c : {Case{GameManager::eGameState::Game, false}, Case{GameManager::eGameState::Initializing, false},
                         Case{GameManager::eGameState::MainMenu, true}}) {
        SCOPED_TRACE(static_cast<int>(c.state));
        // The cloud copy: a player on level 6 whose levels do not loop.
        DB_PlayerProgress* progress = DB_PlayerProgress::E_Default();
        DB_GameSettings* settings = DB_GameSettings::E_Default();
        progress->SetCurrentLevelIndex(6);
        settings->SetIsLevelLooped(false);
        sdk::CloudSave::SetString(CloudSaveManager::KEY_BLOB,
                                  CloudSaveCodec::EncodeBase64(PlayerDataSo::GetSaveBytes()));
        progress->SetCurrentLevelIndex(0);
        settings->SetIsLevelLooped(true);
        levelLoads.clear();

        manager->GameState = c.state;
        ASSERT_TRUE(cloud->ApplyCloudBlob(true));
        EXPECT_EQ(progress->CurrentLevelIndex(), 6);
        EXPECT_EQ(levelLoads, c.reacts ? std::vector<int>{6} : std::vector<int>{});
        EXPECT_EQ(manager->GameState, c.state);
        // Remote values are applied over the copy only when the game reacted.
        EXPECT_EQ(settings->IsLevelLooped(), c.reacts);
    }
}

TEST_F(StartupServices, NewerCloudProgressReplacesTheLocalSaveAtLaunch) {
    // Another device of the same account uploaded a player on level 4 as version 3.
    DB_PlayerProgress::E_Default()->SetCurrentLevelIndex(4);
    const std::string blob = CloudSaveCodec::EncodeBase64(PlayerDataSo::GetSaveBytes());
    DB_PlayerProgress::E_Default()->SetCurrentLevelIndex(0);
    CloudMeta meta;
    meta.hasProgress = true;
    meta.levelIndex = 4;
    const nlohmann::json vars = {
        {"SaveBlob", {{"value", blob}}}, {"SaveVersion", {{"value", 3}}}, {"SaveMeta", {{"value", meta.ToJson()}}}};
    std::filesystem::create_directories(sdk::CloudSave::Folder());
    std::ofstream(std::filesystem::path(sdk::CloudSave::Folder()) / "variables.json") << vars.dump();

    Boot();
    ASSERT_TRUE(RunToInitialized(600));
    EXPECT_EQ(DB_PlayerProgress::E_Default()->CurrentLevelIndex(), 4);
    EXPECT_TRUE(capture->HasLine("[CloudSaveManager] Applied cloud blob at version 3 (" +
                                 std::to_string(CloudSaveCodec::DecodeBase64(blob)->size()) + " bytes)."));
    EXPECT_EQ(engine::PlayerPrefs::GetInt(CloudSaveManager::PREF_LAST_SYNCED, 0), 3);
    // The launch apply is not a runtime one: the first level load is the main menu's own.
    EXPECT_EQ(levelLoads, std::vector<int>{4});
}

}  // namespace
}  // namespace Vexa::Game::Managers
