/*
 * Checks track lookup and reading first on a hand-made era, where the steps and levels are known
 * exactly, and then on the shipped eras. The fixture adds tracks to its own era through AddUpgrade
 * and AddIncremental, which share WithSteps. The shipped tests bring up their own database and,
 * where computed fields are read, register the progress calculators before the first read. Levels
 * are written straight into the tracks, so no purchase code is involved.
 */
#include "data/weapons/EraTracks.h"

#include <gtest/gtest.h>

#include "data/core/DB_Currency.h"
#include "data/core/DB_PlayerProgress.h"
#include "data/core/ProgressCalculators.h"
#include "data/weapons/DB_Incremental.h"
#include "data/weapons/DB_IncrementalCostValue.h"
#include "data/weapons/DB_IncrementalProperty.h"
#include "data/weapons/DB_StatsPlayerBase.h"
#include "data/weapons/DB_Upgrade.h"
#include "data/weapons/DB_UpgradeCostvalue.h"
#include "game/testing/ShippedDatabase.h"
#include "data/world/DB_Era.h"
#include "platform/tabledb/Calculators.h"
#include "game/testing/RowChecks.h"

namespace Vexa::Data {
namespace {

// An era of its own with hand-made tracks, over the shipped stat and property rows.
struct EraTracksFixture : testing::Test {
    // Must stay the first member: members are initialised in declaration order, and the era and
    // Cash rows below come from the database this makes current.
    Testing::ShippedDatabase shipped;
    DB_Era* era = DB_Era::NewEntity();
    DB_Currency* cash = DB_Currency::E_Cash();

    using Steps = std::initializer_list<std::pair<float, int64_t>>;

    // Steps of (value, price); a priced step costs Cash.
    template <class Step, class Track>
    Track* WithSteps(Track* track, Steps steps) {
        // The order of the list is the order of the levels: the first pair describes level 0, the
        // second level 1. ReadTrack relies on the same order.
        for (const auto& [value, cost] : steps) {
            Step* step = Step::NewEntity(track);
            step->SetValue(value);
            step->SetCost(cost);
            // A price of 0 gets no currency, as for a first step that is never bought.
            step->SetCurrency(cost > 0 ? cash : nullptr);
        }
        return track;
    }

    // The stat may be null, which makes a track that no lookup should find.
    DB_Upgrade* AddUpgrade(DB_StatsPlayerBase* stat, Steps steps) {
        DB_Upgrade* track = DB_Upgrade::NewEntity(era);
        track->SetUpgradeProperty(stat);
        return WithSteps<DB_UpgradeCostvalue>(track, steps);
    }

