#include "app/LevelTally.h"

#include <regex>
#include <string>

#include <gtest/gtest.h>

#include "app/PlaySession.h"
#include "data/core/DB_PlayerProgress.h"
#include "platform/engine/testing/LogCapture.h"
#include "game/combat/BulletController.h"
#include "game/level/LevelManager.h"
#include "game/track/GiantController.h"
#include "game/track/GateController.h"
#include "game/track/ObstacleController.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/testing/Harness.h"
#include "platform/sdk/DebugPanel.h"

namespace vexa::app {
namespace {

using Vexa::Game::Components::RunnerLevel::LevelManager;

// The shipped game on a fresh folder, booted to the main menu.
struct BootedGame {
    engine::testing::Harness h;
    engine::testing::LogCapture log;
    PlaySession play;
    std::vector<std::string> printed;
    LevelTally tally{[this](const std::string& line) { printed.push_back(line); }};

    BootedGame() : play(Options(h)) {
        std::string error;
        EXPECT_TRUE(play.Start(&error)) << error;
        EXPECT_TRUE(play.session().StepUntilInitialized(600));
        tally.Listen();
        play.FrameStepped.Subscribe([this](long) { tally.Update(); });
    }
    ~BootedGame() { play.Close(); }
    static GameSession::Options Options(const engine::testing::Harness& h) {
        GameSession::Options options;
        options.dataDir = (h.dataFolder() / "game").string();
        options.clockStart = engine::DateTime(2030, 3, 1, 12, 0, 0, engine::DateTimeKind::Utc);
        return options;
    }
};

TEST(LevelTally, PrintsOneLineForEachLevelFromItsStartToItsEnd) {
    BootedGame g;
    ASSERT_NE(LevelManager::Instance(), nullptr);
    g.play.Step(30);
    EXPECT_TRUE(g.printed.empty()) << "no level has started";

    LevelManager::Instance()->StartLevel();  // as the Play button does
    auto* wall =
        engine::GameObject::Create("Wall")->AddComponent<Vexa::Game::Components::Obstacles::ObstacleController>();
    wall->DeserializeParameters(nullptr);
    g.play.Step(60);
    wall->GetDamage({.Damage = 1000.f});  // shot down during the run
    g.play.Step(60);
    LevelManager::Instance()->FinishLevel(LevelManager::eFinishState::Win);

    ASSERT_EQ(g.printed.size(), 1u);
    const std::string& line = g.printed[0];
    EXPECT_TRUE(
        std::regex_search(line, std::regex("^level 0 era 0 Win 2.0 s bullets [0-9]+ gates 0 giants 0 obstacles 1 "
                                           "columns 0 earned")))
        << line;
    EXPECT_NE(line.find(" Energy -1"), std::string::npos) << "the start spent one Energy: " << line;
    EXPECT_NE(line.find(" balances "), std::string::npos) << line;
    EXPECT_NE(line.find(" Energy 9"), std::string::npos) << line;

    // An end without a start prints nothing more; the next level counts afresh.
    LevelManager::Instance()->FinishLevel(LevelManager::eFinishState::Lose);
    EXPECT_EQ(g.printed.size(), 1u);
    LevelManager::Instance()->StartLevel();
    g.play.Step(30);
    LevelManager::Instance()->FinishLevel(LevelManager::eFinishState::Lose);
    ASSERT_EQ(g.printed.size(), 2u);
    EXPECT_TRUE(std::regex_search(
        g.printed[1], std::regex("^level 0 era 0 Lose 0.5 s bullets [0-9]+ gates 0 giants 0 obstacles 0 columns 0")))
        << g.printed[1];
}

// A gate counts once, from its own event, when the squad passes it during the level; one passed
// before the level started, or made and passed after the level ended, does not.
TEST(LevelTally, CountsEachGatePassedDuringTheLevelOnce) {
    BootedGame g;
    using Vexa::Game::Components::Gates::GateController;
    const auto gate = [](const char* name) { return engine::GameObject::Create(name)->AddComponent<GateController>(); };
    GateController* early = gate("EarlyGate");
    early->OnPlayerInteraction();
    g.play.Step(2);
    LevelManager::Instance()->StartLevel();
    GateController* first = gate("FirstGate");  // made during the run, between two looks
    g.play.Step(10);
    first->OnPlayerInteraction();
    first->OnPlayerInteraction();
    GateController* second = gate("SecondGate");
    second->OnPlayerInteraction();
    LevelManager::Instance()->FinishLevel(LevelManager::eFinishState::Win);
    gate("LateGate")->OnPlayerInteraction();
    g.play.Step(2);
    ASSERT_EQ(g.printed.size(), 1u);
    EXPECT_NE(g.printed[0].find(" gates 2 "), std::string::npos) << g.printed[0];
}

// A bullet counts each time it is out of its pool at a frame's end and was not at the last one:
// one out before the start, or out and back within a frame, does not; giants count from their
// defeat, once.
TEST(LevelTally, CountsBulletsOutOfTheirPoolsAndGiantsDefeatedDuringTheLevel) {
    BootedGame g;
    using Vexa::Game::Components::Bullets::BulletController;
    using Vexa::Game::Components::Giant::GiantController;
    const auto bullet = [](const char* name) {
        engine::GameObject* go = engine::GameObject::Create(name);
        go->SetActive(false);
        go->AddComponent<BulletController>();
        return go;
    };
    engine::GameObject* early = bullet("EarlyBullet");
    engine::GameObject* shot = bullet("Bullet");
    early->SetActive(true);
    g.play.Step(2);
    LevelManager::Instance()->StartLevel();
    g.play.Step(2);
    shot->SetActive(true);  // out for two frames: once
    g.play.Step(2);
    shot->SetActive(false);
    g.play.Step(1);
    shot->SetActive(true);  // out again: twice
    g.play.Step(1);
    shot->SetActive(false);
    shot->SetActive(true);  // back and out within the frame: still in flight
    g.play.Step(1);
    shot->SetActive(false);
    bullet("Late")->SetActive(true);  // a new one, out at the end
    GiantController* giant = engine::GameObject::Create("Giant")->AddComponent<GiantController>();
    giant->DeserializeParameters(nullptr);  // full health
    giant->OnDamage({.Damage = 1e9f});
    giant->OnDamage({.Damage = 1e9f});
    ASSERT_TRUE(giant->IsDefeated());
    LevelManager::Instance()->FinishLevel(LevelManager::eFinishState::Win);
    ASSERT_EQ(g.printed.size(), 1u);
    EXPECT_NE(g.printed[0].find(" bullets 3 "), std::string::npos) << g.printed[0];
    EXPECT_NE(g.printed[0].find(" giants 1 "), std::string::npos) << g.printed[0];
}

// A squad wearing the whole King set runs with its bonus and the set's blade beside it: the line
// names the bonus and counts the blade's shots.
TEST(LevelTally, NamesTheSetBonusAndCountsTheCompanionsShots) {
    BootedGame g;
    // Gear opens with the second era.
    DB_PlayerProgress::E_Default()->SetCurrentEraIndex(1);
    LevelManager::Instance()->ReloadLevel();
    g.play.Step(60 * 5);
    std::string message;
    ASSERT_TRUE(sdk::DebugPanel::Set("Gear Set", "King", &message)) << message;
    ASSERT_TRUE(sdk::DebugPanel::Run("Equip Set", &message)) << message;
    g.play.Step(2);
    LevelManager::Instance()->StartLevel();
    g.play.Step(60 * 10);
    LevelManager::Instance()->FinishLevel(LevelManager::eFinishState::Win);
    ASSERT_EQ(g.printed.size(), 1u);
    EXPECT_TRUE(std::regex_search(g.printed[0], std::regex(" companion shots [1-9][0-9]* set bonus King$")))
        << g.printed[0];
}

TEST(LevelTally, APlayStoppedMidLevelPrintsItsLineSoFarAndCountsNoLevel) {
    BootedGame g;
    g.tally.StopInFlight();
    EXPECT_TRUE(g.printed.empty()) << "no level runs";

    LevelManager::Instance()->StartLevel();
    g.play.Step(60);
    g.tally.StopInFlight();
    ASSERT_EQ(g.printed.size(), 1u);
    EXPECT_TRUE(std::regex_search(g.printed[0], std::regex("^level 0 era 0 Stopped 1.0 s bullets [0-9]+ ")))
        << g.printed[0];
    EXPECT_EQ(g.tally.levelsEnded(), 0);
    EXPECT_EQ(g.tally.totals().wins + g.tally.totals().losses, 0);
    g.tally.StopInFlight();
    EXPECT_EQ(g.printed.size(), 1u) << "once";
}

}  // namespace
}  // namespace vexa::app
