/*
 * Drives LevelManager against an in-memory content database and checks what it leaves behind: the
 * indices in the progress row, the raised level events, the log lines, the wallet balance and the
 * save file. The fixture builds the smallest world first, with tables, two timelines and the
 * manager but no event bus and no level creator. Tests that look at events or at a real rebuild
 * add those parts with WithBusAndWallet and WithBuildableLayouts before they act. Transitions
 * change the progress row at once, while the rebuild and its load event come after a delay, so
 * those tests step the harness clock by hand.
 */
#include <gtest/gtest.h>

#include "data/events/eEventPassTrackerType.h"
#include "events/common/LiveOpsHooks.h"

#include <algorithm>
#include <any>
#include <functional>
#include <limits>
#include <string>
#include <utility>
#include <vector>

#include "core/EventManager.h"
#include "core/MemoryPressureGate.h"
#include "platform/engine/testing/LogCapture.h"
#include "data/core/DB_Currency.h"
#include "data/core/DB_CurrencyBalance.h"
#include "data/core/DB_EventBus.h"
#include "data/Tables.h"
#include "data/core/CoreCalculators.h"
#include "data/core/DB_GameSettings.h"
#include "data/core/DB_PlayerProgress.h"
#include "data/core/DB_Timeline.h"
#include "data/core/ProgressCalculators.h"
#include "data/world/DB_Era.h"
#include "data/world/DB_LevelPrefab.h"
#include "data/world/DB_Tutorial.h"
#include "game/boot/PlayerDataSo.h"
#include "game/combat/InteractionDetector.h"
#include "game/combat/WeaponInteraction.h"
#include "game/finish/LevelEndController.h"
#include "game/level/LevelCreator.h"
#include "game/level/LevelManager.h"
#include "game/level/PortalController.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/PlayerPrefs.h"
#include "platform/engine/Resources.h"
#include "platform/engine/Transform.h"
#include "platform/tabledb/Fields.h"
#include "platform/engine/testing/Harness.h"
#include "game/boot/WalletManager.h"
#include "platform/tabledb/ContentLoader.h"
#include "platform/tabledb/Database.h"

using Vexa::Game::Components::RunnerLevel::LevelManager;

