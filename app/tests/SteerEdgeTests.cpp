// Every shipped layout played with the finger taken to one side and held there for the whole
// level: at the left edge of the screen, at the right edge and off it. The squad stays on the
// road at its edge, through the stick growth and the rail slides, meets the level end's columns
// and the level ends (complete, fail or next era). Each layout is played on a fresh folder,
// reached through the debug options a tester uses, and steered through the scripted input driver.
#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "app/PlaySession.h"
#include "app/ScriptRunner.h"
#include "core/EventManager.h"
#include "data/core/DB_EventBus.h"
#include "data/core/DB_Timeline.h"
#include "data/core/ProgressCalculators.h"
#include "data/world/DB_Era.h"
#include "data/world/DB_LevelPrefab.h"
#include "game/level/LevelCreator.h"
#include "platform/engine/GameObject.h"
#include "platform/canvas/Screen.h"
#include "platform/engine/testing/Harness.h"
#include "platform/engine/testing/LogCapture.h"
#include "platform/input/Input.h"
#include "platform/input/ScriptedInput.h"

namespace vexa::app {
namespace {

using Vexa::Game::Components::RunnerLevel::LevelCreation::LevelCreator;

struct Layout {
    std::string name;  // the file's stem, the layout row's name
};

void PrintTo(const Layout& layout, std::ostream* os) { *os << layout.name; }

std::vector<Layout> ShippedLayouts() {
    std::vector<Layout> layouts;
    for (const auto& entry : std::filesystem::directory_iterator(std::filesystem::path(VEXA_CONTENT_DIR) / "layouts")) {
        if (entry.path().extension() != ".json") continue;
        layouts.push_back({entry.path().stem().string()});
    }
    std::sort(layouts.begin(), layouts.end(), [](const Layout& a, const Layout& b) { return a.name < b.name; });
    return layouts;
}

// Where the finger is held, in screen pixels.
struct Finger {
    const char* where;
    float x;
};
constexpr Finger kFingers[] = {{"at the left edge", 0.f},
                               {"at the right edge", 1080.f},
                               {"off the screen's left", -540.f},
                               {"off the screen's right", 1620.f}};

// A level that has not ended in ten simulated minutes never will.
constexpr long kMostFrames = 60L * 600;

// The era's place in the game's order (every era of the first timeline, then the next's) and the
// layout's place among the era's layouts; false when the content does not list it.
bool Place(const std::string& layout, int& eraOrder, int& levelIndex) {
    int order = 0;
    for (int t = 0; t < DB_Timeline::CountEntities(); ++t)
        for (DB_Era* era : Vexa::Core::Data::ErasOfTimeline(Vexa::Core::Data::TimelineAt(t))) {
            const std::vector<DB_LevelPrefab*> rows = era->LevelPrefab();
            for (std::size_t i = 0; i < rows.size(); ++i)
                if (rows[i] != nullptr && rows[i]->name() == layout) {
                    eraOrder = order;
                    levelIndex = int(i);
                    return true;
                }
            ++order;
        }
    return false;
}

std::vector<ScriptRunner::Command> Commands(const std::string& text) {
    std::vector<ScriptRunner::Command> commands;
    const auto problem = ScriptRunner::Parse(text, commands);
    EXPECT_FALSE(problem) << *problem;
    return commands;
}

class EveryLayoutSteeredToAnEdge : public ::testing::TestWithParam<Layout> {};

TEST_P(EveryLayoutSteeredToAnEdge, EndsTheLevel) {
    const Layout& layout = GetParam();
    float longest = 0.f;
    for (const Finger& finger : kFingers) {
        SCOPED_TRACE(layout.name + ", the finger held " + finger.where);
        engine::testing::Harness h;
        engine::testing::LogCapture log;
        GameSession::Options options;
        options.dataDir = (h.dataFolder() / "game").string();
        options.debugUser = true;
        PlaySession play(options);
        std::string error;
        ASSERT_TRUE(play.Start(&error)) << error;
        const auto step = [&](long frames) { play.Step(frames); };
        ScriptRunner runner({step, [&](std::string* why) { return play.Restart(why); },
                             [&] { return GameSession::SaveOnceAllowed(step, GameSession::kMostFramesToSave); }});

        // To the layout's era and its level, as a tester goes there.
        ASSERT_EQ(runner.Run(Commands("wait-for ButtonPageGear 20\n"), stdout, stderr), 0);
        int eraOrder = -1, levelIndex = -1;
        ASSERT_TRUE(Place(layout.name, eraOrder, levelIndex)) << "no era lists the layout";
        std::string script;
        for (int e = 0; e < eraOrder; ++e)
            script +=
                "debug NextEra\nwait-for ButtonContinue 20\nwait 2\npress ButtonContinue\n"
                "wait-for ButtonPlay 20\nwait 3\n";
        script += "set Level " + std::to_string(levelIndex + 1) + "\ndebug GoToLevel\nwait-for ButtonPlay 20\nwait 2\n";
        script += "press ButtonPlay\nwait 1\n";
        ASSERT_EQ(runner.Run(Commands(script), stdout, stderr), 0);
        const LevelCreator* creator = LevelCreator::Instance();
        ASSERT_NE(creator, nullptr);
        ASSERT_NE(creator->CurrentLevelRoot(), nullptr);
        ASSERT_NE(creator->CurrentLevelRoot()->name().find(layout.name), std::string::npos)
            << "played " << creator->CurrentLevelRoot()->name();
        ASSERT_EQ(play.session().GameStateName(), "Game");

        // The level ends when the game says so: the complete (or next era) or the fail event.
        using Vexa::Core::Managers::EventManager;
        bool ended = false;
        const auto end = [&](const Vexa::Core::EventPayload*) { ended = true; };
        const engine::ScopedSubscription completed = EventManager::Listen(DB_EventBus::E_OnLevelComplete(), end);
        const engine::ScopedSubscription failed = EventManager::Listen(DB_EventBus::E_OnLevelFail(), end);

        // The finger goes down mid-screen, slides to its place in a quarter of a second and stays.
        engine::ScriptedInput& input = engine::Input::scripted();
        const float y = float(engine::Screen::height()) * 0.3f;
        const float fromX = float(engine::Screen::width()) * 0.5f;
        input.Press({fromX, y});
        for (int i = 1; i <= 15; ++i) input.Move({fromX + (finger.x - fromX) * float(i) / 15.f, y});
        long frames = 0;
        while (!ended && frames < kMostFrames) {
            play.Step(1);
            ++frames;
        }
        input.Release();
        play.Step(2);
        const float seconds = float(frames) / 60.f;
        ASSERT_LT(frames, kMostFrames) << "the level did not end in " << seconds << " simulated seconds";
        longest = std::max(longest, seconds);
        play.Close();
    }
    RecordProperty("longest_level_seconds", std::to_string(longest));
    std::printf("%s: the longest level took %.1f simulated seconds\n", layout.name.c_str(), longest);
}

INSTANTIATE_TEST_SUITE_P(ShippedLayouts, EveryLayoutSteeredToAnEdge, ::testing::ValuesIn(ShippedLayouts()),
                         [](const ::testing::TestParamInfo<Layout>& param) { return param.param.name; });

// Every layout the content lists has its file, so the cases above are every layout played.
TEST(ShippedLayouts, EveryLayoutRowHasItsFile) {
    engine::testing::Harness h;
    engine::testing::LogCapture log;
    GameSession::Options options;
    options.dataDir = (h.dataFolder() / "game").string();
    PlaySession play(options);
    std::string error;
    ASSERT_TRUE(play.Start(&error)) << error;
    const std::vector<Layout> files = ShippedLayouts();
    EXPECT_EQ(int(files.size()), DB_LevelPrefab::CountEntities());
    DB_LevelPrefab::ForEachEntity([&](DB_LevelPrefab* row) {
        EXPECT_TRUE(std::any_of(files.begin(), files.end(), [&](const Layout& l) { return l.name == row->name(); }))
            << row->name();
    });
    play.Close();
}

}  // namespace
}  // namespace vexa::app
