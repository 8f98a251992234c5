// The shipped rows of the player, settings, currency and world tables load cleanly and tell one
// consistent game; a broken relation is reported with its row.
#include <algorithm>
#include <climits>
#include <filesystem>
#include <fstream>
#include <set>
#include <string>
#include <vector>

#include "data/world/DB_CameraSettings.h"
#include "data/core/DB_Currency.h"
#include "data/core/DB_CurrencyBalance.h"
#include "data/core/DB_CurrencyRegeneration.h"
#include "data/core/DB_GameSettings.h"
#include "data/core/DB_PlayerProgress.h"
#include "data/core/DB_PlayerSettings.h"
#include "data/core/tests/TableFixture.h"
#include "data/skills/DB_PrestigeTier.h"
#include "data/world/DB_EvolverCapacity.h"
#include "data/world/DB_GateConfig.h"
#include "data/world/DB_GateHealth.h"
#include "data/world/DB_Gates.h"
#include "data/world/DB_LevelObject.h"
#include "data/world/DB_LevelPrefab.h"
#include "data/world/DB_Tutorial.h"
#include "data/world/LevelLayouts.h"
#include "platform/tabledb/ContentLoader.h"
#include "game/testing/RowChecks.h"
#include "game/testing/TableTestKit.h"

#include <nlohmann/json.hpp>

using namespace Vexa::World::Data;
using Vexa::Game::Components::Player::Progress::EraFromValue;

namespace {

const std::filesystem::path kContent = VEXA_CONTENT_DIR;
// A separate small database with one deliberately broken relation, kept apart from the shipped
// content.
const std::filesystem::path kBrokenFixture =
    std::filesystem::path(VEXA_CONTENT_DIR).parent_path() / "data/world/tests/fixture/BrokenRelation/database";

// The tables whose rows this library ships: every core and world table of the index.
const std::set<std::string>& OwnTables() {
    // Built once, on the first call, and then shared by the tests that filter on it.
    static const std::set<std::string> tables = [] {
        std::set<std::string> own;
        for (const char* domain : {"core", "world"})
            for (const std::string& table : Vexa::Data::Testing::DomainTables(domain)) own.insert(table);
        return own;
    }();
    return tables;
}

// Loads the whole shipped database for a test and keeps the load problems that belong to the core
// and world tables.
class ShippedContent : public TableFixture {
protected:
    ShippedContent() {
        for (const tabledb::ContentProblem& problem :
             tabledb::ContentLoader::LoadDirectory(db, kContent / "database")) {
            // A content file is named after its table, so the file name without extension tells
            // whether the problem belongs here. Problems in tables of other domains are skipped.
            if (OwnTables().count(std::filesystem::path(problem.file).stem().string()))
                ownProblems.push_back(problem.ToString());
        }
    }
    std::vector<std::string> ownProblems;
};

}  // namespace

// Printing the collected problems makes a failure name the rows at fault, not only their number.
TEST_F(ShippedContent, LoadsWithoutProblems) {
    EXPECT_TRUE(ownProblems.empty()) << testing::PrintToString(ownProblems);
    for (const std::string& table : OwnTables()) {
        const tabledb::Table* t = db.FindTableByName(table);
        // The row count below reads through this pointer, so a table that is not registered ends
        // the test here.
        ASSERT_NE(t, nullptr) << table;
        // Level is the one table that may ship empty.
        if (table != "Level") {
            EXPECT_GT(t->Count(), 0) << table << " ships no rows";
        }
    }
}