namespace {

// Two timelines: the first with eras A (3 layouts) and B (2), the second with era C (2).
class Progression : public ::testing::Test {
protected:
    // The order matters: the tables are registered on db and db is made current before the first
    // NewEntity call, and the era calculator's statics are reset so that nothing cached by an
    // earlier test is read against this new database. The manager comes last, when its progress
    // and settings rows exist.
    Progression() {
        data::RegisterTables(db);
        tabledb::Database::SetCurrent(&db);
        Vexa::Core::Data::RegisterCoreCalculators();
        Vexa::Game::Components::Player::Progress::CalculatedCurrentEra::ResetStatics();
        DB_Timeline* t1 = Timeline("Timeline 1");
        DB_Timeline* t2 = Timeline("Timeline 2");
        Layouts(Era("A", t1), 3);
        Layouts(Era("B", t1), 2);
        Layouts(Era("C", t2), 2);
        progress = DB_PlayerProgress::NewEntity([](DB_PlayerProgress* row) { row->Setname("Default"); });
        settings = DB_GameSettings::NewEntity([](DB_GameSettings* row) { row->Setname("Default"); });
        manager = engine::GameObject::Create("LevelManager")->AddComponent<LevelManager>();
        // Drops whatever the setup logged, so a test's log checks see its own lines only.
        log.Clear();
    }
    // The level events on a bus, recorded as "name index", and an Energy balance in a wallet.
    void WithBusAndWallet() {
        // The five bus rows are loaded before the E_ accessors below are used, because those
        // accessors stand for rows of this table.
        tabledb::ContentLoader::LoadTexts(
            db, {{"EventBus.json", R"({"table": "EventBus", "rows": [{"name": "OnLevelLoad"}, {"name": "OnLevelStart"},
                 {"name": "OnLevelFinish"}, {"name": "OnLevelComplete"}, {"name": "OnLevelFail"}]})"}});
        engine::GameObject::Create("EventManager")->AddComponent<Vexa::Core::Managers::EventManager>();
        for (const auto& [name, key] :
             std::vector<std::pair<std::string, DB_EventBus*>>{{"load", DB_EventBus::E_OnLevelLoad()},
                                                               {"start", DB_EventBus::E_OnLevelStart()},
                                                               {"finish", DB_EventBus::E_OnLevelFinish()},
                                                               {"complete", DB_EventBus::E_OnLevelComplete()},
                                                               {"fail", DB_EventBus::E_OnLevelFail()}}) {
            // A null payload is recorded as index -1. A payload without LevelIndex, or with one
            // that is not an int, makes at or any_cast throw, so a wrong payload type cannot pass
            // unnoticed.
            listeners.emplace_back([this, name](const Vexa::Core::EventPayload* payload) {
                const int index = payload != nullptr ? std::any_cast<int>(payload->at("LevelIndex")) : -1;
                events.push_back(name + " " + std::to_string(index));
            });
            Vexa::Core::Managers::EventManager::StartListening(key, listeners.back());
        }
        // Five Energy to begin with: one StartLevel leaves 4, while StartEventLevel leaves the
        // amount alone.
        DB_Currency* energy = DB_Currency::NewEntity([](DB_Currency* row) { row->Setname("Energy"); });
        DB_CurrencyBalance::NewEntity([&](DB_CurrencyBalance* row) {
            row->Setname("Energy");
            row->SetCurrency(energy);
            row->SetAmount(5);
        });
        engine::GameObject::Create("WalletManager")->AddComponent<Vexa::Game::Managers::WalletManager>();
    }
    // A level creator, and a template for every layout row unless only is given.
    void WithBuildableLayouts(const std::vector<std::string>& only = {}) {
        // The templates hang under an inactive parent, so they serve as sources for the build and
        // are not live levels themselves.
        engine::GameObject* templates = engine::GameObject::Create("Templates");
        templates->SetActive(false);
        for (int i = 0; i < DB_LevelPrefab::CountEntities(); ++i) {
            DB_LevelPrefab* row = DB_LevelPrefab::GetEntity(i);
            // An empty list means no filter. A row skipped here keeps its empty path, which is how
            // a test gets a layout that cannot be built.
            if (!only.empty() && std::find(only.begin(), only.end(), row->name()) == only.end()) continue;
            engine::GameObject* layout = engine::GameObject::Create(row->name(), templates->transform());
            // The shared_ptr is made from an empty owner and a raw pointer, so it points at the
            // layout without owning it. Clearing the registry therefore does not delete the
            // object.
            engine::Resources::Register<engine::GameObject>(
                "Test/" + row->name(), std::shared_ptr<engine::GameObject>(std::shared_ptr<void>{}, layout));
            DB_LevelPrefab::_LevelPrefab()->SetPath(row->RowIndex(), "Test/" + row->name());
        }
        auto* creator = engine::GameObject::Create("LevelCreator")
                            ->AddComponent<Vexa::Game::Components::RunnerLevel::LevelCreation::LevelCreator>();
        creator->LevelContainer = engine::GameObject::Create("Levels")->transform();
    }
    std::vector<Vexa::Core::EventListener> listeners;
    std::vector<std::string> events;
    // Runs before the members are destroyed. The registry holds plain pointers to this test's
    // objects and the current database points at the member db, so both must be let go here or the
    // next test would find them dangling.
    ~Progression() override {
        engine::Resources::Clear();
        tabledb::Database::SetCurrent(nullptr);
    }

