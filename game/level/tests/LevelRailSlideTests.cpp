/*
 * Builds levels with rail-slide zones through LevelCreator and checks how each zone reshapes the
 * road behind it: its height, and how far the objects beyond it are pushed forward. MakeLayout
 * assembles a template and registers it, LoadLevel builds the level from it, and the checks read
 * the built objects under the current level root. The rails must be generated on that built level
 * before the zones can be applied, since the landing height comes from the last rail. Some tests
 * let the frames run the load-time phases, others call the phases directly to see the state
 * between them.
 */
#include <gtest/gtest.h>

#include <limits>
#include <memory>
#include <string>
#include <vector>

#include "platform/engine/testing/LogCapture.h"
#include "data/Tables.h"
#include "data/core/CoreCalculators.h"
#include "data/core/DB_PlayerProgress.h"
#include "data/core/DB_Timeline.h"
#include "data/core/ProgressCalculators.h"
#include "data/world/DB_Era.h"
#include "data/world/DB_LevelPrefab.h"
#include "game/level/LevelCreator.h"
#include "game/level/RoadHeightManager.h"
#include "game/level/RunnerObject.h"
#include "game/level/RunnerPathController.h"
#include "game/level/RunnerPathGenerator.h"
#include "game/runner/Rail.h"
#include "game/runner/RailGenerator.h"
#include "game/runner/RailSlideController.h"
#include "game/track/StickGrowthArea.h"
#include "platform/engine/Cloneable.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Resources.h"
#include "platform/engine/Transform.h"
#include "platform/engine/testing/Harness.h"
#include "platform/render/MeshFilter.h"
#include "platform/tabledb/Database.h"
#include "platform/tabledb/Fields.h"

using Vexa::Game::Components::RunnerObject;
using Vexa::Game::Components::RailSlideZones::Rail;
using Vexa::Game::Components::RailSlideZones::RailGenerator;
using Vexa::Game::Components::RailSlideZones::RailSlideController;
using Vexa::Game::Components::RunnerLevel::RoadHeightManager;
using Vexa::Game::Components::RunnerLevel::LevelCreation::LevelCreator;
using Vexa::Game::Components::RunnerPath::RunnerPathController;
using Vexa::Game::Components::RunnerPath::RunnerPathGenerator;

namespace {

// The smallest RunnerObject that can stand in a level: it has no parameters and no settings of its
// own, which leaves its position as the thing to check.
class Item final : public engine::Cloneable<Item, RunnerObject> {
public:
    std::unique_ptr<Vexa::Game::Components::ObjectParameters> SerializeParameters() override { return nullptr; }
    bool operator==(const Item&) const = default;

protected:
    void InitLevelSettings() override {}
};

// One zone as a test describes it. It covers ten units of road from z on, so {60, 3} reaches from
// 60 to 70.
struct ZoneSetup {
    float z;          // where the zone stands on the road
    float lastRailY;  // height of its one rail above the zone
};

// One era with one layout: a 200-long road, zones built with one real rail each (so lifting a
// zone lifts its rail), and level items along the road.
class RailSlideBuild : public ::testing::Test {
protected:
    RailSlideBuild() {
        data::RegisterTables(db);
        tabledb::Database::SetCurrent(&db);
        Vexa::Core::Data::RegisterCoreCalculators();
        Vexa::Game::Components::Player::Progress::CalculatedCurrentEra::ResetStatics();
        DB_Timeline* timeline = DB_Timeline::NewEntity([](DB_Timeline* row) { row->Setname("Timeline 1"); });
        era = DB_Era::NewEntity([&](DB_Era* row) {
            row->Setname("Era 1");
            row->SetTimeline(timeline);
        });
        DB_PlayerProgress::NewEntity([](DB_PlayerProgress* row) { row->Setname("Default"); });
        templates = engine::GameObject::Create("Templates");
        templates->SetActive(false);
        railPrefab = engine::GameObject::Create("RailPrefab", templates->transform());
        // The same length as the zone built in MakeLayout, so one rail fills one zone.
        railPrefab->AddComponent<Rail>()->railLength = 10.f;
        creator = engine::GameObject::Create("LevelCreator")->AddComponent<LevelCreator>();
        creator->LevelContainer = engine::GameObject::Create("Levels")->transform();
    }
    // The current database is a member of this fixture and is about to be destroyed, so the global
    // pointer must not keep it.
    ~RailSlideBuild() override { tabledb::Database::SetCurrent(nullptr); }

