// The generated row classes over the fixture schema: lookups, fields, relations, lists, named
// rows, creation, notifications and the class caches.
#include <gtest/gtest.h>

#include "FixtureDb.h"
#include "platform/engine/testing/LogCapture.h"
#include "fixture/CodeGenRuntimeInitializer.h"
#include "fixture/core/DB_Coin.h"
#include "fixture/core/DB_Hero.h"
#include "fixture/core/DB_HeroItem.h"
#include "fixture/core/DB_Offer.h"
#include "platform/tabledb/Calculators.h"
#include "platform/tabledb/Fields.h"

namespace {

using tabledb::RowId;

// Counts value changes and added rows for as long as it lives. The callbacks capture this, so an
// object must stay where it was built, and it must be destroyed before the database whose events
// it refers to. Declaring it after the FixtureDb gives that order.
struct ChangeCounter {
    explicit ChangeCounter(tabledb::Database& db) : events(db.Events()) {
        valueId = events.ValueChanged.Subscribe([this](const tabledb::ValueChange& c) {
            ++values;
            // Remembers the last field only, so a test reads it right after the one write it
            // checks.
            lastField = c.field->Name();
        });
        addedId = events.RowAdded.Subscribe([this](tabledb::Row*) { ++added; });
    }
    ~ChangeCounter() {
        events.ValueChanged.Unsubscribe(valueId);
        events.RowAdded.Unsubscribe(addedId);
    }
    tabledb::ChangeEvents& events;
    engine::Subscription valueId, addedId;
    int values = 0, added = 0;
    std::string lastField;
};

TEST(GeneratedTable, ContentValuesReadBackTyped) {
    FixtureDb f;
    ASSERT_TRUE(f.problems.empty()) << f.problems.front().ToString();
    DB_Hero* hero = DB_Hero::E_Default();
    ASSERT_NE(hero, nullptr);
    EXPECT_EQ(hero->Level(), 3);
    // Too large for 32 bits, so the value must stay 64 bits wide from the content to the getter.
    EXPECT_EQ(hero->Gold(), 9000000000LL);
    EXPECT_FLOAT_EQ(hero->Power(), 1.5f);
    EXPECT_TRUE(hero->Alive());
    // The kind is checked separately from the moment, so a value with the right clock time but the
    // wrong kind is caught.
    EXPECT_EQ(hero->LastSeen().Kind(), engine::DateTimeKind::Utc);
    EXPECT_EQ(hero->LastSeen(), engine::DateTime(2025, 1, 31, 8, 0, 0, engine::DateTimeKind::Utc));
    EXPECT_EQ(hero->Title(), "Sir");
    // The text looks like JSON but comes back as a plain string, character for character.
    EXPECT_EQ(hero->Notes(), "{\"a\":1}");
    EXPECT_EQ(hero->Tint(), glm::vec4(1, 0.5f, 0, 1));
    EXPECT_EQ(hero->Offset(), glm::vec2(2, -1));
    EXPECT_EQ(hero->Steps(), (std::vector<std::int32_t>{1, 2, 3}));
    EXPECT_EQ(hero->Class(), eHeroClass::Mage);
    EXPECT_EQ(hero->Best(), DB_Coin::E_Cash());
    // Loot is read through the view type DB_ViewLoot, so the coin is converted to that base before
    // the pointers are compared.
    EXPECT_EQ(hero->Loot(), static_cast<DB_ViewLoot*>(DB_Coin::GetEntity("Gem")));
    EXPECT_EQ(hero->Loot()->name(), "Gem");
    EXPECT_EQ(DB_Hero::CountEntities(), 6);
    EXPECT_EQ(std::string(DB_Hero::__Names::Meta), "Hero");
    EXPECT_EQ(DB_Hero::MetaDefault()->Id(), RowId(0x49b78c4b595a9698ull, 0xec30a65d24691e9aull));
}

TEST(GeneratedTable, RowLookups) {
    FixtureDb f;
    EXPECT_THROW(DB_Hero::GetEntity(-1), tabledb::IndexOutOfRangeException);
    // The count is the first index out of range: with 6 rows, 0 to 5 are valid.
    EXPECT_THROW(DB_Hero::GetEntity(DB_Hero::CountEntities()), tabledb::IndexOutOfRangeException);
    EXPECT_EQ(DB_Hero::GetEntity(""), nullptr) << "a row with an empty name exists but is never found by name";
    DB_Hero* twin = DB_Hero::GetEntity("Twin");
    ASSERT_NE(twin, nullptr);
    EXPECT_EQ(twin->RowIndex(), 3) << "duplicate names resolve to the lower index";
    EXPECT_EQ(twin->Level(), 10);
    EXPECT_EQ(DB_Hero::GetEntity(twin->Id()), twin);
    EXPECT_EQ(DB_Hero::GetEntity(RowId(1, 1)), nullptr);
    EXPECT_EQ(DB_Hero::GetEntity("twin"), nullptr) << "names compare case-sensitively";
    EXPECT_EQ(DB_Hero::E_CritDamage()->name(), "Crit Damage");
    EXPECT_EQ(DB_Hero::E_11Offer()->Id(), RowId(1, 2)) << "the schema states this row's id";
    EXPECT_EQ(DB_Offer::E_Default()->name(), "Starter") << "firstRowDefault answers row 0, not the row named Default";

    EXPECT_EQ(DB_Hero::FindEntity()->RowIndex(), 0);
    // Gives the first match in table order, not the highest level: 20 is returned although a row
    // with 99 passes the filter too.
    EXPECT_EQ(DB_Hero::FindEntity([](DB_Hero* h) { return h->Level() > 15; })->Level(), 20);
    // Four rows reach level 3, namely those with 3, 10, 20 and 99; the comparison sorts from high
    // to low, which puts 99 in front.
    auto sorted = DB_Hero::FindEntities([](DB_Hero* h) { return h->Level() >= 3; },
                                        [](DB_Hero* a, DB_Hero* b) { return a->Level() > b->Level(); });
    ASSERT_EQ(sorted.size(), 4u);
    EXPECT_EQ(sorted.front()->Level(), 99);
    // Starts with two entries, so a fill that only appended would end with 8 instead of 6.
    std::vector<DB_Hero*> reused{nullptr, nullptr};
    EXPECT_EQ(DB_Hero::FindEntities({}, reused).size(), 6u) << "the given list is cleared first";
    int visited = 0;
    DB_Hero::ForEachEntity([&](DB_Hero*) { ++visited; }, [](DB_Hero* h) { return h->name() == "Twin"; });
    // Both rows named Twin are visited, while the lookup by name above stops at the first.
    EXPECT_EQ(visited, 2);
}

TEST(GeneratedTable, EmptyTable) {
    // The tables are registered but hold no rows, so lookups answer none; a missing table, tested
    // next, makes some of them throw instead.
    FixtureDb f(false);
    EXPECT_EQ(DB_Hero::FindEntity(), nullptr);
    EXPECT_EQ(DB_Hero::E_Default(), nullptr);
    EXPECT_EQ(DB_Offer::E_Default(), nullptr);
    EXPECT_TRUE(DB_Hero::FindEntities().empty());
}

TEST(GeneratedTable, MetaDefaultRetriesAfterTheTableAppears) {
    engine::testing::LogCapture log;
    // Built by hand rather than with FixtureDb, which registers the tables at once and so could
    // not show the state before they exist.
    tabledb::Database db;
    tabledb::Database::SetCurrent(&db);
    EXPECT_EQ(DB_Hero::MetaDefault(), nullptr) << "a database without the table answers none";
    EXPECT_TRUE(log.ErrorMentions("no table"));
    // MetaDefault answers none for a missing table, but calls that need the table's rows throw.
    EXPECT_THROW(DB_Hero::CountEntities(), tabledb::NullReferenceException);
    EXPECT_THROW(DB_Hero::E_Default(), tabledb::NullReferenceException);
    fixture::RegisterTables(db);
    ASSERT_NE(DB_Hero::MetaDefault(), nullptr) << "the miss was not cached";
    EXPECT_EQ(DB_Hero::MetaDefault(), db.FindTableByName("Hero"));
    // The database is a local, so the current pointer is cleared before the object goes out of
    // scope.
    tabledb::Database::SetCurrent(nullptr);
}

TEST(GeneratedTable, RelationResolveSetAndRawStore) {
    FixtureDb f;
    DB_Hero* crit = DB_Hero::E_CritDamage();
    EXPECT_EQ(crit->Best(), nullptr) << "an empty id reads none";

    DB_Coin* gem = DB_Coin::GetEntity("Gem");
    crit->SetBest(gem);
    EXPECT_EQ(crit->Best(), gem);
    // The set row is cached: it is returned without a lookup even after it left its table.
    DB_Coin::MetaDefault()->DeleteRow(gem);
    // The deleted row is gone from the id lookup, but its object is still owned by the table,
    // which keeps the cached pointer usable.
    EXPECT_EQ(DB_Coin::GetEntity(gem->Id()), nullptr);
    EXPECT_EQ(crit->Best(), gem);

    // A raw store makes the next read resolve again.
    DB_Hero::_Best()->SetRawStoredValue(*crit, DB_Coin::E_Cash()->Id());
    EXPECT_EQ(crit->Best(), DB_Coin::E_Cash());
    // Stores the id of the deleted coin, so a read that truly resolves again must find nothing.
    DB_Hero::_Best()->SetValueRaw(*crit, tabledb::Value{gem->Id()});
    EXPECT_EQ(crit->Best(), nullptr) << "the deleted row no longer resolves";

    crit->SetBest(nullptr);
    // Setting none stores the empty id, the same state that reads as none at the top of this test.
    EXPECT_TRUE(DB_Hero::_Best()->GetRawStoredValue(*crit).IsEmpty());

    // A relation whose target table has no schema keeps its stored id.
    DB_Hero::_Guild()->SetRawStoredValue(*crit, RowId(7, 7));
    EXPECT_EQ(DB_Hero::_Guild()->GetRawStoredValue(*crit), RowId(7, 7));
    // Resolving fails while the stored id stays readable: the two do not depend on each other.
    EXPECT_EQ(DB_Hero::_Guild()->Resolve(RowId(7, 7)), nullptr);
}

TEST(GeneratedTable, SettingTheCurrentValueNotifiesNothing) {
    FixtureDb f;
    DB_Hero* hero = DB_Hero::E_Default();
    ChangeCounter changes(*f.db);
    // For each field, one write that equals the current value and one that differs. The cases
    // share one hero, but each writes a different field, so an earlier case does not spoil the
    // starting value of a later one.
    struct Case {
        const char* field;
        std::function<void()> same;
        std::function<void()> differ;
    } cases[] = {
        {"Level", [&] { hero->SetLevel(3); }, [&] { hero->SetLevel(4); }},
        {"name", [&] { hero->Setname("Default"); }, [&] { hero->Setname("Boss"); }},
        {"Tint",
         [&] {
             hero->SetTint({1, 0.5f, 0, 1});
         },
         [&] {
             hero->SetTint({0, 0, 0, 1});
         }},
        {"Steps",
         [&] {
             hero->SetSteps({1, 2, 3});
         },
         [&] { hero->SetSteps({}); }},
        {"Class", [&] { hero->SetClass(eHeroClass::Mage); }, [&] { hero->SetClass(eHeroClass::Archer); }},
        {"Best", [&] { hero->SetBest(DB_Coin::E_Cash()); }, [&] { hero->SetBest(nullptr); }},
        {"Loot", [&] { hero->SetLoot(hero->Loot()); }, [&] { hero->SetLoot(DB_Coin::E_Cash()); }},
        {"LastSeen", [&] { hero->SetLastSeen(hero->LastSeen()); },
         [&] { hero->SetLastSeen(engine::DateTime(hero->LastSeen().Ticks(), engine::DateTimeKind::Local)); }},
    };
    // The same value must leave the counter alone, then the different one must raise it by exactly
    // 1 and report the field. In the LastSeen case the ticks stay equal and only the kind changes,
    // which still counts as a change.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.field);
        const int before = changes.values;
        c.same();
        EXPECT_EQ(changes.values, before);
        c.differ();
        EXPECT_EQ(changes.values, before + 1);
        EXPECT_EQ(changes.lastField, c.field);
    }
    EXPECT_EQ(hero->Loot(), static_cast<DB_ViewLoot*>(DB_Coin::E_Cash()));