    static DB_Timeline* Timeline(const std::string& name) {
        return DB_Timeline::NewEntity([&](DB_Timeline* row) { row->Setname(name); });
    }
    // The column state starts as a non-empty JSON text so that a test can tell a cleared state
    // ("") from an untouched one.
    static DB_Era* Era(const std::string& name, DB_Timeline* timeline) {
        return DB_Era::NewEntity([&](DB_Era* row) {
            row->Setname(name);
            row->SetTimeline(timeline);
            row->SetLevelEndColumnState("{\"0\":{}}");
        });
    }
    // Names are the era name plus a zero-based number: era B with count 2 gives B0 and B1. Tests
    // look layouts up by these names.
    static void Layouts(DB_Era* era, int count) {
        for (int i = 0; i < count; ++i)
            DB_LevelPrefab::NewEntity(era, [&](DB_LevelPrefab* row) { row->Setname(era->name() + std::to_string(i)); });
    }
    // Sets only the position inside the content. The two running counters, ActualLevelIndex and
    // ActualTimelineIndex, keep their values, so a test that needs known ones sets them itself.
    void Place(int timeline, int era, int level) {
        progress->SetCurrentTimelineIndex(timeline);
        progress->SetCurrentEraIndex(era);
        progress->SetCurrentLevelIndex(level);
    }
    // Order of the values: timeline, era, level, actual level, actual timeline. The expected lists
    // in the tests follow it.
    std::vector<int> Position() const {
        return {progress->CurrentTimelineIndex(), progress->CurrentEraIndex(), progress->CurrentLevelIndex(),
                progress->ActualLevelIndex(), progress->ActualTimelineIndex()};
    }

    // Declared first, so the harness is built before the log capture and the database and is
    // destroyed after them.
    engine::testing::Harness h;
    engine::testing::LogCapture log;
    tabledb::Database db;
    DB_PlayerProgress* progress = nullptr;
    DB_GameSettings* settings = nullptr;
    LevelManager* manager = nullptr;
};

}  // namespace

// Level 4 becomes 5 and the running counter 9 becomes 10. Era B has two layouts, so the level
// index is a plain count that may pass the number of layouts. No time is stepped here: the save
// file must exist as soon as the call returns.
TEST_F(Progression, NextLevelAdvancesBothCountersAndSavesBeforeTheRebuild) {
    Place(0, 1, 4);
    progress->SetActualLevelIndex(9);
    manager->LoadNextLevel(false);
    EXPECT_EQ(Position(), (std::vector<int>{0, 1, 5, 10, 0}));
    EXPECT_TRUE(Vexa::Core::Data::PlayerDataSo::FileExists());
}

// An era change sets the level back to 0 but still adds one to the running level counter. From era
// 2 of Timeline 1 there is no further era, so the second case moves to era 0 of the next timeline
// and raises the running timeline counter too. The log lines count from one, the indices from
// zero.
TEST_F(Progression, NextEraMovesThroughEraTimelineAndLoop) {
    struct Case {
        std::vector<int> from;  // timeline, era, level
        std::vector<int> to;    // timeline, era, level, actual level, actual timeline
        const char* line;
    };
    const Case cases[] = {
        {{0, 0, 7}, {0, 1, 0, 1, 0}, "[Level Manager] Loading next era in same timeline: Timeline 1 Era 2"},
        {{0, 1, 3}, {1, 0, 0, 1, 1}, "[Level Manager] Transitioning from Timeline 1 Era 2 to Timeline 2 Era 1"},
    };
    for (const Case& c : cases) {
        Place(c.from[0], c.from[1], c.from[2]);
        // Both running counters would otherwise carry over from the case before. The pop-up flag
        // is set to true so that its clearing can be seen.
        progress->SetActualLevelIndex(0);
        progress->SetActualTimelineIndex(0);
        progress->SetIsShowedNextEraPopUp(true);
        log.Clear();
        manager->LoadNextEra();
        EXPECT_EQ(Position(), c.to);
        EXPECT_FALSE(progress->IsShowedNextEraPopUp());
        EXPECT_TRUE(log.HasLine(c.line)) << c.line;
    }
}

