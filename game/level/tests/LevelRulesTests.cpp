/*
 * Checks level rules that can be worked out without building a level: progress shares, the choice
 * of a layout row, object parameters, rail-slide heights, road height lookup and fog colour.
 * Several tests run rows of a local table in a loop and stream the inputs into the failure
 * message, so that a failing row can be told apart. Two tests install a pointer through a static
 * setter, one to the road height segments and one to the current database. Both put it back to
 * null at their end, because what it points at is a local of the test.
 */
#include <gtest/gtest.h>

#include <limits>
#include <optional>
#include <vector>

#include "data/Tables.h"
#include "data/world/DB_Era.h"
#include "data/world/LevelLayoutRule.h"
#include "game/finish/LevelEndController.h"
#include "game/level/LevelCreator.h"
#include "game/runner/RailGroundSegmentManager.h"
#include "game/track/CleaningZoneController.h"
#include "game/track/CollectibleController.h"
#include "platform/tabledb/Database.h"
#include "ui/flow/tutorial/TutorialManager.h"
#include "platform/render/Material.h"
#include "game/level/LevelObjectParameters.h"
#include "game/level/LevelProgressRules.h"
#include "game/level/RailSlideLayout.h"
#include "game/level/RoadHeightManager.h"

using namespace Vexa::Game::Components;
using namespace Vexa::Game::Components::RunnerLevel;

TEST(LevelProgressRules, ProgressIsTheShareOfDestroyedColumns) {
    struct Case {
        int slots, remaining;
        float progress, columnValue;
    };
    // With 8 slots and 3 columns left, 5 of 8 are destroyed: progress 62.5, and one column is
    // worth 100 / 8 = 12.5. Zero slots must give 0 for both values instead of a division by zero.
    const Case cases[] = {
        {8, 8, 0.f, 12.5f},   {8, 3, 62.5f, 12.5f},
        {8, 0, 100.f, 12.5f}, {4, -2, 100.f, 25.f},  // more destroyed than slots stays at 100
        {4, 6, 0.f, 25.f},                           // more standing than slots stays at 0
        {0, 0, 0.f, 0.f},     {0, 3, 0.f, 0.f},
    };
    for (const Case& c : cases) {
        EXPECT_FLOAT_EQ(LevelProgressRules::Progress(c.slots, c.remaining), c.progress)
            << c.slots << "/" << c.remaining;
        EXPECT_FLOAT_EQ(LevelProgressRules::ColumnValue(c.slots), c.columnValue) << c.slots;
    }
}

TEST(LevelProgressRules, EraProgressionRoundsHalvesToEvenAndOnlyForAWin) {
    struct Case {
        bool win;
        float target;
        int reported;
    };
    // 62.5 and 63.5 go to their even neighbours 62 and 64; rounding halves up would turn the first
    // into 63. Targets outside 0 to 100 are clamped, and a lost level reports 0 even with a target
    // of 80.
    const Case cases[] = {{true, 62.5f, 62},  {true, 63.5f, 64}, {true, 62.4f, 62}, {true, 62.6f, 63},
                          {true, 140.f, 100}, {true, -3.f, 0},   {false, 80.f, 0}};
    for (const Case& c : cases) EXPECT_EQ(LevelProgressRules::EraProgression(c.win, c.target), c.reported) << c.target;
}

