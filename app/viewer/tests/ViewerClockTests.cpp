// The window's wall clock under a script: its clock lines move the clock on as they do headless,
// from --clock START or from the real moment; without them, and in a plain window, the clock is
// the real one. The save's last session start tells which moment the game read.
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <unistd.h>
#include <vector>

#include <gtest/gtest.h>

#include "app/GameSession.h"
#include "app/viewer/Viewer.h"
#include "app/viewer/tests/Display.h"
#include "platform/engine/DateTime.h"
#include "platform/engine/TimeSpan.h"
#include "platform/engine/testing/Harness.h"

namespace vexa::app::viewer {
namespace {

engine::DateTime RealNow() {
    const auto since = std::chrono::system_clock::now().time_since_epoch();
    return engine::DateTime::FromUnixTimeSeconds(std::chrono::duration_cast<std::chrono::seconds>(since).count());
}

constexpr const char* kTwoDaysOn =
    "wait-for ButtonPlay 20\n"
    "clock +2d\n"
    "restart\n"
    "wait-for ButtonPlay 20\n";
constexpr const char* kNoClockLine =
    "wait-for ButtonPlay 20\n"
    "restart\n"
    "wait-for ButtonPlay 20\n";

TEST(ViewerClock, ScriptClockLinesMoveTheWindowsClockAndThePlainWindowKeepsTheRealOne) {
    if (!HaveDisplay()) GTEST_SKIP() << "no display (run under xvfb-run)";
    struct Case {
        const char* what;
        const char* script;  // nullptr: a plain window of frames
        std::vector<std::string> more;
        std::optional<engine::DateTime> start;  // the clock's start; none: the real moment
        engine::TimeSpan moved;
    };
    const engine::DateTime monday = engine::DateTime(2026, 1, 5, 9, 0, 0, engine::DateTimeKind::Utc);
    const Case cases[] = {
        {"two days on from the real clock", kTwoDaysOn, {}, std::nullopt, engine::TimeSpan::FromDays(2)},
        {"two days on from --clock",
         kTwoDaysOn,
         {"--clock", "2026-01-05T09:00:00Z"},
         monday,
         engine::TimeSpan::FromDays(2)},
        {"a script without clock lines", kNoClockLine, {}, std::nullopt, engine::TimeSpan::Zero},
        {"a plain window", nullptr, {"--frames", "240"}, std::nullopt, engine::TimeSpan::Zero},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        engine::testing::Harness h;
        const std::filesystem::path folder = h.dataFolder() / "play";
        const std::filesystem::path script = h.dataFolder() / "clock.play";
        Args args = {"--viewer", "--data-dir", folder.string()};
        if (c.script != nullptr) {
            std::ofstream(script) << c.script;
            args.insert(args.end(), {"--script", script.string()});
        }
        args.insert(args.end(), c.more.begin(), c.more.end());
        const engine::DateTime before = RealNow();
        ASSERT_EQ(RunViewer(args), 0);
        const engine::DateTime after = RealNow() + engine::TimeSpan::FromSeconds(1);
        const std::optional<engine::DateTime> seen = GameSession::SaveLastSeen(folder.string());
        ASSERT_TRUE(seen.has_value()) << "no save with a session start";
        // The paced frames never run ahead of real time.
        const engine::DateTime from = c.start.value_or(before) + c.moved;
        const engine::DateTime to = (c.start ? *c.start + (after - before) : after) + c.moved;
        EXPECT_GE(*seen, from) << seen->ToIsoString();
        EXPECT_LE(*seen, to) << seen->ToIsoString();
    }
}

// The clock goes with a script only: a plain window cannot be set off a real moment.
TEST(ViewerClock, AClockForAPlainWindowIsRefused) {
    for (const Args& args : {Args{"--viewer", "--clock", "2026-01-05T09:00:00Z"},
                             Args{"--viewer", "--frames", "10", "--clock", "2026-01-05T09:00:00Z"},
                             Args{"--viewer", "--script", "x.play", "--clock", "Monday"}})
        EXPECT_EQ(RunViewer(args), 2) << args.back();
}

}  // namespace
}  // namespace vexa::app::viewer
