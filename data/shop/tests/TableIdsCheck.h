// The reference holders and the binder of a table all name the table's own id.
#pragma once
#include <gtest/gtest.h>

#include <string>

#include "platform/tabledb/RowId.h"

namespace Vexa::Data::Testing {

template <typename Row, typename RefC, typename RefR, typename RefF>
void ExpectReferencesNameTable(const std::string& table, const tabledb::RowId& expected) {
    // A failed ASSERT returns from this function only, which is enough to keep the lines below
    // from dereferencing null.
    ASSERT_NE(Row::MetaDefault(), nullptr) << table;
    EXPECT_EQ(Row::MetaDefault()->Id(), expected) << table << ": table id";
    EXPECT_EQ(Row::MetaDefault()->Name(), table);
    // The holders are default constructed, so the id has to come from their type and not from a
    // row they refer to.
    EXPECT_EQ(RefC().TargetMetaId(), expected) << table << "_RefC";
    EXPECT_EQ(RefR().TargetMetaId(), expected) << table << "_RefR";
    EXPECT_EQ(RefF().MetaIdConstraint(), expected) << table << "_RefF";
}

template <typename Row, typename Binder>
void ExpectBinderNamesTable(const std::string& table) {
    Binder binder;
    // Compares pointers: the binder must use the very same meta object as the row type.
    EXPECT_EQ(binder.MetaConstraint(), Row::MetaDefault()) << "MB_" << table;
    EXPECT_EQ(Binder::MetaDefault(), Row::MetaDefault()) << "MB_" << table;
}

}  // namespace Vexa::Data::Testing

// T is both pasted into type names and turned into text: AdUnits gives DB_AdUnits, DB_AdUnits_RefC
// and "AdUnits". The DB_ names are looked up where the macro is used, so they must be visible
// there.
#define VEXA_EXPECT_TABLE_IDS(T, expected) \
    ::Vexa::Data::Testing::ExpectReferencesNameTable<DB_##T, DB_##T##_RefC, DB_##T##_RefR, DB_##T##_RefF>(#T, expected)
#define VEXA_EXPECT_BINDER(T) ::Vexa::Data::Testing::ExpectBinderNamesTable<DB_##T, MB_##T>(#T)
