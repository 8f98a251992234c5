// One save write (image, temporary file, flush, rename) over a database holding every table,
// with a few dozen balances and regeneration rows as player state.
#include <benchmark/benchmark.h>

#include <string>

#include "data/Tables.h"
#include "data/core/DB_Currency.h"
#include "data/core/DB_CurrencyBalance.h"
#include "data/core/DB_CurrencyRegeneration.h"
#include "game/boot/PlayerDataSo.h"
#include "platform/engine/Debug.h"
#include "platform/engine/testing/Harness.h"
#include "platform/tabledb/Database.h"

namespace {

// Registers every table but fills three: 32 currencies, each with one balance pointing to it and
// one regeneration row pointing to that balance.
void BM_SaveToFile(benchmark::State& state) {
    engine::Debug::SetEchoToStderr(false);
    engine::testing::Harness harness;
    tabledb::Database db;
    data::RegisterTables(db);
    // NewEntity is given no database, so this one must be current before the rows are made.
    tabledb::Database::SetCurrent(&db);
    for (int i = 0; i < 32; ++i) {
        DB_Currency* currency =
            DB_Currency::NewEntity([&](DB_Currency* row) { row->Setname("C" + std::to_string(i)); });
        DB_CurrencyBalance* balance = DB_CurrencyBalance::NewEntity([&](DB_CurrencyBalance* row) {
            row->Setname("C" + std::to_string(i));
            row->SetCurrency(currency);
            row->SetAmount(1000LL * i);
        });
        DB_CurrencyRegeneration::NewEntity([&](DB_CurrencyRegeneration* row) { row->SetBalance(balance); });
    }
    std::int64_t written = 0;
    for (auto _ : state) {
        // The amount runs 0, 1, 2 and so on, so successive saves do not hold the same balance.
        DB_CurrencyBalance::GetEntity(0)->SetAmount(written);
        benchmark::DoNotOptimize(Vexa::Core::Data::PlayerDataSo::SaveToFile());
        ++written;
    }
    // The image is sized once, after the loop, and that size stands for every write.
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations()) *
                            static_cast<std::int64_t>(Vexa::Core::Data::PlayerDataSo::GetSaveBytes().size()));
    // The database is a local, so the global pointer is cleared before it is destroyed.
    tabledb::Database::SetCurrent(nullptr);
}
// CPU time is taken for the whole process, so work on other threads would count; waiting for the
// disk shows only in wall time.
BENCHMARK(BM_SaveToFile)->Unit(benchmark::kMicrosecond)->MeasureProcessCPUTime();

}  // namespace

BENCHMARK_MAIN();