// Layout B1 lies at timeline 0, era 1, level 1, and that is where the loop must land. Era C is the
// last era of the last timeline, so leaving it triggers the loop. Both running counters still go
// up by one, since they count what was played and not where it lies.
TEST_F(Progression, LastEraLoopsToTheConfiguredLayout) {
    settings->SetLevelLoopStartIndex(DB_LevelPrefab::GetEntity(std::string("B1")));
    DB_Tutorial* inLoop = DB_Tutorial::NewEntity([](DB_Tutorial* row) {
        row->Setname("loop_step");
        row->SetEra(DB_Era::GetEntity(std::string("B")));
        row->SetisCompleted(true);
    });
    // Era A comes before the loop start and is not replayed, so its completed step must stay
    // completed.
    DB_Tutorial* before = DB_Tutorial::NewEntity([](DB_Tutorial* row) {
        row->Setname("early_step");
        row->SetEra(DB_Era::GetEntity(std::string("A")));
        row->SetisCompleted(true);
    });
    // A loop step not yet done and a permanent one keep their flags and are not counted.
    DB_Tutorial::NewEntity([](DB_Tutorial* row) {
        row->Setname("open_loop_step");
        row->SetEra(DB_Era::GetEntity(std::string("B")));
    });
    DB_Tutorial* permanent = DB_Tutorial::NewEntity([](DB_Tutorial* row) {
        row->Setname("permanent_step");
        row->SetEra(DB_Era::GetEntity(std::string("B")));
        row->SetisCompleted(true);
        row->SetisPermanent(true);
    });
    Place(1, 0, 5);
    manager->LoadNextEra();
    EXPECT_EQ(Position(), (std::vector<int>{0, 1, 1, 1, 1}));
    EXPECT_TRUE(settings->IsLevelLooped());
    // The looped flag is written to PlayerPrefs as well as to the settings row, and the two have
    // to agree.
    EXPECT_EQ(engine::PlayerPrefs::GetInt("IsLevelLooped"), 1);
    // Clearing column states reaches further than the tutorial reset: era A lies before the loop
    // start and its state is emptied all the same.
    EXPECT_EQ(DB_Era::GetEntity(std::string("A"))->LevelEndColumnState(), "");
    EXPECT_FALSE(inLoop->isCompleted());
    EXPECT_TRUE(before->isCompleted());
    EXPECT_TRUE(permanent->isCompleted());
    EXPECT_TRUE(log.HasLine("[Level Manager] [ResetTutorialsForLoopEras] Reset isCompleted for 1 tutorial(s)."));
    EXPECT_TRUE(log.HasLine("[Level Manager] [TryApplyLevelLoopAndLoad] Looping to Timeline 1 Era 2 Level 2"));

    // The next loop finds no completed step of the looped eras: nothing changes, no line.
    log.Clear();
    Place(1, 0, 5);
    manager->LoadNextEra();
    EXPECT_TRUE(log.HasLine("[Level Manager] [TryApplyLevelLoopAndLoad] Looping to Timeline 1 Era 2 Level 2"));
    EXPECT_FALSE(log.Contains("[ResetTutorialsForLoopEras]"));
}

// With no loop layout set, the call acts like a step to the next level: level 5 becomes 6, the
// running level counter becomes 1, and era and timeline stay. The player is not stuck at the end
// of the content.
TEST_F(Progression, LastEraWithoutALoopPlaysOnInTheLastEra) {
    Place(1, 0, 5);
    manager->LoadNextEra();
    EXPECT_EQ(Position(), (std::vector<int>{1, 0, 6, 1, 0}));
    EXPECT_FALSE(settings->IsLevelLooped());
}

// Timeline 1 has eras 0 and 1, so index 5 is refused. The pending flag has to be cleared even
// then, or the next transition would try the same era change again.
TEST_F(Progression, EraRefusalsClearTheFlagAndChangeNothing) {
    manager->TestFinishLevelAndLoadNextEra();
    EXPECT_TRUE(manager->ShouldLoadNextEra());
    Place(0, 5, 2);
    manager->LoadNextEra();
    EXPECT_FALSE(manager->ShouldLoadNextEra());
    EXPECT_EQ(Position(), (std::vector<int>{0, 5, 2, 0, 0}));
    EXPECT_TRUE(log.HasLine("[LoadNextEra] Current era index 5 is out of bounds. Era list count: 2"));
}

