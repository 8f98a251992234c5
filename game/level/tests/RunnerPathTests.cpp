/*
 * Builds a whole path and then moves parts of it: the controller lays road, edges, conveyor and
 * scenery for a length, and later offsets shift what lies beyond a cut. PathFixture supplies the
 * tables, the era rows and the scene objects, and SetVisuals decides which templates a build
 * finds. The tests follow three flows: builds and repeated builds, offsets with the merging of
 * edges that they cause, and riders that jump onto the conveyor and leave it at an exit. Frames
 * pass when a test steps the harness, so the number of steps between an action and its check
 * matters.
 */
#include <gtest/gtest.h>

#include <functional>
#include <utility>
#include <vector>

#include "platform/engine/testing/LogCapture.h"
#include "data/Tables.h"
#include "data/core/CoreCalculators.h"
#include "data/core/DB_PlayerProgress.h"
#include "data/core/DB_Timeline.h"
#include "data/core/ProgressCalculators.h"
#include "data/world/DB_Era.h"
#include "data/world/DB_LevelPrefab.h"
#include "game/level/ConveyorController.h"
#include "game/level/ConveyorPathGenerator.h"
#include "game/level/EnvironmentGenerator.h"
#include "game/level/ForwardRegionPathUtilities.h"
#include "game/level/MeshCombiner.h"
#include "game/level/RunnerEdgePlacer.h"
#include "game/finish/LevelEndController.h"
#include "game/level/RunnerPathController.h"
#include "game/runner/RailSlideController.h"
#include "game/level/RunnerPathGenerator.h"
#include "platform/canvas/RectTransform.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Resources.h"
#include "platform/tabledb/Fields.h"
#include "platform/engine/Transform.h"
#include "platform/engine/testing/Harness.h"
#include "platform/physics/BoxCollider.h"
#include "platform/render/Material.h"
#include "platform/render/Mesh.h"
#include "platform/render/MeshFilter.h"
#include "platform/render/Renderer.h"
#include "platform/tabledb/Database.h"

using namespace Vexa::Game::Components::RunnerPath;
using Conveyor::ConveyorController;
using Conveyor::ConveyorPathGenerator;

namespace {

// Gives the object the filter, renderer and collider first, so that a generator added afterwards
// finds them on its own object.
engine::GameObject* Strip(const char* name, engine::Transform* parent) {
    engine::GameObject* go = engine::GameObject::Create(name, parent);
    go->AddComponent<engine::MeshFilter>();
    go->AddComponent<engine::MeshRenderer>();
    go->AddComponent<engine::BoxCollider>();
    return go;
}

// A built level: Level / LevelItems (items) and Level / Path (controller, road, edges,
// conveyor, environment), with the current era's first visuals row giving edge and scenery.
class PathFixture : public ::testing::Test {
protected:
    PathFixture() {
        data::RegisterTables(db);
        // NewEntity takes no database argument, so this one has to be current before the first row
        // is created below.
        tabledb::Database::SetCurrent(&db);
        Vexa::Core::Data::RegisterCoreCalculators();
        // The calculated era keeps static state; resetting it stops the era of an earlier test,
        // whose database is gone, from being used here.
        Vexa::Game::Components::Player::Progress::CalculatedCurrentEra::ResetStatics();

        // Templates are active objects under an inactive holder, as prefab assets are.
        engine::GameObject* templates = engine::GameObject::Create("Templates");
        templates->SetActive(false);
        edgeTemplate = engine::GameObject::Create("EdgeTemplate", templates->transform());
        sceneryTemplate = engine::GameObject::Create("SceneryTemplate", templates->transform());
        // The tree is what the offset tests watch: at z 30 it lies beyond their cut at 20.
        engine::GameObject::Create("Tree", sceneryTemplate->transform())
            ->transform()
            ->SetLocalPosition({3.f, 0.f, 30.f});

        DB_Timeline* timeline = DB_Timeline::NewEntity([](DB_Timeline* row) { row->Setname("Timeline 1"); });
        DB_Era* era = DB_Era::NewEntity([&](DB_Era* row) {
            row->Setname("Era 1");
            row->SetTimeline(timeline);
        });
        // The row belongs to the era created above. It gets its asset paths only in SetVisuals,
        // which the tests call before they build.
        visuals = DB_LevelPrefab::NewEntity(era, [](DB_LevelPrefab* row) { row->Setname("Era 1 visuals"); });
        DB_PlayerProgress::NewEntity([](DB_PlayerProgress* row) { row->Setname("Default"); });

        level = engine::GameObject::Create("Level")->transform();
        items = engine::GameObject::Create("LevelItems", level)->transform();
        engine::GameObject* path = engine::GameObject::Create("Path", level);
        controller = path->AddComponent<RunnerPathController>();
        road = Strip("Road", path->transform())->AddComponent<RunnerPathGenerator>();
        road->width = 4.f;
        edges = engine::GameObject::Create("Edges", path->transform())->AddComponent<RunnerEdgePlacer>();
        edges->edgeSpacing = 2.f;
        engine::GameObject* conveyorObject = Strip("Conveyor", path->transform());
        conveyorStrip = conveyorObject->AddComponent<ConveyorPathGenerator>();
        conveyor = conveyorObject->AddComponent<ConveyorController>();
        environment =
            engine::GameObject::Create("Environment", path->transform())->AddComponent<EnvironmentGenerator>();
        environment->container = engine::GameObject::Create("Scenery", path->transform())->transform();
        // Drops what was logged during the setup, so that HasLine answers for the test's own
        // steps.
        log.Clear();
    }
    // The body runs before the members are destroyed, so the static pointer is cleared while the
    // database still exists. The harness is declared before the database and therefore goes after
    // it, at a time when no database is current.
    ~PathFixture() override { tabledb::Database::SetCurrent(nullptr); }

