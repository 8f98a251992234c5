// The event-bus key table: its shipped rows and its read-only class.
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "data/Tables.h"
#include "data/core/DB_EventBus.h"
#include "data/core/DB_Timeline.h"
#include "platform/engine/Debug.h"
#include "platform/tabledb/ContentLoader.h"
#include "platform/tabledb/Database.h"

namespace {

// No setter of name and no NewEntity: the table is read-only content.
template <typename T>
concept HasNameSetter = requires(T* row) {
    // The requires expression only asks whether the call would compile and never runs it, so a
    // class without Setname makes the concept false instead of breaking the build.
    row->Setname(std::string());
};
template <typename T>
concept HasNewEntity = requires {
    T::NewEntity();
};
// Checked while compiling, so a setter or factory added to DB_EventBus stops the build before a
// test can run.
static_assert(!HasNameSetter<DB_EventBus> && !HasNewEntity<DB_EventBus>);
static_assert(HasNameSetter<DB_Timeline> && HasNewEntity<DB_Timeline>, "the checks can see the members");

TEST(EventBusTable, ShipsEveryNamedKeyRow) {
    engine::Debug::SetEchoToStderr(false);
    tabledb::Database db;
    data::RegisterTables(db);
    // The row accessors below take no database argument, so one has to be made current before they
    // are called.
    tabledb::Database::SetCurrent(&db);
    std::ifstream in(std::string(VEXA_CONTENT_DIR) + "/database/EventBus.json");
    std::ostringstream text;
    text << in.rdbuf();
    // A file that cannot be opened leaves the text empty, so a wrong content directory can show up
    // only here or at the row count.
    ASSERT_TRUE(tabledb::ContentLoader::LoadTexts(db, {{"EventBus.json", text.str()}}).empty());

    // Pointers to the accessors rather than their results, so that the loop can call each one
    // twice and compare the rows it gets.
    DB_EventBus* (*const accessors[])() = {
        &DB_EventBus::E_OnGameManagerInitialize,
        &DB_EventBus::E_OnLevelStart,
        &DB_EventBus::E_OnLevelLoad,
        &DB_EventBus::E_OnLevelFinish,
        &DB_EventBus::E_OnLevelComplete,
        &DB_EventBus::E_OnLevelFail,
        &DB_EventBus::E_OnBannerLoad,
        &DB_EventBus::E_OnBannerDestroy,
        &DB_EventBus::E_OnIncrementalStatLevelUp,
        &DB_EventBus::E_OnIncrementalWeaponEvolveLevelUpdate,
        &DB_EventBus::E_OnEvolverCapacityXPUpdate,
        &DB_EventBus::E_OnEvolverCapacityUpdate,
        &DB_EventBus::E_OnWeaponStartCountUpdate,
        &DB_EventBus::E_OnWeaponEvolveLevelUpdate,
        &DB_EventBus::E_OnPlayerDamageUpdate,
        &DB_EventBus::E_OnPlayerFireRateUpdate,
        &DB_EventBus::E_OnPlayerRangeUpdate,
        &DB_EventBus::E_OnPlayerCriticalChanceUpdate,
        &DB_EventBus::E_OnPlayerCriticalMultiplierUpdate,
        &DB_EventBus::E_OnPlayerIncomeUpdate,
        &DB_EventBus::E_OnDPSUpdate,
        &DB_EventBus::E_OnShopOfferStart,
        &DB_EventBus::E_OnShopOfferEnd,
        &DB_EventBus::E_OnInitProgress,
        &DB_EventBus::E_OnActiveTroopCountChanged,
    };
    // 26 is the 25 accessors above plus OnGearSetBonusChanged, which is looked up by name below. A
    // new shipped row changes this number.
    ASSERT_EQ(DB_EventBus::CountEntities(), 26);
    // The bound is the length of the accessor array and has to grow with it.
    for (int i = 0; i < 25; ++i) {
        DB_EventBus* row = accessors[i]();
        ASSERT_NE(row, nullptr) << i;
        EXPECT_EQ(row, accessors[i]()) << "the same row object on every access";
        // Looking the row up by its own name must lead back to it, so a second row with the same
        // name could not stand in for it.
        EXPECT_EQ(DB_EventBus::GetEntity(row->name()), row);
    }
    EXPECT_EQ(DB_EventBus::E_OnLevelLoad()->name(), "OnLevelLoad");
    ASSERT_NE(DB_EventBus::GetEntity("OnGearSetBonusChanged"), nullptr) << "the set-bonus key is shipped by name";
    // Row indices start at 0, so 25 is the last of the 26 rows, right after the 25 that have
    // accessors.
    EXPECT_EQ(DB_EventBus::GetEntity(25), DB_EventBus::GetEntity("OnGearSetBonusChanged"));
    // The database is a local of this test, so the current pointer is cleared before it is
    // destroyed.
    tabledb::Database::SetCurrent(nullptr);
}

}  // namespace
