/*
 * Tests LogSystem, which sends tagged lines to the engine log and copies them to a text element on
 * screen. The fixture listens to the engine's message event and keeps what it receives, so a test
 * can compare what reached the engine with what the screen shows. Tests that need the screen call
 * AddLogger for a logger with its own text element; others use the static calls alone. The last
 * two tests settle which logger counts as the instance.
 */
#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include "core/LogSystem.h"
#include "platform/canvas/RectTransform.h"
#include "platform/canvas/Text.h"
#include "platform/engine/App.h"
#include "platform/engine/Debug.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/testing/Harness.h"

using Vexa::Core::Utilities::LogSystem;

namespace Sample {
// Sits in a namespace so that the tag test can show the qualifier being dropped.
class ShopManager final : public engine::Behaviour {};
}  // namespace Sample

namespace {

struct EngineLine {
    std::string text;
    engine::LogType type;
};

class LogSystemTest : public testing::Test {
protected:
    LogSystemTest() {
        engine::App::RunPendingStartupHooks();
        engine::Debug::SetEchoToStderr(false);
        recording = engine::Debug::logMessageReceived().Subscribe(
            [this](const std::string& line, const std::string&, engine::LogType type) {
                engine.push_back({line, type});
            });
    }

    // A logger whose text element sits on a child object.
    LogSystem* AddLogger(bool colours = false) {
        engine::GameObject* root = engine::GameObject::Create("Logger");
        engine::GameObject* label = engine::GameObject::Create<engine::RectTransform>("LogText", root->transform());
        // The fixture's text follows the newest logger, so a test with two loggers has to keep the
        // earlier pointer itself.
        text = label->AddComponent<engine::Text>();
        LogSystem* logger = root->AddComponent<LogSystem>();
        logger->LogText = text;
        logger->EnableTextColor = colours;
        // Half green is 0.5 * 255 = 127.5, which rounds to 128, or 80 in hex. That is why the
        // colour test expects #FF8000FF.
        logger->WarningColor = {1.f, 0.5f, 0.f, 1.f};
        logger->ErrorColor = {1.f, 0.f, 0.f, 1.f};
        return logger;
    }

