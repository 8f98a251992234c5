/*
 * Exercises 128-bit ids built from two 64-bit halves: their text form, the parser, ids derived
 * from names, and random ids. ToString gives one canonical form, while TryParse accepts several
 * spellings of it and Parse is the throwing variant. Derived ids depend only on their inputs, and
 * random ids only on the seed and the number of draws since it was set.
 */
#include <gtest/gtest.h>

#include "platform/tabledb/DerivedIds.h"
#include "platform/tabledb/RowId.h"

namespace {

using tabledb::RowId;

TEST(RowId, OneTextFormThatRoundTrips) {
    // The second half starts with a zero digit, so each half must be padded to 16 digits or the
    // text would be 31 long.
    const RowId id(0x49b78c4b595a9698ull, 0x0c30a65d24691e9aull);
    EXPECT_EQ(id.ToString(), "49b78c4b595a96980c30a65d24691e9a");
    EXPECT_EQ(RowId::Parse(id.ToString()), id);
    EXPECT_EQ(RowId().ToString(), std::string(32, '0'));
}

TEST(RowId, ParsesTheAcceptedForms) {
    // The second half is above 2^63, so its decimal form, 17019285910806142618, parses only as an
    // unsigned 64-bit number.
    const RowId id(0x49b78c4b595a9698ull, 0xec30a65d24691e9aull);
    const char* good[] = {
        "49b78c4b595a9698ec30a65d24691e9a",         "49B78C4B595A9698EC30A65D24691E9A",
        "  49b78c4b595a9698ec30a65d24691e9a\n",     "49b78c4b-595a-9698-ec30-a65d24691e9a",
        "{49b78c4b-595a-9698-ec30-a65d24691e9a}",   "0x49b78c4b595a9698, 0xec30a65d24691e9a",
        "5311868540756334232_17019285910806142618",
    };
    for (const char* text : good) {
        RowId parsed;
        EXPECT_TRUE(RowId::TryParse(text, parsed)) << text;
        EXPECT_EQ(parsed, id) << text;
    }
    // Among these are 31 digits, 33 characters, an underscore where a dash belongs, and halves of
    // exactly 2^64 in hex and in decimal, one past the largest value a half can hold.
    const char* bad[] = {"",
                         "49b78c4b595a9698ec30a65d24691e9",
                         "49b78c4b595a9698ec30a65d24691e9ag",
                         "49b78c4b_595a-9698-ec30-a65d24691e9a",
                         "0x1, ",
                         "0x10000000000000000, 0x1",
                         "hello",
                         "18446744073709551616_1",
                         "1_",
                         "_1",
                         "1_2_3",
                         "-1_2",
                         "0x1_2"};
    for (const char* text : bad) {
        // Starting from a non-empty id makes a parser that clears its output before failing show
        // up.
        RowId parsed(1, 1);
        EXPECT_FALSE(RowId::TryParse(text, parsed)) << text;
        EXPECT_EQ(parsed, RowId(1, 1)) << "untouched on failure: " << text;
    }
    EXPECT_THROW(RowId::Parse("nope"), std::invalid_argument);
}

TEST(RowId, DerivedIdsAreStableAndDistinct) {
    EXPECT_EQ(tabledb::DerivedTableId("Era"), tabledb::DerivedTableId("Era"));
    // The kind of object takes part in the derivation, so a table and a view of one name do not
    // share an id.
    EXPECT_NE(tabledb::DerivedTableId("Era"), tabledb::DerivedViewId("Era"));
    EXPECT_NE(tabledb::DerivedFieldId("Era", "name"), tabledb::DerivedFieldId("Gates", "name"));
    const RowId owner(1, 2);
    // The owner and the index both take part, so equal names under different owners, or repeated
    // under one owner, stay apart.
    EXPECT_NE(tabledb::DerivedRowId("Gates", owner, "A", 0), tabledb::DerivedRowId("Gates", {}, "A", 0));
    EXPECT_NE(tabledb::DerivedRowId("Gates", owner, "A", 0), tabledb::DerivedRowId("Gates", owner, "A", 1));
    // Pinned: saves and content depend on these never changing.
    EXPECT_EQ(tabledb::DerivedTableId("EventBus").ToString(), "cfd6632ee947b42df9c4543cf52e804e");
}

TEST(RowId, RandomIdsFollowTheSeed) {
    RowId::SeedRandom(7);
    const RowId a = RowId::NewRandom();
    const RowId b = RowId::NewRandom();
    // Setting the same seed again restarts the sequence, so the next draw equals the first one.
    RowId::SeedRandom(7);
    EXPECT_EQ(RowId::NewRandom(), a);
    EXPECT_NE(a, b);
    EXPECT_FALSE(a.IsEmpty());
}

}  // namespace