TEST_F(ShippedContent, NamedRowsTheCodeReachesExist) {
    // These three rows are asserted, not merely expected, so the test ends here if one is missing.
    ASSERT_NE(DB_PlayerProgress::E_Default(), nullptr);
    ASSERT_NE(DB_PlayerSettings::E_Default(), nullptr);
    ASSERT_NE(DB_GameSettings::E_Default(), nullptr);
    EXPECT_NE(DB_CameraSettings::E_Main(), nullptr);
    EXPECT_NE(DB_CameraSettings::E_UI(), nullptr);
    for (const tabledb::Table* table : db.Tables()) {
        // The database holds tables of other domains as well; only the core and world ones are
        // checked.
        if (!OwnTables().count(table->Name())) continue;
        for (const auto& [name, id] : table->NamedRows())
            EXPECT_NE(table->FindByName(name), nullptr) << table->Name() << " lacks " << name;
    }
    // Each named balance holds the currency of its name ("SilverCoinBalance" holds "SilverCoin").
    Vexa::Data::Testing::ForEveryRow<DB_CurrencyBalance>([](DB_CurrencyBalance* balance) {
        // The assertion returns from this callback only, so it protects the name lookup below
        // without ending the test.
        ASSERT_NE(balance->Currency(), nullptr) << balance->name();
        // The silver balance is the one exception to equal names; a balance called Energy, for
        // instance, must hold the currency Energy.
        const std::string expected = balance->name() == "SilverCoinBalance" ? "SilverCoin" : balance->name();
        EXPECT_EQ(balance->Currency()->name(), expected);
    });
    for (const char* kind : {"WaterGate", "WeaponGate", "MoneyCollectible", "GemCollectible"}) {
        EXPECT_NE(DB_LevelObject::GetEntity(kind), nullptr) << kind;
    }
}

// Follows the state of a new player through the shipped rows: first launch, first era, no previous
// era, an existing next era and lowest tier, with regenerating currencies full.
TEST_F(ShippedContent, FirstLaunchStartsAtTheFirstEraWithFullEnergy) {
    DB_PlayerProgress* progress = DB_PlayerProgress::E_Default();
    EXPECT_TRUE(DB_PlayerSettings::E_Default()->IsGameFirstLaunch());
    const DB_Era* era = EraFromValue(progress->CurrentEra());
    ASSERT_NE(era, nullptr);
    // Row order stands for play order, so the starting era must be the first row of its table.
    EXPECT_EQ(era->RowIndex(), 0);
    EXPECT_NE(CurrentLayoutRow(progress), nullptr);
    // The first era has nothing before it, so this value must resolve to no row, while the next
    // era must resolve to one.
    EXPECT_EQ(EraFromValue(progress->PrevEra()), nullptr);
    EXPECT_NE(EraFromValue(progress->NextEra()), nullptr);
    // Tiers count from 0: the first tier row is the current one, and the next one exists.
    int lowestTier = INT_MAX;
    // The lowest index is searched for instead of taken from the first row, so the order of the
    // tier rows does not matter. With no tier rows it stays at INT_MAX and the comparison below
    // fails.
    Vexa::Data::Testing::ForEveryRow<DB_PrestigeTier>(
        [&](DB_PrestigeTier* tier) { lowestTier = std::min(lowestTier, tier->TierIndex()); });
    EXPECT_EQ(progress->CurrentTier(), lowestTier);
    EXPECT_NE(DB_PrestigeTier::FindEntity(
                  [&](DB_PrestigeTier* tier) { return tier->TierIndex() == progress->CurrentTier() + 1; }),
              nullptr);
    Vexa::Data::Testing::ForEveryRow<DB_CurrencyRegeneration>([](DB_CurrencyRegeneration* row) {
        // A row that is already generating would mean that its currency starts below its limit.
        EXPECT_FALSE(row->IsGenerating()) << row->name() << " does not start full";
        EXPECT_GT(row->CycleDuration(), 0.0f);
        EXPECT_GT(row->AmountPerCycle(), 0);
    });
    // The energy-full notification follows the last regenerating row: that must be Energy.
    const int count = DB_CurrencyRegeneration::CountEntities();
    // With no rows the index count - 1 below would be -1.
    ASSERT_GT(count, 0);
    EXPECT_EQ(DB_CurrencyRegeneration::GetEntity(count - 1)->Balance(), DB_CurrencyBalance::E_Energy());
}

