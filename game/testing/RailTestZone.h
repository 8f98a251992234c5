// A rail-slide zone for tests: the five rarity rows, a zone holding a generator (with its
// container) and optionally a ground manager; the rail template is 5 long with bars at x = -1
// and +1, kept under an inactive holder as templates are.
#pragma once
#include <gtest/gtest.h>

#include <vector>

#include "platform/engine/testing/LogCapture.h"
#include "data/Tables.h"
#include "data/skills/DB_SkillRarity.h"
#include "game/runner/Rail.h"
#include "game/runner/RailGenerator.h"
#include "game/runner/RailGroundSegmentManager.h"
#include "game/runner/RailSlideController.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Transform.h"
#include "platform/engine/testing/Harness.h"
#include "platform/tabledb/Database.h"

namespace railtest {

using namespace Vexa::Game::Components::RailSlideZones;

// Builds the table rows and scene objects a rail test runs on, and leaves the generator to the
// test. The fixture's constructor makes its own database current, adds one row for each name
// below, then creates the templates and an empty zone. A test then calls Wake, which puts the
// ground and the generator under that zone and hands them the shared templates.
inline const char* const kRarities[] = {"Base", "Common", "Rare", "Epic", "Legendary"};

class RailZone : public ::testing::Test {
protected:
    RailZone() {
        // NewEntity below is given no database, so the tables are registered and db made current
        // before the first row is added.
        data::RegisterTables(db);
        tabledb::Database::SetCurrent(&db);
        for (const char* name : kRarities)
            DB_SkillRarity::NewEntity([&](DB_SkillRarity* row) {
                row->Setname(name);
                // One rail per rarity here against two in TwoRailsPerTier, so a test can tell from
                // the count which of them was used.
                row->SetRailCount(1);
            });
        templates = engine::GameObject::Create("Templates");
        // Switched off before anything is put under it, so the template's Rail is added to an
        // object that is already inactive in the hierarchy.
        templates->SetActive(false);
        railTemplate = MakeRailTemplate();
        segmentTemplate = engine::GameObject::Create("Segment", templates->transform());

        zoneObject = engine::GameObject::Create("Zone");
        zone = zoneObject->AddComponent<RailSlideController>();
    }
    // The body runs before the members are destroyed, so db stops being current while it still
    // exists.
    ~RailZone() override { tabledb::Database::SetCurrent(nullptr); }

    engine::GameObject* MakeRailTemplate() {
        engine::GameObject* rail = engine::GameObject::Create("Rail", templates->transform());
        engine::GameObject* left = engine::GameObject::Create("Left", rail->transform());
        engine::GameObject* right = engine::GameObject::Create("Right", rail->transform());
        left->transform()->SetLocalPosition({-1.f, 0.f, 0.f});
        right->transform()->SetLocalPosition({1.f, 0.f, 0.f});
        Rail* component = rail->AddComponent<Rail>();
        component->leftRail = left->transform();
        component->rightRail = right->transform();
        component->railLength = 5.f;
        return rail;
    }

    // Creates the generator inactive, lets setup set its values, then wakes it.
    template <typename Setup>
    RailGenerator* Wake(Setup setup, bool withGround = true) {
        // Without ground this leaves the member as it was, null on a first call.
        if (withGround) {
            engine::GameObject* groundObject = engine::GameObject::Create("Ground", zoneObject->transform());
            ground = groundObject->AddComponent<RailGroundSegmentManager>();
            ground->segmentPrefab = segmentTemplate;
        }
        engine::GameObject* generatorObject = engine::GameObject::Create("Generator", zoneObject->transform());
        generatorObject->SetActive(false);
        RailGenerator* generator = generatorObject->AddComponent<RailGenerator>();
        generator->container = engine::GameObject::Create("Rails", generatorObject->transform())->transform();
        generator->railPrefab = railTemplate;
        // Runs after the container and prefab are set, so setup may replace them, and before
        // activation, so the generator wakes with the final values.
        setup(*generator);
        generatorObject->SetActive(true);
        return generator;
    }

    // One entry for each Skills value 0 to 4, with half widths growing by 0.3: 1.5, 1.8, 2.1, 2.4
    // and 2.7.
    static std::vector<RailLayout::RarityHalfWidthData> TwoRailsPerTier() {
        std::vector<RailLayout::RarityHalfWidthData> entries;
        for (int i = 0; i < 5; ++i) {
            RailLayout::RarityHalfWidthData entry;
            entry.skillName = static_cast<RailLayout::Skills>(i);
            entry.railCount = 2;
            entry.halfWidth = 1.5f + 0.3f * static_cast<float>(i);
            entries.push_back(entry);
        }
        return entries;
    }

    engine::testing::Harness h;
    engine::testing::LogCapture log;
    tabledb::Database db;
    // Plain pointers to scene objects; the fixture never deletes them.
    engine::GameObject* templates = nullptr;
    engine::GameObject* railTemplate = nullptr;
    engine::GameObject* segmentTemplate = nullptr;
    engine::GameObject* zoneObject = nullptr;
    RailSlideController* zone = nullptr;
    RailGroundSegmentManager* ground = nullptr;
};

}  // namespace railtest
