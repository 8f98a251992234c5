// A fresh engine and database with the save asset, the event bus, the wallet and the rows the
// save, wallet and settings read: Cash, Diamond, Water and a regenerating Energy.
#pragma once
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>

#include "core/EventManager.h"
#include "platform/engine/testing/LogCapture.h"
#include "data/Tables.h"
#include "data/core/BalanceRegenerationCalculators.h"
#include "data/core/DB_CloudSaveSettings.h"
#include "data/core/DB_Currency.h"
#include "data/core/DB_CurrencyBalance.h"
#include "data/core/DB_CurrencyRegeneration.h"
#include "data/core/DB_EventBus.h"
#include "data/core/DB_GameSettings.h"
#include "data/core/DB_PlayerProgress.h"
#include "data/core/DB_PlayerSettings.h"
#include "game/boot/PlayerDataSo.h"
#include "game/boot/WalletManager.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/testing/Harness.h"
#include "platform/tabledb/ContentLoader.h"
#include "platform/tabledb/Database.h"

// The constructor works in dependency order: tables, current database, rows, save asset, event
// manager. Later steps look up what earlier ones made, so a new row belongs after the rows it
// refers to. The wallet is left out until a test asks for it.
class SaveFixture : public ::testing::Test {
protected:
    SaveFixture() {
        data::RegisterTables(db);
        // NewEntity is not told which database to use, so the current one has to be set before the
        // first row is made.
        tabledb::Database::SetCurrent(&db);
        Vexa::Game::Managers::BalanceRegeneration::RegisterBalanceRegenerationCalculators();
        DB_PlayerSettings::NewEntity([](DB_PlayerSettings* row) {
            row->Setname("Default");
            row->SetIsSoundOn(true);
            row->SetIsHapticOn(true);
            row->SetIsGameFirstLaunch(true);
        });
        DB_PlayerProgress::NewEntity([](DB_PlayerProgress* row) { row->Setname("Default"); });
        DB_GameSettings::NewEntity([](DB_GameSettings* row) { row->Setname("Default"); });
        DB_CloudSaveSettings::NewEntity([](DB_CloudSaveSettings* row) { row->Setname("Default"); });
        tabledb::ContentLoader::LoadTexts(
            db, {{"EventBus.json", R"({"table": "EventBus", "rows": [{"name": "OnLevelLoad"}]})"}});
        // Currency and balance share one name, and the currency row comes first because the
        // balance points at it. The helpers below find either row by that name.
        for (const char* name : {"Cash", "Diamond", "Water", "Energy"}) {
            DB_Currency* currency = DB_Currency::NewEntity([&](DB_Currency* row) { row->Setname(name); });
            DB_CurrencyBalance::NewEntity([&](DB_CurrencyBalance* row) {
                row->Setname(name);
                row->SetCurrency(currency);
            });
        }
        // This must follow the loop above, because E_Energy() needs the Energy balance row to
        // exist. With 1 per cycle of 30 and a maximum of 5, an empty balance takes 5 cycles, 150
        // in the same time unit, to fill. Setting the last update to now means that no past cycles
        // are owed when a test begins.
        energyRegen = DB_CurrencyRegeneration::NewEntity([](DB_CurrencyRegeneration* row) {
            row->Setname("Energy");
            row->SetBalance(DB_CurrencyBalance::E_Energy());
            row->SetMaxBalance(5);
            row->SetCycleDuration(30.f);
            row->SetAmountPerCycle(1);
            row->SetLastUpdateTime(engine::DateTime::Now());
        });
        // make_shared only constructs the object, so OnEnable is called by hand to do what the
        // engine would do for a loaded asset.
        asset = std::make_shared<Vexa::Core::Data::PlayerDataSo>();
        asset->OnEnable();
        engine::GameObject::Create("EventManager")->AddComponent<Vexa::Core::Managers::EventManager>();
        // Drops what the set-up itself logged, so a test that checks for problems sees just its
        // own lines.
        ClearLog();
    }
    // The database is a member and is destroyed after this body runs. Clearing the current pointer
    // here keeps it from pointing at a dead object.
    ~SaveFixture() override { tabledb::Database::SetCurrent(nullptr); }

    // Called by the test rather than the constructor, so rows or a save file can be prepared
    // before the wallet comes up. A second call creates another wallet and moves the pointer to
    // it.
    Vexa::Game::Managers::WalletManager* MakeWallet() {
        wallet = engine::GameObject::Create("WalletManager")->AddComponent<Vexa::Game::Managers::WalletManager>();
        return wallet;
    }

    static DB_Currency* Currency(const char* name) { return DB_Currency::GetEntity(std::string_view(name)); }
    static DB_CurrencyBalance* Balance(const char* name) {
        return DB_CurrencyBalance::GetEntity(std::string_view(name));
    }
    // Get and Set go straight to the balance row and bypass the wallet. The result of the lookup
    // is used without a check, so the name must be one of the four created above.
    static std::int64_t Get(const char* name) { return Balance(name)->Amount(); }
    static void Set(const char* name, std::int64_t amount) { Balance(name)->SetAmount(amount); }

    std::filesystem::path SavePath() const { return h.dataFolder() / "SaveData.json"; }
    // Binary mode returns the bytes exactly as stored. If the file does not exist, nothing is read
    // and the result is an empty string.
    std::string ReadSave() const {
        std::ifstream in(SavePath(), std::ios::binary);
        std::ostringstream text;
        text << in.rdbuf();
        return text.str();
    }
    // Replaces the whole file with the given bytes, which need not be valid JSON. The stream
    // closes on return, so the content is on disk before the next call.
    void WriteSave(const std::string& bytes) const {
        std::ofstream out(SavePath(), std::ios::binary | std::ios::trunc);
        out << bytes;
    }
    // Files in the data folder whose name starts with prefix.
    std::vector<std::filesystem::path> FilesStartingWith(const std::string& prefix) const {
        std::vector<std::filesystem::path> found;
        // Searching backwards from position 0 can match only at the very start, so "SaveData"
        // finds SaveData.json but not OldSaveData.json. The directory is walked in no fixed order,
        // so callers should not rely on the order of the result.
        for (const auto& entry : std::filesystem::directory_iterator(h.dataFolder()))
            if (entry.path().filename().string().rfind(prefix, 0) == 0) found.push_back(entry.path());
        return found;
    }

    void ClearLog() { log.Clear(); }

    // Members are built from the top down and destroyed from the bottom up. The harness therefore
    // exists before the log, database and asset, and outlives them.
    engine::testing::Harness h;
    engine::testing::LogCapture log;
    tabledb::Database db;
    std::shared_ptr<Vexa::Core::Data::PlayerDataSo> asset;
    DB_CurrencyRegeneration* energyRegen = nullptr;
    Vexa::Game::Managers::WalletManager* wallet = nullptr;
};