// Neither call may touch a counter; the running level count in particular must not grow with
// retries.
TEST_F(Progression, RetryKeepsThePosition) {
    Place(0, 1, 3);
    manager->RetryLevel();
    manager->ReloadLevel();
    EXPECT_EQ(Position(), (std::vector<int>{0, 1, 3, 0, 0}));
}

// C1 is layout 1 of era 0 in timeline 1. A null row returns false and also writes 0 to the three
// outputs, so a caller that ignores the result reads the first level, not the values of an earlier
// lookup.
TEST_F(Progression, LayoutRowResolvesToItsFirstPosition) {
    int t = -1, e = -1, l = -1;
    EXPECT_TRUE(
        LevelManager::TryGetProgressIndicesFromLevelPrefab(DB_LevelPrefab::GetEntity(std::string("C1")), t, e, l));
    EXPECT_EQ((std::vector<int>{t, e, l}), (std::vector<int>{1, 0, 1}));
    EXPECT_FALSE(LevelManager::TryGetProgressIndicesFromLevelPrefab(nullptr, t, e, l));
    EXPECT_EQ((std::vector<int>{t, e, l}), (std::vector<int>{0, 0, 0}));
}

TEST_F(Progression, RunTalliesAndProgress) {
    // Only gold that came in moves the event pass.
    std::vector<std::pair<int, std::int64_t>> passSteps;
    auto& passHook = Vexa::Game::LiveOps::LiveOpsHooks::AddEventPassProgress;
    // The hook is shared state outside the fixture, and the replacement below holds a reference to
    // the local passSteps. The kept copy is put back before the checks, so no later call can reach
    // that vector after it is gone.
    const auto keptHook = passHook;
    passHook = [&](int tracker, std::int64_t amount) { passSteps.emplace_back(tracker, amount); };
    manager->StartEventLevel();
    manager->AddLevelGainedCash(5);
    manager->AddLevelGainedCoin(-2);
    manager->AddLevelGainedGold(0);
    manager->AddLevelGainedGold(-3);
    manager->AddLevelGainedGold(7);
    passHook = keptHook;
    EXPECT_EQ(passSteps,
              (std::vector<std::pair<int, std::int64_t>>{{static_cast<int>(eEventPassTrackerType::GoldCollected), 7}}));
    // Before doubling the tallies are cash 5, coin -2 and gold 0 - 3 + 7 = 4. Losses count in full
    // and are doubled like gains, giving 10, -4 and 8, although the event pass saw only the 7.
    manager->DoubleLevelRewards();
    EXPECT_EQ(manager->GetLevelTotalGainedCash(), 10);
    EXPECT_EQ(manager->GetLevelTotalGainedCoin(), -4);
    EXPECT_EQ(manager->GetLevelTotalGainedGold(), 8);
    manager->StartEventLevel();
    EXPECT_EQ(manager->GetLevelTotalGainedCash(), 0);
    EXPECT_FLOAT_EQ(manager->GetColumnValue(), 0.f);
}

// Every tally stops at the 64-bit limits, as the balances it counts do, when it is added to or
// doubled; it never wraps to the other sign.
TEST_F(Progression, RunTalliesHoldAtTheLimitsInsteadOfWrapping) {
    constexpr std::int64_t kMax = std::numeric_limits<std::int64_t>::max();
    constexpr std::int64_t kMin = std::numeric_limits<std::int64_t>::min();
    LevelManager* level = manager;
    struct Tally {
        const char* name;
        std::function<void(std::int64_t)> add;
        std::function<std::int64_t()> get;
    };
    const Tally tallies[] = {
        {"Cash", [level](std::int64_t v) { level->AddLevelGainedCash(v); },
         [level] { return level->GetLevelTotalGainedCash(); }},
        {"Coin", [level](std::int64_t v) { level->AddLevelGainedCoin(v); },
         [level] { return level->GetLevelTotalGainedCoin(); }},
        {"Gem", [level](std::int64_t v) { level->AddLevelGainedGem(v); },
         [level] { return level->GetLevelTotalGainedGem(); }},
        {"Gold", [level](std::int64_t v) { level->AddLevelGainedGold(v); },
         [level] { return level->GetLevelTotalGainedGold(); }},
    };
    // Each tally is taken to both ends. The new run between the halves sets it back to 0; without
    // that the lower half would start from kMax - 1.
    for (const Tally& t : tallies) {
        level->StartEventLevel();
        t.add(kMax);
        t.add(kMax);
        EXPECT_EQ(t.get(), kMax) << t.name;
        level->DoubleLevelRewards();
        EXPECT_EQ(t.get(), kMax) << t.name;
        // A tally held at the limit is still an ordinary number: one less gives kMax - 1, so
        // reaching the limit does not freeze it.
        t.add(-1);
        EXPECT_EQ(t.get(), kMax - 1) << t.name;

        level->StartEventLevel();
        // From 0 this lands exactly on kMin without any clamping. The -1 that follows is the first
        // step that would wrap.
        t.add(kMin);
        t.add(-1);
        EXPECT_EQ(t.get(), kMin) << t.name;
        level->DoubleLevelRewards();
        EXPECT_EQ(t.get(), kMin) << t.name;
    }
}