    // With events off the write is stored but not announced, so the total stays at one change per
    // case.
    f.db->Events().SetEnabled(false);
    hero->SetLevel(100);
    EXPECT_EQ(hero->Level(), 100);
    EXPECT_EQ(changes.values, static_cast<int>(std::size(cases)));
}

TEST(GeneratedTable, InboundAndNestedLists) {
    FixtureDb f;
    DB_Coin* cash = DB_Coin::E_Cash();
    DB_Coin* gem = DB_Coin::GetEntity("Gem");
    auto pointing = cash->RelatedHeroListUsingBestRelation();
    // The inbound getter returns an optional: a row nothing points at gives no list at all, while
    // the fill form gives an empty one.
    ASSERT_TRUE(pointing.has_value());
    EXPECT_EQ(*pointing, std::vector<DB_Hero*>{DB_Hero::E_Default()});
    EXPECT_FALSE(gem->RelatedHeroListUsingBestRelation().has_value()) << "no pointing rows is none";
    // Holds a row beforehand to show that the fill form clears what it is given.
    std::vector<DB_Hero*> list{DB_Hero::E_Default()};
    EXPECT_TRUE(gem->FillRelatedHeroListUsingBestRelation(list).empty()) << "the fill form gives an empty list";
    EXPECT_EQ(gem->RelatedHeroListUsingLootRelation().value(), std::vector<DB_Hero*>{DB_Hero::E_Default()});
    EXPECT_EQ(gem->RelatedHeroItemListUsingCoinRelation()->front()->name(), "Sword");

    // The inbound list follows writes, in table order.
    DB_Hero::GetEntity(4)->SetBest(cash);
    // Row 4 was written before row 2, so the expected 0, 2, 4 can come only from table order and
    // not from the order of the writes.
    DB_Hero::GetEntity(2)->SetBest(cash);
    std::vector<int> order;
    // Kept in a variable because looping directly over the value of a temporary optional would
    // read a list that is already destroyed.
    const auto now = cash->RelatedHeroListUsingBestRelation();
    for (DB_Hero* h : now.value()) order.push_back(h->RowIndex());
    EXPECT_EQ(order, (std::vector<int>{0, 2, 4}));

    DB_Hero* hero = DB_Hero::E_Default();
    auto items = hero->Items();
    // The nested list holds only the items whose Holder is this hero, not the whole item table.
    ASSERT_EQ(items.size(), 2u);
    EXPECT_EQ(items[0]->name(), "Sword");
    EXPECT_EQ(items[1]->name(), "Shield");
    EXPECT_EQ(items[0]->Holder(), hero);
    EXPECT_TRUE(DB_Hero::E_CritDamage()->Items().empty()) << "no children is an empty list";
    // The name finds the first Twin, so this is the item list of row 3.
    EXPECT_EQ(DB_Hero::GetEntity("Twin")->Items().size(), 1u);
}