TEST(LevelCreator, LevelIndexPicksTheLayoutAndLoopsFromTheLoopIndex) {
    using Vexa::Game::Components::RunnerLevel::LevelCreation::LevelCreator;
    struct Case {
        int layouts, loop;
        std::vector<int> expected;  // layouts of level indices 0, 1, 2, ...
    };
    // Past the last layout the index returns to the loop index: with 10 layouts and loop 4, level
    // 10 uses layout 4, level 15 layout 9 and level 16 layout 4 again. A loop index past the end
    // is held at the last layout, a negative one at 0.
    const Case cases[] = {
        {3, 1, {0, 1, 2, 1, 2, 1}},
        {3, 99, {0, 1, 2, 2, 2, 2}},
        {3, -4, {0, 1, 2, 0, 1, 2}},
        {10, 4, {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 4, 5, 6, 7, 8, 9, 4}},
    };
    for (const Case& c : cases)
        for (std::size_t i = 0; i < c.expected.size(); ++i)
            EXPECT_EQ(LevelCreator::LoopedLayoutIndex(static_cast<int>(i), c.loop, c.layouts), c.expected[i])
                << c.layouts << " layouts, loop " << c.loop << ", level " << i;
    // Without an era row there is no loop index to read, so the result is 0.
    EXPECT_EQ(LevelCreator::CalculateLevelPrefabIndex(5, nullptr, 3), 0);
}

TEST(ObjectParameters, FirstExactNameWins) {
    ObjectParameters parameters;
    // The two spellings are separate entries because names are compared with their case; the
    // repeated "Health" shows that the earlier entry is returned.
    parameters.Params = {{"Health", "10"}, {"health", "20"}, {"Health", "30"}, {"Empty", ""}};
    EXPECT_EQ(parameters.GetParameterValue("Health"), "10");
    EXPECT_EQ(parameters.GetParameterValue("health"), "20");
    EXPECT_EQ(parameters.GetParameterValue("HEALTH"), std::nullopt);
    EXPECT_EQ(parameters.GetParameterValue("Empty"), "");
    EXPECT_EQ(ObjectParameters{}.GetParameterValue("Health"), std::nullopt);
}

TEST(RailSlideLayout, EachZoneLandsOnThePreviousZonesHeight) {
    // Last rails at 3 and 2 with the road 0.5 below them: the second zone is lifted by 2.5.
    const std::vector<RailZoneMeasures> zones = {{10.f, 20.f, 20.f, 3.f}, {40.f, 55.f, 55.f, 2.f}};
    const RailSlideLayout layout = ComputeRailSlideLayout(zones, 0.75f, 0.5f);
    ASSERT_EQ(layout.gaps.size(), 2u);
    EXPECT_FLOAT_EQ(layout.zoneLifts[0], 0.f);
    EXPECT_FLOAT_EQ(layout.zoneLifts[1], 2.5f);
    // The gap opens 0.75 before the zone: 10 - 0.75 = 9.25.
    EXPECT_FLOAT_EQ(layout.gaps[0].startZ, 9.25f);
    EXPECT_FLOAT_EQ(layout.gaps[0].endZ, 20.f);
    EXPECT_FLOAT_EQ(layout.gaps[0].baseYAfter, 2.5f);
    // Heights add up from zone to zone: lifted by 2.5, with its last rail at 2 and the road 0.5
    // below that, the second zone leaves the road at 2.5 + 2 - 0.5 = 4.
    EXPECT_FLOAT_EQ(layout.gaps[1].baseYAfter, 4.f);
    ASSERT_EQ(layout.roadHeights.size(), 2u);
    EXPECT_FLOAT_EQ(layout.roadHeights[0].startZ, 20.f);
    // A height holds from the end of its own gap to the end of the next one. The last has no end,
    // so road beyond the final zone still has a height.
    EXPECT_FLOAT_EQ(layout.roadHeights[0].endZ, 55.f);
    EXPECT_FLOAT_EQ(layout.roadHeights[1].endZ, std::numeric_limits<float>::infinity());

    EXPECT_TRUE(ComputeRailSlideLayout({}, 0.75f, 0.5f).gaps.empty());
}

