// Levels played by the headless player's hands with every world number's verdict worked out
// again from nothing kept beside the guards' own: frame by frame, the numbers kept from view are
// the same, so a guard that kept a verdict past a change it should have seen fails here. The
// same once the gates' numbers are moved mid-run (and written in place, unchanged, between the
// moves): a move the guards did not hear of, or a write that changed nothing taken for a move,
// fails too.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <utility>
#include <vector>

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

// A session played from the play button, each frame of the run comparing every guard's verdict
// with the full rule's; `hands` runs first in each frame, before the comparison.
class WorldLabelGuardPlay : public ::testing::Test {
protected:
    engine::testing::Harness h;
    engine::testing::LogCapture quiet;
    WorldLabelGuardFullRule rule;
    long frames = 0, looked = 0, hidden = 0, shown = 0, differ = 0;
    std::string first;

    // Plays `levels` levels from the play button; a session that does not start fails the test.
    void Play(const std::string& folder, int levels, const std::function<void(long)>& hands = {}) {
        GameSession::Options options;
        options.dataDir = (h.dataFolder() / folder).string();
        options.debugUser = true;
        PlaySession play(options);
        std::string error;
        ASSERT_TRUE(play.Start(&error)) << error;
        Journey journey([](const std::string&) {});
        const engine::Subscription each = play.FrameStepped.Subscribe([&](long frame) {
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
            if (hands) hands(frame);
        });
        ScriptRunner runner({[&](long n) { play.Step(n); }, [&](std::string* why) { return play.Restart(why); }, {}});
        std::vector<ScriptRunner::Command> commands;
        ASSERT_FALSE(ScriptRunner::Parse("wait-for ButtonPlay 20\n", commands).has_value());
        std::FILE* sink = std::tmpfile();
        EXPECT_EQ(runner.Run(commands, sink, sink), 0);
        std::fclose(sink);
        for (int step = 0; step < 60 * 600 / 10 && journey.levelsEnded() < levels; ++step) play.Step(10);
        play.FrameStepped.Unsubscribe(each);
        EXPECT_GE(journey.levelsEnded(), levels);
        EXPECT_EQ(differ, 0) << differ << " verdicts of " << looked << " differ:" << first;
        play.Close();
    }
};

TEST_F(WorldLabelGuardPlay, NumbersKeptFromViewMatchTheFullRuleEveryFrame) {
    // Three runs: the first level's and the two after it.
    ASSERT_NO_FATAL_FAILURE(Play("guard", 3));
    EXPECT_GT(frames, 600);
    EXPECT_GT(rule.Verdicts(), 10000);
    EXPECT_GT(hidden, 100);
    EXPECT_GT(shown, 100);
}

using GateLabelMove = WorldLabelGuardPlay;

TEST_F(GateLabelMove, AMovedGateNumberIsPlacedAgainAndAnUnchangedWriteKeepsItsVerdict) {
    long moves = 0, flips = 0;
    // The full rule's verdicts on the gates' numbers a frame before: some show or hide as they
    // go up and down.
    std::vector<std::pair<const WorldLabelGuard*, bool>> lastSeen;
    ASSERT_NO_FATAL_FAILURE(Play("gate-labels", 1, [&](long frame) {
        const auto guards = engine::SceneManager::FindObjectsByType<WorldLabelGuard>();
        std::vector<std::pair<const WorldLabelGuard*, bool>> now;
        for (WorldLabelGuard* guard : guards)
            if (guard->gameObject()->name() == "Value") now.emplace_back(guard, rule.Seen(*guard));
        for (const auto& [guard, seen] : now)
            for (const auto& [was, wasSeen] : lastSeen)
                if (was == guard && wasSeen != seen) ++flips;
        lastSeen = std::move(now);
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
    }));
    EXPECT_GT(moves, 50);
    EXPECT_GT(flips, 5) << "moving the gates' numbers showed or hid none of them";
}

}  // namespace
}  // namespace vexa::app