    // Asset fields resolve resource paths; the templates are registered under test paths.
    void SetVisuals(engine::GameObject* edge, engine::GameObject* scenery) {
        // The shared pointer is built on an empty owner: it points at the template but owns
        // nothing. Releasing the resource therefore never deletes the template, which belongs to
        // the scene.
        engine::Resources::Register<engine::GameObject>(
            "Test/Edge", std::shared_ptr<engine::GameObject>(std::shared_ptr<void>{}, edge));
        engine::Resources::Register<engine::GameObject>(
            "Test/Scenery", std::shared_ptr<engine::GameObject>(std::shared_ptr<void>{}, scenery));
        DB_LevelPrefab::_EdgePrefab()->SetPath(visuals->RowIndex(), edge ? "Test/Edge" : "");
        DB_LevelPrefab::_EnvironmentPrefab()->SetPath(visuals->RowIndex(), scenery ? "Test/Scenery" : "");
    }
    engine::Transform* Item(const char* name, float z, engine::Transform* parent = nullptr) {
        engine::Transform* t = engine::GameObject::Create(name, parent ? parent : items)->transform();
        // Set as a world position after parenting, so z is the place along the path even for an
        // item nested under another one.
        t->SetPosition({0.f, 0.f, z});
        return t;
    }

    // Declared first so that it exists before the constructor creates any object and outlives the
    // other members.
    engine::testing::Harness h;
    engine::testing::LogCapture log;
    tabledb::Database db;
    DB_LevelPrefab* visuals = nullptr;
    engine::GameObject* edgeTemplate = nullptr;
    engine::GameObject* sceneryTemplate = nullptr;
    engine::Transform* level = nullptr;
    engine::Transform* items = nullptr;
    RunnerPathController* controller = nullptr;
    RunnerPathGenerator* road = nullptr;
    RunnerEdgePlacer* edges = nullptr;
    ConveyorPathGenerator* conveyorStrip = nullptr;
    ConveyorController* conveyor = nullptr;
    EnvironmentGenerator* environment = nullptr;
};

}  // namespace

TEST(ForwardRegionPathUtilities, CutKeepsATailOfRoadBeyondIt) {
    struct Case {
        float raw, length, segment;
        glm::vec3 offset;
        float cut;
    };
    // A cut near the end is pulled back until a hundredth of a segment remains beyond it: 100 -
    // 0.01 = 99.99 with segments of 1, and 100 - 0.1 = 99.9 with segments of 10. A zero offset
    // moves nothing and needs no tail, so 99.995 is kept. A cut past the road's end is treated
    // like one near it, and a negative cut becomes 0.
    const Case cases[] = {
        {99.995f, 100.f, 1.f, {0, 0, 1}, 99.99f},  {99.95f, 100.f, 10.f, {0, 0, 1}, 99.9f},
        {99.995f, 100.f, 1.f, {0, 0, 0}, 99.995f}, {150.f, 100.f, 1.f, {0, 1, 0}, 99.99f},
        {-5.f, 100.f, 1.f, {0, 1, 0}, 0.f},        {50.f, 100.f, 1.f, {0, 1, 0}, 50.f},
    };
    for (const Case& c : cases)
        EXPECT_NEAR(ForwardRegionPathUtilities::ResolveCutLeavingForwardTail(c.raw, c.length, c.offset, c.segment),
                    c.cut, 1e-4f)
            << c.raw << " on " << c.length;
}