TEST(RoadHeightManager, HeightUnderAPoint) {
    const std::vector<RoadHeightManager::RoadHeightSegment> segments = {{20.f, 55.f, 2.5f}, {55.f, 80.f, 4.f}};
    // The segments are handed over by address, so the vector has to stay alive until the reset to
    // null below.
    RoadHeightManager::SetSegments(&segments);
    struct Case {
        float z;
        std::optional<float> y;
    };
    // A segment owns its start but not its end, so 55 already gives 4. Before the first segment
    // there is no height at all, while 500, far past the last end at 80, keeps the last height.
    const Case cases[] = {{10.f, std::nullopt}, {20.f, 2.5f}, {54.9f, 2.5f}, {55.f, 4.f}, {500.f, 4.f}};
    for (const Case& c : cases) EXPECT_EQ(RoadHeightManager::TryGetRoadY(c.z), c.y) << c.z;
    RoadHeightManager::SetSegments(nullptr);
    EXPECT_TRUE(RoadHeightManager::Segments().empty());
}

TEST(LevelCreator, FogColourComesFromTheFirstColourPropertyTheMaterialHas) {
    using Vexa::Game::Components::RunnerLevel::LevelCreation::LevelCreator;
    const glm::vec4 fog{0.1f, 0.2f, 0.3f, 1.f}, base{0.4f, 0.5f, 0.6f, 1.f}, tint{0.7f, 0.8f, 0.9f, 1.f};
    engine::Material both;
    // The base colour is set first and the fog colour still wins, so the pick follows the property
    // name and not the order of setting.
    both.SetColor("_BaseColor", base);
    both.SetColor("_FogColor", fog);
    EXPECT_EQ(LevelCreator::GetColorFromMaterial(&both), fog);
    engine::Material tinted;
    tinted.SetColor("_TintColor", tint);
    EXPECT_EQ(LevelCreator::GetColorFromMaterial(&tinted), tint);
    EXPECT_EQ(LevelCreator::GetColorFromMaterial(nullptr), glm::vec4(1.f));
}

// Every place that picks the era's layout row for the current level (the level, its rail-slide
// ground, collectibles, the cleaning zone, the level end's portal, the tutorial) follows the one
// rule of the era table; a copy that drifts builds one level from two layouts.
TEST(LevelLayoutRule, EveryPlaceThatPicksALayoutRowAgrees) {
    tabledb::Database db;
    data::RegisterTables(db);
    tabledb::Database::SetCurrent(&db);
    using Pick = int (*)(int, const DB_Era*, int);
    // All six share one function pointer type so that the loop can call them alike. The level
    // end's function takes a non-const row and goes through a lambda without captures, which
    // converts to that type.
    const std::pair<const char*, Pick> places[] = {
        {"LevelCreator", &LevelCreation::LevelCreator::CalculateLevelPrefabIndex},
        {"RailGroundSegmentManager", &RailSlideZones::RailGroundSegmentManager::CalculateLevelPrefabIndex},
        {"CollectibleController", &Collectibles::CollectibleController::CalculateLevelPrefabIndex},
        {"CleaningZoneController", &CleaningZones::CleaningZoneController::CalculateLevelPrefabIndex},
        {"LevelEndController",
         [](int i, const DB_Era* era, int n) {
             return LevelEnd::LevelEndController::CalculateLevelPrefabIndex(i, const_cast<DB_Era*>(era), n);
         }},
        {"TutorialManager", &Vexa::Game::UI::Tutorial::TutorialManager::CalculateLevelPrefabIndex},
    };
    for (const int loop : {-3, 0, 2, 4, 99}) {
        DB_Era* era = DB_Era::NewEntity([&](DB_Era* r) {
            r->Setname("Era loop " + std::to_string(loop));
            r->SetLevelLoopIndex(loop);
        });
        for (const int layouts : {1, 3, 5})
            for (int level = 0; level < 14; ++level) {
                // The expected row comes from the shared rule itself, so this proves agreement
                // only; literal sequences are checked in the looping test above. Fourteen levels
                // run well past the largest count of 5, so the looping part is compared too.
                const int expected = Vexa::World::Data::LayoutRowIndex(layouts, loop, level);
                for (const auto& [name, pick] : places)
                    EXPECT_EQ(pick(level, era, layouts), expected)
                        << name << ": loop " << loop << ", " << layouts << " layouts, level " << level;
            }
    }
    tabledb::Database::SetCurrent(nullptr);
}
