// A fresh engine, playing, on an empty database with the stat kinds, and helpers that make the
// weapon, inventory and stat rows the combat rules read.
#pragma once
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <unordered_map>

#include "data/Tables.h"
#include "data/weapons/DB_PlayerWeaponInventory.h"
#include "data/weapons/DB_PlayerWeaponInventoryTemporary.h"
#include "data/weapons/DB_StatParameters.h"
#include "data/weapons/DB_StatsPlayerBase.h"
#include "data/weapons/DB_StatsPlayerInLevel.h"
#include "data/weapons/DB_WeaponStats.h"
#include "data/weapons/DB_Weapons.h"
#include "platform/engine/Application.h"
#include "platform/engine/testing/Harness.h"
#include "platform/tabledb/Calculators.h"
#include "platform/tabledb/Database.h"

// Base for the combat tests. The order in the constructor matters: the tables are registered and
// the database made current before the first row is made, because NewEntity is given no database
// to work on.
class CombatFixture : public ::testing::Test {
protected:
    CombatFixture() {
        engine::Application::SetIsPlaying(true);
        data::RegisterTables(db);
        tabledb::Database::SetCurrent(&db);
        for (const char* kind : {"FireRate", "ShootingRange", "Income", "Damage", "CriticalDamage", "CriticalChance",
                                 "MultiShotChance", "TroopCount", "PierceShotChance"})
            DB_StatParameters::NewEntity([&](DB_StatParameters* row) { row->Setname(kind); });
        // Upgrade levels come from the era tracks; here each base stat row shows a set value.
        tabledb::Calculators::Register("Vexa.Game.Components.Incremental.CalculatedCurrentValue",
                                       [this](const tabledb::CalcContext& c) -> std::any {
                                           // Looks the value up by the row's address. A row that
                                           // did not come from Upgrade shows 0.
                                           auto it = upgradeValues.find(c.row);
                                           return it == upgradeValues.end() ? 0.f : it->second;
                                       });
    }
    ~CombatFixture() override {
        // The calculator captured this fixture, so it has to be unregistered before the fixture is
        // gone. The current database is cleared for the same reason, as db is a member.
        tabledb::Calculators::Unregister("Vexa.Game.Components.Incremental.CalculatedCurrentValue");
        engine::Application::SetIsPlaying(false);
        tabledb::Database::SetCurrent(nullptr);
    }

    static DB_StatParameters* Kind(const std::string& name) { return DB_StatParameters::GetEntity(name); }

    // The text of a shipped table file, content/database/<file>.
    static std::string ShippedTable(const std::string& file) {
        // A file that cannot be opened gives an empty text with no error raised here.
        std::ifstream in(std::filesystem::path(VEXA_CONTENT_DIR) / "database" / file);
        std::stringstream text;
        text << in.rdbuf();
        return text.str();
    }

    // Makes the weapon row and one Damage stat under it. The weapon is in no inventory until
    // Permanent or Temporary adds it.
    static DB_Weapons* Weapon(const std::string& name, float damage) {
        DB_Weapons* weapon = DB_Weapons::NewEntity([&](DB_Weapons* row) { row->Setname(name); });
        DB_WeaponStats::NewEntity(weapon, [&](DB_WeaponStats* row) {
            row->SetStat(Kind("Damage"));
            row->SetValue(damage);
        });
        return weapon;
    }
    // Appends a slot, so the order of calls decides which weapon is in row 0. A null weapon makes
    // an empty slot.
    static void Permanent(DB_Weapons* weapon) {
        DB_PlayerWeaponInventory::NewEntity([&](DB_PlayerWeaponInventory* row) { row->SetWeapon(weapon); });
    }
    static void Temporary(DB_Weapons* weapon) {
        DB_PlayerWeaponInventoryTemporary::NewEntity(
            [&](DB_PlayerWeaponInventoryTemporary* row) { row->SetWeapon(weapon); });
    }
    // The percent is kept beside the database, under the new row's address, and reaches readers
    // through the calculator registered in the constructor.
    void Upgrade(const std::string& kind, float percent) {
        DB_StatsPlayerBase* row = DB_StatsPlayerBase::NewEntity([&](DB_StatsPlayerBase* r) {
            r->Setname(kind);
            r->SetStat(Kind(kind));
        });
        upgradeValues[row] = percent;
    }
    // Unlike Upgrade, the percent is stored in the row itself.
    static void InRun(const std::string& kind, float percent) {
        DB_StatsPlayerInLevel::NewEntity([&](DB_StatsPlayerInLevel* r) {
            r->Setname(kind);
            r->SetStat(Kind(kind));
            r->SetValue(percent);
        });
    }

    // Declared first, so it is built before the database and destroyed after it.
    engine::testing::Harness h;
    tabledb::Database db;
    std::unordered_map<const tabledb::Row*, float> upgradeValues;
};