    // Prepares the template only; nothing is built until LoadLevel. Call it once and before the
    // load, because the layout is registered under one fixed path. Zones and items share the
    // LevelItems parent, where Find looks for them.
    void MakeLayout(const std::vector<ZoneSetup>& zones, const std::vector<float>& itemZs) {
        engine::GameObject* root = engine::GameObject::Create("Layout", templates->transform());
        engine::GameObject* path = engine::GameObject::Create("Path", root->transform());
        path->AddComponent<RunnerPathController>()->pathLength = 200.f;
        engine::GameObject* road = engine::GameObject::Create("Road", path->transform());
        road->AddComponent<engine::MeshFilter>();
        road->AddComponent<RunnerPathGenerator>();
        engine::Transform* items = engine::GameObject::Create("LevelItems", root->transform())->transform();
        for (float z : itemZs) {
            // The name carries the whole part of z, so 100 gives Item100. Tests read the starting
            // position back from it, so two items must not share the same whole number.
            engine::GameObject* item = engine::GameObject::Create("Item" + std::to_string(static_cast<int>(z)), items);
            item->AddComponent<Item>();
            item->transform()->SetPosition({0.f, 0.f, z});
        }
        for (std::size_t i = 0; i < zones.size(); ++i) {
            engine::GameObject* zone = engine::GameObject::Create("Zone" + std::to_string(i), items);
            zone->transform()->SetPosition({0.f, 0.f, zones[i].z});
            auto* controller = zone->AddComponent<RailSlideController>();
            controller->startZ = zones[i].z;
            controller->endZ = zones[i].z + 10.f;
            engine::GameObject* rails = engine::GameObject::Create("Rails", zone->transform());
            auto* generator = rails->AddComponent<RailGenerator>();
            generator->container = engine::GameObject::Create("Container", rails->transform())->transform();
            generator->railPrefab = railPrefab;
            // With a single rail the first rail is also the last one, so the offset below directly
            // sets the height from which the road behind the zone is derived.
            generator->railCount = 1;
            generator->minimumRailCount = 1;
            generator->firstRailYOffset = zones[i].lastRailY;
            generator->useSkillRarityTableColors = false;
        }
        // The pointer has no owner: the registry refers to the template without keeping it alive
        // or deleting it.
        engine::Resources::Register<engine::GameObject>(
            "Test/Layout", std::shared_ptr<engine::GameObject>(std::shared_ptr<void>{}, root));
        DB_LevelPrefab* row = DB_LevelPrefab::NewEntity(era, [](DB_LevelPrefab* r) { r->Setname("Layout"); });
        DB_LevelPrefab::_LevelPrefab()->SetPath(row->RowIndex(), "Test/Layout");
    }

    // Builds the level, lays the zones' rails and lets the load-time phases run.
    void BuildAndSettle() {
        creator->LoadLevel();
        for (RailGenerator* generator : Root()->GetComponentsInChildren<RailGenerator>(true))
            generator->GenerateRails(false);
        for (int frame = 0; frame < 20; ++frame) h.Step();
    }
    engine::GameObject* Root() const { return creator->CurrentLevelRoot(); }
    engine::Transform* Find(const std::string& name) const { return Root()->transform()->Find("LevelItems/" + name); }

    engine::testing::Harness h;
    engine::testing::LogCapture log;
    tabledb::Database db;
    DB_Era* era = nullptr;
    engine::GameObject* templates = nullptr;
    engine::GameObject* railPrefab = nullptr;
    LevelCreator* creator = nullptr;
};

}  // namespace

