/*
 * Checks which era row a player's progress points at, and which rows come before and after it, for
 * a small set of timelines built in the fixture. Each test moves the progress row to a pair of
 * indices and reads the computed fields, which remember their answer for the last pair, or the
 * plain lookups, which search again on every call. Several tests depend on that difference, so the
 * order of reading, adding rows and moving the indices matters. The last test swaps in a second
 * database to show that a remembered row does not outlive its content.
 */
#include "data/core/ProgressCalculators.h"

#include <memory>
#include <string>

#include "data/core/DB_PlayerProgress.h"
#include "data/core/tests/TableFixture.h"

using Vexa::Game::Components::Player::Progress::CalculatedCurrentEra;
using Vexa::Game::Components::Player::Progress::EraFromValue;

namespace {

// A computed field hands back a std::any. Turning a missing era into "none" lets the case tables
// compare plain strings without a null check.
std::string NameOf(const std::any& value) {
    const DB_Era* era = EraFromValue(value);
    return era != nullptr ? era->name() : "none";
}

class ProgressCalculators : public TableFixture {
protected:
    // The base constructor has already run, so these rows land in its current database. Creation
    // order fixes the indices: Timeline 1 is 0, Timeline 2 is 1 and Timeline 3 is 2.
    ProgressCalculators() {
        // Timeline 1 has three eras, Timeline 2 one, Timeline 3 none; eras are stored in play order.
        DB_Timeline* t1 = AddTimeline("Timeline 1");
        DB_Timeline* t2 = AddTimeline("Timeline 2");
        AddTimeline("Timeline 3");
        AddEra("A1", t1);
        AddEra("A2", t1);
        AddEra("A3", t1);
        AddEra("B1", t2);
        // Stored right after B1, this row would turn up as the next era at (1, 0) if eras were
        // taken by table position instead of by timeline.
        AddEra("Loose", nullptr);  // in no timeline
        // The name matters: ProgressEra finds no era once this row is called something else.
        progress = DB_PlayerProgress::NewEntity([](DB_PlayerProgress* row) { row->Setname("Default"); });
    }
    // Indices are passed on unchecked, so the cases can use values such as -1 or 3 that match no
    // timeline.
    void MoveTo(int t, int e) {
        progress->SetCurrentTimelineIndex(t);
        progress->SetCurrentEraIndex(e);
    }

    DB_PlayerProgress* progress = nullptr;
};

}  // namespace

TEST_F(ProgressCalculators, CurrentNextAndPreviousEraRows) {
    struct Case {
        int t, e;
        const char *current, *next, *prev;
    };
    const Case cases[] = {
        {0, 0, "A1", "A2", "none"},      {0, 2, "A3", "B1", "A2"},  // into the next timeline
        {1, 0, "B1", "none", "none"},                               // the next timeline has no eras
        {0, 3, "none", "none", "A3"},                               // e equal to the era count
        {-1, 0, "none", "none", "none"}, {2, 0, "none", "none", "none"}, {3, 0, "none", "none", "none"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "t=" << c.t << " e=" << c.e);
        MoveTo(c.t, c.e);
        EXPECT_EQ(NameOf(progress->CurrentEra()), c.current);
        EXPECT_EQ(NameOf(progress->NextEra()), c.next);
        EXPECT_EQ(NameOf(progress->PrevEra()), c.prev);
        // Stricter than NameOf, which cannot tell an empty std::any from a missing era: here the
        // value itself has to be empty.
        EXPECT_FALSE(progress->CurrentLevel().has_value());
    }
}

TEST_F(ProgressCalculators, ErasByIndexFollowThePlayOrderOfTheirTimeline) {
    using Vexa::Core::Data::EraAt;
    using Vexa::Core::Data::ProgressEra;
    struct Case {
        int t, e;
        const char* era;
    };
    const Case cases[] = {
        {0, 0, "A1"},   {0, 2, "A3"},   {1, 0, "B1"},   {0, 3, "none"},  {0, -1, "none"},
        {1, 1, "none"}, {2, 0, "none"}, {3, 0, "none"}, {-1, 0, "none"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "t=" << c.t << " e=" << c.e);
        const DB_Era* byIndex = EraAt(c.t, c.e);
        EXPECT_EQ(byIndex != nullptr ? byIndex->name() : "none", c.era);
        MoveTo(c.t, c.e);
        // EraAt gets the indices as arguments while ProgressEra takes them from the progress row.
        // Both must give the same row object, or null for the same bad indices.
        EXPECT_EQ(ProgressEra(), byIndex);
    }
}

