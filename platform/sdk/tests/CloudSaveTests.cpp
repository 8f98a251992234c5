#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "platform/engine/Application.h"
#include "platform/engine/Debug.h"
#include "platform/engine/testing/Harness.h"
#include "platform/sdk/CloudSave.h"

namespace sdk {
namespace {

// What the service told the game since the last Clear().
struct Heard {
    Heard() {
        subs = {CloudSave::SignedInChanged().Subscribe([this](bool in) { events.push_back(in ? "signed-in" : "signed-out"); }),
                CloudSave::SignInFailed().Subscribe([this] { events.push_back("sign-in-failed"); }),
                CloudSave::CloudSaveComplete().Subscribe([this](bool ok) { events.push_back(ok ? "saved" : "save-failed"); }),
                CloudSave::CloudLoadComplete().Subscribe([this](bool ok) { events.push_back(ok ? "loaded" : "load-failed"); })};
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
        CloudSave::SetFolder(cloud.string());
    }
    // A device of the account on its own data folder: the service starts and loads.
    void StartDevice(const std::string& name, bool signInWorks = true) {
        h.Restart();
        engine::Application::SetPersistentDataPath((h.dataFolder() / name).string());
        CloudSave::SetFolder(cloud.string());
        CloudSave::SetSignInSucceeds(signInWorks);
        heard = std::make_unique<Heard>();
        CloudSave::Initialize(true, true, true);
        h.Step(3);
    }

    engine::testing::Harness h;
    std::filesystem::path cloud = h.dataFolder() / "account";
    std::unique_ptr<Heard> heard;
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
    EXPECT_EQ(heard->events, (std::vector<std::string>{"signed-in", "new:SaveBlob,SaveVersion", "loaded"}));
    EXPECT_EQ(CloudSave::GetString("SaveBlob", "0"), "QUJD");
    EXPECT_EQ(CloudSave::GetInt("SaveVersion", 0), 4);
    EXPECT_EQ(CloudSave::GetInt("SaveMeta", -1), -1);  // never written: the default
}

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
    // An account file that is not an object: an error, and the start signs in as without one.
    std::ofstream(cloud / "account.json") << "[true]";
    StartDevice("phone-corrupt");
    EXPECT_FALSE(CloudSave::SignedOutStart());
    EXPECT_TRUE(CloudSave::IsSignedIn());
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
    CloudSave::SetSignedIn(false);
    CloudSave::SetSaveFails(false);
    CloudSave::Save();
    h.Step(2);
    EXPECT_EQ(heard->events.back(), "save-failed");

    StartDevice("tablet", false);
    EXPECT_EQ(heard->events, (std::vector<std::string>{"sign-in-failed"}));
    EXPECT_FALSE(CloudSave::IsSignedIn());
    StartDevice("laptop");
    EXPECT_EQ(CloudSave::GetInt("SaveVersion", 0), 1);
}

TEST_F(CloudSaveTest, AnswersComeAfterTheScriptedLatencyOrNever) {
    h.Restart();
    CloudSave::SetFolder(cloud.string());
    heard = std::make_unique<Heard>();
    CloudSave::SetLatency(1.f);
    CloudSave::Initialize(true, true, true);
    h.StepSeconds(0.9f);
    EXPECT_TRUE(heard->events.empty());
    h.StepSeconds(2.2f);  // sign-in, then the load's own latency
    EXPECT_EQ(heard->events, (std::vector<std::string>{"signed-in", "loaded"}));

    CloudSave::SetLatency(-1.f);
    CloudSave::Save();
    h.StepSeconds(30.f);
    EXPECT_EQ(heard->events.size(), 2u);
}

}  // namespace
}  // namespace sdk
