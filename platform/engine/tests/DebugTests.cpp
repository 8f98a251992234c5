/*
 * Checks what a Debug call leaves in three places: the logMessageReceived event, vexa.log in the
 * data folder, and stderr. The fixture subscribes before each test and gathers what the event
 * hands out in lines, while LogText reads the file back, so a test can log and then compare both.
 * Several tests take the file away, fill it past its limit or write to it from many threads. The
 * ClipForEcho test stands apart and needs no fixture.
 */
#include "platform/engine/Debug.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include <fmt/format.h>

#include "platform/engine/App.h"
#include "platform/engine/Application.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/testing/Harness.h"

namespace engine {
namespace {

// One raised message, held by value so that it can be checked after the logging call has returned.
struct Line {
    std::string condition, stackTrace;
    LogType type;
};

class DebugTest : public ::testing::Test {
protected:
    void SetUp() override {
        Debug::SetEchoToStderr(false);
        // The handler captures the fixture itself, so it must not run once the fixture is gone.
        Debug::logMessageReceived().Subscribe([this](const std::string& c, const std::string& s, LogType t) {
            lines.push_back({c, s, t});
        });
    }
    // Opens the file afresh on each call, so it sees what has reached the file by then; tests call
    // it straight after logging. A file that cannot be opened gives an empty string, not a
    // failure.
    std::string LogText() const {
        std::ifstream in(harness.dataFolder() / "vexa.log");
        std::ostringstream text;
        text << in.rdbuf();
        return text.str();
    }
    testing::Harness harness;
    std::vector<Line> lines;
};

TEST_F(DebugTest, EveryKindReachesTheEventAndTheFile) {
    Debug::Log("booted");
    Debug::LogWarning("row missing");
    Debug::LogError("save failed");
    Debug::LogException(std::runtime_error("boom"));
    // Stops the test here if a message was lost, as the indexing below would run past the end.
    ASSERT_EQ(lines.size(), 4u);
    EXPECT_EQ(lines[0].condition, "booted");
    EXPECT_EQ(lines[0].type, LogType::Log);
    EXPECT_EQ(lines[1].type, LogType::Warning);
    EXPECT_EQ(lines[2].type, LogType::Error);
    EXPECT_EQ(lines[3].type, LogType::Exception);
    // The condition of an exception is its type name, a colon and its what() text.
    EXPECT_EQ(lines[3].condition, "std::runtime_error: boom");
    EXPECT_EQ(LogText(),
              "[info] booted\n[warning] row missing\n[error] save failed\n[exception] std::runtime_error: boom\n");
}

TEST_F(DebugTest, ContextNameGoesInTheLineNotTheCondition) {
    GameObject* go = GameObject::Create("Player");
    Debug::LogWarning("no rigidbody", go);
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_EQ(lines[0].condition, "no rigidbody");
    EXPECT_EQ(LogText(), "[warning] no rigidbody (context: Player)\n");
}

TEST_F(DebugTest, MissingDataFolderSkipsTheFileButNotTheEvent) {
    // Points the log at a folder that does not exist; logging must not create it.
    Application::SetPersistentDataPath((harness.dataFolder() / "absent").string());
    Debug::LogError("still raised");
    EXPECT_EQ(lines.size(), 1u);
    EXPECT_FALSE(std::filesystem::exists(harness.dataFolder() / "absent"));
    // Once the folder is created the file picks up.
    std::filesystem::create_directories(harness.dataFolder() / "absent");
    Debug::Log("back");
    std::ifstream in(harness.dataFolder() / "absent" / "vexa.log");
    std::string line;
    std::getline(in, line);
    // The first line is the new one, so "still raised" was dropped from the file and not kept back
    // for later.
    EXPECT_EQ(line, "[info] back");
}

// The data folder deleted while the game runs: once it is back, the lines go to a new vexa.log.
TEST_F(DebugTest, AFolderDeletedMidRunGetsANewLogFile) {
    Debug::Log("before");
    std::filesystem::remove_all(harness.dataFolder());
    Debug::Log("while gone");
    EXPECT_FALSE(std::filesystem::exists(harness.dataFolder()));
    std::filesystem::create_directories(harness.dataFolder());
    Debug::Log("after");
    // An exact match: neither "before", deleted with the folder, nor "while gone" turns up in the
    // new file.
    EXPECT_EQ(LogText(), "[info] after\n");
    EXPECT_EQ(lines.size(), 3u);
}

TEST_F(DebugTest, LinesFromOtherThreadsStayWhole) {
    // The fixture's handler would push into lines from four threads at once, so it has to go
    // before they start.
    App::ResetAll();  // no subscribers: the event is not thread-safe to subscribe to concurrently
    Application::SetPersistentDataPath(harness.dataFolder().string());
    std::vector<std::thread> threads;
    for (int t = 0; t < 4; ++t)
        threads.emplace_back([t] {
            for (int i = 0; i < 200; ++i) Debug::Log("thread " + std::to_string(t) + " line " + std::to_string(i));
        });
    for (auto& th : threads) th.join();
    std::istringstream text(LogText());
    std::string line;
    int count = 0;
    while (std::getline(text, line)) {
        ++count;
        // The prefix catches a line that begins inside another's text; the count below, 4 threads
        // times 200 lines, catches lost or extra ones.
        ASSERT_TRUE(line.starts_with("[info] thread ")) << line;
    }
    EXPECT_EQ(count, 800);
}

TEST_F(DebugTest, LogFileRotatesAtItsBoundKeepingTheLastFew) {
    // At most 2000 bytes a file and two older files beside the live one. A line here takes 51
    // bytes with its prefix and newline, so a file holds at most 39 and three files 117 of the
    // 200.
    Debug::SetLogFileLimit({2000, 2});
    for (int i = 0; i < 200; ++i) Debug::Log(fmt::format("line {:03} of the boot, padded to some length", i));
    // A copy of the path, so the check after the restart looks in the same folder.
    const auto folder = harness.dataFolder();
    std::vector<std::string> files;
    for (const auto& e : std::filesystem::directory_iterator(folder))
        if (e.path().filename().string().rfind("vexa.log", 0) == 0) {
            files.push_back(e.path().filename().string());
            EXPECT_LE(std::filesystem::file_size(e.path()), 2000u) << e.path();
        }
    // Directory iteration has no fixed order, so the names are sorted before the comparison.
    std::sort(files.begin(), files.end());
    EXPECT_EQ(files, (std::vector<std::string>{"vexa.log", "vexa.log.1", "vexa.log.2"}));
    EXPECT_NE(LogText().find("line 199"), std::string::npos) << "the newest line is in the live file";
    std::ifstream older(folder / "vexa.log.1");
    std::ostringstream text;
    text << older.rdbuf();
    const std::string previous = text.str();
    ASSERT_FALSE(previous.empty());
    EXPECT_EQ(previous.back(), '\n') << "files are cut between lines";
    EXPECT_EQ(previous.find("line 000"), std::string::npos) << "the oldest files are gone";

    // A later process on the same folder starts a fresh file once the old one is full.
    harness.Restart();
    Debug::SetEchoToStderr(false);
    Debug::SetLogFileLimit({2000, 2});
    Debug::Log("after the restart");
    EXPECT_LE(std::filesystem::file_size(folder / "vexa.log"), 2000u);
}

TEST_F(DebugTest, BytesThatAreNotTextAreEscaped) {
    struct Case {
        std::string in, out;
    };
    // Valid UTF-8, newline and tab pass unchanged. Other control bytes, and bytes that form no
    // valid UTF-8 sequence, each become a backslash, an x and two capital hex digits, so the two
    // bytes FF FE turn into eight characters.
    const Case cases[] = {
        {"plain \xc3\xa9 text\n\tnext", "plain \xc3\xa9 text\n\tnext"},
        {"bad \xff\xfe end", "bad \\xFF\\xFE end"},
        {"cut \xe2\x82", "cut \\xE2\\x82"},
        {"nul \x01\x1b[31m", "nul \\x01\\x1B[31m"},
        {"overlong \xc0\xaf", "overlong \\xC0\\xAF"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.out);
        lines.clear();
        // The closing quote follows the value directly, so the cut sequence meets another
        // character and not the end of the message.
        Debug::LogWarning("Save: could not parse '" + c.in + "'");
        ASSERT_EQ(lines.size(), 1u);
        EXPECT_EQ(lines[0].condition, "Save: could not parse '" + c.out + "'");
        // Searches instead of comparing the whole text, because the file still holds the lines of
        // the earlier cases.
        EXPECT_NE(LogText().find("[warning] Save: could not parse '" + c.out + "'\n"), std::string::npos);
    }
}

TEST(ClipForEcho, LongOutsideValuesAreCutAtACharacterWithTheirLength) {
    EXPECT_EQ(ClipForEcho("v7", 10), "v7");
    EXPECT_EQ(ClipForEcho(std::string(10, 'x'), 10), std::string(10, 'x'));
    const std::string huge(10 * 1024 * 1024, 'v');
    EXPECT_EQ(ClipForEcho(huge, 8), "vvvvvvvv... (10485760 bytes in all)");
    // The text is 2 + 2 + 2 bytes. A limit of 3 falls inside the first two-byte character, so the
    // cut moves back to 2; the length reported is that of the whole text.
    EXPECT_EQ(ClipForEcho("ab\xc3\xa9\xc3\xa9", 3), "ab... (6 bytes in all)") << "not inside a character";
}

TEST_F(DebugTest, ResetDropsSubscribers) {
    App::ResetAll();
    Debug::Log("after reset");
    EXPECT_TRUE(lines.empty());
}

// Quiet info: stderr keeps the warnings and errors, the file and the event keep every line.
TEST_F(DebugTest, QuietInfoLeavesStderrTheWarningsAndErrors) {
    Debug::SetEchoToStderr(true);
    Debug::SetEchoInfoToStderr(false);
    ::testing::internal::CaptureStderr();
    Debug::Log("booted");
    Debug::LogWarning("row missing");
    Debug::LogError("save failed");
    // Reading the captured text also ends the capture, so the second half has to start a new one.
    const std::string quiet = ::testing::internal::GetCapturedStderr();
    Debug::SetEchoInfoToStderr(true);
    ::testing::internal::CaptureStderr();
    Debug::Log("again");
    const std::string verbose = ::testing::internal::GetCapturedStderr();
    Debug::SetEchoToStderr(false);
    EXPECT_EQ(quiet, "[warning] row missing\n[error] save failed\n");
    EXPECT_EQ(verbose, "[info] again\n");
    EXPECT_EQ(lines.size(), 4u);
    EXPECT_EQ(LogText(), "[info] booted\n[warning] row missing\n[error] save failed\n[info] again\n");
}

}  // namespace
}  // namespace engine