TEST_F(PathFixture, BuildLaysRoadEdgesSceneryAndConveyor) {
    SetVisuals(edgeTemplate, sceneryTemplate);
    edges->edgeSpacing = 1.f;  // the build sets 6 whatever the template holds
    controller->InitializeEverything(60.f);
    EXPECT_TRUE(controller->IsInitialized());
    EXPECT_FLOAT_EQ(controller->pathLength, 60.f);
    EXPECT_EQ(road->GetComponent<engine::MeshFilter>()->sharedMesh()->name(), "RunnerPathMesh");
    EXPECT_EQ(conveyorStrip->GetComponent<engine::MeshFilter>()->sharedMesh()->name(), "ConveyorPathMesh");
    EXPECT_FLOAT_EQ(edges->EdgeSpacing(), 6.f);
    // Spacing 6 over 60 units gives 60 / 6 + 1 = 11 spans per side, 22 in all; the spacing of 1
    // set above would give far more.
    ASSERT_EQ(edges->SpawnedEdges().size(), 22u);
    // Spans stand at the road's sides, one road thickness below its top.
    const glm::vec3 first = edges->SpawnedEdges()[0]->transform()->localPosition();
    // The fixture's road is 4 wide, so its left side is at -2.
    EXPECT_FLOAT_EQ(first.x, -2.f);
    EXPECT_FLOAT_EQ(first.y, -0.2f);
    ASSERT_NE(environment->SpawnedEnvironment(), nullptr);

    // A second build leaves one set of edges and one scenery copy once the frame ends.
    controller->InitializeEverything(60.f);
    h.Step();
    EXPECT_EQ(edges->transform()->childCount(), 22);
    EXPECT_EQ(environment->Container()->childCount(), 1);
}

TEST_F(PathFixture, EraWithoutVisualsBuildsTheBareRoad) {
    // Missing templates must not stop the build: edges and scenery stay empty, the lack of scenery
    // is logged with the row's name, and the road still gets its 30 spans.
    SetVisuals(nullptr, nullptr);
    controller->InitializeEverything(30.f);
    EXPECT_TRUE(edges->SpawnedEdges().empty());
    EXPECT_EQ(environment->SpawnedEnvironment(), nullptr);
    EXPECT_TRUE(log.HasLine("EnvironmentGenerator: Environment prefab not found in LevelPrefab 'Era 1 visuals'."));
    EXPECT_EQ(road->GetComponent<engine::MeshFilter>()->sharedMesh()->vertexCount(), 30u * 16u);
}

TEST_F(PathFixture, OffsetMovesOnlyWhatLiesBeyondTheCut) {
    SetVisuals(edgeTemplate, sceneryTemplate);
    controller->InitializeEverything(60.f);
    engine::Transform* cut = Item("CutSource", 20.f, level);
    // The item stands at the cut plus the tolerance of 0.001. It stays, so an item has to lie
    // strictly beyond that sum to be moved.
    engine::Transform* atCut = Item("AtCut", 20.f + 0.001f);
    engine::Transform* beyond = Item("Beyond", 25.f);
    engine::Transform* child = Item("Child", 26.f, beyond);
    engine::Transform* behind = Item("Behind", 10.f);
    // At z 40 the label lies well beyond the cut, but it has a RectTransform, and the offset
    // leaves such items where they are.
    engine::Transform* label = engine::GameObject::Create<engine::RectTransform>("Label", items)->transform();
    label->SetPosition({0.f, 0.f, 40.f});
    const float edgeZ = edges->SpawnedEdges()[5]->transform()->position().z;  // z 30
    const float treeZ = environment->SpawnedEnvironment()->transform()->GetChild(0)->position().z;

    controller->ApplyForwardRegionOffset({0.f, 1.f, 4.f}, cut);
    EXPECT_FLOAT_EQ(atCut->position().z, 20.001f);
    EXPECT_FLOAT_EQ(behind->position().z, 10.f);
    EXPECT_FLOAT_EQ(beyond->position().z, 29.f);
    EXPECT_FLOAT_EQ(beyond->position().y, 1.f);
    EXPECT_FLOAT_EQ(child->position().z, 30.f);  // carried by its parent, not moved twice
    EXPECT_FLOAT_EQ(label->position().z, 40.f);
    EXPECT_FLOAT_EQ(edges->SpawnedEdges()[5]->transform()->position().z, edgeZ + 4.f);
    EXPECT_FLOAT_EQ(environment->SpawnedEnvironment()->transform()->GetChild(0)->position().z, treeZ + 4.f);
    ASSERT_EQ(road->History().Records().size(), 1u);
    // The cut is recorded in the road's local z. It equals the world z of 20 here because the path
    // stands at the origin.
    EXPECT_FLOAT_EQ(road->History().Records()[0].cutPathLocalZ, 20.f);
    EXPECT_EQ(conveyorStrip->History().Records().size(), 1u);
}

