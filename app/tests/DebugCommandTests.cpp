/*
 * Drives the debug command on a saved game in the way a developer uses it, as a row of separate
 * launches. Each Play or Debug call of the fixture is a complete run on the same folder, so a
 * change made by one has to reach the next through the files there. The tests read the printed
 * text, the exit code and sometimes the save itself: 0 means the option was carried out, 1 that it
 * failed, 2 that the command line was wrong. Where a test needs an existing save, a play comes
 * first.
 */
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <map>
#include <string>

#include <fmt/format.h>
#include <gtest/gtest.h>

#include "app/Commands.h"
#include "platform/engine/Clock.h"
#include "platform/engine/DateTime.h"
#include "platform/engine/Debug.h"
#include "platform/engine/testing/Harness.h"
#include "platform/engine/testing/LogCapture.h"

namespace vexa::app {
namespace {

struct Outcome {
    int code;
    std::string out;
};

// Collects stdout only; a test that wants the error text captures stderr around the call itself.
// The command passed in must not capture stdout too, since googletest allows one such capture at a
// time.
template <typename F>
Outcome Capture(F&& command) {
    ::testing::internal::CaptureStdout();
    const int code = command();
    return {code, ::testing::internal::GetCapturedStdout()};
}

class DebugCommand : public ::testing::Test {
protected:
    // An echo of the log would mix with the command's own messages on stderr, where one test
    // requires the very first characters to be "vexa debug: ".
    DebugCommand() { engine::Debug::SetEchoToStderr(false); }
    // A folder below the harness's own. It is the same for all calls within a test, which is what
    // links one launch to the next.
    std::string Folder() const { return (h.dataFolder() / "game").string(); }
    Outcome Play() {
        return Capture([&] { return RunPlay({"--frames", "120", "--data-dir", Folder()}); });
    }
    // Takes the arguments by value and adds the data folder at the end, so tests write only what
    // follows "vexa debug".
    Outcome Debug(Args args) {
        args.push_back("--data-dir");
        args.push_back(Folder());
        return Capture([&] { return RunDebug(args); });
    }
    // googletest builds a new fixture for each test, so each one starts with a new folder and no
    // save from another.
    engine::testing::Harness h;
};

TEST_F(DebugCommand, ARunOptionChangesTheSavedGameThatTheNextLaunchShows) {
    const Outcome first = Play();
    ASSERT_EQ(first.code, 0) << first.out;
    // The starting values for the comparison at the end: 50 diamonds plus the 500 added below must
    // make 550.
    EXPECT_NE(first.out.find("balance Diamond 50\n"), std::string::npos) << first.out;
    EXPECT_NE(first.out.find("level index: 0\n"), std::string::npos) << first.out;

    const Outcome add = Debug({"run", "Add Currency", "--set", "Currency=Diamond", "--set", "Amount=500"});
    ASSERT_EQ(add.code, 0) << add.out;
    EXPECT_NE(add.out.find("saved: yes\n"), std::string::npos) << add.out;

    // The option counts levels from 1 and the play prints an index from 0, so level 3 shows up as
    // index 2.
    const Outcome level = Debug({"run", "GoToLevel", "--set", "Level=3"});
    ASSERT_EQ(level.code, 0) << level.out;

    const Outcome list = Debug({"list"});
    ASSERT_EQ(list.code, 0) << list.out;
    EXPECT_NE(list.out.find("Currency Settings\n"), std::string::npos) << list.out;
    EXPECT_NE(list.out.find("  Current Balance [value] = "), std::string::npos) << list.out;

    // A new launch that knows of the two changes only through the saved files.
    const Outcome again = Play();
    ASSERT_EQ(again.code, 0) << again.out;
    EXPECT_NE(again.out.find("balance Diamond 550\n"), std::string::npos) << again.out;
    EXPECT_NE(again.out.find("level index: 2\n"), std::string::npos) << again.out;
}

// A prestige holds saves while its rebuild runs: the command waits for it, then saves the prestige.
TEST_F(DebugCommand, APrestigeIsSavedOnceItsRebuildHasRun) {
    // A launch of its own, so the state it prepares must already survive in the save for the
    // prestige to work.
    ASSERT_EQ(Debug({"run", "Setup for Prestige Test"}).code, 0);
    const Outcome prestige = Debug({"run", "Perform Prestige"});
    ASSERT_EQ(prestige.code, 0) << prestige.out;
    EXPECT_NE(prestige.out.find("saved: yes\n"), std::string::npos) << prestige.out;
    // The file is read directly, because "saved: yes" is only what the command says of itself. The
    // text searched for includes the space after the colon, as the save is written.
    std::ifstream file(h.dataFolder() / "game" / "SaveData.json");
    const std::string save((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
    EXPECT_NE(save.find("\"PrestigeLevel\": 1"), std::string::npos);
}

// The counter of timelines passed goes on past the last timeline once the levels loop: a save
// holding two is the game's own and the next start takes it whole.
TEST_F(DebugCommand, ASaveAfterTwoTimelinesStartsAgainWithNothingRefused) {
    ASSERT_EQ(Play().code, 0);
    // Two launches, each adding one to the saved counter.
    for (int i = 0; i < 2; ++i) {
        const Outcome timeline = Debug({"run", "Next Timeline"});
        ASSERT_EQ(timeline.code, 0) << timeline.out;
        ASSERT_NE(timeline.out.find("saved: yes\n"), std::string::npos) << timeline.out;
    }
    // Reads the counter from the text of the save. The search text is 23 characters long with its
    // quotes, colon and space, so the number starts 23 past the match, and atoi stops at the first
    // character that is not a digit. A missing entry gives -1, which cannot be mistaken for a
    // count.
    const auto savedCount = [&] {
        std::ifstream in(h.dataFolder() / "game" / "SaveData.json");
        const std::string save((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        const auto at = save.find("\"ActualTimelineIndex\": ");
        return at == std::string::npos ? -1 : std::atoi(save.c_str() + at + 23);
    };
    ASSERT_EQ(savedCount(), 2);

    // Created only now, so that it holds the messages of the next start and not those of the
    // launches that prepared the save.
    engine::testing::LogCapture log;
    const Outcome again = Play();
    ASSERT_EQ(again.code, 0) << again.out;
    EXPECT_EQ(log.Count(engine::LogType::Error), 0) << testing::PrintToString(log.Problems());
    EXPECT_FALSE(log.Contains("ActualTimelineIndex")) << testing::PrintToString(log.Problems());
    // A file with this mark in its name would show that the save had been turned down even if
    // nothing was logged.
    for (const auto& entry : std::filesystem::directory_iterator(Folder()))
        EXPECT_EQ(entry.path().filename().string().find(".refused-"), std::string::npos) << entry.path();
    EXPECT_EQ(savedCount(), 2) << "the count is kept";
}

TEST_F(DebugCommand, ListsEveryOptionOfTheManagersInTheGameAndRunsThem) {
    const Outcome list = Debug({"list"});
    ASSERT_EQ(list.code, 0) << list.out;
    // The indent and the kind in brackets are part of the match: a value is only shown, an edit
    // can be set and a button can be run. Group titles are printed without the indent.
    for (const char* option : {"  Signed In [value]",
                               "  Cloud Version [value]",
                               "  Decision (live) [value]",
                               "  Force Upload [button]",
                               "  Force Download [button]",
                               "  Force Sync Check [button]",
                               "  Wipe Cloud Save (keep local) [button]",
                               "  Wipe Cloud + Local (fresh install) [button]",
                               "  Seed Divergent Cloud Save [button]",
                               "  Simulate Conflict [button]",
                               "  Last Fetch Status [value]",
                               "  Last Fetch Time [value]",
                               "  Segment Snapshot [value]",
                               "  Adjust Attribution (ua_*) [value]",
                               "  Force Fetch Now [button]",
                               "  CompleteLevel [button]",
                               "  FailLevel [button]",
                               "  NextEra [button]",
                               "  Next Timeline [button]",
                               "  Enable Test Mode [edit]",
                               "  Enable Interstitials [edit]",
                               "  Enable Banners [edit]",
                               "  Open Ad Test Screen [button]",
                               "  Dump Auction Snapshot [button]",
                               "  Take_Memory_Snapshot [button]"})
        EXPECT_NE(list.out.find(option), std::string::npos) << option;

    const Outcome timeline = Debug({"run", "Next Timeline"});
    ASSERT_EQ(timeline.code, 0) << timeline.out;
    EXPECT_NE(timeline.out.find("saved: yes\n"), std::string::npos) << timeline.out;
    const Outcome after = Debug({"list"});
    // Only the start of the value is compared, so the rest of the snapshot may change freely.
    EXPECT_NE(after.out.find("  Segment Snapshot [value] = user="), std::string::npos) << after.out;
    const Outcome play = Play();
    // Moving to the next timeline leaves the player at its first level, index 0.
    EXPECT_NE(play.out.find("level index: 0\n"), std::string::npos) << play.out;

    const Outcome snapshot = Debug({"run", "Take_Memory_Snapshot"});
    ASSERT_EQ(snapshot.code, 0) << snapshot.out;
    bool written = false;
    // The rest of the file name comes from the time of the snapshot, so only the prefix can be
    // tested.
    for (const auto& entry : std::filesystem::directory_iterator(Folder()))
        written = written || entry.path().filename().string().rfind("mem_", 0) == 0;
    EXPECT_TRUE(written);
}

// Listing only reads: the played folder keeps every byte (no save on the wall clock, no log).
TEST_F(DebugCommand, ListingLeavesThePlayedFolderAsItWas) {
    ASSERT_EQ(Play().code, 0);
    // Maps each regular file to its bytes, read in binary mode. A file that is added, removed or
    // changed makes two such maps differ.
    const auto contents = [&] {
        std::map<std::string, std::string> files;
        for (const auto& entry : std::filesystem::recursive_directory_iterator(Folder())) {
            if (!entry.is_regular_file()) continue;
            std::ifstream in(entry.path(), std::ios::binary);
            files[entry.path().string()] =
                std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
        }
        return files;
    };
    const auto before = contents();
    // Makes sure there is a save to protect; two empty maps would be equal as well.
    ASSERT_TRUE(before.count(Folder() + "/SaveData.json"));
    const Outcome list = Debug({"list"});
    ASSERT_EQ(list.code, 0) << list.out;
    EXPECT_NE(list.out.find("  Current Balance [value] = "), std::string::npos) << list.out;
    // Compared inside EXPECT_TRUE, so a failure does not print the bytes of every file.
    EXPECT_TRUE(contents() == before);
}

TEST_F(DebugCommand, TheHeroAndOfferPopupOptionsShowAndChangeWhatTheyName) {
    // No play comes before this, so the values below are those of a game just begun: nothing owned
    // and nothing equipped.
    const Outcome list = Debug({"list"});
    ASSERT_EQ(list.code, 0) << list.out;
    for (const char* line :
         {"Hero\n", "  System Unlocked [value] = false\n", "  Equipped [value] = (none)\n",
          "  Owned Count [value] = 0\n", "  Premium Slot [edit] = false\n", "  Add 5000 Unlock Currency [button]\n",
          "  Add 5000 Upgrade Currency [button]\n", "  Unlock Next Hero [button]\n", "  Equip First Owned [button]\n",
          "Offer Popup\n", "  Force Unlock Active [value] = false\n", "  Unlock All Offer Popups [button]\n",
          "  Restore Offer Popup Schedule [button]\n"})
        EXPECT_NE(list.out.find(line), std::string::npos) << line;

    ASSERT_EQ(Debug({"run", "Add 5000 Unlock Currency"}).code, 0);
    ASSERT_EQ(Debug({"run", "Add 5000 Upgrade Currency"}).code, 0);
    // The order matters: a hero must be owned before one can be equipped. The second unlock comes
    // after that, to show that it adds to the count (2) without replacing the equipped hero.
    ASSERT_EQ(Debug({"run", "Unlock Next Hero"}).code, 0);
    ASSERT_EQ(Debug({"run", "Equip First Owned"}).code, 0);
    ASSERT_EQ(Debug({"run", "Unlock Next Hero"}).code, 0);
    const Outcome after = Debug({"list"});
    EXPECT_NE(after.out.find("  Owned Count [value] = 2\n"), std::string::npos) << after.out;
    EXPECT_NE(after.out.find("  Equipped [value] = Blaze\n"), std::string::npos) << after.out;
    const Outcome play = Play();
    // Still the full 5000 after two unlocks, so the debug button unlocks a hero without spending
    // the currency.
    EXPECT_NE(play.out.find("balance HeroUnlock 5000\n"), std::string::npos) << play.out;
    EXPECT_NE(play.out.find("balance HeroUpgrade 5000\n"), std::string::npos) << play.out;
}

// A wipe holds the save until the relaunch it asks for: that is its outcome, not a failure.
TEST_F(DebugCommand, WipingTheCloudSaveKeepsTheLocalSaveAndSucceeds) {
    ASSERT_EQ(Play().code, 0);
    const Outcome wipe = Debug({"run", "Wipe Cloud Save (keep local)"});
    EXPECT_EQ(wipe.code, 0) << wipe.out;
    // The code is 0 although the line does not say "saved: yes"; a caller that looks only for that
    // text would take this outcome for a failure.
    EXPECT_NE(wipe.out.find("saved: held until the relaunch\n"), std::string::npos) << wipe.out;
    EXPECT_TRUE(std::filesystem::exists(h.dataFolder() / "game" / "SaveData.json"));
}

TEST_F(DebugCommand, RefusesBadUsageAndUnknownOptions) {
    // Five malformed command lines: nothing at all, run without an option, an unknown verb, list
    // with a setting, and a setting without "=". RunDebug is called directly, because the
    // fixture's helper would add a data folder and the first one would no longer be empty.
    for (const Args& args : {Args{}, Args{"run"}, Args{"walk"}, Args{"list", "--set", "Level=2"},
                             Args{"run", "GoToLevel", "--set", "Level"}}) {
        ::testing::internal::CaptureStderr();
        EXPECT_EQ(RunDebug(args), 2) << (args.empty() ? "" : args.front());
        ::testing::internal::GetCapturedStderr();
    }
    // These are well formed, but the option does not exist or the value is not a number. That is a
    // failure of the run and gives 1, not the 2 for wrong usage.
    for (const Args& args : {Args{"run", "No Such Option"}, Args{"run", "GoToLevel", "--set", "Level=three"}}) {
        ::testing::internal::CaptureStderr();
        EXPECT_EQ(Debug(args).code, 1) << args[1];
        const std::string err = ::testing::internal::GetCapturedStderr();
        // A match at position 0 means that the message comes first, with nothing printed before
        // it.
        EXPECT_EQ(err.rfind("vexa debug: ", 0), 0u) << err;
    }
}

// An option the game refuses logs its error: the command fails with it, not "done", and the
// saved game is as it was.
TEST_F(DebugCommand, AnOptionTheGameRefusesFailsWithItsError) {
    ASSERT_EQ(Play().code, 0);
    // Levels count from 1 here, so 0 is the nearest value out of range and -4 lies further below.
    for (const char* level : {"0", "-4"}) {
        ::testing::internal::CaptureStderr();
        const Outcome run = Debug({"run", "GoToLevel", "--set", std::string("Level=") + level});
        const std::string err = ::testing::internal::GetCapturedStderr();
        EXPECT_EQ(run.code, 1) << level << ": " << run.out;
        EXPECT_EQ(run.out.find("GoToLevel: done"), std::string::npos) << level << ": " << run.out;
        EXPECT_NE(err.find("vexa debug: GoToLevel failed: "), std::string::npos) << level << ": " << err;
        EXPECT_NE(err.find("Level out of range"), std::string::npos) << level << ": " << err;
    }
    const Outcome play = Play();
    EXPECT_NE(play.out.find("level index: 0\n"), std::string::npos) << play.out;
    // A valid level on the same folder still works, so the refusals left nothing behind that
    // blocks the option.
    const Outcome level = Debug({"run", "GoToLevel", "--set", "Level=2"});
    EXPECT_EQ(level.code, 0) << level.out;
    EXPECT_NE(level.out.find("GoToLevel: done\n"), std::string::npos) << level.out;
}

// A write the option asks for that is refused, at once or in the frames after it, is a failure
// of the option: not "OK", not "done", and the command exits 1 with the logged error.
TEST_F(DebugCommand, AnOptionWhoseFileTheDiskRefusesFails) {
    ASSERT_EQ(Play().code, 0);
    struct Case {
        const char* option;
        // Must run after the play, since it puts its obstacle into the folder that the play
        // created.
        std::function<void()> refuse;  // makes the option's file unwritable
        const char* error;
    };
    const auto fullDisk = [&] {
        // The snapshot is named by the local time: every name of the next few minutes leads to
        // a device that is always full.
        engine::Clock::UseRealClock(true);
        const engine::DateTime now = engine::DateTime::Now();
        // Covers 305 seconds, from 5 before now to 299 after, so a slow start still meets a
        // prepared name. Adding seconds to a full date carries over midnight: 23:59:58 plus 5
        // gives mem_000003.snap.
        for (int second = -5; second < 300; ++second) {
            const engine::DateTime at = now.AddSeconds(second);
            const std::string name = fmt::format("mem_{:02}{:02}{:02}.snap", at.Hour(), at.Minute(), at.Second());
            // Takes any error from creating a link, such as a name already in use, so that it does
            // not throw and end the loop.
            std::error_code ec;
            std::filesystem::create_symlink("/dev/full", std::filesystem::path(Folder()) / name, ec);
        }
    };
    // The seeded copy goes up a frame after the option: an account signed out of the cloud
    // refuses it there.
    const auto signedOut = [&] {
        std::filesystem::create_directories(std::filesystem::path(Folder()) / "cloud");
        // Written before the launch, so the cloud account is already signed out when the option's
        // upload is tried.
        std::ofstream(std::filesystem::path(Folder()) / "cloud" / "account.json") << "{\"signedOutStart\": true}\n";
    };
    const Case cases[] = {{"Take_Memory_Snapshot", fullDisk, "[MemSnapshot] FAILED: "},
                          {"Seed Divergent Cloud Save", signedOut, "Cloud save failed"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.option);
        c.refuse();
        ::testing::internal::CaptureStderr();
        const Outcome run = Debug({"run", c.option});
        const std::string err = ::testing::internal::GetCapturedStderr();
        EXPECT_EQ(run.code, 1) << run.out;
        EXPECT_EQ(run.out.find(std::string(c.option) + ": done"), std::string::npos) << run.out;
        EXPECT_NE(err.find("vexa debug: " + std::string(c.option) + " failed: "), std::string::npos) << err;
        EXPECT_NE(err.find(c.error), std::string::npos) << err;
        // The log must not claim success either: an option that reports OK before its write is
        // known to have worked would fail here.
        EXPECT_EQ(err.find("] OK: "), std::string::npos) << err;
    }
}

}  // namespace
}  // namespace vexa::app
