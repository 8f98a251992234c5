// The tutorial as `vexa play` shows it: on a fresh folder the autoplaying player meets the first
// levels' steps and completes them in order; with --skip-tutorial it meets none.
#include <filesystem>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "app/Commands.h"
#include "platform/engine/testing/Harness.h"
#include "platform/engine/testing/LogCapture.h"

namespace vexa::app {
namespace {

std::vector<std::string> TutorialLines(const Args& args) {
    engine::testing::Harness h;  // a fresh folder, removed afterwards
    Args withFolder = args;
    withFolder.insert(withFolder.end(), {"--seed", "1", "--data-dir", h.dataFolder().string()});
    engine::testing::LogCapture capture;
    ::testing::internal::CaptureStdout();
    const int code = RunPlay(withFolder);
    ::testing::internal::GetCapturedStdout();
    EXPECT_EQ(code, 0);
    std::vector<std::string> lines;
    for (const std::string& line : capture.Texts())
        if (line.rfind("[TutorialCondition] Tutorial step '", 0) == 0) lines.push_back(line);
    return lines;
}

std::string Step(const char* row, const char* what) {
    return std::string("[TutorialCondition] Tutorial step '") + row + "' " + what + ".";
}

TEST(AutoPlayerTutorial, FirstTwoLevelsShowAndCompleteTheirStepsInOrder) {
    const std::vector<std::string> expected = {
        Step("tutorial_steer", "shown"),          Step("tutorial_weapon_gate", "shown"),
        Step("tutorial_steer", "completed"),      Step("tutorial_weapon_gate", "completed"),
        Step("tutorial_water_jets", "shown"),     Step("tutorial_level_end", "shown"),
        Step("tutorial_water_jets", "completed"), Step("tutorial_level_end", "completed"),
    };
    std::vector<std::string> lines = TutorialLines({"--levels", "2"});
    // What the build after the second level shows belongs to the third.
    if (lines.size() > expected.size()) lines.resize(expected.size());
    EXPECT_EQ(lines, expected);
}

TEST(AutoPlayerTutorial, SkipTutorialShowsNoStep) {
    const std::vector<std::string> lines = TutorialLines({"--frames", "900", "--skip-tutorial"});
    EXPECT_FALSE(lines.empty());  // the skip completes the first era's steps
    for (const std::string& line : lines) EXPECT_EQ(line.find("' shown."), std::string::npos) << line;
}

}  // namespace
}  // namespace vexa::app