TEST(GeneratedTable, NewEntityForms) {
    FixtureDb f;
    engine::testing::LogCapture log;
    ChangeCounter changes(*f.db);
    const int count = DB_Hero::CountEntities();

    DB_Hero* plain = DB_Hero::NewEntity();
    // A new row goes to the end, so its index equals the count taken before.
    EXPECT_EQ(plain->RowIndex(), count);
    EXPECT_FALSE(plain->Id().IsEmpty());
    EXPECT_TRUE(plain->CreatedAtRunTime());
    EXPECT_EQ(DB_Hero::NewEntity(RowId(5, 5))->Id(), RowId(5, 5));
    // The refused row must not be counted either, as the totals below confirm.
    EXPECT_THROW(DB_Hero::NewEntity(RowId(5, 5)), tabledb::DuplicateRowIdException);

    DB_Hero* quiet = DB_Hero::NewEntity([](DB_Hero* h) {
        h->Setname("Quiet");
        h->SetLevel(7);
    });
    EXPECT_EQ(changes.values, 0) << "values set in the callback notify nothing";
    // One each for the plain row, the row with id 5, 5 and the quiet one; the duplicate failed
    // before it was announced.
    EXPECT_EQ(changes.added, 3);
    EXPECT_EQ(quiet->Level(), 7);
    // Notifications were off during the callback and must be on again afterwards.
    EXPECT_TRUE(f.db->Events().Enabled());

    DB_Hero* failed = DB_Hero::NewEntity([](DB_Hero* h) {
        // Set before the throw and expected to remain: a failing callback undoes nothing.
        h->SetLevel(8);
        throw std::runtime_error("boom");
    });
    ASSERT_NE(failed, nullptr);
    EXPECT_EQ(failed->Level(), 8);
    // The plain row, the one with a given id, the quiet one and this one make 4.
    EXPECT_EQ(DB_Hero::CountEntities(), count + 4) << "a throwing callback does not stop the creation";
    EXPECT_TRUE(log.ErrorMentions("boom"));

    DB_Hero* owner = DB_Hero::E_CritDamage();
    // The owner is given at creation, so the item appears in the owner's list without Holder being
    // set by hand.
    DB_HeroItem* item = DB_HeroItem::NewEntity(owner, [](DB_HeroItem* i) { i->Setname("Bow"); });
    EXPECT_EQ(item->Holder(), owner);
    ASSERT_EQ(owner->Items().size(), 1u);
    EXPECT_EQ(owner->Items()[0], item);
    EXPECT_EQ(DB_HeroItem::NewEntity(owner, RowId(9, 9))->Id(), RowId(9, 9));
}

