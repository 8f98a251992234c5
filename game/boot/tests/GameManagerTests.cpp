// The start-up chain on a fresh engine with the shipped rows: its order, its progress values,
// its bounded waits and its first-launch set-up.
#include <gtest/gtest.h>

#include <algorithm>
#include <any>
#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>
#include <vector>

#include "core/EventManager.h"
#include "platform/engine/testing/LogCapture.h"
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
#include "platform/tabledb/Calculators.h"
#include "platform/tabledb/ContentLoader.h"
#include "platform/tabledb/Database.h"
#include "platform/tabledb/Fields.h"
#include "platform/tabledb/Table.h"

namespace Vexa::Game::Managers {
namespace {

using eInitState = GameManager::eInitState;

// What a start finds in place. The default is a complete start, so tests pass {} for it; the
// missing cases fill the two flags by position, splash first.
struct ChainSetup {
    bool splash = true;
    bool saveAsset = true;
};

// Loads the content and hooks recorders to the event bus and the state changes before a manager
// exists. A test then calls Start, steps frames with RunToInitialized, and compares what
// `progress`, `events` and `states` collected, in the order it arrived.
class GameManagerChain : public ::testing::Test {
protected:
    // `damage` edits a copy of the shipped content before it is loaded.
    explicit GameManagerChain(const std::function<void(const std::filesystem::path&)>& damage = {}) {
        engine::Application::SetIsPlaying(true);
        data::RegisterTables(db);
        tabledb::Database::SetCurrent(&db);
        std::filesystem::path content = std::string(VEXA_CONTENT_DIR) + "/database";
        // Without a `damage` function the shipped folder is read directly. With one, only the copy
        // is edited, so the shipped files stay as they are for the other tests.
        if (damage) {
            const std::filesystem::path copy = h.dataFolder() / "content-copy";  // goes with the data folder
            // The recursive copy has no overwrite option and would fail on files that already
            // exist.
            std::filesystem::remove_all(copy);
            std::filesystem::copy(content, copy, std::filesystem::copy_options::recursive);
            damage(copy);
            content = copy;
        }
        tabledb::ContentLoader::LoadDirectory(db, content);
        engine::GameObject::Create("EventManager")->AddComponent<Core::Managers::EventManager>();
        progressListener = [this](const Core::EventPayload* p) {
            progress.push_back(std::any_cast<float>(p->at("Progress")));
        };
        // The event keys are rows of the loaded tables, so listening can begin only after
        // LoadDirectory and once the EventManager exists.
        Core::Managers::EventManager::StartListening(DB_EventBus::E_OnInitProgress(), progressListener);
        initializeListener = [this](const Core::EventPayload*) { events.push_back("OnGameManagerInitialize"); };
        Core::Managers::EventManager::StartListening(DB_EventBus::E_OnGameManagerInitialize(), initializeListener);
        levelLoadListener = [this](const Core::EventPayload* p) {
            // The index goes into the text, so one comparison checks both the order of the events
            // and the level. The cast throws unless the payload holds exactly an int.
            events.push_back("OnLevelLoad " + std::to_string(std::any_cast<int>(p->at("LevelIndex"))));
        };
        Core::Managers::EventManager::StartListening(DB_EventBus::E_OnLevelLoad(), levelLoadListener);
        subscription = GameManager::InitStateChanged().Subscribe([this](eInitState s) { states.push_back(s); });
    }
    ~GameManagerChain() override {
        // The state event is reached through the class, not through a manager, and the handler
        // holds `this`. Left subscribed, it would write into the vectors of a destroyed fixture.
        GameManager::InitStateChanged().Unsubscribe(subscription);
        engine::Application::SetIsPlaying(false);
        // `db` is destroyed after this body has run, so the current database pointer is cleared
        // while it still points to a live object.
        tabledb::Database::SetCurrent(nullptr);
    }

    // Puts in place everything the chain looks for and creates the GameManager last, so that
    // nothing is missing except what `setup` leaves out. No frame runs here; the caller steps
    // them.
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

    // Returns false when the frames run out first, so it serves both tests that expect a finished
    // start and the one that expects a stopped start.
    bool RunToInitialized(GameManager* manager, int maxFrames) {
        return h.StepUntil([&] { return manager->InitState == eInitState::Initialized; }, maxFrames);
    }

    // Declared first, so the harness is built before the log and the database and destroyed after
    // them; the constructor already needs its data folder.
    engine::testing::Harness h;
    engine::testing::LogCapture log;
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

