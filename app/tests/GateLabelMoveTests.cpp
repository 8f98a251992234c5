// A gate's number follows what holds it: moved mid-run (and written in place, unchanged, between
// the moves), every number's verdict stays the one worked out again from nothing kept, so a move
// the guards did not hear of, or a write that changed nothing taken for a move, fails here.
#include <gtest/gtest.h>

#include <string>

#include "app/Journey.h"
#include "app/PlaySession.h"
#include "app/ScriptRunner.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/SceneManager.h"
#include "platform/engine/Transform.h"
#include "platform/engine/testing/Harness.h"
#include "platform/engine/testing/LogCapture.h"
#include "ui/flow/hud/WorldLabelGuard.h"
#include "ui/flow/hud/WorldLabelGuardFullRule.h"

namespace vexa::app {
namespace {

using Vexa::Game::UI::Components::FloatingText::WorldLabelGuard;
using Vexa::Game::UI::Components::FloatingText::WorldLabelGuardFullRule;

TEST(GateLabelMove, AMovedGateNumberIsPlacedAgainAndAnUnchangedWriteKeepsItsVerdict) {
    engine::testing::Harness h;
    engine::testing::LogCapture quiet;
    WorldLabelGuardFullRule rule;
    GameSession::Options options;
    options.dataDir = (h.dataFolder() / "gate-labels").string();
    options.debugUser = true;
    PlaySession play(options);
    std::string error;
    ASSERT_TRUE(play.Start(&error)) << error;
    Journey journey([](const std::string&) {});
    long moves = 0, flips = 0, differ = 0, looked = 0;
    std::string first;
    const engine::Subscription hands = play.FrameStepped.Subscribe([&](long frame) {
        journey.Update();
        if (play.session().GameStateName() != "Game") return;
        const auto guards = engine::SceneManager::FindObjectsByType<WorldLabelGuard>();
        for (WorldLabelGuard* guard : guards) {
            ++looked;
            if (guard->Seen() != rule.Seen(*guard) && ++differ <= 5)
                first += "\n  frame " + std::to_string(frame) + ": " + guard->gameObject()->name() + " " +
                         (guard->Seen() ? "seen" : "hidden") + ", the full rule says otherwise";
        }
        // Each gate's value canvas: lifted by 4 m for 6 frames in 12, written in place otherwise.
        for (WorldLabelGuard* guard : guards) {
            engine::Transform* canvas = guard->transform()->parent();
            if (guard->gameObject()->name() != "Value" || canvas == nullptr || canvas->name() != "Canvas") continue;
            const glm::vec3 at = canvas->localPosition();
            const bool lifted = at.y > 4.f;
            const bool lift = frame % 12 < 6;
            if (lift != lifted) {
                canvas->SetLocalPosition(at + glm::vec3(0.f, lift ? 4.f : -4.f, 0.f));
                ++moves;
            } else {
                canvas->SetLocalPosition(at);
            }
        }
    });
    // The verdicts a frame after each move: some numbers show or hide as they go up and down.
    std::vector<std::pair<const WorldLabelGuard*, bool>> lastSeen;
    const engine::Subscription count = play.FrameStepped.Subscribe([&](long) {
        if (play.session().GameStateName() != "Game") return;
        std::vector<std::pair<const WorldLabelGuard*, bool>> now;
        for (WorldLabelGuard* guard : engine::SceneManager::FindObjectsByType<WorldLabelGuard>())
            if (guard->gameObject()->name() == "Value") now.emplace_back(guard, rule.Seen(*guard));
        for (const auto& [guard, seen] : now)
            for (const auto& [was, wasSeen] : lastSeen)
                if (was == guard && wasSeen != seen) ++flips;
        lastSeen = std::move(now);
    });
    ScriptRunner runner(
        {[&](long frames) { play.Step(frames); }, [&](std::string* why) { return play.Restart(why); }, {}});
    std::vector<ScriptRunner::Command> commands;
    ASSERT_FALSE(ScriptRunner::Parse("wait-for ButtonPlay 20\n", commands).has_value());
    std::FILE* sink = std::tmpfile();
    EXPECT_EQ(runner.Run(commands, sink, sink), 0);
    std::fclose(sink);
    for (int step = 0; step < 60 * 600 / 10 && journey.levelsEnded() < 1; ++step) play.Step(10);
    play.FrameStepped.Unsubscribe(count);
    play.FrameStepped.Unsubscribe(hands);
    EXPECT_GE(journey.levelsEnded(), 1);
    EXPECT_GT(moves, 50);
    EXPECT_GT(flips, 5) << "moving the gates' numbers showed or hid none of them";
    EXPECT_EQ(differ, 0) << differ << " verdicts of " << looked << " differ:" << first;
    play.Close();
}

}  // namespace
}  // namespace vexa::app
