/*
 * Checks the repairs made to saved player data whose row references are out of date or whose
 * counters are impossible. Migration lists on the manager name rows by text keys, which are parsed
 * to row ids and then applied to purchase and tutorial rows. The full run is static: it looks for
 * the manager in the scene, repairs the gear counters and saves if it was asked to and something
 * changed. The fixture counts completed saves, so a repair in memory can be told from one that was
 * written.
 */
#include "data/gear/DB_PlayerGearSettings.h"
#include "data/shop/DB_ShopItem.h"
#include "data/shop/DB_ShopPurchasedItems.h"
#include "data/world/DB_Tutorial.h"
#include "game/boot/MigrationManager.h"
#include "game/boot/tests/SaveFixture.h"

namespace {

using Vexa::Core::Data::PlayerDataSo;
using Vexa::Game::Managers::MigrationManager;

class MigrationManagerTest : public SaveFixture {
protected:
    MigrationManagerTest() {
        manager = engine::GameObject::Create("MigrationManager")->AddComponent<MigrationManager>();
        gear = DB_PlayerGearSettings::NewEntity([](DB_PlayerGearSettings* row) { row->Setname("Default"); });
        PlayerDataSo::SaveCompleted().Subscribe([this] { ++saves; });
    }
    DB_ShopPurchasedItems* Purchase(const tabledb::RowId& storedItem) {
        DB_ShopPurchasedItems* row = DB_ShopPurchasedItems::NewEntity();
        // The raw stored value accepts an id with no matching shop item, which is how a purchase
        // is made an orphan here.
        DB_ShopPurchasedItems::_Item()->SetRawStoredValue(*row, storedItem);
        return row;
    }
    static tabledb::RowId Stored(DB_ShopPurchasedItems* row) {
        return DB_ShopPurchasedItems::_Item()->GetRawStoredValue(*row);
    }