// Walks the eras in row order and checks for each one the related rows that play depends on:
// layouts, gates, capacity steps, collectibles, level-end columns and stack thresholds.
TEST_F(ShippedContent, ErasAreInPlayOrderWithTheirWorldRows) {
    int previousTimeline = -1;
    Vexa::Data::Testing::ForEveryRow<DB_Era>([&](DB_Era* era) {
        SCOPED_TRACE(era->name());
        ASSERT_NE(era->Timeline(), nullptr);
        // Timelines may repeat from one era to the next but must not go back: 0, 0, 1 passes and
        // 0, 1, 0 fails.
        EXPECT_GE(era->Timeline()->RowIndex(), previousTimeline) << "eras must be stored in play order";
        previousTimeline = era->Timeline()->RowIndex();
        const int layouts = static_cast<int>(era->LevelPrefab().size());
        EXPECT_GE(layouts, 1);
        // A loop index at or past the row count would be clamped to the last row, and the era
        // would then repeat a single layout.
        EXPECT_LT(era->LevelLoopIndex(), layouts);
        // One gate row per gate kind, each with exactly one health curve and some looks.
        for (const char* kind : {"WeaponGate", "WaterGate"}) {
            const std::vector<DB_Gates*> gates = era->Gates();
            const auto gate = std::find_if(gates.begin(), gates.end(), [&](DB_Gates* g) {
                // The type is tested for null first because a gate row may lack one; such a row is
                // passed over.
                return g->GateType() != nullptr && g->GateType()->name() == kind;
            });
            // The iterator is dereferenced below, so a missing kind must leave the callback here.
            ASSERT_NE(gate, gates.end()) << kind;
            EXPECT_EQ((*gate)->GateHealths().size(), 1u) << kind;
            EXPECT_FALSE((*gate)->GateMaterials().empty()) << kind;
        }
        // The gate exponent row is taken by era row index.
        ASSERT_LT(era->RowIndex(), DB_GateConfig::CountEntities());
        // Row n of the gate configuration has to name era n; inserting an era without its
        // configuration row would shift the later pairs.
        EXPECT_TRUE(era->Equals(DB_GateConfig::GetEntity(era->RowIndex())->Era()));
        // Capacity thresholds ascend; the first is the base step.
        const std::vector<DB_EvolverCapacity*> capacity = era->EvolverCapacity();
        ASSERT_GE(capacity.size(), 2u);
        // Strictly ascending, so equal neighbours fail too: two rows with the same XP would be
        // reached together and a level would be skipped.
        for (size_t i = 1; i < capacity.size(); ++i) EXPECT_LT(capacity[i - 1]->XP(), capacity[i]->XP());
        EXPECT_FALSE(era->CleaningZone().empty());
        EXPECT_FALSE(era->Collectibles().empty());
        EXPECT_FALSE(era->WaterJets().empty());
        EXPECT_FALSE(era->LevelEndColumn().empty());
        EXPECT_FALSE(era->LevelEndColumnPrefab().empty());
        // Two entries are the minimum for a reward, since a list with fewer has no reward level.
        EXPECT_GE(era->CurrencyCollectibleHpThreshold().size(), 2u);
    });
}

TEST_F(ShippedContent, LayoutRowsThatOtherTablesNameHaveAPosition) {
    const DB_GameSettings* settings = DB_GameSettings::E_Default();
    ASSERT_NE(settings->LevelLoopStartIndex(), nullptr);
    // A position exists only when the layout row has an era and that era has a timeline.
    EXPECT_TRUE(LayoutPositionOf(settings->LevelLoopStartIndex()).has_value());
    Vexa::Data::Testing::ForEveryRow<DB_Tutorial>([](DB_Tutorial* step) {
        EXPECT_TRUE(TutorialPosition(step).has_value()) << step->name();
        // The step names its era directly and again through its layout row, and the two must
        // agree.
        EXPECT_TRUE(step->Era() != nullptr && step->Era()->Equals(step->Level()->Era())) << step->name();
    });
}

