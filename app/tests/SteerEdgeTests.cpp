// Every shipped layout played with the finger taken to one side and held there for the whole
// level: at the left edge of the screen, at the right edge and off it. The squad stays on the
// road at its edge, through the stick growth and the rail slides, meets the level end's columns
// and the level ends (complete, fail or next era). The layout's era is reached once through the
// debug options a tester uses; each finger plays the level on a fresh copy of that save, steered
// through the scripted input driver.
#include <algorithm>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "app/tests/LayoutPlayKit.h"
#include "data/world/DB_LevelPrefab.h"
#include "platform/canvas/Screen.h"
#include "platform/engine/testing/Harness.h"
#include "platform/engine/testing/LogCapture.h"
#include "platform/engine/testing/TempFolder.h"
#include "platform/input/Input.h"
#include "platform/input/ScriptedInput.h"

namespace vexa::app {
namespace {

using testing::Layout;
using testing::LayoutLevel;
using testing::ShippedLayouts;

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
constexpr long kMostEdgeFrames = 60L * 600;

class EveryLayoutSteeredToAnEdge : public ::testing::TestWithParam<Layout> {};

TEST_P(EveryLayoutSteeredToAnEdge, EndsTheLevel) {
    const Layout& layout = GetParam();
    engine::testing::TempFolder eraSave("steer-edge-era");
    ASSERT_TRUE(LayoutLevel::SaveEra(layout.name, eraSave / "game")) << "the layout's era was not reached";
    float longest = 0.f;
    for (const Finger& finger : kFingers) {
        SCOPED_TRACE(layout.name + ", the finger held " + finger.where);
        engine::testing::Harness h;
        engine::testing::LogCapture log;
        LayoutLevel level(h, layout.name, eraSave / "game");
        ASSERT_TRUE(level.ready());

        // The finger goes down mid-screen, slides to its place in a quarter of a second and stays.
        engine::ScriptedInput& input = engine::Input::scripted();
        const float y = float(engine::Screen::height()) * 0.3f;
        const float fromX = float(engine::Screen::width()) * 0.5f;
        input.Press({fromX, y});
        for (int i = 1; i <= 15; ++i) input.Move({fromX + (finger.x - fromX) * float(i) / 15.f, y});
        long frames = 0;
        while (!level.ended() && frames < kMostEdgeFrames) {
            level.Step(1);
            ++frames;
        }
        input.Release();
        level.Step(2);
        const float seconds = float(frames) / 60.f;
        ASSERT_LT(frames, kMostEdgeFrames) << "the level did not end in " << seconds << " simulated seconds";
        longest = std::max(longest, seconds);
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
