/*
 * Checks layouts at three levels: the parser alone, templates built in a small test database, and
 * a real level made from the shipped content. The parser tests feed JSON straight to
 * ParseLevelLayout, both broken samples and the shipped files. The LayoutBuild fixture supplies
 * one kind with a prefab and one without, so that placement, copying and registration can be
 * checked without the shipped tables. The last test installs the full game content and lets
 * LevelCreator load the level twice, to show that a rebuild works from a template that stays
 * inactive.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

#include <unistd.h>

#include <nlohmann/json.hpp>

#include "content/layouts/LevelLayouts.h"
#include "content/scenes/GameContent.h"
#include "data/Tables.h"
#include "data/world/DB_LevelObject.h"
#include "game/finish/LevelEndController.h"
#include "game/level/ConveyorController.h"
#include "game/level/LevelCreator.h"
#include "game/level/ConveyorPathGenerator.h"
#include "game/level/EnvironmentGenerator.h"
#include "game/level/RunnerEdgePlacer.h"
#include "game/level/RunnerPathController.h"
#include "game/level/RunnerPathGenerator.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Instantiate.h"
#include "platform/engine/Resources.h"
#include "platform/engine/Transform.h"
#include "platform/engine/testing/Harness.h"
#include "platform/tabledb/Database.h"
#include "platform/tabledb/Fields.h"
#include "platform/engine/testing/TempFolder.h"

namespace {

using Vexa::Game::Components::RunnerPath::RunnerPathController;

// Each sample breaks one rule and is valid up to that point, because the parser stops at its first
// error. The expected text is only a fragment of the message, so wording around it can change
// freely.
TEST(LevelLayouts, RefusesBrokenLayoutsWithTheReason) {
    struct Case {
        const char* json;
        const char* reasonContains;
    };
    const Case cases[] = {
        {R"([1, 2])", "must be an object"},
        {R"({"length": 100})", "\"name\""},
        {R"({"name": "a"})", "\"length\" must be a number"},
        {R"({"name": "a", "length": "long"})", "\"length\" must be a number"},
        {R"({"name": "a", "length": 0})", "above 0"},
        {R"({"name": "a", "length": 100, "objects": {}})", "\"objects\" must be a list"},
        {R"({"name": "a", "length": 100, "objects": [{"z": 5}]})", "objects[0]: \"kind\""},
        {R"({"name": "a", "length": 100, "objects": [{"kind": "Gate"}]})", "objects[0]: \"z\""},
        {R"({"name": "a", "length": 100, "objects": [{"kind": "Gate", "z": 1, "x": "left"}]})", "\"x\""},
        {R"({"name": "a", "length": 100, "objects": [{"kind": "Gate", "z": 1, "generator": "yes"}]})",
         "objects[0]: \"generator\""},
        {R"({"name": "a", "length": 100, "railSlides": [{"zStart": 1}]})", "railSlides[0]: \"zEnd\""},
        {R"({"name": "a", "length": 100, "areas": [3]})", "areas[0]: must be an object"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.json);
        std::string error;
        // The samples must be well-formed JSON, as parse throws on bad syntax before
        // ParseLevelLayout is reached.
        EXPECT_FALSE(content::ParseLevelLayout(nlohmann::json::parse(c.json), error).has_value());
        EXPECT_NE(error.find(c.reasonContains), std::string::npos) << error;
    }
}

// Reads the files directly rather than through the registry, so a bad file fails here with its
// path and the parser's reason.
TEST(LevelLayouts, EveryShippedLayoutReads) {
    const std::filesystem::path dir = content::DefaultContentDir() / "layouts";
    int files = 0;
    for (const auto& entry : std::filesystem::directory_iterator(dir)) {
        if (entry.path().extension() != ".json") continue;
        ++files;
        SCOPED_TRACE(entry.path().string());
        std::ifstream in(entry.path());
        std::string error;
        const auto layout = content::ParseLevelLayout(nlohmann::json::parse(in), error);
        ASSERT_TRUE(layout.has_value()) << error;
        // The registry key is taken from the file name and the root object's name from the JSON;
        // this keeps the two equal.
        EXPECT_EQ(layout->name, entry.path().stem().string());
        EXPECT_FALSE(layout->objects.empty());
        for (const auto& object : layout->objects) {
            // Every object must stand on the road, from its start at 0 to the authored length,
            // both ends included.
            EXPECT_GE(object.z, 0.f);
            EXPECT_LE(object.z, layout->length);
        }
    }
    // Without this an empty folder would pass, since the loop would check nothing.
    EXPECT_GT(files, 0);
}

// A database with one level-object kind whose prefab is registered, and one kind without.
class LayoutBuild : public ::testing::Test {
protected:
    // The database is made current before the rows are added, because NewEntity is called without
    // naming a database. The prefab sits under an inactive holder, so it doesn't wake itself, and
    // its "Arch" child is the mark by which a test tells a copied prefab from an empty object.
    LayoutBuild() {
        data::RegisterTables(db);
        tabledb::Database::SetCurrent(&db);
        engine::GameObject* holder = engine::GameObject::Create("Prefabs");
        holder->SetActive(false);
        gatePrefab = engine::GameObject::Create("GatePrefab", holder->transform());
        engine::GameObject::Create("Arch", gatePrefab->transform());
        // The pointer has no owner behind it: the scene's holder keeps the prefab, and dropping
        // the registry entry deletes nothing.
        engine::Resources::Register<engine::GameObject>(
            "Test/Gate", std::shared_ptr<engine::GameObject>(std::shared_ptr<void>{}, gatePrefab));
        DB_LevelObject* gate = DB_LevelObject::NewEntity([](DB_LevelObject* row) { row->Setname("WeaponGate"); });
        DB_LevelObject::_Prefab()->SetPath(gate->RowIndex(), "Test/Gate");
        // This kind has a row but no prefab path, unlike "Unknown" in the layout below, which has
        // no row at all.
        DB_LevelObject::NewEntity([](DB_LevelObject* row) { row->Setname("Giant"); });
    }
    // The body of a destructor runs before the members are destroyed, so the current database is
    // cleared while db still exists.
    ~LayoutBuild() override { tabledb::Database::SetCurrent(nullptr); }

    // The entries are deliberately out of road order, and "Unknown" leaves out x to exercise its
    // default of 0.
    content::LevelLayout Layout() const {
        std::string error;
        auto layout = content::ParseLevelLayout(nlohmann::json::parse(R"({
            "name": "test_01", "length": 200,
            "objects": [
                {"kind": "Giant", "z": 150, "x": 0},
                {"kind": "WeaponGate", "z": 40, "x": -1.5},
                {"kind": "Unknown", "z": 90}
            ]})"),
                                                error);
        EXPECT_TRUE(layout.has_value()) << error;
        return *layout;
    }

    // Declared first, so the harness exists before the constructor creates game objects and goes
    // away after the other members.
    engine::testing::Harness h;
    tabledb::Database db;
    engine::GameObject* gatePrefab = nullptr;
};

TEST_F(LayoutBuild, PlacesObjectsInRoadOrderFromTheirKindsPrefabs) {
    engine::GameObject* templ = content::BuildLevelLayout(Layout(), nullptr);
    engine::Transform* items = templ->transform()->Find("LevelItems");
    ASSERT_NE(items, nullptr);
    // Stops the test on a wrong count, since the loop below asks for children 0 to 2.
    ASSERT_EQ(items->childCount(), 3);
    struct Expect {
        const char* name;
        glm::vec3 position;
        bool fromPrefab;
    };
    // The file's z values 150, 40, 90 come back as 40, 90, 150. Only the gate carries the prefab's
    // child; a kind without a prefab and a kind without a row both end as plain objects with the
    // right name and position.
    const Expect expected[] = {
        {"WeaponGate", {-1.5f, 0.f, 40.f}, true},
        {"Unknown", {0.f, 0.f, 90.f}, false},
        {"Giant", {0.f, 0.f, 150.f}, false},
    };
    for (int i = 0; i < 3; ++i) {
        SCOPED_TRACE(expected[i].name);
        engine::Transform* item = items->GetChild(i);
        EXPECT_EQ(item->name(), expected[i].name);
        EXPECT_EQ(item->localPosition(), expected[i].position);
        EXPECT_EQ(item->Find("Arch") != nullptr, expected[i].fromPrefab);
    }
}

// The template is built under an inactive holder and copied to the scene root, the same path a
// level takes in the game. Its length of 200 must reach the path controller of the copy.
TEST_F(LayoutBuild, ACopyOfTheTemplateBuildsItsOwnRoad) {
    engine::GameObject* holder = engine::GameObject::Create("Templates");
    holder->SetActive(false);
    engine::GameObject* templ = content::BuildLevelLayout(Layout(), holder->transform());
    engine::GameObject* level = engine::Instantiate(templ, nullptr);
    auto* path = level->GetComponentInChildren<RunnerPathController>(false);
    ASSERT_NE(path, nullptr);
    EXPECT_FLOAT_EQ(path->pathLength, 200.f);
    // Every reference of the copy's controller points into the copy, none into the template.
    const engine::Component* parts[] = {path->GetRunnerPathGenerator(),  path->GetRunnerEdgePlacer(),
                                        path->GetEnvironmentGenerator(), path->GetConveyorPathGenerator(),
                                        path->GetConveyorController(),   path->GetLevelEndController()};
    for (const engine::Component* part : parts) {
        ASSERT_NE(part, nullptr);
        EXPECT_TRUE(part->transform()->IsChildOf(level->transform()));
    }
    // These transforms are held in fields rather than found by searching, so a copy that kept the
    // template's references would spawn its content under the template.
    EXPECT_EQ(path->levelDynamicContentRoot.get(), level->transform());
    EXPECT_TRUE(path->GetEnvironmentGenerator()->Container()->IsChildOf(level->transform()));
    EXPECT_TRUE(path->GetRunnerEdgePlacer()->container->IsChildOf(level->transform()));
}

// Two of the three files count: notes.txt is passed over for its extension, while bad_01.json is
// registered despite its missing length, because nothing is read until the load. That load is
// where it turns into null.
TEST_F(LayoutBuild, RegistersEveryLayoutFileAndSkipsBrokenOnes) {
    const engine::testing::TempFolder dir("vexa_layouts_test");
    std::ofstream(dir / "good_01.json") << R"({"name": "good_01", "length": 100, "objects": []})";
    std::ofstream(dir / "bad_01.json") << R"({"name": "bad_01"})";
    std::ofstream(dir / "notes.txt") << "not a layout";
    EXPECT_EQ(content::RegisterLevelLayouts(dir), 2);
    engine::GameObject* good = engine::Resources::Load<engine::GameObject>("Layouts/good_01");
    ASSERT_NE(good, nullptr);
    EXPECT_EQ(good->name(), "good_01");
    // A template is built once and kept.
    EXPECT_EQ(engine::Resources::Load<engine::GameObject>("Layouts/good_01"), good);
    EXPECT_EQ(engine::Resources::Load<engine::GameObject>("Layouts/bad_01"), nullptr);
}

}  // namespace

namespace {

using Vexa::Game::Components::RunnerLevel::LevelCreation::LevelCreator;

// The shipped database and layouts: the player's first level is built from its era's rows.
TEST(ShippedLevels, TheCurrentLevelBuildsFromItsErasLayout) {
    // The harness comes first, then the tables and prefabs, then the layouts; LoadLevel needs all
    // of them in place.
    engine::testing::Harness h;
    content::InstallGameContent(content::DefaultContentDir());
    ASSERT_GT(content::RegisterLevelLayouts(content::DefaultContentDir() / "layouts"), 0);
    auto* creator = engine::GameObject::Create("LevelCreator")->AddComponent<LevelCreator>();
    creator->LevelContainer = engine::GameObject::Create("Level Container")->transform();

    creator->LoadLevel();
    engine::GameObject* root = creator->CurrentLevelRoot();
    ASSERT_NE(root, nullptr);
    // The suffix shows that the level is an instantiated copy and not the template itself.
    EXPECT_EQ(root->name(), "stone_01(Clone)");
    EXPECT_EQ(root->transform()->parent(), creator->LevelContainer.get());
    auto* path = root->GetComponentInChildren<RunnerPathController>(false);
    ASSERT_NE(path, nullptr);
    EXPECT_FLOAT_EQ(path->pathLength, 600.f);
    EXPECT_TRUE(path->IsInitialized());
    const auto* levelEnd = path->GetLevelEndController();
    ASSERT_NE(levelEnd, nullptr);
    // The level end stands at the road's full length, so both values must change together with the
    // layout's length.
    EXPECT_FLOAT_EQ(levelEnd->transform()->localPosition().z, 600.f);
    engine::Transform* items = root->transform()->Find("LevelItems");
    ASSERT_NE(items, nullptr);
    EXPECT_EQ(items->childCount(), 15);  // 14 objects and the water-jet selector area

    // A rebuild replaces the level; the template itself never wakes.
    creator->LoadLevel();
    // The children are counted only after a step, which lets the replaced level leave the
    // container first.
    h.Step();
    EXPECT_EQ(creator->LevelContainer->childCount(), 1);
    engine::GameObject* templ = engine::Resources::Load<engine::GameObject>("Layouts/stone_01");
    ASSERT_NE(templ, nullptr);
    EXPECT_FALSE(templ->activeInHierarchy());
}

}  // namespace
