/*
 * Exercises PlayerPrefs against real files in the harness's data folder: what a save writes, what
 * the next start reads back, and what happens to damaged files, leftover temporaries and failed
 * saves. The fixture collects logged errors in a list while a test changes settings, and Reload or
 * a harness restart then discards the copy in memory, so later reads show what reached the disk.
 * Loading happens on the first access after that, which is why tests query a key before they look
 * at errors or at the folder.
 */
#include "platform/engine/PlayerPrefs.h"

#include <gtest/gtest.h>

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "platform/engine/App.h"
#include "platform/engine/Application.h"
#include "platform/engine/Debug.h"
#include "platform/engine/testing/Harness.h"

namespace engine {
namespace {

namespace fs = std::filesystem;

class PlayerPrefsTest : public ::testing::Test {
protected:
    void SetUp() override {
        Debug::SetEchoToStderr(false);
        Subscribe();
    }
    // The harness reset clears log subscribers, so subscribe again after a restart.
    void Subscribe() {
        // The subscriber writes into this fixture's list, and messages of other log types are
        // ignored.
        Debug::logMessageReceived().Subscribe([this](const std::string& message, const std::string&, LogType type) {
            if (type == LogType::Error) errors.push_back(message);
        });
    }
    fs::path File() const { return harness.dataFolder() / "PlayerPrefs.json"; }
    // The stream is a temporary, so the file is flushed and closed by the end of this statement,
    // before a test can load it. Binary mode keeps the bytes exactly as given.
    void WriteFile(const std::string& text) const { std::ofstream(File(), std::ios::binary) << text; }
    std::string ReadFile(const fs::path& path) const {
        std::ifstream in(path, std::ios::binary);
        std::ostringstream text;
        text << in.rdbuf();
        return text.str();
    }
    std::vector<fs::path> CorruptCopies() const {
        std::vector<fs::path> found;
        for (const auto& entry : fs::directory_iterator(harness.dataFolder()))
            if (entry.path().filename().string().starts_with("PlayerPrefs.json.corrupt-"))
                found.push_back(entry.path());
        return found;
    }
    // Forgets the in-memory copy without saving (as a crash would) and reads the folder again.
    void Reload() {
        // The order matters: the reset comes first, then the data path and the subscriber are put
        // in place again, so both are ready when the next access loads the file. The errors list
        // is not cleared here and keeps growing across reloads.
        App::ResetAll();
        Application::SetPersistentDataPath(harness.dataFolder().string());
        Subscribe();
    }

