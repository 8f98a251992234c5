/*
 * Checks the Resources registry, which maps a path and a type to a shared asset or to a factory
 * that builds one on demand. Tests register assets under the harness, load them by path or by
 * folder, and compare pointers to show that the registered object itself comes back. The fixture
 * collects logged warnings and errors, which separates a quiet miss from a reported failure.
 */
#include "platform/engine/Resources.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "platform/engine/App.h"
#include "platform/engine/Debug.h"
#include "platform/engine/testing/Harness.h"

namespace engine {
namespace {

struct LevelAsset {
    std::string name;
};
struct SpriteAsset {
    int id = 0;
};

class ResourcesTest : public ::testing::Test {
protected:
    void SetUp() override {
        Debug::SetEchoToStderr(false);
        Debug::logMessageReceived().Subscribe([this](const std::string& message, const std::string&, LogType type) {
            // Anything above a plain log message counts, so a test can also assert that nothing
            // was reported.
            if (type != LogType::Log) problems.push_back(message);
        });
    }
    testing::Harness harness;
    std::vector<std::string> problems;
};

TEST_F(ResourcesTest, LoadFindsOnlyTheRegisteredType) {
    auto level = std::make_shared<LevelAsset>(LevelAsset{"One"});
    Resources::Register<LevelAsset>("Database/Levels/One", level);
    EXPECT_EQ(Resources::Load<LevelAsset>("Database/Levels/One"), level.get());
    // Slashes at either end and doubled ones inside are ignored, so this names the same entry.
    EXPECT_EQ(Resources::Load<LevelAsset>("/Database//Levels/One/"), level.get());
    EXPECT_EQ(Resources::LoadShared<LevelAsset>("Database/Levels/One"), level);
    // A wrong type, an unknown path and an empty path all give null without a message, as the
    // check on problems below confirms.
    EXPECT_EQ(Resources::Load<SpriteAsset>("Database/Levels/One"), nullptr);
    EXPECT_EQ(Resources::Load<LevelAsset>("Database/Levels/Two"), nullptr);
    EXPECT_EQ(Resources::Load<LevelAsset>(""), nullptr);
    EXPECT_TRUE(problems.empty());
}

TEST_F(ResourcesTest, FactoriesRunOnceAndFailuresAreLogged) {
    // Counts factory calls. The factory captures it by reference, so it must outlive every load
    // that could run the factory.
    int built = 0;
    Resources::RegisterFactory<SpriteAsset>("Sprites/Coin", [&] {
        ++built;
        return std::make_shared<SpriteAsset>(SpriteAsset{7});
    });
    // Registering a factory does not run it; the first load does, and later loads reuse that
    // result.
    EXPECT_EQ(built, 0);
    SpriteAsset* first = Resources::Load<SpriteAsset>("Sprites/Coin");
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->id, 7);
    EXPECT_EQ(Resources::Load<SpriteAsset>("Sprites/Coin"), first);
    EXPECT_EQ(built, 1);

    // A factory that throws and one that returns null both make Load give null and log one problem
    // each. The exception does not reach the caller, but its text ends up in the message.
    Resources::RegisterFactory<SpriteAsset>(
        "Sprites/Broken", []() -> std::shared_ptr<SpriteAsset> { throw std::runtime_error("no atlas"); });
    Resources::RegisterFactory<SpriteAsset>("Sprites/Empty", [] { return std::shared_ptr<SpriteAsset>(); });
    EXPECT_EQ(Resources::Load<SpriteAsset>("Sprites/Broken"), nullptr);
    EXPECT_EQ(Resources::Load<SpriteAsset>("Sprites/Empty"), nullptr);
    ASSERT_EQ(problems.size(), 2u);
    EXPECT_EQ(problems[0], "Error in Resources.Load(Sprites/Broken): no atlas");
}

TEST_F(ResourcesTest, LoadAllTakesTheFolderInPathOrder) {
    // Registered out of order on purpose: B comes before A, C sits in a subfolder, D lies in a
    // folder that merely starts with the same letters, and Icon has another type. Loading Levels
    // must therefore give A, B and C, without D or the sprite.
    Resources::Register<LevelAsset>("Levels/B", std::make_shared<LevelAsset>(LevelAsset{"B"}));
    Resources::Register<LevelAsset>("Levels/A", std::make_shared<LevelAsset>(LevelAsset{"A"}));
    Resources::Register<LevelAsset>("Levels/Bonus/C", std::make_shared<LevelAsset>(LevelAsset{"C"}));
    Resources::Register<LevelAsset>("LevelsExtra/D", std::make_shared<LevelAsset>(LevelAsset{"D"}));
    Resources::Register<SpriteAsset>("Levels/Icon", std::make_shared<SpriteAsset>());
    auto names = [](const std::vector<LevelAsset*>& assets) {
        std::string out;
        for (const LevelAsset* a : assets) out += a->name;
        return out;
    };
    EXPECT_EQ(names(Resources::LoadAll<LevelAsset>("Levels")), "ABC");
    EXPECT_EQ(names(Resources::LoadAll<LevelAsset>("Levels/")), "ABC");
    // For LoadAll an empty path means the root and so takes in every folder, whereas Load finds
    // nothing under it.
    EXPECT_EQ(names(Resources::LoadAll<LevelAsset>("")), "ABCD");
    EXPECT_TRUE(Resources::LoadAll<LevelAsset>("Nothing").empty());
}

TEST_F(ResourcesTest, RegistrationProblemsUnregisterAndReset) {
    Resources::Register<LevelAsset>("Levels/A", std::make_shared<LevelAsset>(LevelAsset{"old"}));
    // Registering a path again replaces the asset, but it is also logged as a problem.
    Resources::Register<LevelAsset>("Levels/A", std::make_shared<LevelAsset>(LevelAsset{"new"}));
    EXPECT_EQ(Resources::Load<LevelAsset>("Levels/A")->name, "new");
    // A null asset and an empty path are refused: each logs a problem, and Exists stays false for
    // the null one.
    Resources::Register<LevelAsset>("Levels/Null", nullptr);
    Resources::Register<LevelAsset>("", std::make_shared<LevelAsset>());
    EXPECT_FALSE(Resources::Exists("Levels/Null"));
    EXPECT_EQ(problems.size(), 3u);  // the duplicate, the null asset, the empty path

    EXPECT_TRUE(Resources::Unregister("Levels/A"));
    // The result tells whether something was removed, so a second call on the same path gives
    // false.
    EXPECT_FALSE(Resources::Unregister("Levels/A"));
    EXPECT_EQ(Resources::Load<LevelAsset>("Levels/A"), nullptr);

    Resources::Register<LevelAsset>("Levels/B", std::make_shared<LevelAsset>());
    // A reset empties the registry, so assets from one test do not carry over into the next.
    App::ResetAll();
    EXPECT_FALSE(Resources::Exists("Levels/B"));
}

}  // namespace
}  // namespace engine