// The whole chain runs here: the detector reports a touch, the portal finishes the level as a win
// and asks for the next era, then switches the detector's object off. The load handler switches it
// on again for the next level.
TEST_F(Progression, PortalFinishesTheRunOnceAndReopensOnTheNextLoad) {
    WithBusAndWallet();
    auto* portal =
        engine::GameObject::Create("Portal")->AddComponent<Vexa::Game::Components::Portal::PortalController>();
    auto* detector = engine::GameObject::Create("Detector", portal->transform())
                         ->AddComponent<Vexa::Game::Components::Detectors::PlayerInteractionDetector>();
    portal->playerInteractionDetector = detector;
    // The portal listens to its detector from its enable on.
    portal->SetEnabled(false);
    portal->SetEnabled(true);
    portal->canvasGO = engine::GameObject::Create("Label", portal->transform());
    // Starts hidden, so that the visible label after the call is the work of
    // ApplyCanvasVisibility.
    portal->canvasGO->SetActive(false);
    portal->ApplyCanvasVisibility();
    EXPECT_TRUE(portal->canvasGO->activeSelf());

    detector->OnInteraction(nullptr);  // a troop touches the trigger
    EXPECT_TRUE(manager->ShouldLoadNextEra());
    EXPECT_FALSE(detector->gameObject()->activeSelf());
    portal->OnPlayerInteraction(nullptr);  // switched off: no second finish
    EXPECT_EQ(events, (std::vector<std::string>{"finish 0", "complete 0"}));

    portal->HandleOnLevelLoad(nullptr);
    EXPECT_TRUE(detector->gameObject()->activeSelf());
}

TEST_F(Progression, OnlyAWinSavesTheLevelEndsColumnStates) {
    WithBusAndWallet();
    Place(0, 0, 0);
    engine::GameObject::Create("LevelEnd")->AddComponent<Vexa::Game::Components::LevelEnd::LevelEndController>();
    DB_Era* era = DB_Era::GetEntity(std::string("A"));
    const std::string before = era->LevelEndColumnState();
    struct Case {
        LevelManager::eFinishState state;
        bool saved;
    };
    for (const Case c : {Case{LevelManager::eFinishState::Lose, false}, Case{LevelManager::eFinishState::None, false},
                         Case{LevelManager::eFinishState::Win, true}}) {
        // Puts the starting text back, so each case is compared with the same state whatever the
        // case before it wrote.
        era->SetLevelEndColumnState(before);
        // Each finish needs a run of its own, because a second finish in the same run is ignored.
        // The three starts spend three of the five Energy.
        manager->StartLevel();
        manager->FinishLevel(c.state);
        EXPECT_EQ(era->LevelEndColumnState() != before, c.saved) << static_cast<int>(c.state);
    }
    EXPECT_FLOAT_EQ(manager->GetProgressBarTargetProgress(), 0.f);  // no column slots
}

