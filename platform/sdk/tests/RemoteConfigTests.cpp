/*
 * Runs RemoteConfig against a file in the harness's data folder that plays the remote side. Each
 * test writes that file, lets a fetch and an activation run by stepping frames, then checks the
 * values, their source and the fetch status. The calls return tasks that finish only while the
 * harness steps, so a test must step before it reads a result.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "platform/engine/Debug.h"
#include "platform/engine/testing/Harness.h"
#include "platform/sdk/RemoteConfig.h"

namespace sdk {
namespace {

class RemoteConfigTest : public ::testing::Test {
protected:
    // The member h is built before this body runs, so the echo is switched off with the harness
    // already up.
    RemoteConfigTest() { engine::Debug::SetEchoToStderr(false); }
    void WriteRemote(const std::string& text) {
        // Replaces the whole file, and closes it at the end of the statement so that the next
        // fetch reads all of it.
        std::ofstream(h.dataFolder() / std::string(RemoteConfig::FileName)) << text;
    }
    // Settings, fetch and activation as a start-up does them; true when the fetch succeeded.
    bool FetchAndActivate(std::int64_t minimumIntervalMs = 0, int maxFrames = 60 * 20) {
        // maxFrames has to outlast the service's own time-out. A fetch that never answers would
        // return false here either way, but its status would still be Pending instead of Failure.
        tasks::Task<> settings = RemoteConfig::SetConfigSettingsAsync(8000, minimumIntervalMs);
        h.StepUntil([&] { return settings.IsCompleted(); }, 5);
        tasks::Task<> fetch = RemoteConfig::FetchAsync();
        h.StepUntil([&] { return fetch.IsCompleted(); }, maxFrames);
        const bool ok = fetch.IsCompletedSuccessfully();
        // Activation runs after a failed fetch too; the failure test relies on this to show that
        // activating then changes nothing.
        tasks::Task<bool> activate = RemoteConfig::ActivateAsync();
        h.StepUntil([&] { return activate.IsCompleted(); }, 5);
        return ok;
    }

    engine::testing::Harness h;
};

TEST_F(RemoteConfigTest, FileValuesAnswerAsRemoteOnlyOnceActivated) {
    WriteRemote(R"({"ConfigVer": "v3", "AdSettings": {"AdFreeDays": 2}})");
    RemoteConfig::SetDefaults({{"ConfigVer", "baked"}, {"Only", "default"}});
    // The file already says v3, but nothing has been fetched, so the default still answers.
    EXPECT_EQ(RemoteConfig::GetValue("ConfigVer").Source, RemoteConfig::ValueSource::Default);

    ASSERT_TRUE(FetchAndActivate());
    struct Expect {
        const char* key;
        const char* text;
        RemoteConfig::ValueSource source;
    };
    // An object in the file is answered as compact JSON text, without the space it had after the
    // colon. A key known to neither side gives an empty text with the source Static.
    for (const Expect& e : {Expect{"ConfigVer", "v3", RemoteConfig::ValueSource::Remote},
                            Expect{"AdSettings", R"({"AdFreeDays":2})", RemoteConfig::ValueSource::Remote},
                            Expect{"Only", "default", RemoteConfig::ValueSource::Default},
                            Expect{"Missing", "", RemoteConfig::ValueSource::Static}}) {
        SCOPED_TRACE(e.key);
        EXPECT_EQ(RemoteConfig::GetValue(e.key).StringValue, e.text);
        EXPECT_EQ(RemoteConfig::GetValue(e.key).Source, e.source);
    }
    EXPECT_EQ(RemoteConfig::GetLastFetchStatus(), RemoteConfig::LastFetchStatus::Success);
}

TEST_F(RemoteConfigTest, FailedFetchKeepsTheActivatedValues) {
    WriteRemote(R"({"ConfigVer": "v1"})");
    ASSERT_TRUE(FetchAndActivate());
    struct Case {
        const char* what;
        const char* file;
        float latency;
        const char* failure;
    };
    for (const Case& c :
         {Case{"unreadable file", "[1, 2", 0.f, ""}, Case{"scripted failure", R"({"ConfigVer": "v2"})", 0.f, "offline"},
          Case{"never answers", R"({"ConfigVer": "v2"})", -1.f, ""}}) {
        SCOPED_TRACE(c.what);
        // File, latency and failure are all set anew in each round, so no case inherits the script
        // of the one before.
        WriteRemote(c.file);
        RemoteConfig::SetFetchLatency(c.latency);
        RemoteConfig::SetFetchFailure(c.failure);
        EXPECT_FALSE(FetchAndActivate());
        EXPECT_EQ(RemoteConfig::GetLastFetchStatus(), RemoteConfig::LastFetchStatus::Failure);
        EXPECT_EQ(RemoteConfig::GetValue("ConfigVer").StringValue, "v1");
    }
}

TEST_F(RemoteConfigTest, WithinTheMinimumIntervalTheCachedValuesStay) {
    WriteRemote(R"({"ConfigVer": "v1"})");
    // 3600000 ms is one hour, far more than the frames stepped here. The second call therefore
    // succeeds without reading v2, and the count stays at 1.
    ASSERT_TRUE(FetchAndActivate(3600000));
    WriteRemote(R"({"ConfigVer": "v2"})");
    ASSERT_TRUE(FetchAndActivate(3600000));
    EXPECT_EQ(RemoteConfig::FetchCount(), 1);
    EXPECT_EQ(RemoteConfig::GetValue("ConfigVer").StringValue, "v1");

    // No interval (a test user): every fetch reads the remote side again.
    ASSERT_TRUE(FetchAndActivate(0));
    EXPECT_EQ(RemoteConfig::FetchCount(), 2);
    EXPECT_EQ(RemoteConfig::GetValue("ConfigVer").StringValue, "v2");
}

TEST_F(RemoteConfigTest, FetchAnswersAfterItsLatencyAndWithinTheServiceTimeOut) {
    WriteRemote(R"({"ConfigVer": "v1"})");
    RemoteConfig::SetFetchLatency(2.f);
    tasks::Task<> settings = RemoteConfig::SetConfigSettingsAsync(8000, 0);
    // Gives the settings a frame to take effect before the fetch starts.
    h.Step(1);
    tasks::Task<> fetch = RemoteConfig::FetchAsync();
    // The answer is due after 2 s: still pending at 1.5 s, done at 2.5 s, and well inside the 8000
    // ms time-out.
    h.StepSeconds(1.5f);
    EXPECT_FALSE(fetch.IsCompleted());
    EXPECT_EQ(RemoteConfig::GetLastFetchStatus(), RemoteConfig::LastFetchStatus::Pending);
    h.StepSeconds(1.f);
    EXPECT_TRUE(fetch.IsCompletedSuccessfully());
}

}  // namespace
}  // namespace sdk
