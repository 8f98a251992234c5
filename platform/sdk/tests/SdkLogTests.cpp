// The stand-ins' request logs stay bounded and hold only text.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>

#include <nlohmann/json.hpp>

#include "platform/engine/testing/Harness.h"
#include "platform/sdk/Attribution.h"
#include "platform/sdk/CrashReporter.h"
#include "platform/sdk/DebugPanel.h"
#include "platform/sdk/GameAnalytics.h"
#include "platform/sdk/Haptics.h"
#include "platform/sdk/InAppReview.h"
#include "platform/sdk/ProductAnalytics.h"
#include "platform/sdk/SdkLog.h"

namespace sdk {
namespace {

// Gives each test its own data folder and puts back the file limit, which is static and would
// otherwise carry over into later tests of the same process.
class SdkLogTest : public ::testing::Test {
protected:
    ~SdkLogTest() override { SdkLog::SetFileLimit({256 * 1024, 3}); }
    std::filesystem::path Dir() const { return h.dataFolder() / "sdk"; }
    engine::testing::Harness h;
};

TEST_F(SdkLogTest, RotatesAtItsBoundAndKeepsTheLastFew) {
    // At most 1500 bytes a file and two older files beside the live one, so about 4500 bytes in
    // all. The 300 lines take over 40 bytes each, more than 12000 together, so the oldest files
    // have to be dropped on the way.
    SdkLog::SetFileLimit({1500, 2});
    SdkLog log("test-service.jsonl");
    for (int i = 0; i < 300; ++i) log.Write("request", {{"n", i}, {"payload", "some value of a request"}});
    // Closed before the folder is read, so that sizes and contents are final.
    log.Close();
    int files = 0;
    for (const auto& e : std::filesystem::directory_iterator(Dir())) {
        ++files;
        EXPECT_LE(std::filesystem::file_size(e.path()), 1500u) << e.path();
        // Every file holds whole lines.
        std::ifstream in(e.path());
        std::string line;
        while (std::getline(in, line)) {
            // A line split between two files by a rotation would fail to parse here.
            EXPECT_NO_THROW({
                const auto parsed = nlohmann::json::parse(line);
                (void)parsed;
            }) << line;
        }
    }
    EXPECT_EQ(files, 3) << "the live file and two older ones";
    std::ifstream live(Dir() / "test-service.jsonl");
    std::stringstream text;
    text << live.rdbuf();
    // The newest request must be in the live file, not in a rotated one.
    EXPECT_NE(text.str().find("\"n\":299"), std::string::npos);
}

// The haptics, review and debug-panel logs are bounded like the others.
TEST_F(SdkLogTest, EveryStandInsLogRotates) {
    // One older file is allowed, so ".1" must appear and ".2" must not.
    SdkLog::SetFileLimit({600, 1});
    // Run finds the option by its name, so "Ping" has to be registered first. Its action is empty
    // because only the log line matters.
    DebugPanel::AddOptions("test", {DebugOption{"Test", "Ping", DebugOptionKind::Button, 0, {}, {}, [] {}}});
    struct Case {
        const char* file;
        std::function<void()> call;
    };
    ReviewClient review;
    const Case cases[] = {
        {"haptics.jsonl", [] { Haptics::Generate(HapticPreset::Success); }},
        {"review.jsonl", [&] { review.RequestReviewFlow(); }},
        {"debug.jsonl", [] { DebugPanel::Run("Ping"); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file);
        // For ".1" to exist, the 100 calls together must write more than 600 bytes, which needs
        // only 7 bytes a line.
        for (int i = 0; i < 100; ++i) c.call();
        const auto live = Dir() / c.file;
        ASSERT_TRUE(std::filesystem::exists(live));
        EXPECT_LE(std::filesystem::file_size(live), 600u);
        EXPECT_TRUE(std::filesystem::exists(Dir() / (std::string(c.file) + ".1")));
        EXPECT_FALSE(std::filesystem::exists(Dir() / (std::string(c.file) + ".2")));
    }
}

TEST_F(SdkLogTest, BytesThatAreNotTextDoNotStopTheLog) {
    SdkLog log("test-service.jsonl");
    // 0xFF occurs in no valid UTF-8 text, and nlohmann's dump throws on such a byte by default.
    // The log must hold U+FFFD in its place, which is EF BF BD in UTF-8.
    log.Write("request", {{"value", "bad \xff bytes"}});
    log.Write("request", {{"value", "next"}});
    log.Close();
    std::ifstream in(Dir() / "test-service.jsonl");
    std::stringstream text;
    text << in.rdbuf();
    EXPECT_NE(text.str().find("bad \xEF\xBF\xBD bytes"), std::string::npos) << "replaced, not raw";
    // The bad value must not keep later requests out of the log.
    EXPECT_NE(text.str().find("next"), std::string::npos);
}

// A long session makes thousands of calls: what each stand-in keeps of them in memory stays
// bounded and ends with the latest, while its log file takes every one.
TEST_F(SdkLogTest, KeptCallsStayBoundedAndEndWithTheLatest) {
    // 64 MiB is far above what these calls write, so nothing rotates and the live file can be
    // counted for every call.
    SdkLog::SetFileLimit({64 * 1024 * 1024, 1});
    struct Kept {
        const char* name;
        const char* file;
        // Makes call number n and, where the service takes a value, puts n into it so that the
        // call can be recognised later.
        std::function<void(int)> call;
        std::function<std::size_t()> kept;
        // Haptics and review requests carry no number, so their entries return true and only the
        // size of their lists is checked.
        std::function<bool(int)> lastIs;  // the latest kept is call n
    };
    ReviewClient review;
    const Kept services[] = {
        {"product analytics", "product_analytics.jsonl",
         [](int n) { ProductAnalytics::LogEvent("ev" + std::to_string(n), {}); },
         [] { return ProductAnalytics::Calls().size(); },
         [](int n) { return ProductAnalytics::Calls().back()["name"] == "ev" + std::to_string(n); }},
        {"game analytics", "game_analytics.jsonl", [](int n) { GameAnalytics::NewDesignEvent("d", float(n)); },
         [] { return GameAnalytics::Calls().size(); },
         [](int n) { return GameAnalytics::Calls().back()["value"] == float(n); }},
        {"haptics", "haptics.jsonl", [](int) { Haptics::Generate(HapticPreset::Selection); },
         [] { return Haptics::records().size(); }, [](int) { return true; }},
        {"crash reporter", "crash_reporter.jsonl", [](int n) { CrashReporter::Log("line " + std::to_string(n)); },
         [] { return CrashReporter::LogLines().size(); },
         [](int n) { return CrashReporter::LogLines().back() == "line " + std::to_string(n); }},
        {"review", "review.jsonl", [&review](int) { review.RequestReviewFlow(); },
         [] { return InAppReview::records().size(); }, [](int) { return true; }},
        {"attribution events", "attribution.jsonl",
         [](int n) {
             // The number goes into the product id, which lastIs reads back.
             Attribution::TrackEvent({"tok", "p" + std::to_string(n), std::nullopt, "", std::nullopt, ""});
         },
         [] { return Attribution::TrackedEvents().size(); },
         [](int n) { return Attribution::TrackedEvents().back().ProductId == "p" + std::to_string(n); }},
        {"attribution revenues", "attribution.jsonl",
         [](int n) {
             AttributionAdRevenue r;
             r.Revenue = n;
             Attribution::TrackAdRevenue(r);
         },
         [] { return Attribution::TrackedAdRevenues().size(); },
         [](int n) { return Attribution::TrackedAdRevenues().back().Revenue == n; }},
    };
    // Has to be above 2 * kKeptCalls, or the upper bound would also hold for a list that never
    // drops anything. Numbers this small are exact as float, so lastIs may compare them with ==.
    constexpr int kCalls = 5000;
    for (const Kept& service : services) {
        std::size_t most = 0;
        for (int n = 0; n < kCalls; ++n) {
            service.call(n);
            // Taken after every call, because a list may grow and be trimmed many times and its
            // final size would not show the peak.
            most = std::max(most, service.kept());
        }
        EXPECT_LE(most, 2 * kKeptCalls) << service.name;
        // Trimming may not go too far either: at least the last kKeptCalls calls stay.
        EXPECT_GE(service.kept(), kKeptCalls) << service.name;
        EXPECT_TRUE(service.lastIs(kCalls - 1)) << service.name;
        std::ifstream in(Dir() / service.file);
        std::size_t lines = 0;
        for (std::string line; std::getline(in, line);) ++lines;
        // At least, not exactly: both attribution entries write to attribution.jsonl, so the
        // second one finds the first one's 5000 lines already there.
        EXPECT_GE(lines, std::size_t(kCalls)) << service.name << ": the file has every call";
    }
}

}  // namespace
}  // namespace sdk