    DB_Incremental* AddIncremental(DB_IncrementalProperty* property, Steps steps) {
        DB_Incremental* track = DB_Incremental::NewEntity(era);
        track->SetIncrementalProperty(property);
        return WithSteps<DB_IncrementalCostValue>(track, steps);
    }
};

TEST_F(EraTracksFixture, UpgradeTrackReadsAsLevelsAreBought) {
    ASSERT_NE(cash, nullptr);
    DB_StatsPlayerBase* damage = DB_StatsPlayerBase::E_Damage();
    DB_Upgrade* track = AddUpgrade(damage, {{0, 0}, {5, 100}, {10, 250}});
    ASSERT_EQ(EraTracks::FindUpgrade(era, damage), track);

    auto r = EraTracks::Read(track);
    // At level 0 the value comes from step 0 and the price from step 1, so 0 is shown with 100
    // Cash to pay.
    EXPECT_FLOAT_EQ(r.CurrentValue, 0);
    EXPECT_EQ(r.NextCost, 100);
    EXPECT_EQ(r.NextCostCurrency, cash);
    // Level 2 is the last of three steps (2 >= 3 - 1), so the next value repeats the current 10
    // and there is no price or currency.
    track->SetCurrentLevel(2);
    r = EraTracks::Read(track);
    EXPECT_FLOAT_EQ(r.CurrentValue, 10);
    EXPECT_FLOAT_EQ(r.NextValue, 10);
    EXPECT_EQ(r.NextCost, -1);
    EXPECT_EQ(r.NextCostCurrency, nullptr);
    EXPECT_TRUE(r.IsMaxed);
}

TEST_F(EraTracksFixture, FirstTrackOfAStatWinsAndOthersMatchNothing) {
    DB_StatsPlayerBase* fireRate = DB_StatsPlayerBase::E_FireRate();
    AddUpgrade(nullptr, {{99, 0}});  // a track without a stat matches no stat
    DB_Upgrade* first = AddUpgrade(fireRate, {{1, 0}});
    AddUpgrade(fireRate, {{2, 0}});
    EXPECT_EQ(EraTracks::FindUpgrade(era, fireRate), first);
    // The fixture's era has no Income track, so this is the case of a valid stat that finds
    // nothing.
    EXPECT_EQ(EraTracks::FindUpgrade(era, DB_StatsPlayerBase::E_Income()), nullptr);
    EXPECT_EQ(EraTracks::FindUpgrade(nullptr, fireRate), nullptr);
    EXPECT_EQ(EraTracks::FindUpgrade(era, nullptr), nullptr);

    // The cast picks the overload, since a bare nullptr would fit both versions of Read.
    const auto none = EraTracks::Read(static_cast<DB_Upgrade*>(nullptr));
    EXPECT_EQ(none.CurrentLevel, 0);
    EXPECT_EQ(none.NextCost, -1);
    EXPECT_FALSE(none.IsMaxed);
}

TEST_F(EraTracksFixture, IncrementalTrackOfIncomeProperty) {
    DB_IncrementalProperty* income = DB_IncrementalProperty::E_Income();
    DB_Incremental* track = AddIncremental(income, {{10, 0}, {15, 100}, {22, 250}});
    ASSERT_EQ(EraTracks::FindIncremental(era, income), track);
    EXPECT_EQ(EraTracks::FindIncremental(era, DB_IncrementalProperty::E_WaterJetXP()), nullptr);
    // Level 1 of three steps: the value is step 1's 15, and the next value and price are step 2's
    // 22 and 250.
    track->SetCurrentLevel(1);
    const auto r = EraTracks::Read(track);
    EXPECT_FLOAT_EQ(r.CurrentValue, 15);
    EXPECT_FLOAT_EQ(r.NextValue, 22);
    EXPECT_EQ(r.NextCost, 250);
}

// Every era of the shipped game has one track per base stat and per incremental property.
TEST(EraTracksShipped, EveryEraHasItsTracks) {
    Testing::ShippedDatabase shipped;
    // Without this an empty era table would skip the loop and pass.
    ASSERT_GT(DB_Era::CountEntities(), 0);
    for (int i = 0; i < DB_Era::CountEntities(); ++i) {
        DB_Era* era = DB_Era::GetEntity(i);
        SCOPED_TRACE(era->name());
        // A failed ASSERT inside the lambda leaves only that call of it, not the whole test.
        Testing::ForEveryRow<DB_StatsPlayerBase>([&](DB_StatsPlayerBase* stat) {
            const DB_Upgrade* track = EraTracks::FindUpgrade(era, stat);
            ASSERT_NE(track, nullptr) << stat->name();
            // Two steps are the least that leave something to buy at level 0; with one step the
            // track would read as maxed from the start.
            EXPECT_GE(track->UpgradeCostvalue().size(), 2u) << stat->name();
        });
        for (auto* property : {DB_IncrementalProperty::E_Income(), DB_IncrementalProperty::E_WaterJetXP()}) {
            ASSERT_NE(property, nullptr);
            const DB_Incremental* track = EraTracks::FindIncremental(era, property);
            ASSERT_NE(track, nullptr) << property->name();
            // Banking walks the steps from the top, so their values must not fall.
            const auto steps = track->TableCostValue();
            for (size_t s = 1; s < steps.size(); ++s) EXPECT_GE(steps[s]->Value(), steps[s - 1]->Value());
        }
    }
}

// The stats and properties read the track of the player's era: a level bought in one era does
// not count in the next, and is there again on return.
TEST(EraTracksShipped, ReadsTheTrackOfTheCurrentEra) {
    Testing::ShippedDatabase shipped;
    // CurrentEra is a computed field of the progress row, so its calculators are registered before
    // the first call that reads it.
    Game::Components::Player::Progress::RegisterProgressCalculators();
    DB_PlayerProgress* progress = DB_PlayerProgress::E_Default();
    ASSERT_NE(progress, nullptr);
    DB_Era* stone = DB_Era::GetEntity("Era 1 Stone");
    DB_Era* bronze = DB_Era::GetEntity("Era 2 Bronze");
    DB_StatsPlayerBase* damage = DB_StatsPlayerBase::E_Damage();
    DB_IncrementalProperty* income = DB_IncrementalProperty::E_Income();
    // Freshly loaded progress stands in the first era, which the levels set below rely on for the
    // first pass of the loop.
    ASSERT_EQ(EraTracks::CurrentEra(), stone);
    EraTracks::FindUpgrade(stone, damage)->SetCurrentLevel(2);
    EraTracks::FindIncremental(stone, income)->SetCurrentLevel(1);
    // Step 2 describes level 2, so this is the value the damage stat must show whenever Stone is
    // the current era.
    const float stoneDamage = EraTracks::FindUpgrade(stone, damage)->UpgradeCostvalue()[2]->Value();

    struct Step {
        int eraIndex;
        DB_Era* era;
        int damageLevel;
        int incomeLevel;
    };
    // The return to Stone is the point of the third entry: 2 and 1 must be back after Bronze
    // showed 0 and 0, which proves that the levels live in each era's tracks and are not reset by
    // the change.
    for (const Step& step : {Step{0, stone, 2, 1}, Step{1, bronze, 0, 0}, Step{0, stone, 2, 1}}) {
        SCOPED_TRACE(step.era->name());
        progress->SetCurrentEraIndex(step.eraIndex);
        EXPECT_EQ(EraTracks::CurrentEra(), step.era);
        EXPECT_EQ(EraTracks::ReadInCurrentEra(damage).CurrentLevel, step.damageLevel);
        EXPECT_EQ(EraTracks::ReadInCurrentEra(income).CurrentLevel, step.incomeLevel);
    }
    // The loop ended in Stone, so the value, not just the level, must be that of Stone's track
    // again.
    EXPECT_FLOAT_EQ(EraTracks::ReadInCurrentEra(damage).CurrentValue, stoneDamage);
}

TEST(EraTracksShipped, NoProgressRowMeansNoEraAndNoTrack) {
    // With false the tables are registered but no content is loaded, so there is no "Default"
    // progress row.
    Testing::ShippedDatabase empty(false);
    Game::Components::Player::Progress::RegisterProgressCalculators();
    EXPECT_EQ(EraTracks::CurrentEra(), nullptr);
    // Era and stat are both null here; the search must give up before it touches either.
    const auto r = EraTracks::ReadInCurrentEra(static_cast<DB_StatsPlayerBase*>(nullptr));
    EXPECT_EQ(r.CurrentLevel, 0);
    EXPECT_EQ(r.NextCost, -1);
    EXPECT_EQ(r.NextCostCurrency, nullptr);
    EXPECT_FALSE(r.IsMaxed);
}

// The progress row's CurrentLevel is computed by a class of the same short name; the stats and
// properties must reach their own calculator, not that one.
TEST(EraTracksShipped, ComputedLevelsDoNotShareTheProgressRowsCalculator) {
    Testing::ShippedDatabase shipped;
    Game::Components::Player::Progress::RegisterProgressCalculators();
    const char* name = "Vexa.Game.Components.Incremental.CalculatedCurrentLevel";
    // Puts a constant 7 behind the full name, so that a field which reads 7 has gone through this
    // very calculator.
    tabledb::Calculators::Register(name, [](const tabledb::CalcContext&) { return std::any(7); });
    EXPECT_EQ(DB_StatsPlayerBase::E_Damage()->CurrentLevel(), 7);
    EXPECT_EQ(DB_IncrementalProperty::E_Income()->CurrentLevel(), 7);
    // No value here shows that the progress row did not pick up the 7.
    EXPECT_FALSE(DB_PlayerProgress::E_Default()->CurrentLevel().has_value());
    // Register is a static call, not tied to this test's database, so the constant is removed
    // before other tests run.
    tabledb::Calculators::Unregister(name);
}

}  // namespace
}  // namespace Vexa::Data