// With no zone there is nothing to wait for and no height segment, and the item stays exactly
// where the layout put it.
TEST_F(RailSlideBuild, ALayoutWithoutZonesLaysThePlainRoad) {
    MakeLayout({}, {50.f, 150.f});
    BuildAndSettle();
    EXPECT_TRUE(RoadHeightManager::Segments().empty());
    EXPECT_FALSE(creator->IsRailSlideLoadPhasePending());
    EXPECT_EQ(Find("Item150")->position(), glm::vec3(0.f, 0.f, 150.f));
}

TEST_F(RailSlideBuild, ZonesLiftTheRoadBehindThemAndPushTheRoadAheadForward) {
    // Last rails at 3 and 2, with the default 0.5 below the last rail.
    MakeLayout({{60.f, 3.f}, {120.f, 2.f}}, {30.f, 100.f, 170.f});
    BuildAndSettle();
    EXPECT_FALSE(creator->IsRailSlideLoadPhasePending());
    // The index names the next zone to apply, so 2 with two zones means both are done.
    EXPECT_EQ(creator->RailSlideForwardApplyNextIndex(), 2);

    const auto& heights = RoadHeightManager::Segments();
    ASSERT_EQ(heights.size(), 2u);
    // The first road lies at 3 - 0.5 = 2.5. The second zone is lifted to that height, so its rail
    // is at 2.5 + 2 = 4.5 and the road behind it at 4.0: heights add up from zone to zone.
    EXPECT_FLOAT_EQ(heights[0].roadY, 2.5f);
    EXPECT_FLOAT_EQ(heights[1].roadY, 4.0f);
    // The segments join without a gap and the last one has no end, so any object further along the
    // road still finds a height.
    EXPECT_FLOAT_EQ(heights[0].endZ, heights[1].startZ);
    EXPECT_EQ(heights[1].endZ, std::numeric_limits<float>::infinity());

    // The second zone stands at the landing height of the first.
    EXPECT_FLOAT_EQ(Find("Zone1")->position().y, 2.5f);
    EXPECT_FLOAT_EQ(Find("Zone0")->position().y, 0.f);
    // Items keep their place before the first zone, sit on the road behind each zone, and
    // move forward by the length of every zone they lie beyond.
    struct Expect {
        const char* item;
        float y;
        bool movedForward;
    };
    const Expect expected[] = {{"Item30", 0.f, false}, {"Item100", 2.5f, true}, {"Item170", 4.0f, true}};
    for (const Expect& e : expected) {
        SCOPED_TRACE(e.item);
        engine::Transform* item = Find(e.item);
        EXPECT_FLOAT_EQ(item->position().y, e.y);
        // Cuts off the four letters of "Item": Item100 gives 100, the z given to MakeLayout.
        const float authoredZ = std::stof(std::string(e.item).substr(4));
        if (e.movedForward) EXPECT_GT(item->position().z, authoredZ);
        else EXPECT_FLOAT_EQ(item->position().z, authoredZ);
    }
    // Item170 lies beyond both zones and Item100 only beyond the first, so the push must be larger
    // for Item170.
    EXPECT_GT(Find("Item170")->position().z - 170.f, Find("Item100")->position().z - 100.f);
}

