/*
 * Checks that the level creator picks, builds and replaces level layouts from table rows, and that
 * the level manager does so at start-up. The fixture fills a fresh database with one timeline, one
 * era and a progress row, and registers a hand-made template for each layout row. Tests change the
 * indices on the progress row, run Initialize or the start-up coroutine, then look at the name and
 * road of the built root. Layouts differ in road length, so the mesh shows which one was really
 * generated.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "platform/engine/testing/LogCapture.h"
#include "data/Tables.h"
#include "data/core/CoreCalculators.h"
#include "data/core/DB_PlayerProgress.h"
#include "data/core/DB_Timeline.h"
#include "data/core/ProgressCalculators.h"
#include "data/world/DB_Era.h"
#include "data/world/DB_LevelPrefab.h"
#include "game/level/LevelCreator.h"
#include "game/level/LevelManager.h"
#include "game/level/RunnerObject.h"
#include "game/level/RunnerPathController.h"
#include "game/level/RunnerPathGenerator.h"
#include "platform/engine/Cloneable.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Resources.h"
#include "platform/engine/Transform.h"
#include "platform/engine/testing/Harness.h"
#include "platform/render/Mesh.h"
#include "platform/render/MeshFilter.h"
#include "platform/render/camera/VirtualCamera.h"
#include "platform/tabledb/Database.h"
#include "platform/tabledb/Fields.h"

using Vexa::Game::Components::RunnerObject;
using Vexa::Game::Components::RunnerLevel::LevelManager;
using Vexa::Game::Components::RunnerLevel::LevelCreation::LevelCreator;
using Vexa::Game::Components::RunnerPath::RunnerPathController;
using Vexa::Game::Components::RunnerPath::RunnerPathGenerator;

namespace {

// Shared by all counting objects, as the built copies are not held by the tests; the fixture sets
// it back to zero.
int g_deserialized = 0;

// Counts set-ups of level objects: the base DeserializeParameters calls InitLevelSettings, so one
// increment stands for one call on one object.
class CountingObject final : public engine::Cloneable<CountingObject, RunnerObject> {
public:
    std::unique_ptr<Vexa::Game::Components::ObjectParameters> SerializeParameters() override { return nullptr; }
    bool operator==(const CountingObject&) const = default;

protected:
    void InitLevelSettings() override { ++g_deserialized; }
};

// One era of three layouts with loop index 1; each layout holds a road of its own length and
// two level objects, one of them inactive.
class LevelBuild : public ::testing::Test {
protected:
    // The order matters: tables are registered and the database made current before any row is
    // created, because NewEntity takes no database and works on the current one. The era's static
    // state is reset because statics outlive a single test.
    LevelBuild() {
        g_deserialized = 0;
        data::RegisterTables(db);
        tabledb::Database::SetCurrent(&db);
        Vexa::Core::Data::RegisterCoreCalculators();
        Vexa::Game::Components::Player::Progress::CalculatedCurrentEra::ResetStatics();
        DB_Timeline* timeline = DB_Timeline::NewEntity([](DB_Timeline* row) { row->Setname("Timeline 1"); });
        DB_Era* era = DB_Era::NewEntity([&](DB_Era* row) {
            row->Setname("Era 1");
            row->SetTimeline(timeline);
            row->SetLevelLoopIndex(1);
        });
        for (int i = 0; i < 3; ++i) {
            const std::string name = "Layout" + std::to_string(i);
            DB_LevelPrefab* row = DB_LevelPrefab::NewEntity(era, [&](DB_LevelPrefab* r) { r->Setname(name); });
            // Lengths are 10, 20 and 30 for layouts 0, 1 and 2.
            engine::GameObject* layout = MakeLayout(name, 10.f * static_cast<float>(i + 1));
            // The resource entry does not own the layout: the shared pointer has an empty owner,
            // so dropping it deletes nothing.
            engine::Resources::Register<engine::GameObject>(
                "Test/" + name, std::shared_ptr<engine::GameObject>(std::shared_ptr<void>{}, layout));
            // The row's path must equal the name registered above, as that string is the link from
            // the table row to the template.
            DB_LevelPrefab::_LevelPrefab()->SetPath(row->RowIndex(), "Test/" + name);
        }
        progress = DB_PlayerProgress::NewEntity([](DB_PlayerProgress* row) { row->Setname("Default"); });
        engine::GameObject* creatorObject = engine::GameObject::Create("LevelCreator");
        creator = creatorObject->AddComponent<LevelCreator>();
        creator->LevelContainer = engine::GameObject::Create("Levels")->transform();
    }
    // The database is a member and is destroyed after this body, so the global pointer to it is
    // cleared while it still exists.
    ~LevelBuild() override { tabledb::Database::SetCurrent(nullptr); }

    // Templates are active objects under an inactive holder, as prefab assets are.
    engine::GameObject* MakeLayout(const std::string& name, float length) {
        if (templates == nullptr) {
            templates = engine::GameObject::Create("Templates");
            templates->SetActive(false);
        }
        engine::GameObject* root = engine::GameObject::Create(name, templates->transform());
        engine::GameObject* path = engine::GameObject::Create("Path", root->transform());
        // The template's own length, which the tests expect the built road to have.
        path->AddComponent<RunnerPathController>()->pathLength = length;
        engine::GameObject* road = engine::GameObject::Create("Road", path->transform());
        // BuiltRoadLength later reads the generated mesh from this filter.
        road->AddComponent<engine::MeshFilter>();
        road->AddComponent<RunnerPathGenerator>();
        engine::Transform* items = engine::GameObject::Create("LevelItems", root->transform())->transform();
        engine::GameObject::Create("Gate", items)->AddComponent<CountingObject>();
        // The inactive half of the pair, there to show that the parameter pass does not skip
        // inactive objects.
        engine::GameObject* hidden = engine::GameObject::Create("Hidden", items);
        hidden->AddComponent<CountingObject>();
        hidden->SetActive(false);
        return root;
    }
    std::string BuiltLayout() const {
        // Gives a plain word when no level is built, so tests can compare against it without
        // touching a null root.
        engine::GameObject* root = creator->CurrentLevelRoot();
        return root != nullptr ? root->name() : "none";
    }
    // Each road span is a block of 16 vertices, and the spans here are one unit long, so the
    // number of blocks equals the length: 320 vertices mean 20. A level must have been built,
    // since the root is used unchecked; a road without a mesh counts as 0.
    float BuiltRoadLength() const {
        const auto* road = creator->CurrentLevelRoot()->GetComponentInChildren<RunnerPathGenerator>(true);
        const auto& mesh = road->GetComponent<engine::MeshFilter>()->sharedMesh();
        return mesh ? static_cast<float>(mesh->vertexCount() / 16) : 0.f;
    }

    // Declared first, so it is destroyed last, after the log capture and the database.
    engine::testing::Harness h;
    engine::testing::LogCapture log;
    tabledb::Database db;
    engine::GameObject* templates = nullptr;
    DB_PlayerProgress* progress = nullptr;
    LevelCreator* creator = nullptr;
};

}  // namespace

// Covers levels inside the list of three layouts and levels past its end. From level 3 on, the
// choice is expected to cycle from loop index 1: level 3 gives Layout1 and level 4 gives Layout2,
// so Layout0 is not repeated.
TEST_F(LevelBuild, BuildsTheLayoutOfTheCurrentLevel) {
    struct Case {
        int level;
        const char* layout;
        float roadSegments;
    };
    const Case cases[] = {{0, "Layout0(Clone)", 10.f},
                          {2, "Layout2(Clone)", 30.f},
                          {3, "Layout1(Clone)", 20.f},
                          {4, "Layout2(Clone)", 30.f}};
    // Runs on across the cases because the counter is not reset between builds: two objects per
    // build make 8 after the fourth. An object set up twice, or missed, breaks the equality.
    int expectedCalls = 0;
    for (const Case& c : cases) {
        progress->SetCurrentLevelIndex(c.level);
        creator->Initialize();
        h.Step();
        expectedCalls += 2;  // inactive level objects get their parameters too
        EXPECT_EQ(BuiltLayout(), c.layout) << c.level;
        EXPECT_FLOAT_EQ(BuiltRoadLength(), c.roadSegments) << c.level;
        EXPECT_EQ(creator->LevelContainer->childCount(), 1) << "one level root at a time";
        EXPECT_EQ(g_deserialized, expectedCalls);
    }
}

// Two lookups fail in turn after one good build: an era index with no row, then a timeline index
// of -1. The era index goes back to 0 in between, so the second failure comes from the timeline
// alone. Neither may remove or replace the level already standing.
TEST_F(LevelBuild, MissingRowsLeaveThePreviousLevel) {
    creator->Initialize();
    progress->SetCurrentEraIndex(3);
    creator->Initialize();
    progress->SetCurrentEraIndex(0);
    progress->SetCurrentTimelineIndex(-1);
    creator->Initialize();
    h.Step();
    EXPECT_EQ(BuiltLayout(), "Layout0(Clone)");
}

TEST_F(LevelBuild, StartUpBuildsTheFirstLevelAtOnceWhenTheTimelineIsThere) {
    auto* level = engine::GameObject::Create("LevelManager")->AddComponent<LevelManager>();
    level->StartCoroutine(level->DOInitialization());
    // Checked before any frame is stepped, so the coroutine has to reach the build within
    // StartCoroutine itself. The same check after two frames shows that the rest of the start-up
    // keeps that level.
    EXPECT_EQ(BuiltLayout(), "Layout0(Clone)");  // same frame, no transition
    h.Step(2);
    EXPECT_EQ(BuiltLayout(), "Layout0(Clone)");
    EXPECT_TRUE(log.HasLine("[Level Manager] Initialized"));
}

TEST_F(LevelBuild, StartUpBuildsAfterThirtyFramesWithoutATimeline) {
    // Only one timeline row exists, so index 7 finds none and the start-up has to wait.
    progress->SetCurrentTimelineIndex(7);
    auto* level = engine::GameObject::Create("LevelManager")->AddComponent<LevelManager>();
    level->StartCoroutine(level->DOInitialization());
    // Brackets the wait from both sides: not finished after 29 frames, finished by 31. With the
    // timeline still absent, the start-up completes without building a level.
    h.Step(29);
    EXPECT_FALSE(log.HasLine("[Level Manager] Initialized"));
    h.Step(2);
    EXPECT_TRUE(log.HasLine("[Level Manager] Initialized"));
    EXPECT_EQ(BuiltLayout(), "none");
}

// A rail zone change lays the road again for the level that stands. Level 1 uses Layout1, so the
// length must still be 20 afterwards; a second road appended to the first mesh would read 40. A
// null argument resolves to length 0.
TEST_F(LevelBuild, ZoneChangeRelaysTheRoadOfTheBuiltLevel) {
    creator->RegenerateAfterRailZoneChange();  // nothing built yet: nothing happens
    progress->SetCurrentLevelIndex(1);
    creator->Initialize();
    creator->RegenerateAfterRailZoneChange();
    EXPECT_FLOAT_EQ(BuiltRoadLength(), 20.f);
    EXPECT_EQ(creator->ResolveTargetPathLength(nullptr), 0.f);
}

TEST_F(LevelBuild, RunResetPutsTheRunnerCameraOn) {
    auto camera = [](const char* name, bool active) {
        engine::GameObject* go = engine::GameObject::Create(name);
        go->SetActive(active);
        return go->AddComponent<engine::VirtualCamera>();
    };
    // Each camera starts in the opposite state to the one expected, so the checks pass only if
    // Initialize switches all three.
    creator->vCamRunner = camera("Runner", false);
    creator->vCamLevelEnd = camera("LevelEnd", true);
    creator->vCamSliding = camera("Sliding", true);
    creator->Initialize();
    EXPECT_TRUE(creator->VCamRunner()->gameObject()->activeSelf());
    EXPECT_FALSE(creator->VCamLevelEnd()->gameObject()->activeSelf());
    EXPECT_FALSE(creator->VCamSliding()->gameObject()->activeSelf());
    creator->vCamSliding = nullptr;  // may be absent
    // A second build with the sliding camera unset must run to the end and still leave the layout
    // in place.
    creator->Initialize();
    EXPECT_EQ(BuiltLayout(), "Layout0(Clone)");
}
