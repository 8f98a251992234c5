/*
 * Plays several devices against one cloud folder and checks what the service tells the game, what
 * the next device loads and what the files in the folder hold. Each device start restarts the
 * harness, points it at its own data folder and at the shared cloud folder, then signs in and
 * loads. Answers arrive only as frames are stepped, so a test sets values, calls Save, steps, and
 * then reads the recorded events or the file. State that must cross a restart is kept in the cloud
 * folder, as "account.json" and "variables.json".
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "platform/engine/Application.h"
#include "platform/engine/Debug.h"
#include "platform/engine/DurableFile.h"
#include "platform/engine/testing/Harness.h"
#include "platform/engine/testing/LogCapture.h"
#include "platform/sdk/CloudSave.h"

namespace sdk {
namespace {

// Reads in binary mode, so comparisons see the exact bytes on every platform. A file that cannot
// be opened gives an empty string, not an error.
std::string ReadFile(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

// What the service told the game since the last Clear().
struct Heard {
    // The handlers capture this, so a Heard must stay at one address while it is subscribed; the
    // fixture holds it by unique_ptr.
    Heard() {
        subs = {CloudSave::SignedInChanged().Subscribe(
                    [this](bool in) { events.push_back(in ? "signed-in" : "signed-out"); }),
                CloudSave::SignInFailed().Subscribe([this] { events.push_back("sign-in-failed"); }),
                CloudSave::CloudSaveComplete().Subscribe(
                    [this](bool ok) { events.push_back(ok ? "saved" : "save-failed"); }),
                CloudSave::CloudLoadComplete().Subscribe(
                    [this](bool ok) { events.push_back(ok ? "loaded" : "load-failed"); })};
        // Joins the keys in the order they arrive, so SaveBlob and SaveVersion become the single
        // event "new:SaveBlob,SaveVersion" and the tests can compare the order too.
        newValues = CloudSave::NewCloudValues().Subscribe([this](const std::vector<std::string>& keys) {
            std::string joined;
            for (const auto& k : keys) joined += (joined.empty() ? "" : ",") + k;
            events.push_back("new:" + joined);
        });
    }
    std::vector<std::string> events;
    std::vector<engine::Subscription> subs;
    engine::Subscription newValues = 0;
};

class CloudSaveTest : public ::testing::Test {
protected:
    CloudSaveTest() {
        engine::Debug::SetEchoToStderr(false);
        // Set here as well as in StartDevice, because some tests change the account before any
        // device has started.
        CloudSave::SetFolder(cloud.string());
    }
    // A device of the account on its own data folder: the service starts and loads.
    void StartDevice(const std::string& name, bool signInWorks = true) {
        // The restart comes first; the folder, the sign-in script, the log capture and the
        // listeners are then set up again for the new run.
        h.Restart();
        engine::Application::SetPersistentDataPath((h.dataFolder() / name).string());
        CloudSave::SetFolder(cloud.string());
        CloudSave::SetSignInSucceeds(signInWorks);
        log = std::make_unique<engine::testing::LogCapture>();  // a restart drops the earlier one
        // Subscribed before Initialize, so the sign-in result is recorded as well.
        heard = std::make_unique<Heard>();
        CloudSave::Initialize(true, true, true);
        // Leaves frames for the sign-in answer and for the load that follows it; tests look at the
        // events straight after this.
        h.Step(3);
    }

    engine::testing::Harness h;
    // Must be declared after h: members are initialised in declaration order and this one asks h
    // for its data folder.
    std::filesystem::path cloud = h.dataFolder() / "account";
    std::unique_ptr<Heard> heard;
    std::unique_ptr<engine::testing::LogCapture> log;
};

TEST_F(CloudSaveTest, WhatOneDeviceSavesTheNextOneLoads) {
    StartDevice("phone");
    EXPECT_EQ(heard->events, (std::vector<std::string>{"signed-in", "loaded"}));
    CloudSave::SetString("SaveBlob", "QUJD");
    CloudSave::SetInt("SaveVersion", 4);
    CloudSave::Save();
    h.Step(2);
    EXPECT_EQ(heard->events.back(), "saved");
    EXPECT_EQ(CloudSave::SaveCount(), 1);

    StartDevice("tablet");
    // The first device heard no "new:" event because the cloud was empty. Here the keys are
    // announced before "loaded", so a listener to both hears of the values first.
    EXPECT_EQ(heard->events, (std::vector<std::string>{"signed-in", "new:SaveBlob,SaveVersion", "loaded"}));
    EXPECT_EQ(CloudSave::GetString("SaveBlob", "0"), "QUJD");
    EXPECT_EQ(CloudSave::GetInt("SaveVersion", 0), 4);
    EXPECT_EQ(CloudSave::GetInt("SaveMeta", -1), -1);  // never written: the default
}

// StartDevice scripts a working sign-in each time, so the failures here come from the setting kept
// with the account, which outlives both the restart and the change of data folder.
TEST_F(CloudSaveTest, ASignedOutAccountStaysSignedOutOverRestartsUntilSetBack) {
    ASSERT_TRUE(CloudSave::SetSignedOutStart(true));
    for (const char* device : {"phone", "phone-again"}) {
        StartDevice(device);
        EXPECT_EQ(heard->events, (std::vector<std::string>{"sign-in-failed"})) << device;
        EXPECT_FALSE(CloudSave::IsSignedIn());
    }
    ASSERT_TRUE(CloudSave::SetSignedOutStart(false));
    StartDevice("phone-signed-in");
    EXPECT_EQ(heard->events, (std::vector<std::string>{"signed-in", "loaded"}));
}

// An account file that does not say true or false is refused: an error, the file kept aside as it
// was, and the start stays signed out.
TEST_F(CloudSaveTest, AnAccountFileOfTheWrongShapeStartsSignedOutAndIsKeptAside) {
    // In turn: not an object, a text instead of a boolean, a number instead of a boolean, the key
    // absent, and text that is not JSON at all.
    const std::string bad[] = {"[true]", R"({"signedOutStart": "false"})", R"({"signedOutStart": 0})", "{}",
                               R"({"signedOutStart": fa)"};
    for (const std::string& text : bad) {
        SCOPED_TRACE(text);
        // Clears the copies kept by the previous case, so exactly one is expected below.
        std::filesystem::remove_all(cloud);
        std::filesystem::create_directories(cloud);
        // The temporary stream closes at the end of this statement, so the text is on disk before
        // the device starts.
        std::ofstream(cloud / "account.json") << text;
        StartDevice("phone");
        EXPECT_EQ(heard->events, (std::vector<std::string>{"sign-in-failed"}));
        EXPECT_FALSE(CloudSave::IsSignedIn());
        EXPECT_TRUE(log->Contains("CloudSave: the account file " + (cloud / "account.json").string() +
                                  " is not valid (it holds {\"signedOutStart\": true or false}); the account starts "
                                  "signed out; a copy was kept as " +
                                  (cloud / "account.json").string() + ".corrupt-"));
        // Matched by prefix, since the rest of a copy's name is not fixed by the test.
        std::vector<std::string> kept;
        for (const auto& entry : std::filesystem::directory_iterator(cloud))
            if (entry.path().filename().string().rfind("account.json.corrupt-", 0) == 0)
                kept.push_back(ReadFile(entry.path()));
        EXPECT_EQ(kept, std::vector<std::string>{text});
        EXPECT_EQ(ReadFile(cloud / "account.json"), text);
    }
}

// A variable whose value is not of the type the game reads it as gives the default, with one error
// for each content of the file, which is copied aside before an upload writes over it.
TEST_F(CloudSaveTest, AValueOfTheWrongTypeReadsAsTheDefaultWithALineAndACopy) {
    std::filesystem::create_directories(cloud);
    // The last number is 2^64 - 1: valid JSON and an integer, but far beyond an int, so it is
    // refused with the same line as a text would be.
    const std::string text =
        R"({"SaveBlob": {"value": 5}, "SaveVersion": {"value": "4"}, "SaveMeta": {"value": 18446744073709551615}})";
    std::ofstream(cloud / "variables.json") << text;
    StartDevice("phone");
    struct Case {
        const char* key;
        bool asText;
        const char* line;
    };
    const Case cases[] = {
        {"SaveBlob", true, R"( holds 5 for "SaveBlob", not a text; it reads as "0"; a copy was kept as )"},
        {"SaveVersion", false,
         R"( holds "4" for "SaveVersion", not a whole number; it reads as 0; a copy was kept as )"},
        {"SaveMeta", false,
         R"( holds 18446744073709551615 for "SaveMeta", not a whole number; it reads as 0; a copy was kept as )"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.key);
        // Read twice so that the count below proves the second read adds no further line.
        for (int read = 0; read < 2; ++read) {
            if (c.asText) EXPECT_EQ(CloudSave::GetString(c.key, "0"), "0");
            else EXPECT_EQ(CloudSave::GetInt(c.key, 0), 0);
        }
        const std::string line = "CloudSave: " + (cloud / "variables.json").string() + c.line;
        EXPECT_EQ(std::count_if(log->Texts().begin(), log->Texts().end(),
                                [&](const std::string& t) { return t.find(line) != std::string::npos; }),
                  1)
            << (log->Texts().empty() ? "" : log->Texts().back());
    }
    std::vector<std::string> kept;
    for (const auto& entry : std::filesystem::directory_iterator(cloud))
        if (entry.path().filename().string().rfind("variables.json.corrupt-", 0) == 0)
            kept.push_back(ReadFile(entry.path()));
    // Three bad variables, read six times in all, still leave one copy, because the file's content
    // never changed.
    EXPECT_EQ(kept, std::vector<std::string>{text});
    // What the game writes itself reads back with no line.
    CloudSave::SetInt("SaveVersion", 5);
    EXPECT_EQ(CloudSave::GetInt("SaveVersion", 0), 5);
}

TEST_F(CloudSaveTest, FailuresAreReportedAndLeaveTheCloudSideAsItWas) {
    StartDevice("phone");
    CloudSave::SetInt("SaveVersion", 1);
    CloudSave::Save();
    h.Step(2);

    CloudSave::SetSaveFails(true);
    CloudSave::SetInt("SaveVersion", 2);
    CloudSave::Save();
    h.Step(2);
    EXPECT_EQ(heard->events.back(), "save-failed");
    // Signed out before the scripted failure is lifted, so the next save has being signed out as
    // its reason to fail.
    CloudSave::SetSignedIn(false);
    CloudSave::SetSaveFails(false);
    CloudSave::Save();
    h.Step(2);
    EXPECT_EQ(heard->events.back(), "save-failed");

    StartDevice("tablet", false);
    EXPECT_EQ(heard->events, (std::vector<std::string>{"sign-in-failed"}));
    EXPECT_FALSE(CloudSave::IsSignedIn());
    StartDevice("laptop");
    // Version 2 was set on the phone, but neither of its saves went through, so a new device still
    // loads the 1 saved first.
    EXPECT_EQ(CloudSave::GetInt("SaveVersion", 0), 1);
}

TEST_F(CloudSaveTest, AnswersComeAfterTheScriptedLatencyOrNever) {
    h.Restart();
    CloudSave::SetFolder(cloud.string());
    heard = std::make_unique<Heard>();
    // Started by hand instead of through StartDevice, because the latency has to be set before
    // Initialize for the sign-in to wait as well.
    CloudSave::SetLatency(1.f);
    CloudSave::Initialize(true, true, true);
    h.StepSeconds(0.9f);
    EXPECT_TRUE(heard->events.empty());
    // At 0.9 seconds nothing is due. Sign-in answers at about 1 second and the load at about 2, so
    // 3.1 seconds in total covers both with room to spare.
    h.StepSeconds(2.2f);  // sign-in, then the load's own latency
    EXPECT_EQ(heard->events, (std::vector<std::string>{"signed-in", "loaded"}));

    // A negative latency means no answer ever: after 30 seconds there are still only the two
    // earlier events, neither "saved" nor "save-failed".
    CloudSave::SetLatency(-1.f);
    CloudSave::Save();
    h.StepSeconds(30.f);
    EXPECT_EQ(heard->events.size(), 2u);
}

// Another install on the same cloud folder changes the file between two saves of this one, in
// every way a file can change; this device's next save keeps what the other wrote.
TEST_F(CloudSaveTest, WhatAnotherInstallWritesBetweenTwoSavesIsKept) {
    using nlohmann::json;
    const std::filesystem::path file = cloud / "variables.json";
    struct Case {
        const char* how;
        // A plain function pointer, so the lambdas below cannot capture and are handed the path. A
        // failed ASSERT inside one leaves only that lambda, not the test.
        void (*change)(const std::filesystem::path& file);
        json other;  // the other install's variable afterwards, null when gone
    };
    const Case cases[] = {
        {"replaced whole",
         [](const std::filesystem::path& f) {
             json root = json::parse(ReadFile(f));
             root["Other"] = {{"value", "b"}, {"writtenUtc", "2026-01-01T00:00:00Z"}};
             ASSERT_TRUE(engine::WriteFileAtomically(f, root.dump(2) + "\n"));
         },
         "b"},
        {"rewritten in place at once, same size",
         [](const std::filesystem::path& f) {
             std::string text = ReadFile(f);
             // Finds the opening quote of the value, so at + 1 is the letter itself. Swapping one
             // letter keeps the length, so the file's size gives no hint of the change.
             const std::size_t at = text.find("\"a\"");
             ASSERT_NE(at, std::string::npos);
             text[at + 1] = 'c';
             std::ofstream(f, std::ios::binary | std::ios::trunc) << text;
         },
         "c"},
        {"removed", [](const std::filesystem::path& f) { std::filesystem::remove(f); }, nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.how);
        std::filesystem::remove_all(cloud);
        StartDevice("phone");
        CloudSave::SetString("Other", "a");
        CloudSave::SetInt("SaveVersion", 1);
        CloudSave::Save();
        h.Step(2);
        ASSERT_EQ(heard->events.back(), "saved");

        c.change(file);
        // Only SaveVersion is set again. "Other" was last written by this device as "a", and the
        // next save must not bring that value back.
        CloudSave::SetInt("SaveVersion", 2);
        CloudSave::Save();
        h.Step(2);
        ASSERT_EQ(heard->events.back(), "saved");
        const json root = json::parse(ReadFile(file));
        EXPECT_EQ(root["SaveVersion"]["value"], 2);
        // Null stands for a removed variable. It is asked for with contains because operator[] on
        // a const json needs the key to exist.
        if (c.other.is_null()) EXPECT_FALSE(root.contains("Other"));
        else EXPECT_EQ(root["Other"]["value"], c.other);
    }
}

// The file is the pretty JSON of its variables, whatever another install left in it.
TEST_F(CloudSaveTest, TheFileIsThePrettyJsonOfItsVariables) {
    using nlohmann::json;
    std::filesystem::create_directories(cloud);
    const std::filesystem::path file = cloud / "variables.json";
    // Entries this device never sets: a nested value with empty containers, an entry that is an
    // array, and an object with no value.
    std::ofstream(file) << R"({"Nested": {"value": {"a": [1, {}, [], {"b": "x\ny"}], "c": {}}, "writtenUtc": "t"},
                               "Plain": [1, 2], "Empty": {}})";
    StartDevice("phone");
    const std::pair<const char*, const char*> texts[] = {{"Line", "one\ntwo"}, {"Quote\"d", "\"\\"},
                                                         {"Çağ", "Bölüm"},     {"Blank", ""},
                                                         {"Odd", "a\tb\x7f/"}, {"Blob", "QUJD+/=="}};
    // Long texts with one byte of each kind at every place of two eight-byte runs and the tail.
    const std::string odd[] = {"\"", "\\", "\n", "\x7f", "\x1f", "é", " ", "~"};
    // The base text has 20 characters, so places 0-7 fall in the first run, 8-15 in the second and
    // 16-19 in the tail. The "é" takes two bytes in UTF-8, so at 7 and at 15 it straddles a
    // boundary.
    for (std::size_t kind = 0; kind < std::size(odd); ++kind)
        for (std::size_t at = 0; at <= 19; ++at)
            CloudSave::SetString("Long" + std::to_string(kind) + "_" + std::to_string(at),
                                 std::string("QUJDREVGR0hJSktMTU5P").insert(at, odd[kind]));
    // The long texts are set once, before the loop, while the short ones change each round, so
    // later saves mix changed and unchanged variables.
    for (int round = 0; round < 3; ++round) {
        SCOPED_TRACE(round);
        for (const auto& [key, value] : texts) CloudSave::SetString(key, std::string(value) + std::to_string(round));
        CloudSave::SetInt("SaveVersion", round);
        CloudSave::Save();
        h.Step(2);
        ASSERT_EQ(heard->events.back(), "saved");
        const std::string text = ReadFile(file);
        const json root = json::parse(text);
        // Compares bytes, not meaning: parsing and dumping again fixes the indent, the escapes and
        // the sorted key order that the written file must match.
        EXPECT_EQ(text, root.dump(2) + "\n");
        EXPECT_EQ(root["Line"]["value"], "one\ntwo" + std::to_string(round));
        // Index 3 is the object after 1, {} and []; the other install's nested value has to
        // survive every round.
        EXPECT_EQ(root["Nested"]["value"]["a"][3]["b"], "x\ny");
    }
}

}  // namespace
}  // namespace sdk
