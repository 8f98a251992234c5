// A fresh engine and database holding the settings rows, balances and regeneration rows that
// remote configuration, cloud save and notifications read, and the log lines of the test.
#pragma once
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

#include "platform/engine/testing/LogCapture.h"
#include "data/Tables.h"
#include "data/core/CoreCalculators.h"
#include "data/core/DB_CloudSaveSettings.h"
#include "data/core/DB_CurrencyBalance.h"
#include "data/core/DB_CurrencyRegeneration.h"
#include "data/core/DB_GameSettings.h"
#include "data/core/DB_PlayerProgress.h"
#include "data/shop/DB_AdSettings.h"
#include "data/shop/DB_AdUnits.h"
#include "data/world/DB_RunnerSettings.h"
#include "platform/engine/Application.h"
#include "platform/engine/Behaviour.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/testing/Harness.h"
#include "platform/tabledb/Database.h"

// Hosts the routines under test.
class RoutineHost final : public engine::Behaviour {
public:
    std::unique_ptr<engine::Component> Clone() const override { return std::make_unique<RoutineHost>(); }
};

// GoogleTest builds a new fixture for each test, so rows a test changes do not carry over to the
// next one. The row pointers are filled by the constructor and are not deleted here.
class RemoteFixture : public ::testing::Test {
protected:
    // The NewEntity calls name no database, so the tables are registered and db is made current
    // before the first row is created.
    RemoteFixture() {
        engine::Application::SetIsPlaying(true);
        data::RegisterTables(db);
        tabledb::Database::SetCurrent(&db);
        Vexa::Core::Data::RegisterCoreCalculators();
        game = DB_GameSettings::NewEntity([](DB_GameSettings* r) {
            r->Setname("Default");
            r->SetUseRemote(true);
            r->SetNotificationPermissionLevel(3);
            r->SetRemoteConfigVersion("shipped");
        });
        ads = DB_AdSettings::NewEntity([](DB_AdSettings* r) {
            r->Setname("Default");
            r->SetEnabled(true);
            r->SetInterstitialCooldown(60);
            r->SetAdFreeDays(1);
        });
        // Both units are created under the ads row. Tests on the unit list start from these two
        // names, so adding a third here changes the counts they expect.
        for (const char* name : {"rewarded_main", "banner_main"})
            DB_AdUnits::NewEntity(ads, [name](DB_AdUnits* u) { u->Setname(name); });
        cloud = DB_CloudSaveSettings::NewEntity([](DB_CloudSaveSettings* r) {
            r->Setname("Default");
            r->SetIsEnabled(true);
            r->SetLastPromptActualLevel(-1);
        });
        progress = DB_PlayerProgress::NewEntity([](DB_PlayerProgress* r) { r->Setname("Default"); });
        cash = DB_CurrencyBalance::NewEntity([](DB_CurrencyBalance* r) {
            r->Setname("Cash");
            r->SetAmount(100);
        });
        energy = DB_CurrencyBalance::NewEntity([](DB_CurrencyBalance* r) {
            r->Setname("Energy");
            r->SetAmount(5);
        });
        // The row refers to the energy balance, so energy has to be created first; this is also
        // why the lambda captures this.
        energyRegen = DB_CurrencyRegeneration::NewEntity([this](DB_CurrencyRegeneration* r) {
            r->Setname("EnergyRegen");
            r->SetBalance(energy);
            r->SetMaxBalance(5);
            r->SetCycleDuration(30.f);
            r->SetAmountPerCycle(1);
        });
        runner = DB_RunnerSettings::NewEntity([](DB_RunnerSettings* r) { r->Setname("Default"); });
        host = engine::GameObject::Create("Host")->AddComponent<RoutineHost>();
        // Lines logged while the rows were built are dropped, so a test sees only what it caused
        // itself.
        ClearLog();
    }
    // This body runs before the members are destroyed, so db is no longer the current database
    // when it goes away.
    ~RemoteFixture() override { tabledb::Database::SetCurrent(nullptr); }

    // Replaces a file of the same name. The temporary stream closes at the end of the statement,
    // so the text is complete on disk when the call returns.
    void WriteDataFile(const std::string& name, const std::string& text) {
        std::ofstream(h.dataFolder() / name) << text;
    }
    void ClearLog() { capture->Clear(); }
    // Plain substring search over the captured lines. An empty part matches as soon as one line
    // was logged and fails only on an empty log.
    bool LogHas(const std::string& part) const {
        return std::any_of(capture->lines.begin(), capture->lines.end(),
                           [&](const std::string& l) { return l.find(part) != std::string::npos; });
    }
    // Counts lines, not occurrences: a line that holds the part twice counts once.
    int LogCount(const std::string& part) const {
        return static_cast<int>(std::count_if(capture->lines.begin(), capture->lines.end(),
                                              [&](const std::string& l) { return l.find(part) != std::string::npos; }));
    }

public:
    // Declared first, so it is built before the log capture and the database and destroyed after
    // them.
    engine::testing::Harness h;
    // Re-made after a simulated restart, which drops the log's listeners.
    std::unique_ptr<engine::testing::LogCapture> capture = std::make_unique<engine::testing::LogCapture>();
    tabledb::Database db;
    DB_GameSettings* game = nullptr;
    DB_AdSettings* ads = nullptr;
    DB_CloudSaveSettings* cloud = nullptr;
    DB_PlayerProgress* progress = nullptr;
    DB_CurrencyBalance* cash = nullptr;
    DB_CurrencyBalance* energy = nullptr;
    DB_CurrencyRegeneration* energyRegen = nullptr;
    DB_RunnerSettings* runner = nullptr;
    RoutineHost* host = nullptr;
};