// The rows share one wallet and run in order: Energy stays 5 through the event start, drops to 4
// with the normal start and remains there. Moving a row would change the expected amounts. A
// finish raises its general event first and then the one for its result; None has no second event.
TEST_F(Progression, RunStartAndFinishRaiseTheLevelEvents) {
    WithBusAndWallet();
    Place(0, 0, 2);
    struct Case {
        const char* what;
        std::function<void()> run;
        std::vector<std::string> events;
        std::int64_t energy;
        bool saved;
    };
    // Each finish belongs to a run of its own (an event run spends no Energy).
    auto finish = [&](LevelManager::eFinishState state) {
        // The state is captured by value because the returned function runs after this parameter
        // is gone. The clear between the start and the finish removes the start event, so only
        // what the finish raises is compared.
        return [this, state] {
            manager->StartEventLevel();
            events.clear();
            manager->FinishLevel(state);
        };
    };
    const Case cases[] = {
        {"event start spends nothing", [&] { manager->StartEventLevel(); }, {"start 2"}, 5, false},
        {"start spends one Energy", [&] { manager->StartLevel(); }, {"start 2"}, 4, false},
        {"win", finish(LevelManager::eFinishState::Win), {"finish 2", "complete 2"}, 4, false},
        {"loss", finish(LevelManager::eFinishState::Lose), {"finish 2", "fail 2"}, 4, false},
        {"none", finish(LevelManager::eFinishState::None), {"finish 2"}, 4, false},
    };
    for (const Case& c : cases) {
        events.clear();
        // With the old save removed, a file found after the run can only come from this case.
        Vexa::Core::Data::PlayerDataSo::DeleteSave();
        c.run();
        EXPECT_EQ(events, c.events) << c.what;
        EXPECT_EQ(DB_CurrencyBalance::E_Energy()->Amount(), c.energy) << c.what;
        EXPECT_EQ(Vexa::Core::Data::PlayerDataSo::FileExists(), c.saved) << c.what;
    }
    // A plain win does not ask for the next era; the flag is still false after all five cases.
    EXPECT_FALSE(manager->ShouldLoadNextEra());
}

// Two things open a level for another finish: starting a run, and building the level again. Both
// are tried, and after the first finish neither another win nor a loss may raise events.
TEST_F(Progression, ALevelFinishesOnceUntilTheNextRunOrBuild) {
    WithBusAndWallet();
    WithBuildableLayouts();
    manager->StartEventLevel();
    events.clear();
    manager->FinishLevel(LevelManager::eFinishState::Win);
    manager->FinishLevel(LevelManager::eFinishState::Win);   // a second column touched
    manager->FinishLevel(LevelManager::eFinishState::Lose);  // a late loss
    EXPECT_EQ(events, (std::vector<std::string>{"finish 0", "complete 0"}));
    EXPECT_TRUE(log.HasLine("[Level Manager] FinishLevel called again for the same level; ignored."));

    manager->StartEventLevel();
    events.clear();
    manager->FinishLevel(LevelManager::eFinishState::Lose);
    EXPECT_EQ(events, (std::vector<std::string>{"finish 0", "fail 0"}));

    manager->ReloadLevel();
    // Long enough for the delayed rebuild to complete. Its load event is then cleared, and the
    // finish works without a new start.
    h.StepSeconds(0.6f);
    events.clear();
    manager->FinishLevel(LevelManager::eFinishState::Win);
    EXPECT_EQ(events, (std::vector<std::string>{"finish 0", "complete 0"}));
}

// The two steps bracket the delay: nothing at 0.4 seconds, and both the event and the callback by
// 0.6.
TEST_F(Progression, RebuildRaisesLevelLoadAfterTheTransitionDelay) {
    WithBusAndWallet();
    WithBuildableLayouts();
    bool transitioned = false;
    manager->ReloadLevel([&] { transitioned = true; });
    h.StepSeconds(0.4f);
    EXPECT_TRUE(events.empty());
    h.StepSeconds(0.2f);
    EXPECT_EQ(events, (std::vector<std::string>{"load 0"}));
    EXPECT_TRUE(transitioned);
}