TEST(GeneratedTable, RowOfAnotherClassIsAnInvalidCast) {
    FixtureDb f;
    // Built on the Hero table object, this Coin row is a row of Hero of the wrong class.
    auto* stray = new DB_Coin(DB_Hero::MetaDefault());
    EXPECT_THROW(DB_Hero::GetEntity(stray->RowIndex()), tabledb::InvalidCastException);
    // A field checks the class of the row it is handed, so reading Level from a coin throws
    // instead of reading foreign memory.
    EXPECT_THROW(DB_Hero::_Level()->GetValue(*DB_Coin::E_Cash()), tabledb::InvalidCastException);
}

TEST(GeneratedTable, DeletedRowsLeaveLookupsAndLists) {
    FixtureDb f;
    DB_Hero* hero = DB_Hero::E_Default();
    // Both pointers are taken before the deletion, as the list afterwards no longer contains the
    // sword.
    DB_HeroItem* sword = hero->Items()[0];
    DB_HeroItem* shield = hero->Items()[1];
    ASSERT_TRUE(DB_HeroItem::MetaDefault()->DeleteRow(sword));
    EXPECT_EQ(sword->RowIndex(), -1);
    // The shield was row 1 and moves down to close the gap.
    EXPECT_EQ(shield->RowIndex(), 0);
    EXPECT_EQ(hero->Items(), std::vector<DB_HeroItem*>{shield});
    EXPECT_EQ(DB_HeroItem::GetEntity(sword->Id()), nullptr);
    EXPECT_EQ(sword->name(), "Sword") << "the row object stays alive";
    // The sword was the only item pointing at Gem, so the inbound list goes back to none.
    EXPECT_FALSE(DB_Coin::GetEntity("Gem")->RelatedHeroItemListUsingCoinRelation().has_value());
}

