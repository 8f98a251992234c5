/*
 * Checks how level numbers, layout rows and positions in the game map to each other on a small
 * world built by the fixture. An era and a level index lead to a layout row, a layout row leads
 * back to its timeline, era and level, and a tutorial step takes its position from the layout row
 * it names. The player's indices in the progress row are compared with such a position.
 */
#include "data/world/LevelLayouts.h"

#include <optional>
#include <string>
#include <vector>

#include "data/core/DB_PlayerProgress.h"
#include "data/core/tests/TableFixture.h"
#include "data/world/DB_Tutorial.h"

using namespace Vexa::World::Data;

namespace {

class LevelLayouts : public TableFixture {
protected:
    // Era A has five layouts and loop index 2, and the second timeline holds two eras, so that an
    // era's index within its timeline differs from its place in the table.
    LevelLayouts() {
        DB_Timeline* t1 = AddTimeline("Timeline 1");
        DB_Timeline* t2 = AddTimeline("Timeline 2");
        DB_Era* a = AddEra("A", t1, 2);
        for (int i = 0; i < 5; ++i) AddLayout(a, "a" + std::to_string(i));
        DB_Era* b1 = AddEra("B1", t2);
        AddLayout(b1, "b1_0");
        DB_Era* b2 = AddEra("B2", t2);
        for (int i = 0; i < 4; ++i) AddLayout(b2, "b2_" + std::to_string(i));
        // An era without a timeline supplies a layout row that exists but has no position.
        DB_Era* loose = AddEra("Loose", nullptr);
        AddLayout(loose, "loose_0");
        progress = DB_PlayerProgress::NewEntity([](DB_PlayerProgress* row) { row->Setname("Default"); });
    }
    static DB_LevelPrefab* Layout(const std::string& name) { return DB_LevelPrefab::GetEntity(name); }

    DB_PlayerProgress* progress = nullptr;
};

// Gives a missing row a printable name, so a failed comparison reports it instead of reading
// through null.
std::string NameOf(const DB_LevelPrefab* row) { return row != nullptr ? row->name() : "none"; }

}  // namespace

TEST_F(LevelLayouts, LayoutRowOfALevelFollowsTheLoopIndex) {
    const DB_Era* a = DB_Era::GetEntity("A");
    // Once the five rows have been played, play returns to row 2: level 5 is a2, level 7 is a4 and
    // level 8 is a2 again.
    const char* expected[] = {"a0", "a1", "a2", "a3", "a4", "a2", "a3", "a4", "a2"};
    for (int i = 0; i < 9; ++i) EXPECT_EQ(NameOf(LayoutRowFor(a, i)), expected[i]) << "level " << i;
    EXPECT_EQ(LayoutRowFor(a, -1), nullptr);
    EXPECT_EQ(LayoutRowFor(nullptr, 0), nullptr);
    EXPECT_EQ(LayoutRowFor(AddEra("Empty", nullptr), 0), nullptr);

    progress->SetCurrentTimelineIndex(1);
    progress->SetCurrentEraIndex(1);
    progress->SetCurrentLevelIndex(6);
    EXPECT_EQ(NameOf(CurrentLayoutRow(progress)), "b2_2");  // loop index 0 over four rows
}

TEST_F(LevelLayouts, LayoutPositionOfARow) {
    EXPECT_EQ(LayoutPositionOf(Layout("a3")), (LayoutPosition{0, 0, 3}));
    EXPECT_EQ(LayoutPositionOf(Layout("b1_0")), (LayoutPosition{1, 0, 0}));
    EXPECT_EQ(LayoutPositionOf(Layout("b2_2")), (LayoutPosition{1, 1, 2}));
    // No position: no row, an era outside every timeline, a row without an era.
    EXPECT_EQ(LayoutPositionOf(nullptr), std::nullopt);
    EXPECT_EQ(LayoutPositionOf(Layout("loose_0")), std::nullopt);
    DB_LevelPrefab* orphan = DB_LevelPrefab::NewEntity([](DB_LevelPrefab* row) { row->Setname("orphan"); });
    EXPECT_EQ(LayoutPositionOf(orphan), std::nullopt);
}

TEST_F(LevelLayouts, TutorialStepPositionAgainstThePlayer) {
    DB_Tutorial* step = DB_Tutorial::NewEntity([](DB_Tutorial* row) {
        row->Setname("tutorial_merge");
        row->SetLevel(DB_LevelPrefab::GetEntity("a3"));
    });
    const std::optional<LayoutPosition> at = TutorialPosition(step);
    // The loop below dereferences this position, so the test must stop here when there is none.
    ASSERT_TRUE(at.has_value());
    struct Case {
        int t, e, level;
        bool due;
    };
    // The step sits at timeline 0, era 0, level 3. The last case has a lower level, but its later
    // timeline puts the player past the step.
    const Case cases[] = {{0, 0, 2, false}, {0, 0, 3, true}, {0, 0, 7, true}, {1, 0, 0, true}};
    for (const Case& c : cases) {
        progress->SetCurrentTimelineIndex(c.t);
        progress->SetCurrentEraIndex(c.e);
        progress->SetCurrentLevelIndex(c.level);
        EXPECT_EQ(IsAtOrAfter(*PlayerPosition(progress), *at), c.due) << c.t << "," << c.e << "," << c.level;
    }
    step->SetLevel(nullptr);
    EXPECT_EQ(TutorialPosition(step), std::nullopt);
}