TEST_F(Progression, AFailedBuildIsLoggedAndNotReportedAsLoaded) {
    WithBusAndWallet();
    WithBuildableLayouts({"A1"});  // A0, the current layout, has no template
    bool transitioned = false;
    manager->ReloadLevel([&] { transitioned = true; });
    // Well past the transition delay, so the missing event and callback mean a failed build and
    // not one that is still waiting.
    h.StepSeconds(1.f);
    EXPECT_TRUE(events.empty());
    EXPECT_FALSE(transitioned);
    EXPECT_TRUE(log.HasLine(
        "[LevelCreator] LoadLevel: layout A0 of era A has no template (\"\" is not registered or did not build)."));
    EXPECT_TRUE(log.HasLine(
        "[Level Manager] Level load failed: the current level could not be built; the main menu is not shown."));
}

// The refusal leaves the indices alone but still builds a level: the load event carries index 1,
// the position held before the call. Without that rebuild the player would be left with a finished
// level.
TEST_F(Progression, ARefusedEraChangeRebuildsTheCurrentLevel) {
    WithBusAndWallet();
    WithBuildableLayouts();
    Timeline("Timeline 3");  // no eras: the change from the last era of Timeline 2 is refused
    Place(1, 0, 1);
    manager->LoadNextEra();
    h.StepSeconds(0.6f);
    EXPECT_EQ(Position(), (std::vector<int>{1, 0, 1, 0, 0}));
    EXPECT_TRUE(log.HasLine("[LoadNextEra] Next timeline (index 2) era list is empty. Cannot load next era."));
    EXPECT_EQ(events, (std::vector<std::string>{"load 1"}));
    EXPECT_FALSE(manager->ShouldLoadNextEra());
}

TEST_F(Progression, FullScreenAdGateGivesUpAfterTwoSeconds) {
    using Vexa::Core::Managers::MemoryPressureGate;
    bool done = false;
    // The coroutine reads its captures through this lambda object, so the lambda has to outlive
    // the suspended task. It is a named local for that reason, not a temporary called in place.
    auto wait = [&]() -> tasks::Task<> {
        co_await manager->WaitForHeavyMemoryWorkUnblockedAsync();
        done = true;
    };
    wait().Forget();
    EXPECT_TRUE(done);  // nothing blocks: no wait at all

    done = false;
    // One blocking flag is enough to hold the gate. It stays set during the wait, so only the time
    // limit can let the task go on, somewhere between 1.9 and 2.1 seconds.
    MemoryPressureGate::UpdateAdState(true, false, false, false, false);
    wait().Forget();
    h.StepSeconds(1.9f);
    EXPECT_FALSE(done);
    h.StepSeconds(0.2f);
    EXPECT_TRUE(done);
    EXPECT_TRUE(log.HasLine("[Level Manager] Level transition gate timed out; proceeding despite ad state."));
    // The gate's state is static and still blocked after the timeout; left like this it would
    // delay transitions in later tests.
    MemoryPressureGate::Reset();
}

// The jump skips the rest of the timeline and lands on era 0, level 0 of the next one, adding one
// to both running counters. The second call starts in the last timeline and falls back to a level
// step: level 0 becomes 1, the running level counter 2, and the running timeline counter stays 1.
TEST_F(Progression, DebugTimelineJumpMovesOnOrFallsBackToTheNextLevel) {
    Place(0, 1, 4);
    manager->TestLoadNextTimeline();
    EXPECT_EQ(Position(), (std::vector<int>{1, 0, 0, 1, 1}));
    EXPECT_TRUE(log.HasLine("[Level Manager] [TestLoadNextTimeline] Transitioned to Timeline 2 (Timeline 2)"));

    manager->TestLoadNextTimeline();  // last timeline, no loop layout
    EXPECT_EQ(Position(), (std::vector<int>{1, 0, 1, 2, 1}));
    EXPECT_TRUE(
        log.HasLine("[Level Manager] [TestLoadNextTimeline] Level loop not configured "
                    "(GameSettings.LevelLoopStartIndex). Loading next level instead."));
}