    engine::testing::Harness harness;
    engine::Subscription recording = 0;
    // Shares its name with the engine namespace. A name in front of :: is looked up among
    // namespaces and types, so engine::Text still means the namespace while plain engine is this
    // list.
    std::vector<EngineLine> engine;
    engine::Text* text = nullptr;
};

TEST_F(LogSystemTest, LinesAreTaggedAndReachTheEngineAtTheirLevel) {
    LogSystem::Log("LevelManager", "Level loaded");
    LogSystem::LogWarning("", "no tag");
    LogSystem::LogError("Shop", "x");
    ASSERT_EQ(engine.size(), 3u);
    EXPECT_EQ(engine[0].text, "[LevelManager] Level loaded");
    EXPECT_EQ(engine[0].type, engine::LogType::Log);
    EXPECT_EQ(engine[1].text, "[] no tag");
    EXPECT_EQ(engine[1].type, engine::LogType::Warning);
    EXPECT_EQ(engine[2].type, engine::LogType::Error);
}

TEST_F(LogSystemTest, ObjectOverloadsTagWithTheShortTypeName) {
    auto* shop = engine::GameObject::Create("Shop")->AddComponent<Sample::ShopManager>();
    // Passed as a base pointer to show that the tag comes from the object's real type.
    const engine::Behaviour* asBase = shop;
    LogSystem::LogWarning(asBase, "stock low");
    ASSERT_EQ(engine.size(), 1u);
    EXPECT_EQ(engine[0].text, "[ShopManager] stock low");
    EXPECT_EQ(engine[0].type, engine::LogType::Warning);
}

TEST_F(LogSystemTest, ScreenKeepsTheLast200LinesNewestLast) {
    AddLogger();
    for (int i = 1; i <= 201; ++i) LogSystem::Log("T", std::to_string(i));
    std::string expected;
    // The first of the 201 lines has dropped out. Each line brings its own leading newline, so the
    // text starts with one.
    for (int i = 2; i <= 201; ++i) expected += "\n[T] " + std::to_string(i);
    EXPECT_EQ(text->text(), expected);
}

TEST_F(LogSystemTest, TagWarningsAreColouredButObjectLinesNever) {
    AddLogger(true);
    LogSystem::LogWarning("Shop", "x");
    auto* shop = engine::GameObject::Create("Shop")->AddComponent<Sample::ShopManager>();
    LogSystem::LogError(shop, "x");
    LogSystem::LogError("Shop", "y");
    EXPECT_EQ(text->text(), "\n<color=#FF8000FF>[Shop] x</color>\n[ShopManager] x\n<color=#FF0000FF>[Shop] y</color>");
}

TEST_F(LogSystemTest, HiddenTextCatchesUpAfterTheFrame) {
    AddLogger();
    text->gameObject()->SetActive(false);
    // The line is kept while the text element is inactive, and the element is not written to until
    // it is shown again and a frame has run.
    LogSystem::Log("T", "while hidden");
    EXPECT_EQ(text->text(), "");
    text->gameObject()->SetActive(true);
    harness.Step();
    EXPECT_EQ(text->text(), "\n[T] while hidden");
}

TEST_F(LogSystemTest, WorkerThreadLinesReachOnlyTheEngineLog) {
    AddLogger();
    std::thread worker([] { LogSystem::Log("Worker", "off main"); });
    // Joining first means the worker has finished with the list before it is read below.
    worker.join();
    EXPECT_EQ(text->text(), "");
    ASSERT_EQ(engine.size(), 1u);
    EXPECT_EQ(engine[0].text, "[Worker] off main");
}

TEST_F(LogSystemTest, ExceptionsShowWithTheirStackTraceInTheErrorColour) {
    AddLogger(true);
    engine::Debug::LogException(std::runtime_error("boom"));
    // Raised directly to supply a known stack trace.
    engine::Debug::logMessageReceived().Invoke("Crash", "at Foo()\nat Bar()\n", engine::LogType::Exception);
    engine::Debug::LogError("plain engine error");  // not an exception: not copied
    // An entry is the message, a newline, then the trace without its trailing newline. The first
    // exception has no trace here, which leaves a newline right before its closing tag.
    EXPECT_EQ(text->text(),
              "\n<color=#FF0000FF>std::runtime_error: boom\n</color>"
              "\n<color=#FF0000FF>Crash\nat Foo()\nat Bar()</color>");
}

TEST_F(LogSystemTest, ASecondLoggerWarnsAndStaysUnregistered) {
    LogSystem* first = AddLogger();
    engine::Text* firstText = text;
    AddLogger();
    // The first logger keeps its place, so the later line reaches its text and not the second
    // one's.
    EXPECT_EQ(LogSystem::Instance(), first);
    ASSERT_FALSE(engine.empty());
    EXPECT_EQ(engine.back().text, "[Logger] There is more than one Logger in the scene.");
    LogSystem::Log("T", "once");
    EXPECT_EQ(firstText->text(), "\n[T] once");
    EXPECT_EQ(text->text(), "");
}

TEST_F(LogSystemTest, SearchesOnceUntilALoggerRegistersOrTheRegisteredOneGoes) {
    EXPECT_EQ(LogSystem::Instance(), nullptr);
    // Created inactive, the logger has not registered itself; the one search already happened.
    engine::GameObject* hidden = engine::GameObject::Create("Hidden");
    // Deactivated before the component is added, so that Awake does not run and the logger stays
    // unregistered for now.
    hidden->SetActive(false);
    hidden->AddComponent<LogSystem>();
    engine::GameObject* later = engine::GameObject::Create("Later");
    later->SetActive(false);
    LogSystem* found = later->AddComponent<LogSystem>();
    EXPECT_EQ(LogSystem::Instance(), nullptr);
    later->SetActive(true);  // registers itself when created (its Awake)
    EXPECT_EQ(LogSystem::Instance(), found);
    engine::DestroyImmediate(later);
    hidden->SetActive(true);
    // With the registered logger destroyed, the place is free and the one that has just become
    // active takes it.
    EXPECT_EQ(LogSystem::Instance(), hidden->GetComponent<LogSystem>());
}

}  // namespace