TEST_F(ProgressCalculators, TheProgressEraIsLookedUpAfreshAndNeedsTheDefaultRow) {
    MoveTo(2, 0);
    // This read has to come before the era is added, because it makes the computed field remember
    // "none" for (2, 0).
    ASSERT_EQ(NameOf(progress->CurrentEra()), "none");
    DB_Era* added = AddEra("C1", DB_Timeline::GetEntity(2));
    // The computed field keeps its answer for the same indices; the lookup sees the new row.
    EXPECT_EQ(NameOf(progress->CurrentEra()), "none");
    EXPECT_EQ(Vexa::Core::Data::ProgressEra(), added);
    // With no row called Default left, the lookup gives null although the indices still lead to
    // C1.
    progress->Setname("Other");
    EXPECT_EQ(Vexa::Core::Data::ProgressEra(), nullptr);
}

TEST_F(ProgressCalculators, RowsOfAnotherTableGiveNone) {
    DB_Era* era = DB_Era::GetEntity(0);
    // The context carries an era row where the calculators expect a progress row, so they have to
    // notice the wrong table and give nothing.
    const tabledb::CalcContext context{era, nullptr};
    EXPECT_EQ(EraFromValue(CalculatedCurrentEra::Get(context)), nullptr);
    EXPECT_EQ(EraFromValue(Vexa::Game::Components::Player::Progress::CalculatedNextEra::Get(context)), nullptr);
    EXPECT_EQ(EraFromValue(Vexa::Game::Components::Player::Progress::CalculatedPrevEra::Get(context)), nullptr);
    // What an unregistered calculator gives reads as none too.
    EXPECT_EQ(EraFromValue(std::any{}), nullptr);
}

TEST_F(ProgressCalculators, CurrentEraIsCachedByIndicesWithinOneContentLoad) {
    MoveTo(2, 0);
    EXPECT_EQ(NameOf(progress->CurrentEra()), "none");
    AddEra("C1", DB_Timeline::GetEntity(2));
    // Same indices: the cached answer stands until an index changes.
    EXPECT_EQ(NameOf(progress->CurrentEra()), "none");
    // Moving away and back makes the field compute (2, 0) again. Only the latest pair is
    // remembered: an entry kept for each pair would still say "none" at the end.
    MoveTo(0, 0);
    EXPECT_EQ(NameOf(progress->CurrentEra()), "A1");
    MoveTo(2, 0);
    EXPECT_EQ(NameOf(progress->CurrentEra()), "C1");
}

TEST_F(ProgressCalculators, ReloadedContentNeverAnswersWithTheOldRow) {
    MoveTo(0, 1);
    // Makes the field remember A2 for the indices (0, 1), the same pair the reloaded content is
    // read at below.
    ASSERT_EQ(NameOf(progress->CurrentEra()), "A2");

    // A second load of different content, read at the same indices.
    auto reloaded = std::make_unique<tabledb::Database>();
    data::RegisterTables(*reloaded);
    // From here on the helpers add their rows to the new database. The old tables are unloaded
    // next, so an answer remembered from them would refer to a row that is gone.
    tabledb::Database::SetCurrent(reloaded.get());
    db.UnloadTable(DB_Era::MetaDefault()->Id());
    db.UnloadTable(DB_Timeline::MetaDefault()->Id());
    db.UnloadTable(DB_PlayerProgress::MetaDefault()->Id());
    DB_Timeline* t1 = AddTimeline("Timeline 1");
    AddEra("New 1", t1);
    AddEra("New 2", t1);
    DB_PlayerProgress* fresh = DB_PlayerProgress::NewEntity([](DB_PlayerProgress* row) {
        row->Setname("Default");
        // Only the era index is set. The timeline index keeps its starting value, and the answer
        // "New 2" shows that this is 0.
        row->SetCurrentEraIndex(1);
    });
    EXPECT_EQ(NameOf(fresh->CurrentEra()), "New 2");
    // The fixture's database becomes current again before the second one is destroyed, so the
    // current pointer never refers to a dead database.
    tabledb::Database::SetCurrent(&db);
    reloaded.reset();
}