    // Only changes are recorded, so None, the state before the start, is not in the list.
    EXPECT_EQ(states,
              (std::vector<eInitState>{eInitState::LoadRemote, eInitState::LoadLocal, eInitState::SettingsManager,
                                       eInitState::WalletManager, eInitState::Initialized}));
    // An assertion that ends the test, since the lines below index into the vector.
    ASSERT_GE(progress.size(), 6u);
    // Equal neighbours count as sorted, which the two zeros at the front need.
    EXPECT_TRUE(std::is_sorted(progress.begin(), progress.end()));
    EXPECT_FLOAT_EQ(progress[0], 0.f);
    EXPECT_FLOAT_EQ(progress[1], 0.f);
    EXPECT_FLOAT_EQ(progress[2], 0.15f);
    EXPECT_FLOAT_EQ(progress[3], 0.4f);
    // These two values may stand anywhere in the rising list, as other values can come between
    // them. std::find compares floats exactly, without the tolerance of EXPECT_FLOAT_EQ.
    EXPECT_NE(std::find(progress.begin(), progress.end(), 0.575f), progress.end());
    EXPECT_NE(std::find(progress.begin(), progress.end(), 0.75f), progress.end());
    EXPECT_FLOAT_EQ(progress.back(), 1.f);

    // Initialize once, then the first level load, with the game in the main menu.
    EXPECT_EQ(events, (std::vector<std::string>{"OnGameManagerInitialize", "OnLevelLoad 0"}));
    EXPECT_EQ(manager->GameState, GameManager::eGameState::MainMenu);
    EXPECT_EQ(engine::SceneManager::GetActiveScene().name(), "SceneLevel");
    // rfind with position 0 can match only at the start of the line, so this is a prefix check.
    EXPECT_EQ(manager->StartupTimingLine().rfind("[StartupTiming] boot=", 0), 0u) << manager->StartupTimingLine();
    EXPECT_TRUE(log.HasLine("[GameManager] Initialization Completed"));
    EXPECT_TRUE(log.HasLine("[GameManager] " + manager->StartupTimingLine()));
}

// Every wait of the chain ends within its stated budget, and the chain goes on without what
// it waited for, saying what was missing.
struct MissingCase {
    // Also becomes the end of the test's name, so it may hold only letters, digits and underscores
    // and must be unique.
    const char* what;
    ChainSetup setup;
    float budgetSeconds;
    const char* problem;
};

class GameManagerMissing : public GameManagerChain, public ::testing::WithParamInterface<MissingCase> {};

TEST_P(GameManagerMissing, CostsAtMostItsBudget) {
    const MissingCase& c = GetParam();
    GameManager* manager = Start(c.setup);
    // Turns the budget into frames at 60 a second and adds one second for the rest of the chain. A
    // budget of 5 seconds would allow 5 * 60 + 60 = 360 frames.
    const int frames = static_cast<int>(c.budgetSeconds * 60) + 60;
    ASSERT_TRUE(RunToInitialized(manager, frames));
    const auto problems = log.Problems();
    EXPECT_TRUE(std::any_of(problems.begin(), problems.end(),
                            [&](const std::string& l) { return l.find(c.problem) != std::string::npos; }));
    EXPECT_EQ(manager->GameState, GameManager::eGameState::MainMenu);
}

// The budgets come from GameManager's own constants, so the frame limit follows when a wait is
// changed there.
INSTANTIATE_TEST_SUITE_P(
    Waits, GameManagerMissing,
    ::testing::Values(
        MissingCase{"NoSplash", {false, true}, GameManager::SplashWaitSeconds, "UIScreenSplash not found"},
        MissingCase{"NoSaveAsset", {true, false}, GameManager::DataAssetWaitSeconds, "Save data asset not found"}),
    [](const ::testing::TestParamInfo<MissingCase>& paramInfo) { return std::string(paramInfo.param.what); });

// Shipped content with a broken balance table and a regeneration that never ticks: the game
// would run half-loaded and its first save would drop the balances the save holds.
class GameManagerBrokenContent : public GameManagerChain {
protected:
    // The edit runs inside the base constructor, before the content is loaded and before this
    // class's own part exists, so it uses nothing but the folder it is given.
    GameManagerBrokenContent()
        : GameManagerChain([](const std::filesystem::path& dir) {
              // The array and the object are never closed, so the file cannot be parsed. The
              // temporary stream closes at the end of the statement, which puts the text on disk
              // before the load.
              std::ofstream(dir / "CurrencyBalance.json", std::ios::trunc)
                  << R"({"table": "CurrencyBalance", "rows": [)";
              std::ifstream in(dir / "CurrencyRegeneration.json");
              std::stringstream text;
              text << in.rdbuf();
              std::string regen = text.str();
              const auto at = regen.find("\"CycleDuration\": 6.0");
              // Stops with a clear failure if the shipped text changes; replace would throw on
              // npos. It leaves only this function, and the constructor goes on.
              ASSERT_NE(at, std::string::npos);
              // 20 is the length of the searched text: 15 for the quoted name, 2 for the colon and
              // space, 3 for the number. Only the first match is changed.
              regen.replace(at, 20, "\"CycleDuration\": 0.0");
              std::ofstream(dir / "CurrencyRegeneration.json", std::ios::trunc) << regen;
          }) {}
};

TEST_F(GameManagerBrokenContent, StopsTheStartNamingEveryProblemAndLeavesTheSave) {
    // A save with an empty balance table, written before the start so that any rewrite by the game
    // shows up as a different text.
    const std::string save = R"({"format": 1, "tables": [{"table": "CurrencyBalance", "rows": []}]})";
    std::ofstream(engine::Application::persistentDataPath() + "/SaveData.json") << save;
    GameManager* manager = Start({});
    EXPECT_FALSE(RunToInitialized(manager, 300));
    EXPECT_EQ(manager->InitState, eInitState::None);
    const auto problems = log.Problems();
    // One line has to name all the problems: the checks below search this single entry, not the
    // whole log. The assertion comes first because the iterator is dereferenced after it.
    const auto stop = std::find_if(problems.begin(), problems.end(),
                                   [](const std::string& l) { return l.find("Start stopped") != std::string::npos; });
    ASSERT_NE(stop, problems.end());
    EXPECT_NE(stop->find("CurrencyBalance.json"), std::string::npos) << *stop;
    EXPECT_NE(stop->find("Energy Regeneration"), std::string::npos) << *stop;
    EXPECT_NE(stop->find("CycleDuration is 0"), std::string::npos) << *stop;
    std::ifstream in(engine::Application::persistentDataPath() + "/SaveData.json");
    std::stringstream kept;
    kept << in.rdbuf();
    EXPECT_EQ(kept.str(), save);
    // Asked for only after the file was compared, so the comparison speaks for the start alone. A
    // direct call to save has to be refused as well.
    EXPECT_FALSE(Core::Data::PlayerDataSo::SaveToFile()) << "nothing may save over it later either";
    EXPECT_TRUE(events.empty());
}

TEST_F(GameManagerChain, FirstLaunchStartsEveryRegenerationClockAtOneInstantOnce) {
    // Set before the manager exists, so that its chain runs as a first launch; the chain must
    // clear the flag again, as checked below.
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
    // Time has to pass before the second launch, or a repeated stamp could equal the first one and
    // go unnoticed.
    h.StepSeconds(2.f);
    // Created directly and not with Start, since the assets and scenes are already registered.
    GameManager* second = engine::GameObject::Create("GameManager 2")->AddComponent<GameManager>();
    ASSERT_TRUE(RunToInitialized(second, 120));
    EXPECT_EQ(rows.front()->LastUpdateTime(), stamped);
}

// Every computed field of the shipped tables finds its calculator once the start-up has run:
// the names registered by the core, shop and inventory calculators are the names the tables ask for.
TEST_F(GameManagerChain, EveryComputedFieldFindsTheCalculatorItNames) {
    // The walk over the tables has to wait for the end of the start-up, since the calculators are
    // registered by then.
    GameManager* manager = Start({});
    ASSERT_TRUE(RunToInitialized(manager, 120));
    int walked = 0;
    for (tabledb::Table* table : db.Tables())
        for (tabledb::Field* field : table->Fields()) {
            if (field->Kind() != tabledb::FieldKind::Computed) continue;
            ++walked;
            // The kind check above is what makes this downcast valid.
            const auto* computed = static_cast<const tabledb::ComputedField*>(field);
            EXPECT_NE(tabledb::Calculators::Find(computed->CalculatorName()), nullptr)
                << table->Name() << "." << field->Name() << " asks for " << computed->CalculatorName();
        }
    // Keeps the test from passing on an empty walk, for instance when no table was registered.
    EXPECT_GE(walked, 20);
    EXPECT_FALSE(log.Contains("is not registered; the field reads as empty"));
}

// A pause schedules, and a quit while still paused adds nothing. A resume makes the next quit
// schedule again, so pause, resume, quit counts 2.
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
        // Drops the lines of Start and of the case before, so the count covers this case's steps
        // only.
        log.Clear();
        // The copy into a std::string makes the comparisons below compare text and not pointers.
        for (const std::string step : c.steps) {
            if (step == "quit") engine::App::SendApplicationQuit();
            else engine::Application::SetPaused(step == "pause");
        }
        const auto scheduled = std::count_if(log.lines.begin(), log.lines.end(), [](const std::string& line) {
            return line.find("ScheduleAllNotifications") != std::string::npos;
        });
        EXPECT_EQ(scheduled, c.schedules);
        // Each case brings its own manager; one left alive would also answer the next case's pause
        // and quit.
        engine::DestroyImmediate(manager->gameObject());
        // The first case ends paused, so the pause is lifted for the next one. With the manager
        // already gone, it does not see this resume.
        engine::Application::SetPaused(false);
    }
}

}  // namespace
}  // namespace Vexa::Game::Managers