TEST_F(PathFixture, OffsetNeedsACutSourceAndARoad) {
    controller->ApplyForwardRegionOffset({0.f, 0.f, 1.f}, nullptr);
    EXPECT_TRUE(
        log.HasLine("RunnerPathController: No cut plane anchor (assign player, RailSlideZone entry, or pass "
                    "cutPlaneWorldPositionSource)."));
    // With a zone registered the call finds a cut plane and gets as far as the length check. It
    // fails there, since nothing has been built yet.
    controller->RegisterLastEnteredRailSlideZone(Item("Zone", 5.f, level));
    controller->ApplyForwardRegionOffset();
    EXPECT_TRUE(log.HasLine("RunnerPathController: pathLength must be positive."));

    controller->InitializeEverything(30.f);
    controller->BeginCombineBatch();
    // A null source falls back on the zone registered above. The offsets themselves are applied
    // and recorded at once; only the refresh of the combiners waits for the end of the batch.
    for (int i = 0; i < 3; ++i) controller->ApplyForwardRegionOffset({0.f, 0.f, 1.f}, nullptr);
    EXPECT_TRUE(controller->IsCombinersRefreshPending());
    controller->EndCombineBatch();
    EXPECT_FALSE(controller->IsCombinersRefreshPending());
    EXPECT_EQ(road->History().Records().size(), 3u);
}

namespace {

// Riders and exits of these two types are no scene components. They only point at a transform and
// live on the test's stack, so they have to outlast the last step of the harness.
struct Rider final : Conveyor::IConveyable {
    engine::Transform* t = nullptr;
    engine::Transform* Transform() const override { return t; }
};

struct Exit final : Conveyor::IConveyorExitPoint {
    engine::Transform* t = nullptr;
    // Keeps each arrival in order, so a test can check that an exit was told and also how often.
    std::vector<Conveyor::IConveyable*> arrived;
    engine::Transform* Transform() const override { return t; }
    void OnObjectArrived(Conveyor::IConveyable* c) override { arrived.push_back(c); }
};

}  // namespace

TEST_F(PathFixture, ConveyorCarriesRidersToTheFirstExitBehindThem) {
    // Without a jump time the rider is on the belt after the first few frames, which leaves the
    // test to deal with riding alone.
    conveyor->jumpDuration = 0.f;
    conveyor->StartConveyor();
    Rider rider;
    // Half a unit before both exits, which share the same z, so only their order in the list can
    // decide between them.
    rider.t = Item("Rider", 9.5f);
    Exit ahead, near;
    ahead.t = Item("ExitAhead", 10.f);
    near.t = Item("ExitNear", 10.f);
    conveyor->SetExitPoints({&ahead, &near});
    // The repeated exit and the null must change nothing: further down the first exit is told once
    // and the second not at all.
    conveyor->AddExitPoint(&ahead);  // already listed
    conveyor->AddExitPoint(nullptr);
    conveyor->AddObject(&rider, 0.f);
    h.Step(3);
    ASSERT_EQ(conveyor->ObjectsOnConveyor().size(), 1u);
    EXPECT_FLOAT_EQ(rider.t->position().x, conveyor->transform()->position().x);

    // A pause stops the movement but keeps the rider on the conveyor: after the resume it travels
    // on without being added again.
    conveyor->PauseConveyor();
    const float pausedZ = rider.t->position().z;
    h.Step(30);
    EXPECT_FLOAT_EQ(rider.t->position().z, pausedZ);
    conveyor->ResumeConveyor();
    // Less than the initial half unit is left to the exits, which the belt covers in this time.
    h.StepSeconds(0.6f);
    // Only the first exit in list order is told, once.
    EXPECT_EQ(ahead.arrived.size(), 1u);
    EXPECT_TRUE(near.arrived.empty());
    EXPECT_TRUE(conveyor->ObjectsOnConveyor().empty());
}