// Compares each layout row with its JSON file: matching name and era, known object kinds, objects
// in order within the length, and the required kinds present.
TEST_F(ShippedContent, EveryLayoutRowHasItsLayoutFile) {
    std::set<std::string> kinds;
    // The known kinds are collected first, so the objects of the files below can be looked up by
    // name.
    Vexa::Data::Testing::ForEveryRow<DB_LevelObject>([&](DB_LevelObject* row) { kinds.insert(row->name()); });
    Vexa::Data::Testing::ForEveryRow<DB_LevelPrefab>([&](DB_LevelPrefab* row) {
        SCOPED_TRACE(row->name());
        std::ifstream file(kContent / "layouts" / (row->name() + ".json"));
        ASSERT_TRUE(file.good());
        // With exceptions switched off, malformed JSON yields a discarded value, which the object
        // check below rejects with the row's name in the trace.
        const nlohmann::json layout = nlohmann::json::parse(file, nullptr, false);
        ASSERT_TRUE(layout.is_object());
        EXPECT_EQ(layout.value("name", ""), row->name());
        EXPECT_EQ(layout.value("era", ""), row->Era()->name());
        const double length = layout.value("length", 0.0);
        EXPECT_GT(length, 0.0);
        // Position of the previous object. It starts at 0, so a negative first position fails as
        // well.
        double z = 0.0;
        std::set<std::string> placed;
        for (const nlohmann::json& object : layout["objects"]) {
            const std::string kind = object.value("kind", "");
            EXPECT_TRUE(kinds.count(kind)) << "unknown kind " << kind;
            placed.insert(kind);
            // Equal positions are allowed. An object without a z reads as -1 here and fails
            // instead of passing as 0.
            EXPECT_GE(object.value("z", -1.0), z) << "objects are listed along +Z";
            z = object.value("z", 0.0);
            EXPECT_LE(z, length);
        }
        // Besides using known kinds only, each layout must place these four at least once.
        for (const char* kind : {"WeaponGate", "WaterGate", "Giant", "CleaningZone"})
            EXPECT_TRUE(placed.count(kind)) << kind;
        // The end marker and the stated length have to be the same number, compared exactly.
        EXPECT_EQ(layout["end"].value("z", 0.0), length);
        // Rail-slide zones from the second era on.
        if (row->Era()->RowIndex() > 0) {
            EXPECT_FALSE(layout["railSlides"].empty());
        }
    });
}

// Starts without the shipped rows, so that the broken fixture is the only content loaded.
class ContentCheck : public TableFixture {};

TEST_F(ContentCheck, BrokenRelationIsReportedWithItsRow) {
    // The fixture's rows give a few columns only; the columns they leave out are named too.
    std::vector<tabledb::ContentProblem> problems;
    // Problems about columns left out are expected from such short rows and are dropped, leaving
    // the relation error alone in the list.
    for (tabledb::ContentProblem& p : tabledb::ContentLoader::LoadDirectory(db, kBrokenFixture))
        if (p.message.find("no row gives this column") == std::string::npos) problems.push_back(std::move(p));
    // The checks below index the first entry, so the count must be asserted before them.
    ASSERT_EQ(problems.size(), 1u) << testing::PrintToString(problems.size());
    EXPECT_EQ(std::filesystem::path(problems[0].file).filename(), "Tutorial.json");
    EXPECT_EQ(problems[0].row, 1);
    EXPECT_EQ(problems[0].rowName, "tutorial_weapon_gate");
    EXPECT_EQ(problems[0].field, "Level");
    // The rest of the content is kept.
    EXPECT_NE(DB_Tutorial::GetEntity("tutorial_steer")->Level(), nullptr);
}
