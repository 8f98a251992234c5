// The player state of the game event, premium card, pass and fund tables: exactly the fields
// their managers write are saved, and each survives a save and a merge.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "game/testing/TableTestKit.h"

namespace Vexa::Data {
namespace {

using Testing::SavedCase;

// An empty list is an expectation too: that table is to save nothing. Both tests below read this
// one list, so a field that becomes player state is entered here once and is then checked for
// being saved and for surviving a merge.
const std::vector<SavedCase> kEventsSaved = {
    {"GameEvent", {"EventLevelIndex", "TicketRewardedDailyWatchCount"}},
    {"EventProperty", {"CalculatedBaseHP"}},
    {"EventReward", {}},
    {"PremiumCard", {"CardType", "EndTime"}},
    {"PremiumCardPrestigeConfig", {}},
    {"PremiumCardDiamondConfig", {}},
    {"PremiumCardEnergyConfig", {"OriginalMaxBalance", "OriginalCycleDuration"}},
    {"PremiumCardRaidConfig", {}},
    {"PremiumCardRaidIncomeBonus", {}},
    {"PremiumCardEventOverride", {}},
    {"EventPassSettings", {"Enabled", "EpochStart"}},
    {"EventPassDefinition", {}},
    {"EventPassTier", {}},
    {"EventPassProgress",
     {"LastSlotIndex", "MetricProgress", "IsPremiumActive", "ClaimedFreeMask", "ClaimedPremiumMask"}},
    {"FundSettings", {"Enabled"}},
    {"FundDefinition", {}},
    {"FundTier", {}},
    {"FundInstantReward", {}},
    {"FundProgress",
     {"MetricProgress", "IsPremiumActive", "ClaimedFreeMask", "ClaimedPremiumMask", "InstantRewardsGranted"}},
    {"FundPremiumReward", {}},
    {"TarvexPassSettings", {"Enabled", "EpochStart", "DurationHours"}},
    {"TarvexPassDefinition", {}},
    {"TarvexPassTier", {}},
    {"TarvexPassPremiumReward", {}},
    {"TarvexPassProgress", {"LastSeasonIndex", "Xp", "IsPremiumActive", "ClaimedFreeMask", "ClaimedPremiumMask"}},
};

// The list is held to be exact in both directions, so a saved field that is not listed fails just
// as a listed field that is not saved does.
TEST(EventsSave, ExactlyThePlayerStateFieldsAreSaved) {
    Testing::ExpectExactlyTheseSavedFields("events", kEventsSaved);
}

// Tables with an empty list are filtered out first, as they have no value to carry through a save.
// PremiumCard, for example, goes on with its two fields, while EventReward drops out.
TEST(EventsSave, EverySavedFieldSurvivesSaveAndMerge) {
    Testing::ExpectSavedFieldsSurviveSaveAndMerge(Testing::TablesWithSavedFields(kEventsSaved));
}

}  // namespace
}  // namespace Vexa::Data