    testing::Harness harness;
    std::vector<std::string> errors;
};

TEST_F(PlayerPrefsTest, SavedValuesSurviveAHarnessRestart) {
    PlayerPrefs::SetInt("Level", 7);
    PlayerPrefs::SetFloat("Volume", 0.35f);
    // JSON has no number for infinity or NaN, so these two survive only if they are stored in some
    // other form. The largest finite float below must not be mistaken for one that is out of
    // range.
    PlayerPrefs::SetFloat("Odd", -std::numeric_limits<float>::infinity());
    PlayerPrefs::SetFloat("Undefined", std::nanf(""));
    PlayerPrefs::SetFloat("Largest", -std::numeric_limits<float>::max());
    PlayerPrefs::SetString("Name", "Ünïcode \"quoted\"\n");
    PlayerPrefs::SetInt("Removed", 1);
    PlayerPrefs::DeleteKey("Removed");
    ASSERT_TRUE(PlayerPrefs::Save());
    // A save goes through a temporary file, and none may be left behind once it has succeeded.
    for (const auto& entry : fs::directory_iterator(harness.dataFolder()))
        EXPECT_EQ(entry.path().filename().string().find(".tmp"), std::string::npos) << entry.path();

    harness.Restart();
    Subscribe();
    EXPECT_EQ(PlayerPrefs::GetInt("Level"), 7);
    EXPECT_EQ(PlayerPrefs::GetFloat("Volume"), 0.35f);
    EXPECT_EQ(PlayerPrefs::GetFloat("Odd"), -std::numeric_limits<float>::infinity());
    // NaN is unequal to itself, so an equality check could not succeed here.
    EXPECT_TRUE(std::isnan(PlayerPrefs::GetFloat("Undefined")));
    EXPECT_EQ(PlayerPrefs::GetFloat("Largest"), -std::numeric_limits<float>::max());
    EXPECT_EQ(PlayerPrefs::GetString("Name"), "Ünïcode \"quoted\"\n");
    EXPECT_FALSE(PlayerPrefs::HasKey("Removed"));
    EXPECT_TRUE(errors.empty());
}

TEST_F(PlayerPrefsTest, UnsavedChangesAreNotWrittenBeforeSaveOrQuit) {
    PlayerPrefs::SetInt("Saved", 1);
    ASSERT_TRUE(PlayerPrefs::Save());
    PlayerPrefs::SetInt("Unsaved", 2);
    Reload();
    EXPECT_TRUE(PlayerPrefs::HasKey("Saved"));
    EXPECT_FALSE(PlayerPrefs::HasKey("Unsaved"));
}

TEST_F(PlayerPrefsTest, QuittingSaves) {
    PlayerPrefs::SetString("Token", "abc");
    // There is no call to Save in this test: the quit notification alone has to write the file.
    Application::NotifyQuitting();
    Reload();
    EXPECT_EQ(PlayerPrefs::GetString("Token"), "abc");
}

TEST_F(PlayerPrefsTest, TypesDefaultsAndDeletion) {
    EXPECT_EQ(PlayerPrefs::GetInt("Missing", 5), 5);
    EXPECT_EQ(PlayerPrefs::GetString("Missing", "none"), "none");
    PlayerPrefs::SetInt("Key", 3);
    // Another type under the same key reads as the default.
    EXPECT_EQ(PlayerPrefs::GetFloat("Key", 1.5f), 1.5f);
    EXPECT_EQ(PlayerPrefs::GetString("Key", "x"), "x");
    // A key holds one value of one type, so the string replaces the integer instead of sitting
    // beside it.
    PlayerPrefs::SetString("Key", "now a string");
    EXPECT_EQ(PlayerPrefs::GetInt("Key", -1), -1);
    EXPECT_EQ(PlayerPrefs::GetString("Key"), "now a string");
    PlayerPrefs::SetInt("Other", 1);
    PlayerPrefs::DeleteAll();
    EXPECT_FALSE(PlayerPrefs::HasKey("Key"));
    EXPECT_FALSE(PlayerPrefs::HasKey("Other"));
    // Saving and reloading checks that the emptied settings also come back empty from disk, not
    // just in memory.
    ASSERT_TRUE(PlayerPrefs::Save());
    Reload();
    EXPECT_FALSE(PlayerPrefs::HasKey("Key"));
}

TEST_F(PlayerPrefsTest, FollowsTheDataFolder) {
    PlayerPrefs::SetInt("Here", 1);
    ASSERT_TRUE(PlayerPrefs::Save());
    PlayerPrefs::SetInt("Unsaved", 2);
    // The test does not create this folder; with no settings in it, every key looked up there must
    // read as absent.
    const fs::path second = harness.dataFolder() / "second";
    Application::SetPersistentDataPath(second.string());
    EXPECT_FALSE(PlayerPrefs::HasKey("Here"));
    PlayerPrefs::SetInt("There", 3);
    // Coming back finds the first folder's copy, unsaved change included.
    Application::SetPersistentDataPath(harness.dataFolder().string());
    EXPECT_EQ(PlayerPrefs::GetInt("Here"), 1);
    EXPECT_EQ(PlayerPrefs::GetInt("Unsaved"), 2);
    EXPECT_FALSE(PlayerPrefs::HasKey("There"));
}

TEST_F(PlayerPrefsTest, UnreadableFileIsKeptAsideAndReplacedByEmptySettings) {
    // Each text breaks a different rule, such as syntax, root kind, section name, entry type,
    // number range or nesting depth, and one bad entry is enough to reject the whole file.
    // 99999999999, for example, is valid JSON but exceeds the int maximum of 2147483647. The byte
    // string is given its length, 10, because a plain C string would end at the zero byte inside
    // it.
    const std::vector<std::string> broken = {
        "{ not json",
        "[1, 2, 3]",
        R"({"ints": {"A": "seven"}})",
        R"({"ints": {"A": 99999999999}})",
        // Past 2^63 a number would read as a wrapped one (-1 here).
        R"({"ints": {"A": 18446744073709551615}})",
        R"({"floats": {"A": true}})",
        // Past the float range a number would read as infinity.
        R"({"floats": {"A": 1e39}})",
        R"({"floats": {"A": -1e300}})",
        R"({"strings": {"A": 1}})",
        R"({"ints": 3})",
        R"({"colours": {}})",
        std::string("\xff\xfe\x00garbage", 10),
        R"({"strings": {"A": )" + std::string(100000, '[') + std::string(100000, ']') + "}}",
    };
    for (const std::string& text : broken) {
        SCOPED_TRACE(text);
        WriteFile(text);
        Reload();
        // This lookup triggers the load, so it has to come before the checks on errors and copies.
        EXPECT_FALSE(PlayerPrefs::HasKey("A"));
        ASSERT_EQ(errors.size(), 1u);
        EXPECT_NE(errors[0].find(File().string()), std::string::npos) << errors[0];
        const auto copies = CorruptCopies();
        ASSERT_EQ(copies.size(), 1u);
        EXPECT_EQ(ReadFile(copies[0]), text);  // the old bytes are kept untouched
        // The damaged file was moved, not copied, so its old name stays free until the next save.
        EXPECT_FALSE(fs::exists(File()));

        // The replacement settings work and save normally.
        PlayerPrefs::SetInt("B", 2);
        ASSERT_TRUE(PlayerPrefs::Save());
        Reload();
        EXPECT_EQ(PlayerPrefs::GetInt("B"), 2);
        // Removing the copy and clearing the errors lets the next round expect exactly one of each
        // again.
        fs::remove(copies[0]);
        errors.clear();
    }
}

TEST_F(PlayerPrefsTest, TwoCorruptFilesAtTheSameMomentBothKept) {
    // The two loads follow each other so quickly that a copy named by the time alone could
    // overwrite the first one.
    for (const char* text : {"first", "second"}) {
        WriteFile(text);
        Reload();
        EXPECT_FALSE(PlayerPrefs::HasKey("x"));  // loads, finds the file broken
    }
    EXPECT_EQ(CorruptCopies().size(), 2u);
    EXPECT_EQ(errors.size(), 2u);
}

// A save killed mid-write leaves its temporary file; the next start removes it, but not the one
// of a process still running.
TEST_F(PlayerPrefsTest, TemporariesOfKilledSavesAreRemovedAtTheNextStart) {
    PlayerPrefs::SetInt("Kept", 1);
    ASSERT_TRUE(PlayerPrefs::Save());
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        // The child saves in an endless loop until it is killed, so it never returns into the test
        // runner or tears down the folder it shares with the parent.
        for (int i = 0;; ++i) {
            PlayerPrefs::SetInt("Count", i);
            PlayerPrefs::Save();
        }
    }
    usleep(3000);
    kill(child, SIGKILL);
    // Until it is reaped, a killed child remains as a zombie whose process id still exists, and
    // its temporary could pass for that of a running process.
    waitpid(child, nullptr, 0);
    // Whether or not the kill fell inside a write, the child's file is there as such a kill leaves it.
    const fs::path killed = harness.dataFolder() / ("PlayerPrefs.json.tmp-" + std::to_string(child));
    std::ofstream(killed) << "{\"ints\": {\"Cou";
    // Temporaries end in the id of the process that writes them. The parent of this process is
    // alive and is not this process, so its file has to be left alone.
    const fs::path running = harness.dataFolder() / ("PlayerPrefs.json.tmp-" + std::to_string(getppid()));
    std::ofstream(running) << "{}";