TEST_F(RailSlideBuild, GroundSegmentExtraLengthOnlyForTheFirstTwoZonesDuringTheLoad) {
    MakeLayout({{40.f, 1.f}, {90.f, 1.f}, {140.f, 1.f}}, {});
    creator->pathZOffsetBeforeFirstRailLevelStartOnly = 2.f;
    // Loads without stepping any frame, so the load phase is still open when the zones are asked.
    creator->LoadLevel();
    const auto zones = LevelCreator::RailZonesInOrder(Root());
    ASSERT_EQ(zones.size(), 3u);
    struct Case {
        int zone;
        bool expected;
    };
    for (const Case c : {Case{0, true}, Case{1, true}, Case{2, false}}) {
        // Starts at -1 so that an output left unwritten would show; a refused zone must write 0.
        float delta = -1.f;
        EXPECT_EQ(creator->TryGetGroundSegmentExtraLengthWorldZ(zones[c.zone], delta), c.expected) << c.zone;
        EXPECT_FLOAT_EQ(delta, c.expected ? 2.f : 0.f);
    }
    // Once the load-time phases have run, even the first zone gets no extra length.
    for (int frame = 0; frame < 20; ++frame) h.Step();
    float delta = -1.f;
    EXPECT_FALSE(creator->TryGetGroundSegmentExtraLengthWorldZ(zones[0], delta));
    EXPECT_FLOAT_EQ(delta, 0.f);
}

// The height phase of a zone with a stick-growth area leaves its length phase to the area; a
// zone without one completes both at once.
TEST_F(RailSlideBuild, AZonesStickGrowthAreaCompletesItsLengthPhase) {
    MakeLayout({{60.f, 1.f}, {120.f, 1.f}}, {170.f});
    creator->LoadLevel();
    for (RailGenerator* generator : Root()->GetComponentsInChildren<RailGenerator>(true))
        generator->GenerateRails(false);
    const auto zones = LevelCreator::RailZonesInOrder(Root());
    ASSERT_EQ(zones.size(), 2u);
    // Added to the built zone after its rails exist and before any frame runs. The phases are
    // therefore driven only by the calls below, in the order the test needs.
    auto* area = engine::GameObject::Create("StickGrowthArea", zones[0]->transform())
                     ->AddComponent<Vexa::Game::Components::Sticks::StickGrowthArea>();
    const float before = Find("Item170")->position().z;

    // The call succeeds, yet the index stays at 0 and Item170 does not move, because the length
    // phase is still owed. Zones are applied strictly in order, so the second is refused until the
    // area reports.
    EXPECT_TRUE(creator->TryApplyRailSlideForwardRegionYPhase(zones[0]));
    EXPECT_EQ(creator->RailSlideForwardApplyNextIndex(), 0);
    EXPECT_FALSE(creator->TryApplyRailSlideForwardRegionYPhase(zones[1]));  // the first still waits
    EXPECT_FLOAT_EQ(Find("Item170")->position().z, before);
    // The area's report completes the first zone: the index moves to 1 and the objects beyond it
    // go forward. The second zone has no area, so its single call takes the index to 2.
    creator->NotifyStickGrowthForwardRegionZPhase(area);
    EXPECT_EQ(creator->RailSlideForwardApplyNextIndex(), 1);
    EXPECT_GT(Find("Item170")->position().z, before);

    EXPECT_TRUE(creator->TryApplyRailSlideForwardRegionYPhase(zones[1]));
    EXPECT_EQ(creator->RailSlideForwardApplyNextIndex(), 2);
}

// The layout has no zones, so the build leaves the items at height 0 and the segments set by hand
// decide the result. Item80 stands exactly on the end of the first segment, and the end counts as
// inside: it takes 1.5. Item120 lies within 90 to 130 and takes 3.
TEST_F(RailSlideBuild, AnObjectAtASegmentEndTakesThatSegmentsHeight) {
    MakeLayout({}, {80.f, 120.f});
    creator->LoadLevel();
    const std::vector<RoadHeightManager::RoadHeightSegment> segments = {{50.f, 80.f, 1.5f}, {90.f, 130.f, 3.f}};
    RoadHeightManager::SetSegments(&segments);
    creator->AlignLevelItemsToRoadSegments(Root(), true);
    EXPECT_FLOAT_EQ(Find("Item80")->position().y, 0.f);  // preserving heights moves nothing
    creator->AlignLevelItemsToRoadSegments(Root(), false);
    EXPECT_FLOAT_EQ(Find("Item80")->position().y, 1.5f);
    EXPECT_FLOAT_EQ(Find("Item120")->position().y, 3.f);
}
