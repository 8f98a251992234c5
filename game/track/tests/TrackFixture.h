// A fresh engine, playing, on a database with one era of one timeline, the progress and
// settings rows, the event bus and the wallet: what the track's level objects read.
#pragma once
#include <gtest/gtest.h>

#include <string>

#include "core/EventManager.h"
#include "data/Tables.h"
#include "data/core/CoreCalculators.h"
#include "data/core/DB_Currency.h"
#include "data/core/DB_EventBus.h"
#include "data/core/DB_CurrencyBalance.h"
#include "data/core/DB_GameSettings.h"
#include "data/core/DB_PlayerProgress.h"
#include "data/core/DB_Timeline.h"
#include "data/core/ProgressCalculators.h"
#include "data/world/DB_Era.h"
#include "data/world/DB_LevelObject.h"
#include "animation/ZelvoPlayer.h"
#include "game/track/FlightParticle.h"
#include "game/boot/WalletManager.h"
#include "platform/engine/Application.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/testing/Harness.h"
#include "platform/tabledb/Database.h"

// Base for tests that need the database and the engine together. The constructor makes the
// database current before it creates a row, and the destructor withdraws it while the member is
// still alive.
class TrackFixture : public ::testing::Test {
protected:
    TrackFixture() {
        engine::Application::SetIsPlaying(true);
        // The tables have to be registered before the first entity is created in them.
        data::RegisterTables(db);
        tabledb::Database::SetCurrent(&db);
        Vexa::Core::Data::RegisterCoreCalculators();
        // The current era is cached in statics, which outlive a single test's database, so they
        // are cleared for the new one.
        Vexa::Game::Components::Player::Progress::CalculatedCurrentEra::ResetStatics();
        // One bus row for each event key, created ahead of the EventManager.
        for (const char* key : {"OnLevelStart", "OnLevelLoad", "OnLevelFinish", "OnEvolverCapacityXPUpdate",
                                "OnEvolverCapacityUpdate", "OnPlayerDamageUpdate", "OnActiveTroopCountChanged"}) {
            tabledb::Table* bus = DB_EventBus::MetaDefault();
            bus->CreateRow({}, nullptr, [bus, key](tabledb::Row* r) {
                bus->NameField()->SetValueRaw(*r, tabledb::Value{std::string(key)});
            });
        }
        engine::GameObject::Create("EventManager")->AddComponent<Vexa::Core::Managers::EventManager>();
        wallet = engine::GameObject::Create("Wallet")->AddComponent<Vexa::Game::Managers::WalletManager>();

        settings = DB_GameSettings::NewEntity([](DB_GameSettings* r) {
            r->Setname("Default");
            r->SetGateVirtualSegmentIncrement(2);
        });
        DB_Timeline* timeline = DB_Timeline::NewEntity([](DB_Timeline* r) { r->Setname("Timeline 1"); });
        era = DB_Era::NewEntity([&](DB_Era* r) {
            r->Setname("Era 1");
            r->SetTimeline(timeline);
        });
        // Only the name is set; the other progress fields keep their defaults.
        progress = DB_PlayerProgress::NewEntity([](DB_PlayerProgress* r) { r->Setname("Default"); });
        // A balance carries the same name as its currency, which lets Balance and the tests look
        // it up by that name. The amounts are left for the tests to set.
        for (const char* name : {"Cash", "Water", "Diamond"}) {
            DB_Currency* currency = DB_Currency::NewEntity([&](DB_Currency* r) { r->Setname(name); });
            DB_CurrencyBalance::NewEntity([&](DB_CurrencyBalance* r) {
                r->Setname(name);
                r->SetCurrency(currency);
            });
        }
    }
    ~TrackFixture() override {
        engine::Application::SetIsPlaying(false);
        // The current database is a global pointer to the db member, which is destroyed right
        // after this body.
        tabledb::Database::SetCurrent(nullptr);
    }

    // Finds the row or creates it, so asking twice for one name gives the same row and no
    // duplicate.
    static DB_LevelObject* LevelObject(const std::string& name) {
        if (DB_LevelObject* row = DB_LevelObject::GetEntity(name)) return row;
        return DB_LevelObject::NewEntity([&](DB_LevelObject* r) { r->Setname(name); });
    }
    // Gives a flight particle template a show animation of that many seconds, played once.
    static void GiveFlight(Vexa::Game::Components::Collectibles::FlightParticle* particle, float seconds) {
        auto* show = engine::GameObject::Create("FbShow", particle->transform())
                         ->AddComponent<Qd::Zelvo::Runtime::ZelvoPlayer>();
        show->SetTimelineDuration(seconds);
        // Playing once gives the show an end after its duration, where a loop would go on.
        show->SetPlayLoopType(Qd::Zelvo::Runtime::ZelvoPlayLoopType::Once);
        particle->fbShow = show;
    }
    // A missing row gives -1 and not 0, so a check for an empty balance cannot pass just because
    // the row is absent.
    static std::int64_t Balance(const char* currency) {
        DB_CurrencyBalance* row = DB_CurrencyBalance::GetEntity(currency);
        return row ? row->Amount() : -1;
    }

    // Declared before db, so the engine is set up first and torn down last.
    engine::testing::Harness h;
    tabledb::Database db;
    Vexa::Game::Managers::WalletManager* wallet = nullptr;
    DB_GameSettings* settings = nullptr;
    DB_Era* era = nullptr;
    DB_PlayerProgress* progress = nullptr;
};