TEST(GeneratedTable, ComputedFields) {
    FixtureDb f;
    engine::testing::LogCapture log;
    DB_Hero* hero = DB_Hero::E_Default();
    EXPECT_EQ(hero->Rank(), 0) << "an unregistered calculator reads as empty";
    EXPECT_FALSE(hero->Next().has_value());
    EXPECT_TRUE(log.ErrorMentions("HeroRank"));

    // Calculators are registered by name for the whole process, not per database, so this test
    // removes its own at the end to keep them from reaching other tests.
    tabledb::Calculators::Register("HeroRank", [](const tabledb::CalcContext& c) -> std::any {
        return static_cast<const DB_Hero*>(c.row)->Level() * 10;
    });
    tabledb::Calculators::Register("HeroNext", [](const tabledb::CalcContext& c) -> std::any {
        // The result travels as std::any holding a DB_Hero pointer, and the cast below must name
        // exactly that type.
        return DB_Hero::GetEntity(c.row->RowIndex() + 1);
    });
    // Level 3 times 10; after the level becomes 4 the same calculator gives 40, and its
    // replacement gives 4 times 100.
    EXPECT_EQ(hero->Rank(), 30);
    EXPECT_EQ(std::any_cast<DB_Hero*>(hero->Next()), DB_Hero::E_CritDamage());
    hero->SetLevel(4);
    EXPECT_EQ(hero->Rank(), 40) << "worked out on every read";
    // A field keeps the calculator it found only while the registry stays as it was.
    tabledb::Calculators::Register("HeroRank", [](const tabledb::CalcContext& c) -> std::any {
        return static_cast<const DB_Hero*>(c.row)->Level() * 100;
    });
    EXPECT_EQ(hero->Rank(), 400) << "a calculator registered again under the name replaces the old";
    tabledb::Calculators::Unregister("HeroRank");
    EXPECT_EQ(hero->Rank(), 0) << "an unregistered one is not called";
    tabledb::Calculators::Unregister("HeroNext");
}

