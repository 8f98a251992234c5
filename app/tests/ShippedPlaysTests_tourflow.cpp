// The shipped play scripts of content/plays, run as `vexa play --script FILE --data-dir FRESH`
// runs them: each must pass, and what it claims to change is in the save it leaves.
#include <filesystem>
#include <fstream>
#include <string>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "app/Commands.h"
#include "platform/engine/testing/Harness.h"
#include "platform/engine/testing/LogCapture.h"

namespace vexa::app {
namespace {

struct Played {
    int code;
    std::string out, err;
    nlohmann::json save;
};

Played PlayShipped(const engine::testing::Harness& h, const std::string& name) {
    const std::filesystem::path script = std::filesystem::path(VEXA_PLAYS_DIR) / name;
    const std::filesystem::path folder = h.dataFolder() / name;
    engine::testing::LogCapture capture;
    ::testing::internal::CaptureStdout();
    ::testing::internal::CaptureStderr();
    const int code = RunPlay({"--script", script.string(), "--data-dir", folder.string()});
    Played played{code, ::testing::internal::GetCapturedStdout(), ::testing::internal::GetCapturedStderr(), {}};
    std::ifstream in(folder / "SaveData.json", std::ios::binary);
    if (in) played.save = nlohmann::json::parse(in, nullptr, false);
    return played;
}

// The one row of a single-row table in the save.
nlohmann::json Fields(const nlohmann::json& save, const std::string& table) {
    if (save.is_object() && save.contains("tables"))
        for (const auto& t : save.at("tables"))
            if (t.at("table") == table && !t.at("rows").empty()) return t.at("rows").at(0).at("fields");
    return nlohmann::json::object();
}

std::string Printed(const std::string& out, const std::string& prefix) {
    const auto at = out.rfind(prefix);
    if (at == std::string::npos) return "<missing>";
    return out.substr(at + prefix.size(), out.find('\n', at) - at - prefix.size());
}

TEST(ShippedPlays, SettingsSwitchesStayOffOverARestart) {
    engine::testing::Harness h;
    const Played run = PlayShipped(h, "settings.play");
    ASSERT_EQ(run.code, 0) << run.err;
    // The popup's state words, in the closing screen dump.
    EXPECT_NE(run.out.find("ToggleSound  UIToggle"), std::string::npos) << run.out;
    EXPECT_NE(run.out.find("State  Text  [680 1200 160 120]  \"OFF\""), std::string::npos) << run.out;
    const nlohmann::json settings = Fields(run.save, "PlayerSettings");
    EXPECT_EQ(settings.value("IsSoundOn", true), false) << settings;
    EXPECT_EQ(settings.value("IsHapticOn", true), false) << settings;
    EXPECT_EQ(Fields(run.save, "CloudSaveSettings").value("IsCloudSaveOn", false), true);
}

TEST(ShippedPlays, ProgressFailsRetriesReachesBronzeAndTakesTheFreeEnergy) {
    engine::testing::Harness h;
    const Played run = PlayShipped(h, "progress.play");
    ASSERT_EQ(run.code, 0) << run.err;
    EXPECT_EQ(Fields(run.save, "PlayerProgress").value("CurrentEraIndex", -1), 1);
    // Ten to start, two runs, ten from the era, then emptied; five from the free pack, one run.
    EXPECT_EQ(Printed(run.out, "balance Energy "), "4") << run.out;
    EXPECT_EQ(Printed(run.out, "game state: "), "Game");
    EXPECT_NE(run.out.find("Title  Text  [90 1640 900 120]  \"Era Complete!\""), std::string::npos) << run.out;
}

TEST(ShippedPlays, LiveOpsLosesTheGiantHuntKeepsTheTicketsAndOpensTheSeasonPass) {
    engine::testing::Harness h;
    const Played run = PlayShipped(h, "liveops.play");
    ASSERT_EQ(run.code, 0) << run.err;
    EXPECT_EQ(Printed(run.out, "balance GiantHuntTicket "), "3") << run.out;
    EXPECT_EQ(Fields(run.save, "PlayerProgress").value("CurrentEraIndex", -1), 2);
    EXPECT_EQ(Fields(run.save, "FundSettings").value("Enabled", false), true);
    EXPECT_EQ(Fields(run.save, "TarvexPassSettings").value("Enabled", false), true);
    EXPECT_NE(run.out.find("FundTitle  Text  [190 1445 700 70]  \"RAID FUND\""), std::string::npos) << run.out;
}

}  // namespace
}  // namespace vexa::app
