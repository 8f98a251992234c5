// A fresh engine, playing, on an empty database holding one timeline with one era whose
// level-end rows the test adds, a platform template with five spawn points, one column template
// and a portal; the level end itself sits in the scene with its two parents.
#pragma once
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "core/EventManager.h"
#include "data/Tables.h"
#include "data/core/CoreCalculators.h"
#include "data/core/DB_GameSettings.h"
#include "data/core/DB_PlayerProgress.h"
#include "data/core/DB_Timeline.h"
#include "data/core/ProgressCalculators.h"
#include "data/world/DB_Era.h"
#include "data/world/DB_LevelEndColumn.h"
#include "data/world/DB_LevelEndCoumnPrefab.h"
#include "data/world/DB_LevelPrefab.h"
#include "game/finish/LevelEndColumnController.h"
#include "game/finish/LevelEndController.h"
#include "game/finish/LevelEndPlatformController.h"
#include "platform/engine/Application.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Instantiate.h"
#include "platform/engine/Resources.h"
#include "platform/engine/Transform.h"
#include "platform/engine/testing/Harness.h"
#include "platform/tabledb/Database.h"
#include "platform/tabledb/Fields.h"

// Tests add rows and saved state first and then call controller->Init(), since the constructor
// wires the scene but builds no platform.
class LevelEndFixture : public ::testing::Test {
protected:
    using Controller = Vexa::Game::Components::LevelEnd::LevelEndController;
    using Platform = Vexa::Game::Components::LevelEnd::LevelEndPlatformController;
    using Column = Vexa::Game::Components::LevelEnd::LevelEndColumnController;

    static constexpr int SpawnPoints = 5;

    LevelEndFixture() {
        engine::Application::SetIsPlaying(true);
        data::RegisterTables(db);
        tabledb::Database::SetCurrent(&db);
        Vexa::Core::Data::RegisterCoreCalculators();
        // Class-wide state outlives a test, so it is cleared before this test's era is made.
        Vexa::Game::Components::Player::Progress::CalculatedCurrentEra::ResetStatics();
        engine::GameObject::Create("EventManager")->AddComponent<Vexa::Core::Managers::EventManager>();

        settings = DB_GameSettings::NewEntity([](DB_GameSettings* r) { r->Setname("Default"); });
        DB_Timeline* timeline = DB_Timeline::NewEntity([](DB_Timeline* r) { r->Setname("Timeline 1"); });
        era = DB_Era::NewEntity([&](DB_Era* r) {
            r->Setname("Era 1");
            r->SetTimeline(timeline);
        });
        progress = DB_PlayerProgress::NewEntity([](DB_PlayerProgress* r) { r->Setname("Default"); });

        templates = engine::GameObject::Create("Templates");
        // The inactive parent takes the templates out of play without touching their own active
        // flags.
        templates->SetActive(false);
        engine::GameObject* columnTemplate = engine::GameObject::Create("Column", templates->transform());
        columnTemplate->AddComponent<Column>();
        Register("Test/Column", columnTemplate);
        DB_LevelEndCoumnPrefab* columnRow =
            DB_LevelEndCoumnPrefab::NewEntity(era, [](DB_LevelEndCoumnPrefab* r) { r->Setname("Column"); });
        DB_LevelEndCoumnPrefab::_Prefab()->SetPath(columnRow->RowIndex(), "Test/Column");

        engine::GameObject* portal = engine::GameObject::Create("Portal", templates->transform());
        Register("Test/Portal", portal);
        DB_LevelPrefab* layout = DB_LevelPrefab::NewEntity(era, [](DB_LevelPrefab* r) { r->Setname("Layout 1"); });
        DB_LevelPrefab::_PortalPrefab()->SetPath(layout->RowIndex(), "Test/Portal");

        // Registered as a factory, so a build gets a new platform with its own five points. A test
        // can register another factory under the same path to change what Init receives.
        engine::Prefabs::Register(Controller::PlatformPrefabPath, [](engine::Transform* parent) {
            engine::GameObject* platform = engine::GameObject::Create("LevelEndPlatform", parent);
            Platform* platformController = platform->AddComponent<Platform>();
            for (int i = 0; i < SpawnPoints; ++i)
                platformController->spawnPoints.emplace_back(
                    engine::GameObject::Create("Point" + std::to_string(i), platform->transform())->transform());
            return platform;
        });

        engine::GameObject* levelEnd = engine::GameObject::Create("LevelEnd");
        controller = levelEnd->AddComponent<Controller>();
        controller->platformParent = engine::GameObject::Create("Platforms", levelEnd->transform())->transform();
        controller->portalContainer = engine::GameObject::Create("PortalContainer", levelEnd->transform())->transform();
    }
    // This body runs before the members are destroyed, so the current-database pointer is dropped
    // while db still exists.
    ~LevelEndFixture() override {
        engine::Application::SetIsPlaying(false);
        tabledb::Database::SetCurrent(nullptr);
    }

    static void Register(const std::string& path, engine::GameObject* object) {
        // The aliasing constructor with an empty owner gives a pointer that deletes nothing. The
        // object stays owned by the scene and has to live as long as something may load it by this
        // path.
        engine::Resources::Register<engine::GameObject>(
            path, std::shared_ptr<engine::GameObject>(std::shared_ptr<void>{}, object));
    }

    // The order of calls is the platform index: the first call makes row 0. The gem amount is set
    // on plain rows too, but it is paid just by a gem column.
    DB_LevelEndColumn* Row(std::int64_t health, bool rewardGem = false) {
        return DB_LevelEndColumn::NewEntity(era, [&](DB_LevelEndColumn* r) {
            r->Setname("Row");
            r->SetHealth(health);
            r->SetRewardGem(rewardGem);
            r->SetGemCurrencyAmount(3);
        });
    }

    // i is the place in the built list, not the row: with rows 0 and 2 skipped, PlatformAt(0) is
    // row 1.
    Platform* PlatformAt(int i) { return controller->GetPlatformControllers().at(i).get(); }
    // Also a place in a list, here of the columns built. It equals the spawn point on a fresh
    // platform, but shifts when a record leaves points out; ColumnPosition() gives the real point.
    Column* ColumnOf(Platform* platform, int i) { return platform->GetSpawnedColumns().at(i)->GetComponent<Column>(); }
    // Slots lie 5 apart from z 2: slot 0 at 2, slot 1 at 7, slot 2 at 12. After a build the portal
    // stands in the slot behind the last platform.
    float PlatformZ(int i) { return PlatformAt(i)->gameObject()->transform()->localPosition().z; }
    float PortalZ() { return controller->portalContainer->localPosition().z; }

    // Declared first, so the harness is built before the database and destroyed after it.
    engine::testing::Harness h;
    tabledb::Database db;
    DB_GameSettings* settings = nullptr;
    DB_Era* era = nullptr;
    DB_PlayerProgress* progress = nullptr;
    engine::GameObject* templates = nullptr;
    Controller* controller = nullptr;
};
