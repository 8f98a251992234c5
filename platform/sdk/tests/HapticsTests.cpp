/*
 * Drives the static Haptics service through a Harness and checks three views of each request: the
 * bool that Generate returns, the in-memory records() and the lines of sdk/haptics.jsonl. Time
 * moves only when a test steps the harness, so cooldowns can be checked to the frame. The enabled
 * flag and the records are shared by the whole process, and building a new Harness puts them back
 * to their starting state.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "platform/engine/Debug.h"
#include "platform/engine/testing/Harness.h"
#include "platform/sdk/Haptics.h"

namespace sdk {
namespace {

// A log that does not exist gives an empty list, since the first getline fails. A line that is not
// JSON throws and so fails the test.
std::vector<nlohmann::json> ReadLog(const std::filesystem::path& dataFolder) {
    std::vector<nlohmann::json> lines;
    std::ifstream in(dataFolder / "sdk" / "haptics.jsonl");
    for (std::string line; std::getline(in, line);) lines.push_back(nlohmann::json::parse(line));
    return lines;
}

TEST(Haptics, CooldownHoldsBackOnlyGatedRequestsWithinIt) {
    engine::testing::Harness h;
    struct Step {
        int frames;  // of 1/32 s before the request
        std::optional<float> cooldown;
        bool played;
    };
    // The rows depend on each other, as time and cooldown carry over from one to the next. The
    // last row asks for 0.5 s on the same frame as the gated request before it, so 0 s have passed
    // and it is held back.
    const Step steps[] = {
        {0, 0.1f, true},          // the first gated one plays
        {2, 0.1f, false},         // 0.0625 s later: too soon
        {0, std::nullopt, true},  // ungated: always, and starts no cooldown
        {2, 0.1f, true},          // 0.125 s after the last gated one that played
        {0, 0.f, true},           // a zero cooldown never holds back
        {0, 0.5f, false},
    };
    for (const auto& s : steps) {
        // 1/32 is exact in binary, so the summed times carry no rounding error near the 0.1 s
        // limit.
        h.Step(s.frames, 1.f / 32);
        const bool played = s.cooldown ? Haptics::Generate(HapticPreset::LightImpact, *s.cooldown)
                                       : Haptics::Generate(HapticPreset::LightImpact);
        EXPECT_EQ(played, s.played) << "at " << Haptics::records().size();
    }
    // The two held-back requests are counted too, which makes the indexes below equal to the rows
    // of the table.
    ASSERT_EQ(Haptics::records().size(), 6u);
    EXPECT_EQ(Haptics::records()[1].outcome, HapticOutcome::Cooldown);
    EXPECT_EQ(Haptics::records()[5].outcome, HapticOutcome::Cooldown);
}

TEST(Haptics, DisabledOrUnsupportedDevicesPlayNothingButEveryRequestIsRecorded) {
    engine::testing::Harness h;
    EXPECT_TRUE(Haptics::IsEnabled());
    EXPECT_TRUE(Haptics::IsSupported());
    Haptics::SetEnabled(false);
    EXPECT_FALSE(Haptics::Generate(HapticPreset::Success));
    Haptics::SetEnabled(true);
    Haptics::SetSupported(false);
    EXPECT_FALSE(Haptics::Generate(HapticPreset::HeavyImpact, 0.1f));
    Haptics::SetSupported(true);
    EXPECT_TRUE(Haptics::Generate(HapticPreset::HeavyImpact, 0.1f));  // the refused one started no cooldown

    const auto& r = Haptics::records();
    ASSERT_EQ(r.size(), 3u);
    EXPECT_EQ(r[0].outcome, HapticOutcome::Disabled);
    EXPECT_EQ(r[0].preset, HapticPreset::Success);
    EXPECT_EQ(r[1].outcome, HapticOutcome::Unsupported);
    EXPECT_EQ(r[2].outcome, HapticOutcome::Played);
    EXPECT_EQ(r[2].cooldown, 0.1f);

    // The file is read while the harness is still alive, so each line must have reached the disk
    // by the time its request returns.
    const auto lines = ReadLog(h.dataFolder());
    ASSERT_EQ(lines.size(), 3u);
    EXPECT_EQ(lines[0]["preset"], "Success");
    EXPECT_EQ(lines[0]["outcome"], "disabled");
    // A request made without a cooldown is written as null, not as 0.
    EXPECT_TRUE(lines[0]["cooldown"].is_null());
    EXPECT_EQ(lines[2]["preset"], "HeavyImpact");
    EXPECT_EQ(lines[2]["outcome"], "played");
    EXPECT_FLOAT_EQ(lines[2]["cooldown"].get<float>(), 0.1f);
}

TEST(Haptics, BadRequestsAreLoggedAndTheResetForgetsEverything) {
    {
        engine::testing::Harness h;
        engine::Debug::SetEchoToStderr(false);
        int errors = 0, warnings = 0;
        const auto id = engine::Debug::logMessageReceived().Subscribe(
            [&](const std::string&, const std::string&, engine::LogType type) {
                errors += type == engine::LogType::Error;
                warnings += type == engine::LogType::Warning;
            });
        // No preset has the value 42, so this logs the one error and leaves no record, while the
        // negative cooldown below gives the one warning and is recorded without a cooldown.
        EXPECT_FALSE(Haptics::Generate(static_cast<HapticPreset>(42)));
        EXPECT_TRUE(Haptics::Generate(HapticPreset::Selection, -1.f));  // played without a cooldown
        // The handler holds references to the two counters, so it must be gone before they leave
        // scope.
        engine::Debug::logMessageReceived().Unsubscribe(id);
        engine::Debug::SetEchoToStderr(true);
        EXPECT_EQ(errors, 1);
        EXPECT_EQ(warnings, 1);
        ASSERT_EQ(Haptics::records().size(), 1u);
        EXPECT_FALSE(Haptics::records()[0].cooldown.has_value());
        // Left switched off so that the next harness has something to reset.
        Haptics::SetEnabled(false);
    }
    engine::testing::Harness h;
    EXPECT_TRUE(Haptics::records().empty());
    EXPECT_TRUE(Haptics::IsEnabled());
}

TEST(Haptics, AnUnwritableDataFolderStillPlays) {
    engine::testing::Harness h;
    const auto blocker = h.dataFolder() / "sdk";
    // The temporary stream closes at the end of this statement, so the file is in place before the
    // first request tries to log.
    std::ofstream(blocker) << "a file where the folder should be";
    EXPECT_TRUE(Haptics::Generate(HapticPreset::SoftImpact));
    EXPECT_TRUE(Haptics::Generate(HapticPreset::RigidImpact));
    EXPECT_EQ(Haptics::records().size(), 2u);
}

}  // namespace
}  // namespace sdk
