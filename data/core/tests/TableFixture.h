// A fresh database with every generated table and this library's calculators, made current
// for the test; rows are added through the generated NewEntity forms.
#pragma once
#include <gtest/gtest.h>

#include <string>

#include "data/Tables.h"
#include "data/core/CoreCalculators.h"
#include "data/core/DB_Timeline.h"
#include "data/core/ProgressCalculators.h"
#include "data/world/DB_Era.h"
#include "data/world/DB_LevelPrefab.h"
#include "platform/engine/Debug.h"
#include "platform/tabledb/Database.h"

// Base for tests that need tables but build their own rows. The constructor makes the database
// current, the helpers add to whichever database is current at the time of the call, and the
// destructor clears it.
class TableFixture : public testing::Test {
protected:
    TableFixture() {
        engine::Debug::SetEchoToStderr(false);
        data::RegisterTables(db);
        tabledb::Database::SetCurrent(&db);
        Vexa::Core::Data::RegisterCoreCalculators();
        // The remembered era is static and outlives a single test. Without this reset a later test
        // at the same indices could be given a row from a destroyed database.
        Vexa::Game::Components::Player::Progress::CalculatedCurrentEra::ResetStatics();
    }
    // A destructor body runs before the members are destroyed, so the pointer is cleared while db
    // still exists.
    ~TableFixture() override { tabledb::Database::SetCurrent(nullptr); }

    static DB_Timeline* AddTimeline(const std::string& name) {
        return DB_Timeline::NewEntity([&](DB_Timeline* row) { row->Setname(name); });
    }
    // A null timeline is allowed and gives an era that belongs to none.
    static DB_Era* AddEra(const std::string& name, DB_Timeline* timeline, int levelLoopIndex = 0) {
        return DB_Era::NewEntity([&](DB_Era* row) {
            row->Setname(name);
            row->SetTimeline(timeline);
            row->SetLevelLoopIndex(levelLoopIndex);
        });
    }
    // The owning era goes to NewEntity itself, not through a setter as in AddEra.
    static DB_LevelPrefab* AddLayout(DB_Era* era, const std::string& name) {
        return DB_LevelPrefab::NewEntity(era, [&](DB_LevelPrefab* row) { row->Setname(name); });
    }

    tabledb::Database db;
};