TEST_F(PathFixture, StoppedConveyorDropsPendingJumps) {
    conveyor->StartConveyor();
    Rider rider;
    rider.t = Item("Rider", 3.f);
    conveyor->AddObject(&rider, 0.5f);
    h.Step(5);
    // The jump is still pending at this point, and stopping has to cancel it for good. Another
    // full second passes, longer than the 0.5 given above, and the rider must still not have been
    // put on the belt.
    conveyor->StopConveyor();
    h.StepSeconds(1.f);
    EXPECT_TRUE(conveyor->ObjectsOnConveyor().empty());
}

namespace {

// A rider and an exit that are scene components, as weapons and exit triggers are.
class RiderComponent final : public engine::Behaviour, public Conveyor::IConveyable {
public:
    engine::Transform* Transform() const override { return transform(); }
};

// With a line set, it takes each arriving rider off that line itself, as a receiving slot would.
class ExitComponent final : public engine::Behaviour, public Conveyor::IConveyorExitPoint {
public:
    int arrivals = 0;
    Conveyor::ConveyorController* line = nullptr;
    std::vector<Conveyor::IConveyable*> arrived;
    engine::Transform* Transform() const override { return transform(); }
    void OnObjectArrived(Conveyor::IConveyable* c) override {
        ++arrivals;
        arrived.push_back(c);
        // This calls back into the conveyor while it is still going through its riders, so that
        // loop has to cope with a removal made from inside the notification.
        if (line != nullptr) line->RemoveObject(c);
    }
};

}  // namespace

TEST_F(PathFixture, ConveyorForgetsRidersAndExitsWhoseObjectsAreGone) {
    conveyor->jumpDuration = 0.f;
    conveyor->StartConveyor();
    auto* doomed = Item("Doomed", 1.f)->gameObject()->AddComponent<RiderComponent>();
    auto* survivor = Item("Survivor", 1.f)->gameObject()->AddComponent<RiderComponent>();
    auto* lostExit = Item("LostExit", 2.f)->gameObject()->AddComponent<ExitComponent>();
    auto* farExit = Item("FarExit", 4.f)->gameObject()->AddComponent<ExitComponent>();
    conveyor->SetExitPoints({lostExit, farExit});
    // The conveyor receives bare interface pointers, which say nothing about the life of the
    // component behind them. It has to notice by itself that the object is gone before it uses
    // such a pointer.
    conveyor->AddObject(doomed, 0.f);
    conveyor->AddObject(survivor, 0.f);
    h.Step(3);
    ASSERT_EQ(conveyor->ObjectsOnConveyor().size(), 2u);

    // Destroy takes effect at the end of the frame, so one step has to pass before rider and exit
    // count as gone.
    engine::Destroy(doomed->gameObject());
    engine::Destroy(lostExit->gameObject());
    h.Step(1);
    EXPECT_EQ(conveyor->ObjectsOnConveyor(), (std::vector<Conveyor::IConveyable*>{survivor}));
    h.StepSeconds(4.f);  // the survivor rides past the lost exit to the far one
    // Starting at z 1, the survivor passes z 2, where the destroyed exit stood, and goes on to 4.
    // Had the lost exit still counted, the rider would have been taken off there and this count
    // would be 0.
    EXPECT_EQ(farExit->arrivals, 1);
    EXPECT_TRUE(conveyor->ObjectsOnConveyor().empty());

    // A rider destroyed during its jump is never enqueued.
    conveyor->jumpDuration = 0.5f;
    auto* jumper = Item("Jumper", 1.f)->gameObject()->AddComponent<RiderComponent>();
    conveyor->AddObject(jumper, 0.f);
    h.Step(5);
    engine::Destroy(jumper->gameObject());
    h.StepSeconds(1.f);
    EXPECT_TRUE(conveyor->ObjectsOnConveyor().empty());
}

