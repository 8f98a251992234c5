// Levels played by the headless player's hands with every world number's verdict worked out
// again from nothing kept beside the guards' own: frame by frame, the numbers kept from view are
// the same, so a guard that kept a verdict past a change it should have seen fails here.
#include <gtest/gtest.h>

#include <string>

#include "app/Journey.h"
#include "app/PlaySession.h"
#include "app/ScriptRunner.h"
#include "platform/engine/SceneManager.h"
#include "platform/engine/testing/Harness.h"
#include "platform/engine/testing/LogCapture.h"
#include "ui/flow/hud/WorldLabelGuard.h"
#include "ui/flow/hud/WorldLabelGuardFullRule.h"

namespace vexa::app {
namespace {

using Vexa::Game::UI::Components::FloatingText::WorldLabelGuard;
using Vexa::Game::UI::Components::FloatingText::WorldLabelGuardFullRule;

void RunScript(PlaySession& play, const std::string& script) {
    ScriptRunner runner(
        {[&](long frames) { play.Step(frames); }, [&](std::string* why) { return play.Restart(why); }, {}});
    std::vector<ScriptRunner::Command> commands;
    ASSERT_FALSE(ScriptRunner::Parse(script, commands).has_value()) << script;
    std::FILE* sink = std::tmpfile();
    EXPECT_EQ(runner.Run(commands, sink, sink), 0) << script;
    std::fclose(sink);
}

TEST(WorldLabelGuardPlay, NumbersKeptFromViewMatchTheFullRuleEveryFrame) {
    engine::testing::Harness h;
    engine::testing::LogCapture quiet;
    WorldLabelGuardFullRule rule;
    GameSession::Options options;
    options.dataDir = (h.dataFolder() / "guard").string();
    options.debugUser = true;
    PlaySession play(options);
    std::string error;
    ASSERT_TRUE(play.Start(&error)) << error;
    Journey journey([](const std::string&) {});
    long frames = 0, looked = 0, hidden = 0, shown = 0, differ = 0;
    std::string first;
    const engine::Subscription hands = play.FrameStepped.Subscribe([&](long frame) {
        journey.Update();
        if (play.session().GameStateName() != "Game") return;
        ++frames;
        for (WorldLabelGuard* guard : engine::SceneManager::FindObjectsByType<WorldLabelGuard>()) {
            ++looked;
            (guard->Seen() ? shown : hidden)++;
            if (guard->Seen() == rule.Seen(*guard)) continue;
            if (++differ <= 5)
                first += "\n  frame " + std::to_string(frame) + ": " + guard->gameObject()->name() + " " +
                         (guard->Seen() ? "seen" : "hidden") + ", the full rule says otherwise";
        }
    });
    ASSERT_NO_FATAL_FAILURE(RunScript(play, "wait-for ButtonPlay 20\n"));
    // Three runs: the first level's and the two after it.
    for (int step = 0; step < 60 * 600 / 10 && journey.levelsEnded() < 3; ++step) play.Step(10);
    play.FrameStepped.Unsubscribe(hands);
    EXPECT_GE(journey.levelsEnded(), 3);
    EXPECT_EQ(differ, 0) << differ << " verdicts of " << looked << " differ:" << first;
    EXPECT_GT(frames, 600);
    EXPECT_GT(rule.Verdicts(), 10000);
    EXPECT_GT(hidden, 100);
    EXPECT_GT(shown, 100);
    play.Close();
}

}  // namespace
}  // namespace vexa::app
