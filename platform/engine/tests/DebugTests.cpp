#include "platform/engine/Debug.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include "platform/engine/App.h"
#include "platform/engine/Application.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/testing/Harness.h"

namespace engine {
namespace {

struct Line {
    std::string condition, stackTrace;
    LogType type;
};

class DebugTest : public ::testing::Test {
protected:
    void SetUp() override {
        Debug::SetEchoToStderr(false);
        Debug::logMessageReceived().Subscribe([this](const std::string& c, const std::string& s, LogType t) {
            lines.push_back({c, s, t});
        });
    }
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
    ASSERT_EQ(lines.size(), 4u);
    EXPECT_EQ(lines[0].condition, "booted");
    EXPECT_EQ(lines[0].type, LogType::Log);
    EXPECT_EQ(lines[1].type, LogType::Warning);
    EXPECT_EQ(lines[2].type, LogType::Error);
    EXPECT_EQ(lines[3].type, LogType::Exception);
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
    EXPECT_EQ(line, "[info] back");
}

TEST_F(DebugTest, LinesFromOtherThreadsStayWhole) {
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
        ASSERT_TRUE(line.starts_with("[info] thread ")) << line;
    }
    EXPECT_EQ(count, 800);
}

TEST_F(DebugTest, ResetDropsSubscribers) {
    App::ResetAll();
    Debug::Log("after reset");
    EXPECT_TRUE(lines.empty());
}

}  // namespace
}  // namespace engine
