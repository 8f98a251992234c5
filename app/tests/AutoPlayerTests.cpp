#include "app/AutoPlayer.h"

#include <regex>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "app/AutoSteer.h"
#include "app/LevelTally.h"
#include "app/PlaySession.h"
#include "core/EventManager.h"
#include "data/core/DB_EventBus.h"
#include "data/core/DB_PlayerProgress.h"
#include "game/boot/GameManager.h"
#include "platform/engine/testing/Harness.h"

namespace vexa::app {
namespace {

using Vexa::Core::Managers::EventManager;
using Vexa::Game::Managers::GameManager;

GameSession::Options OptionsFor(const engine::testing::Harness& h) {
    GameSession::Options options;
    options.dataDir = (h.dataFolder() / "game").string();
    options.clockStart = engine::DateTime(2030, 3, 1, 12, 0, 0, engine::DateTimeKind::Utc);
    return options;
}

int Number(const std::string& line, const std::string& label) {
    std::smatch m;
    if (!std::regex_search(line, m, std::regex(" " + label + " (-?[0-9]+)"))) return -1;
    return std::stoi(m[1]);
}

std::string Balance(const std::string& line, const std::string& currency) {
    std::smatch m;
    const std::string balances = line.substr(line.find(" balances "));
    return std::regex_search(balances, m, std::regex(" " + currency + " ([0-9]+)")) ? std::string(m[1]) : "";
}

// The first shipped level, played the way `vexa play` plays it: Play pressed on the main screen
// through the event system, the squad steered by touch drags, the result screen's button pressed.
TEST(AutoPlayer, PlaysTheFirstLevelThroughItsScreensAndTheNextOneAfterARestart) {
    engine::testing::Harness h;
    PlaySession play(OptionsFor(h));
    std::string error;
    ASSERT_TRUE(play.Start(&error)) << error;
    ASSERT_TRUE(play.session().StepUntilInitialized(600));

    AutoPlayer hands;
    AutoSteer steer;
    std::vector<std::string> lines;
    LevelTally tally([&](const std::string& line) { lines.push_back(line); });
    tally.Listen();
    int finishes = 0;
    Vexa::Core::EventListener onFinish = [&](const Vexa::Core::EventPayload*) { ++finishes; };
    EventManager::StartListening(DB_EventBus::E_OnLevelFinish(), onFinish);
    play.FrameStepped.Subscribe([&](long) {
        hands.Update();
        steer.Update();
        tally.Update();
    });

    for (int i = 0; i < 60 * 150 && lines.empty(); ++i) play.Step(1);
    ASSERT_EQ(lines.size(), 1u) << "the first level did not end within 150 simulated seconds";
    const std::string line = lines[0];
    EXPECT_EQ(line.rfind("level 0 era 0 Win ", 0), 0u) << line;
    EXPECT_GT(Number(line, "bullets"), 0) << line;
    EXPECT_GT(Number(line, "gates"), 0) << line;
    EXPECT_GE(Number(line, "columns"), 1) << "the level end paid: " << line;
    EXPECT_NE(line.find(" Cash +"), std::string::npos) << line;
    EXPECT_EQ(finishes, 1);
    ASSERT_FALSE(hands.presses().empty());
    EXPECT_EQ(hands.presses().front(), "ButtonPlay");

    // The result screen's button moves the game on to the next level, which the save keeps.
    for (int i = 0; i < 60 * 20 && DB_PlayerProgress::E_Default()->CurrentLevelIndex() != 1; ++i) play.Step(1);
    ASSERT_EQ(DB_PlayerProgress::E_Default()->CurrentLevelIndex(), 1);
    EXPECT_EQ(finishes, 1) << "the level finished once";
    EventManager::StopListening(DB_EventBus::E_OnLevelFinish(), onFinish);

    ASSERT_TRUE(play.Restart(&error)) << error;
    ASSERT_TRUE(play.session().StepUntilInitialized(600));
    EXPECT_EQ(DB_PlayerProgress::E_Default()->CurrentLevelIndex(), 1);
    EXPECT_EQ(GameSession::Balances().empty(), false);
    tally.Listen();
    for (int i = 0; i < 60 * 150 && lines.size() < 2; ++i) play.Step(1);
    ASSERT_EQ(lines.size(), 2u) << "the second level did not end";
    EXPECT_EQ(lines[1].rfind("level 1 era 0 ", 0), 0u) << lines[1];
    // The second level starts from the first one's balances, less the Energy of its start.
    EXPECT_EQ(Balance(lines[1], "Diamond"), Balance(line, "Diamond")) << line << "\n" << lines[1];
    play.Close();
}

}  // namespace
}  // namespace vexa::app