TEST_F(PathFixture, AnExitThatRemovesItsRiderLeavesTheOthersRiding) {
    conveyor->jumpDuration = 0.f;
    conveyor->StartConveyor();
    // The front rider landed first and is walked last; the one behind it must keep riding.
    auto* front = Item("Front", 1.9f)->gameObject()->AddComponent<RiderComponent>();
    auto* behind = Item("Behind", 1.f)->gameObject()->AddComponent<RiderComponent>();
    auto* exit = Item("Exit", 2.f)->gameObject()->AddComponent<ExitComponent>();
    exit->line = conveyor;
    conveyor->SetExitPoints({exit});
    conveyor->AddObject(front, 0.f);
    conveyor->AddObject(behind, 0.f);
    h.Step(3);
    ASSERT_EQ(conveyor->ObjectsOnConveyor(), (std::vector<Conveyor::IConveyable*>{front, behind}));
    h.StepSeconds(0.5f);
    EXPECT_EQ(exit->arrived, (std::vector<Conveyor::IConveyable*>{front}));
    // The conveyor takes an arrived rider off by itself, as the tests without a line show, and
    // here the exit has already done so. A second removal by position instead of by rider would
    // hit Behind, which has moved up into the free place.
    EXPECT_EQ(conveyor->ObjectsOnConveyor(), (std::vector<Conveyor::IConveyable*>{behind}));
    h.StepSeconds(1.5f);
    EXPECT_EQ(exit->arrived, (std::vector<Conveyor::IConveyable*>{front, behind}));
    EXPECT_TRUE(conveyor->ObjectsOnConveyor().empty());
    // The rider began as a child of LevelItems. Leaving the belt detaches it altogether and does
    // not return it to that parent.
    EXPECT_EQ(behind->transform()->parent(), nullptr);
}

TEST_F(PathFixture, ConveyorStripRepeatsItsTexturePerSpan) {
    conveyorStrip->GenerateConveyorPath(25.f);
    const engine::Mesh& mesh = *conveyorStrip->GetComponent<engine::MeshFilter>()->sharedMesh();
    // 25 units give the spans 0-10, 10-20 and 20-25 with 4 vertices each. Vertex 8 opens the last
    // span and vertex 10 lies at its far end.
    ASSERT_EQ(mesh.vertexCount(), 12u);
    EXPECT_FLOAT_EQ(mesh.vertices()[8].z, 20.f);
    EXPECT_FLOAT_EQ(mesh.vertices()[10].z, 25.f);
    // The texture reaches 1 at the end of the last span although that is half as long as the
    // others, so it is squeezed and not cut off.
    EXPECT_FLOAT_EQ(mesh.uv()[10].y, 1.f);
    conveyorStrip->GenerateConveyorPath(0.f);  // keeps the previous strip
    EXPECT_EQ(conveyorStrip->GetComponent<engine::MeshFilter>()->sharedMesh()->vertexCount(), 12u);
}

namespace {

// Runs its work once, in its first Update, so that the work happens inside a frame.
class RunOnce final : public engine::Behaviour {
public:
    std::function<void()> work;

protected:
    void Update() override {
        // The function is moved out of the member before it is called. The member is thus already
        // empty while the work runs, and later updates find nothing to do.
        if (work) std::exchange(work, nullptr)();
    }
};

}  // namespace

TEST_F(PathFixture, EdgesMergeOnceOneFrameAfterTheirPlacement) {
    // One triangle per edge keeps the expected vertex counts small. The mesh goes onto the
    // template, so the spawned copies bring it along.
    auto quad = std::make_shared<engine::Mesh>("edge");
    quad->SetVertices({{0, 0, 0}, {1, 0, 0}, {1, 0, 1}});
    quad->SetTriangles({0, 2, 1});
    edgeTemplate->AddComponent<engine::MeshFilter>()->SetSharedMesh(quad);
    edgeTemplate->AddComponent<engine::MeshRenderer>()->SetSharedMaterials({std::make_shared<engine::Material>()});
    engine::GameObject* container = engine::GameObject::Create("EdgeContainer", edges->transform());
    container->AddComponent<engine::MeshFilter>();
    container->AddComponent<engine::MeshRenderer>();
    edges->container = container->transform();
    edges->meshCombiner = container->AddComponent<MeshCombiner>();
    SetVisuals(edgeTemplate, nullptr);

    // Two builds inside one frame: the first set is gone by the time the combine runs.
    auto* twice = engine::GameObject::Create("Twice")->AddComponent<RunOnce>();
    twice->work = [&] {
        controller->InitializeEverything(60.f);
        controller->InitializeEverything(30.f);
    };
    h.Step();
    // The edges are placed but not yet merged. Waiting one frame lets the destroyed first set
    // disappear, so it cannot end up in the merged mesh.
    EXPECT_FALSE(container->GetComponent<engine::MeshFilter>()->sharedMesh());
    h.Step();
    const std::shared_ptr<engine::Mesh> merged = container->GetComponent<engine::MeshFilter>()->sharedMesh();
    ASSERT_TRUE(merged);
    // The second build has 30 / 6 + 1 = 6 spans per side and 3 vertices per span, 36 in all.
    // Leftovers of the first build, with 11 spans per side, would raise the number.
    EXPECT_EQ(merged->vertexCount(), 2u * 6u * 3u);  // 6 per side over 30 units at spacing 6
    EXPECT_FALSE(edges->SpawnedEdges()[0]->activeSelf());

    // Edges moved by an offset are merged again from their remembered roots.
    controller->ApplyForwardRegionOffset({0.f, 0.f, 2.f}, Item("Cut", 10.f, level));
    // No step lies between the offset and this check: outside a batch the new merge happens within
    // the call.
    EXPECT_NE(container->GetComponent<engine::MeshFilter>()->sharedMesh(), merged);
    EXPECT_EQ(container->GetComponent<engine::MeshFilter>()->sharedMesh()->vertexCount(), 2u * 6u * 3u);
}

