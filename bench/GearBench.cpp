// Opening 10,000 chests (each gear grant saves, as in the game) and the quick merge of an
// inventory holding every gear item at every rarity below the top with enough copies to chain.
#include <benchmark/benchmark.h>

#include "core/EventManager.h"
#include "data/core/DB_Currency.h"
#include "data/gear/DB_Gear.h"
#include "data/gear/DB_GearChest.h"
#include "data/gear/DB_GearSet.h"
#include "data/gear/DB_PlayerGearInventory.h"
#include "game/testing/ShippedDatabase.h"
#include "game/boot/WalletManager.h"
#include "game/meta/gear/GearManager.h"
#include "platform/engine/Application.h"
#include "platform/engine/Debug.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/testing/Harness.h"

namespace {

using Vexa::Game::Managers::GearManager;

// Members are built in declaration order before the constructor body runs, so the harness exists
// before the database and both before any manager is added. They go in reverse order, after the
// destructor body.
struct GearWorld {
    GearWorld() {
        engine::Debug::SetEchoToStderr(false);
        engine::Application::SetIsPlaying(true);
        engine::GameObject::Create("EventManager")->AddComponent<Vexa::Core::Managers::EventManager>();
        engine::GameObject::Create("WalletManager")->AddComponent<Vexa::Game::Managers::WalletManager>();
        // Changes the loaded rows, so no gear set is tied to an era while the benchmarks run.
        DB_GearSet::ForEachEntity([](DB_GearSet* row) { row->SetUnlockEra(nullptr); });
        gear = GearManager::GetOrCreate();
    }
    ~GearWorld() { engine::Application::SetIsPlaying(false); }
    // Deletes row 0 until the count reaches zero, so an empty inventory is left as it is. It
    // touches only the table, hence static.
    static void ClearInventory() {
        while (DB_PlayerGearInventory::CountEntities() > 0)
            DB_PlayerGearInventory::MetaDefault()->DeleteRow(DB_PlayerGearInventory::GetEntity(0));
    }
    engine::testing::Harness harness;
    Vexa::Data::Testing::ShippedDatabase shipped;
    // Not owned here: the destructor leaves it alone.
    GearManager* gear = nullptr;
};

void BM_OpenTenThousandChests(benchmark::State& state) {
    GearWorld world;
    // Looked up after world is built, since world holds the database.
    DB_GearChest* chest = DB_GearChest::GetEntity(std::string_view("Rare Chest"));
    for (auto _ : state) {
        state.PauseTiming();
        GearWorld::ClearInventory();
        state.ResumeTiming();
        // One call opens the whole batch, so the time reported is for 10,000 chests: 2,000 ms
        // would mean 0.2 ms a chest.
        benchmark::DoNotOptimize(world.gear->OpenChest(chest, 10'000, "Shop", "Shop", nullptr));
    }
    state.SetItemsProcessed(state.iterations() * 10'000);
}
BENCHMARK(BM_OpenTenThousandChests)->Unit(benchmark::kMillisecond)->Iterations(1);

void BM_QuickMergeFullInventory(benchmark::State& state) {
    GearWorld world;
    for (auto _ : state) {
        state.PauseTiming();
        GearWorld::ClearInventory();
        // Refilled for each iteration, as merging changes the stock, and kept outside the timing
        // because the grants are work of their own. The loop stops before Mythic, so every piece
        // gets nine copies at each lower rarity and none at the top.
        DB_Gear::ForEachEntity([&](DB_Gear* piece) {
            for (int r = 0; r < static_cast<int>(eGearRarity::Mythic); ++r)
                world.gear->GrantGear(piece, static_cast<eGearRarity>(r), 9);
        });
        state.ResumeTiming();
        benchmark::DoNotOptimize(world.gear->TryQuickMergeAll());
    }
}
BENCHMARK(BM_QuickMergeFullInventory)->Unit(benchmark::kMillisecond)->Iterations(1);

}  // namespace

BENCHMARK_MAIN();
