// The player state of the progress, settings and currency tables: exactly the fields the game
// writes are saved, each survives a save and a merge, and a merged game resumes where it was.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "data/core/CoreCalculators.h"
#include "data/core/DB_CurrencyBalance.h"
#include "data/core/DB_CurrencyRegeneration.h"
#include "data/core/DB_PlayerProgress.h"
#include "data/core/ProgressCalculators.h"
#include "game/testing/TableTestKit.h"
#include "data/world/DB_Era.h"
#include "platform/engine/DateTime.h"

namespace Vexa::Data {
namespace {

using Game::Components::Player::Progress::EraFromValue;

using Testing::SavedCase;

// Maps each table to the fields it saves; an empty list states that the table saves none. A field
// that starts or stops being saved has to be changed here too. The eras are absent because they
// are computed from the two saved indices, and a regeneration row saves its clock but not its
// maximum or cycle length.
const std::vector<SavedCase> kCoreSaved = {
    {"PlayerSettings", {"IsSoundOn", "IsHapticOn", "IsGameFirstLaunch"}},
    {"GameSettings", {"IsLevelLooped"}},
    {"PlayerProgress",
     {"CurrentEraIndex",
      "CurrentTimelineIndex",
      "ActualTimelineIndex",
      "CurrentLevelIndex",
      "ActualLevelIndex",
      "PrestigeLevel",
      "PrestigeLevelProgress",
      "CurrentTier",
      "TotalPrestigeUpgradeCount",
      "PendingPrestigeCurrency",
      "FirstLoginTime",
      "LastLogoutTime",
      "LastSessionStartTime",
      "IsShowedNextEraPopUp",
      "IsShowedGameSpeedButton",
      "PlayTimeMinute",
      "PurchasedRestored",
      "PrestigeUpgraded",
      "TierUpgraded",
      "EnergyBoostEndTime",
      "OriginalMaxBalance",
      "OriginalCycleDuration"}},
    {"Currency", {}},
    {"CurrencyBalance", {"Amount"}},
    {"CurrencyRegeneration", {"LastUpdateTime"}},
    {"Timeline", {}},
    {"MainScreenSettings", {}},
    {"GameFeatures", {}},
    {"PlayerLevelPerformanceParams", {}},
    {"CloudSaveSettings", {"IsCloudSaveOn", "PromptShownOnPurchase", "LastPromptActualLevel"}},
    {"NotificationSettings", {}},
    {"ReviewUsSettings", {"LastReviewRequestTime", "ReviewRequestCount", "LastReviewLevelIndex"}},
    {"EventBus", {}},
    {"PlayerTracking", {"UserId"}},
};

TEST(CoreSave, ExactlyThePlayerStateFieldsAreSaved) { Testing::ExpectExactlyTheseSavedFields("core", kCoreSaved); }

TEST(CoreSave, EverySavedFieldSurvivesSaveAndMerge) {
    // The tables are picked from the same list, so a new entry above is covered here as well.
    Testing::ExpectSavedFieldsSurviveSaveAndMerge(Testing::TablesWithSavedFields(kCoreSaved));
}

// Plays in one database, writes the save, and merges it into a second, freshly built one. The
// computed eras and the regeneration must then follow from the merged fields.
TEST(CoreSave, AMergedGameResumesAtItsEraWithItsBalances) {
    // The computed eras and regeneration fields read below are answered by these calculators.
    Core::Data::RegisterCoreCalculators();
    const engine::DateTime spent(2026, 3, 1, 10, 0, 0);
    std::string bytes;
    {
        // Lives in an inner scope so that the first database is gone before the second is built;
        // just the saved bytes outlast it.
        Testing::Shipped shipped;
        DB_PlayerProgress* progress = DB_PlayerProgress::E_Default();
        ASSERT_EQ(EraFromValue(progress->CurrentEra())->name(), "Era 1 Stone");  // fills the era cache
        progress->SetCurrentTimelineIndex(1);
        // Indices start at 0, so 2 is the third era of the second timeline.
        progress->SetCurrentEraIndex(2);
        progress->SetCurrentLevelIndex(13);
        DB_CurrencyBalance::E_Energy()->SetAmount(4);
        DB_CurrencyRegeneration::GetEntity(std::string_view("Energy Regeneration"))->SetLastUpdateTime(spent);
        bytes = tabledb::SaveData::Write(*shipped.db);
    }
    Testing::Shipped shipped;
    DB_PlayerProgress* progress = DB_PlayerProgress::E_Default();
    // Shows that the new database answers with its own starting era, and fills the cache again
    // before the merge.
    ASSERT_EQ(EraFromValue(progress->CurrentEra())->name(), "Era 1 Stone");
    tabledb::SaveData::Merge(*shipped.db, bytes);
    // The merge changes the indices, which no longer match the cached pair, so the era is resolved
    // anew.
    EXPECT_EQ(EraFromValue(progress->CurrentEra())->name(), "Era 3 Orbital");
    EXPECT_EQ(EraFromValue(progress->PrevEra())->name(), "Era 2 Atomic");
    EXPECT_EQ(EraFromValue(progress->NextEra()), nullptr);  // the last era of the last timeline
    const DB_CurrencyRegeneration* energy = DB_CurrencyRegeneration::GetEntity(std::string_view("Energy Regeneration"));
    EXPECT_EQ(DB_CurrencyBalance::E_Energy()->Amount(), 4);
    EXPECT_TRUE(energy->IsGenerating());
    // The start comes from the saved LastUpdateTime and the cycle length from the second
    // database's own row.
    EXPECT_EQ(std::any_cast<engine::DateTime>(energy->NextGenerationTime()), spent.AddMinutes(energy->CycleDuration()));
}

}  // namespace
}  // namespace Vexa::Data
