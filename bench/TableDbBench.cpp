// Table database costs: a stored field's getter (a plain member read), a named-row lookup, and
// save / merge of 5,000 player-state rows.
#include <benchmark/benchmark.h>

#include <memory>
#include <string>

#include "data/Tables.h"
#include "data/core/DB_EventBus.h"
#include "data/core/DB_PlayerProgress.h"
#include "data/gear/DB_Gear.h"
#include "data/gear/DB_PlayerGearInventory.h"
#include "platform/engine/Debug.h"
#include "platform/tabledb/Database.h"
#include "platform/tabledb/SaveData.h"

namespace {

// The game's tables with a player-progress row and the event-bus keys.
struct GameTables {
    GameTables() {
        engine::Debug::SetEchoToStderr(false);
        data::RegisterTables(db);
        tabledb::Database::SetCurrent(&db);
        DB_PlayerProgress::NewEntity([](DB_PlayerProgress* p) {
            p->Setname("Default");
            p->SetCurrentEraIndex(2);
        });
        // EventBus has no NewEntity: its rows are content, so they are made as the loader does.
        tabledb::Table* keys = DB_EventBus::MetaDefault();
        for (int i = 0; i < 25; ++i) {
            tabledb::Row* row = keys->CreateRow();
            keys->NameField()->SetValueRaw(
                *row, tabledb::Value{i == 24 ? std::string("OnActiveTroopCountChanged") : "Key" + std::to_string(i)});
        }
    }
    ~GameTables() { tabledb::Database::SetCurrent(nullptr); }
    tabledb::Database db;
};

void BM_StoredFieldGetter(benchmark::State& state) {
    GameTables tables;
    DB_PlayerProgress* progress = DB_PlayerProgress::E_Default();
    for (auto _ : state) {
        benchmark::DoNotOptimize(progress);
        benchmark::DoNotOptimize(progress->CurrentEraIndex());
    }
    state.SetLabel("ns per read = time per iteration");
}
BENCHMARK(BM_StoredFieldGetter);

void BM_E_DefaultByName(benchmark::State& state) {
    GameTables tables;
    for (auto _ : state) benchmark::DoNotOptimize(DB_PlayerProgress::E_Default());
}
BENCHMARK(BM_E_DefaultByName);

// The last of 25 rows: the lookup walks the table.
void BM_NamedRowLastOf25(benchmark::State& state) {
    GameTables tables;
    for (auto _ : state) benchmark::DoNotOptimize(DB_EventBus::E_OnActiveTroopCountChanged());
}
BENCHMARK(BM_NamedRowLastOf25);

// 5,000 rows of player state created at run time, as a large gear inventory.
struct SaveTables {
    SaveTables() {
        engine::Debug::SetEchoToStderr(false);
        tabledb::RowId::SeedRandom(1);
        db = std::make_unique<tabledb::Database>();
        data::RegisterTables(*db);
        tabledb::Database::SetCurrent(db.get());
        DB_Gear* gear = DB_Gear::NewEntity([](DB_Gear* g) { g->Setname("Helmet"); });
        for (int i = 0; i < 5000; ++i)
            DB_PlayerGearInventory::NewEntity([&](DB_PlayerGearInventory* row) {
                row->Setname("Gear " + std::to_string(i));
                row->SetGear(gear);
                row->SetRarity(static_cast<eGearRarity>(i % 3));
                row->SetDuplicateCount(i);
                row->SetIsEquipped(i % 7 == 0);
            });
    }
    ~SaveTables() {
        db.reset();
        tabledb::Database::SetCurrent(nullptr);
    }
    std::unique_ptr<tabledb::Database> db;
};

void BM_Save5000Rows(benchmark::State& state) {
    SaveTables tables;
    std::size_t bytes = 0;
    for (auto _ : state) {
        std::string saved = tabledb::SaveData::Write(*tables.db);
        bytes = saved.size();
        benchmark::DoNotOptimize(saved);
    }
    state.counters["bytes"] = static_cast<double>(bytes);
}
BENCHMARK(BM_Save5000Rows)->Unit(benchmark::kMillisecond);

void BM_Merge5000Rows(benchmark::State& state) {
    SaveTables tables;
    const std::string saved = tabledb::SaveData::Write(*tables.db);
    for (auto _ : state) tabledb::SaveData::Merge(*tables.db, saved);
}
BENCHMARK(BM_Merge5000Rows)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