TEST(GeneratedTable, AssetAndSceneReferenceFieldsByRowIndex) {
    FixtureDb f;
    // Only the address matters: it stands for a loaded prefab.
    int prefab = 0;
    tabledb::AssetField::SetLoader(tabledb::AssetKind::Prefab, [&](std::string_view path) -> void* {
        return path == "Prefabs/Hero" ? &prefab : nullptr;
    });
    EXPECT_EQ(static_cast<void*>(DB_Hero::E_Default()->Portrait()), &prefab);
    EXPECT_EQ(DB_Hero::E_CritDamage()->Portrait(), nullptr);
    EXPECT_EQ(DB_Hero::_Portrait()->Path(0), "Prefabs/Hero");
    // The loader is static and refers to the local variable above, so it is removed before that
    // variable goes out of scope.
    tabledb::AssetField::SetLoader(tabledb::AssetKind::Prefab, nullptr);
    EXPECT_EQ(DB_Hero::E_CritDamage()->Camera(), nullptr);
}

TEST(GeneratedTable, ClassCachesFollowTheDatabase) {
    // Used only while the first database lives; after the inner block it points at a destroyed
    // table.
    tabledb::Table* first = nullptr;
    {
        FixtureDb f;
        first = DB_Hero::MetaDefault();
        DB_Hero::InitializeCodeGenRuntime();  // twice: the same objects again
        EXPECT_EQ(DB_Hero::MetaDefault(), first);
        // Emptying the caches by hand is harmless while the database is alive, because the next
        // access looks everything up again.
        DB_Hero::ReleaseCodeGenRuntime();
        EXPECT_EQ(DB_Hero::_Level(), first->FindFieldByName("Level")) << "lookups refill the caches";
        CodeGenRuntimeInitializer::ReleaseCodeGenRuntime();
        EXPECT_EQ(DB_Hero::E_Default()->Level(), 3);
    }
    FixtureDb second;
    EXPECT_NE(DB_Hero::MetaDefault(), nullptr);
    // Compared with the table of the second database and not with the old pointer, since a new
    // table may be given the address of the destroyed one.
    EXPECT_EQ(DB_Hero::MetaDefault(), second.db->FindTableByName("Hero")) << "unloading emptied the old caches";
    EXPECT_EQ(DB_Hero::_Level(), second.db->FindTableByName("Hero")->FindFieldByName("Level"));
}

TEST(GeneratedTable, InitializerStopsAtAMissingTableAndTheDatabaseLogsIt) {
    FixtureDb f;
    engine::testing::LogCapture log;
    // FixtureDb may have filled the caches already; emptying them makes the initializer look up
    // every table itself.
    CodeGenRuntimeInitializer::ReleaseCodeGenRuntime();
    ASSERT_TRUE(f.db->UnloadTable(DB_Coin::kTableId));
    EXPECT_NO_THROW(f.db->RunCodeGenInitializer());
    EXPECT_TRUE(log.ErrorMentions("Error in InitializeCodeGenRuntime")) << "the failure is logged, not thrown";
    // Hero comes before Coin, so it was initialised before the failure stopped the run.
    EXPECT_EQ(DB_Hero::MetaDefault(), f.db->FindTableByName("Hero"));
    EXPECT_EQ(DB_Coin::MetaDefault(), nullptr);
    // Offer comes after Coin in the table order: never initialised, it still looks up lazily.
    ASSERT_NE(DB_Offer::MetaDefault(), nullptr);
    EXPECT_EQ(DB_Offer::E_Default()->name(), "Starter");
}

}  // namespace