TEST_F(PathFixture, ClosedSceneryStaysHiddenButStillMoves) {
    SetVisuals(nullptr, sceneryTemplate);
    controller->InitializeEverything(60.f);
    environment->CloseEnvironment();
    engine::GameObject* copy = environment->SpawnedEnvironment();
    ASSERT_NE(copy, nullptr);
    EXPECT_FALSE(copy->activeSelf());
    // A closed scenery copy still has to follow the road, or it would stand at its old place when
    // shown again. The tree goes from 30 to 33.
    controller->ApplyForwardRegionOffset({0.f, 0.f, 3.f}, Item("Cut", 20.f, level));
    EXPECT_FLOAT_EQ(copy->transform()->GetChild(0)->position().z, 33.f);

    environment->container = nullptr;
    environment->Init(visuals);
    EXPECT_TRUE(log.HasLine(
        "EnvironmentGenerator: Container is not assigned. Please assign a container transform in the inspector."));
}

TEST_F(PathFixture, LevelEndStandsAtTheRoadsEndAtTheHeightAfterTheLastGap) {
    auto* levelEnd = engine::GameObject::Create("LevelEnd", controller->transform())
                         ->AddComponent<Vexa::Game::Components::LevelEnd::LevelEndController>();
    controller->levelEndController = levelEnd;
    struct Case {
        const char* name;
        RailSlideGapList gaps;
        // Tells a null gap list from an empty one; both have to leave the level end at height 0.
        bool passGaps;
        glm::vec3 expected;
    };
    // The height comes from the last entry of the list and not from the gap farthest along the
    // road. The final row lists the gap from 40 to 50 first and still expects 1.5, so callers have
    // to pass gaps in road order.
    const Case cases[] = {
        {"no gap list", {}, false, {0.f, 0.f, 80.f}},
        {"empty gap list", {}, true, {0.f, 0.f, 80.f}},
        {"gaps in road order", {{10.f, 20.f, 1.5f}, {40.f, 50.f, 3.f}}, true, {0.f, 3.f, 80.f}},
        {"last entry wins", {{40.f, 50.f, 3.f}, {10.f, 20.f, 1.5f}}, true, {0.f, 1.5f, 80.f}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        controller->InitializeEverything(80.f, c.passGaps ? &c.gaps : nullptr);
        EXPECT_EQ(levelEnd->transform()->localPosition(), c.expected);
    }
    // An offset cut before the level end moves it by the offset in the road frame; one cut
    // beyond it leaves it.
    controller->InitializeEverything(80.f);
    controller->ApplyForwardRegionOffset({0.f, 2.f, 5.f}, Item("Cut", 30.f, level));
    EXPECT_EQ(levelEnd->transform()->localPosition(), glm::vec3(0.f, 2.f, 85.f));
    controller->ApplyForwardRegionOffset({0.f, 0.f, 5.f}, Item("CutBeyond", 90.f, level));
    EXPECT_EQ(levelEnd->transform()->localPosition(), glm::vec3(0.f, 2.f, 85.f));
}

TEST_F(PathFixture, ARailSlideZoneMovesAsAWhole) {
    controller->InitializeEverything(100.f);
    engine::Transform* atCut = Item("ZoneAtCut", 20.f);
    // This component makes the item a zone: its own position decides for everything below it. The
    // rail at 30 is beyond the cut at 20 and stays all the same, because its zone is not.
    atCut->gameObject()->AddComponent<Vexa::Game::Components::RailSlideZones::RailSlideController>();
    engine::Transform* insideAtCut = Item("RailAtCut", 30.f, atCut);
    engine::Transform* ahead = Item("ZoneAhead", 50.f);
    ahead->gameObject()->AddComponent<Vexa::Game::Components::RailSlideZones::RailSlideController>();
    engine::Transform* inside = Item("Rail", 55.f, ahead);
    engine::Transform* deep = Item("Coin", 40.f, inside);  // behind its zone, still carried by it

    controller->ApplyForwardRegionOffset({0.f, 0.f, 3.f}, atCut);
    EXPECT_FLOAT_EQ(atCut->position().z, 20.f);        // the zone at the cut stays
    EXPECT_FLOAT_EQ(insideAtCut->position().z, 30.f);  // and so does its content
    EXPECT_FLOAT_EQ(ahead->position().z, 53.f);
    EXPECT_FLOAT_EQ(inside->position().z, 58.f);  // moved once, with its zone
    EXPECT_FLOAT_EQ(deep->position().z, 43.f);
}

TEST_F(PathFixture, BatchedOffsetsMergeEdgesIntoSectionsThatMoveWhole) {
    auto quad = std::make_shared<engine::Mesh>("edge");
    quad->SetVertices({{0, 0, 0}, {1, 0, 0}, {1, 0, 1}});
    quad->SetTriangles({0, 2, 1});
    edgeTemplate->AddComponent<engine::MeshFilter>()->SetSharedMesh(quad);
    edgeTemplate->AddComponent<engine::MeshRenderer>()->SetSharedMaterials({std::make_shared<engine::Material>()});
    engine::GameObject* container = engine::GameObject::Create("EdgeContainer", edges->transform());
    container->AddComponent<engine::MeshFilter>();
    container->AddComponent<engine::MeshRenderer>();
    edges->container = container->transform();
    MeshCombiner* combiner = container->AddComponent<MeshCombiner>();
    edges->meshCombiner = combiner;
    SetVisuals(edgeTemplate, nullptr);
    controller->InitializeEverything(60.f);
    // The merge after a build waits a frame, so these steps let it finish. The mesh remembered
    // below is then already a merged one, and a merge inside the batch would show as a different
    // mesh.
    h.Step();
    h.Step();
    engine::Transform* zone = Item("Zone", 20.f);
    zone->gameObject()->AddComponent<Vexa::Game::Components::RailSlideZones::RailSlideController>();

    // Inside the batch nothing is merged; its end merges once, cut at the zone.
    controller->BeginCombineBatch();
    const std::shared_ptr<engine::Mesh> before = container->GetComponent<engine::MeshFilter>()->sharedMesh();
    // The zone itself stands at the cut and does not move, so the three offsets share the cut at
    // 20.
    for (int i = 0; i < 3; ++i) controller->ApplyForwardRegionOffset({0.f, 0.f, 1.f}, zone);
    EXPECT_EQ(container->GetComponent<engine::MeshFilter>()->sharedMesh(), before);
    EXPECT_FALSE(combiner->HasSections());
    controller->EndCombineBatch();
    ASSERT_TRUE(combiner->HasSections());
    // One zone gives one cut and so two sections, the edges up to z 20 and those beyond it.
    ASSERT_EQ(combiner->Sections().size(), 2u);
    // Holding the shared pointer keeps this mesh alive, so the comparison after the next offset
    // cannot be fooled by a new mesh at the same address.
    const std::shared_ptr<engine::Mesh> near = combiner->Sections()[0].runtimeMesh;
    // Read after the batch, so that the check below measures the last offset alone, whatever the
    // section went through before.
    const glm::vec3 farAt = combiner->Sections()[1].object->transform()->position();

    // An offset at the zone moves the section beyond it, without merging again.
    controller->ApplyForwardRegionOffset({0.f, 0.f, 2.f}, zone);
    EXPECT_EQ(combiner->Sections()[0].runtimeMesh, near);
    EXPECT_EQ(combiner->Sections()[1].object->transform()->position(), farAt + glm::vec3(0.f, 0.f, 2.f));

    // A cut that is no sectioned zone merges plainly again.
    controller->ApplyForwardRegionOffset({0.f, 0.f, 1.f}, Item("Squad", 10.f, level));
    EXPECT_FALSE(combiner->HasSections());
}
