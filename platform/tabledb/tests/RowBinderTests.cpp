// Row binders and serialisable references over the fixture tables.
#include <gtest/gtest.h>

#include "FixtureDb.h"
#include "fixture/core/DB_Coin.h"
#include "fixture/core/DB_Hero.h"
#include "fixture/core/DB_ViewLoot.h"
#include "fixture/core/MB_Hero.h"

namespace {

// Counts calls of the virtual hook, so a test can compare it with the OnEntityChanged event that
// the same SetEntity raises.
class CountingHeroBinder : public MB_Hero {
public:
    int changed = 0;

protected:
    void EntityChanged() override { ++changed; }
};

TEST(RowBinder, UnboundBinderFailsEveryFieldAccess) {
    // The fixture is not named again here, but the static DB_Hero and DB_Coin lookups take no
    // database argument and need its tables to be loaded.
    FixtureDb f;
    MB_Hero binder;
    EXPECT_EQ(binder.Entity(), nullptr);
    EXPECT_TRUE(binder.EntityId().IsEmpty());
    EXPECT_THROW(binder.Level(), tabledb::NullReferenceException);
    EXPECT_THROW(binder.Best(), tabledb::NullReferenceException);
    EXPECT_THROW(binder.Items(), tabledb::NullReferenceException);
    EXPECT_THROW(binder.Rank(), tabledb::NullReferenceException);
    EXPECT_THROW(binder.SetLevel(1), tabledb::NullReferenceException);
    // The constraint belongs to the binder's type, so it is answered without a row, unlike the
    // field accessors above.
    EXPECT_EQ(binder.MetaConstraint(), DB_Hero::MetaDefault());
}

TEST(RowBinder, BindingForwardsToTheRowAndNotifiesEveryTime) {
    FixtureDb f;
    CountingHeroBinder binder;
    std::vector<std::pair<tabledb::Row*, tabledb::Row*>> events;
    binder.OnEntityChanged.Subscribe(
        [&](tabledb::Row* before, tabledb::Row* after) { events.emplace_back(before, after); });
    DB_Hero* hero = DB_Hero::E_Default();
    binder.SetEntity(hero);
    // There is no equality check before notifying: the second event carries hero as its old row
    // too.
    binder.SetEntity(hero);
    EXPECT_EQ(binder.changed, 2) << "binding the bound row again notifies again";
    ASSERT_EQ(events.size(), 2u);
    // The casts give make_pair the element type of events; a bare nullptr would deduce another
    // pair type.
    EXPECT_EQ(events[0], std::make_pair(static_cast<tabledb::Row*>(nullptr), static_cast<tabledb::Row*>(hero)));
    EXPECT_EQ(events[1].first, hero);

    EXPECT_EQ(binder.Level(), 3);
    // The setter writes to the bound row itself, so hero shows 9 at once.
    binder.SetLevel(9);
    EXPECT_EQ(hero->Level(), 9);
    EXPECT_EQ(binder.Best(), DB_Coin::E_Cash());
    EXPECT_EQ(binder.Items().size(), 2u);
    EXPECT_EQ(binder.EntityId(), hero->Id());

    // Binding accepts a row of any table. The type is checked when a field is read, so the throw
    // comes from Level() and not from SetEntity.
    binder.SetEntity(DB_Coin::E_Cash());
    EXPECT_THROW(binder.Level(), tabledb::InvalidCastException) << "a row of another table";
    binder.SetEntity(nullptr);
    EXPECT_EQ(binder.Entity(), nullptr);
}

TEST(RowBinder, FirstRowBinderIgnoresSets) {
    FixtureDb f;
    MB_Hero binder;
    // With this flag on, Entity() gives row 0 of the table whatever is set. EntityId() stays empty
    // because the ignored SetEntity stores no id.
    binder.SetUseFirstRow(true);
    binder.SetEntity(DB_Hero::E_CritDamage());
    EXPECT_EQ(binder.Entity(), DB_Hero::GetEntity(0));
    EXPECT_TRUE(binder.EntityId().IsEmpty());
}

TEST(RowReferences, ResolveTypedRowsOrNone) {
    FixtureDb f;
    DB_Hero_RefC one;
    EXPECT_EQ(one.Entity(), nullptr);
    one.SetEntityId(DB_Hero::E_CritDamage()->Id());
    EXPECT_EQ(one.Entity(), DB_Hero::E_CritDamage());
    // Setting an id does not check its table; the mismatch shows only as a null Entity().
    one.SetEntityId(DB_Coin::E_Cash()->Id());
    EXPECT_EQ(one.Entity(), nullptr) << "a row of another table is not found in Hero";
    EXPECT_EQ(one.TargetMetaId(), DB_Hero::MetaDefault()->Id());

    DB_Hero_RefR list;
    // The middle id matches no Hero row and is dropped, not kept as a null. The result follows the
    // order of the ids, here row 1 before row 0, not the order of the table.
    list.EntityIds() = {DB_Hero::GetEntity(1)->Id(), tabledb::RowId(1, 1), DB_Hero::GetEntity(0)->Id()};
    EXPECT_EQ(list.Entities(), (std::vector<DB_Hero*>{DB_Hero::GetEntity(1), DB_Hero::GetEntity(0)}));

    DB_Hero_RefF field;
    field.SetFieldId(DB_Hero::_Level()->Id());
    EXPECT_EQ(field.Field(), DB_Hero::_Level());
    field.SetFieldId(DB_Coin::_Value()->Id());
    EXPECT_EQ(field.Field(), nullptr) << "only fields of the constrained table";

    DB_ViewLoot_RefC loot;
    // A view reference names the table as well as the row, and the resolved view row reads name()
    // from the Coin row behind it.
    loot.SetReference({DB_Coin::MetaDefault()->Id(), DB_Coin::E_Cash()->Id()});
    ASSERT_NE(loot.Entity(), nullptr);
    EXPECT_EQ(loot.Entity()->name(), "Cash");
}

}  // namespace