    Reload();
    // The child may have replaced the settings file many times, but its forked copy held this key
    // too, so the value stands whichever save came last.
    EXPECT_EQ(PlayerPrefs::GetInt("Kept"), 1);
    EXPECT_FALSE(fs::exists(killed));
    EXPECT_TRUE(fs::exists(running));
    EXPECT_TRUE(errors.empty());
}

TEST_F(PlayerPrefsTest, SaveIntoAFolderThatIsGoneFailsAndKeepsTheValues) {
    PlayerPrefs::SetInt("Kept", 4);
    // The folder is replaced by a plain file: nothing can be written there, even as root.
    fs::remove_all(harness.dataFolder());
    std::ofstream(harness.dataFolder()) << "not a folder";
    // The failure is reported twice, by the return value and by one logged error that names the
    // file.
    EXPECT_FALSE(PlayerPrefs::Save());
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_NE(errors[0].find(File().string()), std::string::npos) << errors[0];
    EXPECT_EQ(PlayerPrefs::GetInt("Kept"), 4);

    fs::remove(harness.dataFolder());
    fs::create_directories(harness.dataFolder());
    // The values are not set again, so the failed save must have left them pending; had it marked
    // them as saved, this call could write nothing and the reload would lose them.
    EXPECT_TRUE(PlayerPrefs::Save());
    Reload();
    EXPECT_EQ(PlayerPrefs::GetInt("Kept"), 4);
}

}  // namespace
}  // namespace engine