    MigrationManager* manager = nullptr;
    DB_PlayerGearSettings* gear = nullptr;
    int saves = 0;
};

TEST(MigrationRowKey, ParsesBothFormsAndRejectsTheRest) {
    struct Case {
        const char* text;
        bool ok;
        tabledb::RowId id;
    };
    // The halves are 81985529216486895 and 18364758544493064720 in decimal, so the 32 hex digits
    // and the underscore form below name the same row.
    const tabledb::RowId sample{0x0123456789abcdefull, 0xfedcba9876543210ull};
    const std::vector<Case> cases{
        {"0123456789abcdeffedcba9876543210", true, sample},
        {"  0123456789abcdeffedcba9876543210 ", true, sample},
        {"81985529216486895_18364758544493064720", true, sample},
        {" 81985529216486895 _ 18364758544493064720 ", true, sample},
        {"1_2", true, {1, 2}},
        {"1_2_3", false, {}},
        {"-1_2", false, {}},
        {"1_-2", false, {}},
        {"1_", false, {}},
        {"_2", false, {}},
        {"18446744073709551616_1", false, {}},  // beyond 64 bits
        {"hello", false, {}},
        {"", false, {}},
        {"   ", false, {}},
    };
    for (const Case& c : cases) {
        // The id starts as 9, 9 so that a rejected key is seen to reset the output to an empty id,
        // not just leave it alone.
        tabledb::RowId id{9, 9};
        EXPECT_EQ(MigrationManager::TryParseRowKey(c.text, id), c.ok) << "'" << c.text << "'";
        EXPECT_EQ(id, c.id) << "'" << c.text << "'";
    }
    // Keys are written in the decimal form, whichever form they were read from.
    EXPECT_EQ(MigrationManager::ToIdKey(sample), "81985529216486895_18364758544493064720");
}

TEST_F(MigrationManagerTest, OrphanedPurchasesFollowTheFirstMatchingEntry) {
    DB_ShopItem* replacement = DB_ShopItem::NewEntity(tabledb::RowId{7, 8});
    replacement->Setname("NewPack");
    DB_ShopItem* live = DB_ShopItem::NewEntity(tabledb::RowId{5, 5});
    DB_ShopPurchasedItems* resolved = Purchase(live->Id());
    DB_ShopPurchasedItems* known = Purchase({1, 2});
    DB_ShopPurchasedItems* unknown = Purchase({3, 4});
    DB_ShopPurchasedItems* badTarget = Purchase({6, 6});
    // The first two entries have old keys that cannot be used and must not stop the later ones.
    // Old id 1_2 is listed twice and the first entry wins, so its purchase goes to 7_8 and not
    // 5_5. The last entry points at a row that does not exist.
    manager->shopItemMigrations = {
        {"empty old", "", "7_8"}, {"bad old", "nonsense", "7_8"}, {"first", "1_2", "7_8"},
        {"second", "1_2", "5_5"}, {"missing", "6_6", "99_99"},
    };
    EXPECT_TRUE(manager->MigrateOrphanedShopPurchasedItems());
    EXPECT_EQ(known->Item(), replacement);
    EXPECT_EQ(resolved->Item(), live);
    // A purchase that cannot be migrated keeps its old id, so an entry added later can still match
    // it.
    EXPECT_EQ(Stored(unknown), (tabledb::RowId{3, 4}));
    EXPECT_EQ(Stored(badTarget), (tabledb::RowId{6, 6}));
    EXPECT_TRUE(
        log.HasLine("[MigrationManager] Migrated orphaned purchase record: old ID '1_2' -> new ShopItem 'NewPack'"));
    const auto problems = log.Problems();
    ASSERT_EQ(problems.size(), 2u);
    EXPECT_EQ(problems[0].rfind("[MigrationManager] Orphaned ShopPurchasedItems found with old ID '3_4'", 0), 0u);
    EXPECT_EQ(problems[1],
              "[MigrationManager] ShopItem not found for NewRowKey '99_99' - migration skipped for old ID '6_6'");
    // A second run finds only what is still orphaned, and changes nothing.
    ClearLog();
    // The return value tells whether a row changed, not whether orphans remain: the two left over
    // warn again on each run.
    EXPECT_FALSE(manager->MigrateOrphanedShopPurchasedItems());
    EXPECT_EQ(log.Problems().size(), 2u);
}

TEST_F(MigrationManagerTest, TutorialPermanenceCarriesOverToTheNewRow) {
    DB_Tutorial* already = DB_Tutorial::NewEntity(tabledb::RowId{1, 1});
    already->SetisPermanent(true);
    DB_Tutorial* target = DB_Tutorial::NewEntity(tabledb::RowId{2, 2});
    DB_Tutorial* notPermanentBefore = DB_Tutorial::NewEntity(tabledb::RowId{3, 3});
    // Three entries pass quietly without a change: the row already permanent, the tutorial that
    // was not permanent before, and the entry with no key. Only a malformed key and a missing row
    // are reported.
    manager->tutorialPermanentMigrations = {
        {"already", "", "1_1", true}, {"target", "", "2_2", true},  {"was not permanent", "", "3_3", false},
        {"no key", "", "", true},     {"bad key", "", "x_y", true}, {"missing", "", "9_9", true},
    };
    EXPECT_TRUE(manager->MigrateTutorialPermanentState());
    EXPECT_TRUE(target->isPermanent());
    EXPECT_FALSE(notPermanentBefore->isPermanent());
    EXPECT_EQ(log.Problems(),
              (std::vector<std::string>{
                  "[MigrationManager] Invalid NewRowKey format 'x_y' for tutorial 'bad key' - migration skipped",
                  "[MigrationManager] Tutorial not found for NewRowKey '9_9' (TutorialName: 'missing') - migration "
                  "skipped"}));
    // The one row that needed the flag now has it, so a repeated run reports no change.
    EXPECT_FALSE(manager->MigrateTutorialPermanentState());
}

TEST_F(MigrationManagerTest, RunSavesOnlyWhenSomethingChangedAndPersisting) {
    struct Case {
        const char* what;
        int rare, epic;
        bool persist;
        int saves;
        int rareAfter, epicAfter;
    };
    // Each negative counter becomes 0 on its own and the other stays: -1 and 3 become 0 and 3. The
    // last case repairs both in memory but completes no save and logs no completion line.
    const std::vector<Case> cases{
        {"nothing to repair", 2, 0, true, 0, 2, 0},
        {"negative rare counter", -1, 3, true, 1, 0, 3},
        {"negative epic counter", 1, -4, true, 1, 1, 0},
        {"repair without saving", -1, -1, false, 0, 0, 0},
    };
    for (const Case& c : cases) {
        gear->SetRareChestOpenCount(c.rare);
        gear->SetEpicChestOpenCount(c.epic);
        saves = 0;
        ClearLog();
        MigrationManager::RunMigrationsInternal(c.persist);
        EXPECT_EQ(saves, c.saves) << c.what;
        EXPECT_EQ(log.HasLine("[MigrationManager] Migrations completed - save file updated"), c.saves > 0) << c.what;
        EXPECT_EQ(gear->RareChestOpenCount(), c.rareAfter) << c.what;
        EXPECT_EQ(gear->EpicChestOpenCount(), c.epicAfter) << c.what;
    }
}

TEST_F(MigrationManagerTest, MissingComponentSkipsEverything) {
    gear->SetRareChestOpenCount(-1);
    // The manager must be gone before the run looks for it. The counter still at -1 afterwards
    // shows that the gear repair was skipped as well.
    engine::DestroyImmediate(manager->gameObject());
    MigrationManager::RunMigrations();
    EXPECT_TRUE(log.HasLine("[MigrationManager] MigrationManager not found in scene - skipping migrations"));
    EXPECT_EQ(gear->RareChestOpenCount(), -1);
    EXPECT_EQ(saves, 0);
}

}  // namespace
