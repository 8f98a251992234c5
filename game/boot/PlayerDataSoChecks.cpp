#include "game/boot/PlayerDataSoChecks.h"

#include <cmath>
#include <string_view>
#include <utility>
#include <variant>

#include <fmt/format.h>

#include "data/core/DB_CurrencyRegeneration.h"
#include "data/core/DB_PlayerProgress.h"
#include "data/core/DB_Timeline.h"
#include "data/core/ProgressCalculators.h"
#include "data/world/DB_Era.h"
#include "data/world/DB_RunnerSettings.h"
#include "platform/tabledb/ContentCheck.h"
#include "platform/tabledb/Database.h"
#include "platform/tabledb/Field.h"
#include "platform/tabledb/Table.h"

namespace Vexa::Core::Data {

namespace {

// Tables read by position or scanned for a row the game cannot start without.
const std::vector<std::string> RequiredTables = {"Currency",     "CurrencyBalance", "PlayerProgress",
                                                 "GameSettings", "Timeline",        "Era"};

double Number(const tabledb::Value& value) {
    if (const auto* i = std::get_if<std::int32_t>(&value)) return *i;
    if (const auto* l = std::get_if<std::int64_t>(&value)) return static_cast<double>(*l);
    if (const auto* f = std::get_if<float>(&value)) return *f;
    return 0;
}

int RowCount(const tabledb::Table* table) { return table != nullptr ? table->Count() : 0; }

// Saved counts that only grow from 0 (or are reset to it). Below 0 one hands out claims again,
// loses the next grant or XP, or bars the next step.
constexpr std::pair<std::string_view, std::string_view> SavedCounts[] = {
    // Opens since the last guaranteed chest piece.
    {"PlayerGearSettings", "RareChestOpenCount"},
    {"PlayerGearSettings", "EpicChestOpenCount"},
    // Rewarded-ad claims and uses in their window, free ads used.
    {"ShopPurchasedItems", "PurchasedAmount"},
    {"DoubleRewardSettings", "FreeAdsUsed"},
    {"Blessings", "FreeAdsUsed"},
    {"WeaponBonusSettings", "ShowedRewardsCount"},
    {"GameSpeedBonusSettings", "ShowedRewardsCount"},
    {"ChanceMeter", "UseCount"},
    {"GameEvent", "TicketRewardedDailyWatchCount"},
    {"ShopItem", "AmountPaid"},
    {"ReviewUsSettings", "ReviewRequestCount"},
    // Copies, crafts, levels, XP and progress.
    {"PlayerGearInventory", "DuplicateCount"},
    {"GearSlotConfig", "CurrentLevel"},
    {"Anvil", "CraftedAmount"},
    {"Incremental", "CurrentLevel"},
    {"Upgrade", "CurrentLevel"},
    {"StatPrestige", "CurrentLevel"},
    {"PlayerHero", "CompletedNodeCount"},
    {"Blessings", "CurrentLevel"},
    {"Blessings", "CurrentXP"},
    {"Blessings", "RemainingLevels"},
    {"WeaponBonusSettings", "PendingTapPlayBonusCount"},
    {"EventPassProgress", "MetricProgress"},
    {"FundProgress", "MetricProgress"},
    {"TarvexPassProgress", "Xp"},
    // A hunt's frontier tier: below 0 no win is on it, so the hunt never moves on.
    {"GameEvent", "EventLevelIndex"},
};

bool IsSavedCount(std::string_view table, std::string_view name) {
    for (const auto& [t, n] : SavedCounts)
        if (t == table && n == name) return true;
    return false;
}

}  // namespace

std::vector<std::string> ShippedContentProblems(const tabledb::Database& db) {
    std::vector<std::string> problems = tabledb::ContentCheck::Problems(db, RequiredTables);
    if (!db.ContentLoaded() || DB_CurrencyRegeneration::MetaDefault() == nullptr) return problems;
    DB_CurrencyRegeneration::ForEachEntity([&](DB_CurrencyRegeneration* row) {
        if (!(row->CycleDuration() > 0.f))
            problems.push_back(
                fmt::format("CurrencyRegeneration.json: row \"{}\": CycleDuration is {} minutes; a "
                            "regeneration cycle must be above 0 minutes",
                            row->name(), row->CycleDuration()));
    });
    // A squad that does not move forward never reaches the level's end. A steering factor of 0
    // only keeps the squad in its lane; below 0 steers it against the finger.
    if (const DB_RunnerSettings* runner =
            DB_RunnerSettings::MetaDefault() != nullptr ? DB_RunnerSettings::E_Default() : nullptr) {
        for (const auto& [name, speed] : {std::pair{"MoveSpeed", runner->MoveSpeed()},
                                          std::pair{"MoveSpeedOnCleaning", runner->MoveSpeedOnCleaning()}})
            if (!(speed > 0.f) || !std::isfinite(speed))
                problems.push_back(
                    fmt::format("RunnerSettings.json: row \"Default\": {} is {}; the squad must "
                                "move forward (above 0) or no level can end",
                                name, speed));
        for (const auto& [name, factor] : {std::pair{"SlideSpeed", runner->SlideSpeed()},
                                           std::pair{"SlideSpeedOnCleaning", runner->SlideSpeedOnCleaning()}})
            if (!(factor >= 0.f) || !std::isfinite(factor))
                problems.push_back(
                    fmt::format("RunnerSettings.json: row \"Default\": {} is {}; a steering factor "
                                "must be 0 or above",
                                name, factor));
    }
    return problems;
}

std::string SavedValueRangeProblem(const tabledb::Field& field, const tabledb::Value& value) {
    const std::string_view table = field.OwnerTable()->Name();
    const std::string_view name = field.Name();
    const double n = Number(value);
    if (std::holds_alternative<float>(value) && !std::isfinite(n)) return "not a finite number";
    if (table == "CurrencyBalance" && name == "Amount") return n < 0 ? "a balance below 0" : "";
    if (IsSavedCount(table, name)) return n < 0 ? "a count below 0" : "";
    if (table != "PlayerProgress") return "";

    const auto within = [&](int count, const char* of) -> std::string {
        if (n < 0) return "an index below 0";
        if (count > 0 && n >= count) return fmt::format("an index past the last of the {} {}", count, of);
        return "";
    };
    if (name == "CurrentTimelineIndex") return within(RowCount(DB_Timeline::MetaDefault()), "timelines");
    // A count of the timelines passed, which goes on growing once the levels loop.
    if (name == "ActualTimelineIndex") return n < 0 ? "a count below 0" : "";
    if (name == "CurrentEraIndex") return within(RowCount(DB_Era::MetaDefault()), "eras");
    if (name == "CurrentLevelIndex" || name == "ActualLevelIndex") return n < 0 ? "an index below 0" : "";
    if (name == "PrestigeLevel" || name == "PrestigeLevelProgress" || name == "CurrentTier" ||
        name == "TotalPrestigeUpgradeCount" || name == "PendingPrestigeCurrency" || name == "OriginalMaxBalance" ||
        name == "OriginalCycleDuration" || name == "PlayTimeMinute")
        return n < 0 ? "below 0" : "";
    return "";
}

std::string RefuseEraPastItsTimeline(int eraBeforeMerge) {
    if (DB_PlayerProgress::MetaDefault() == nullptr) return "";
    DB_PlayerProgress* progress = DB_PlayerProgress::E_Default();
    if (progress == nullptr) return "";
    const int timeline = progress->CurrentTimelineIndex();
    const int eras = static_cast<int>(ErasOfTimeline(TimelineAt(timeline)).size());
    const int era = progress->CurrentEraIndex();
    // A timeline without eras is the content's fault, which its own check reports.
    if (eras <= 0 || era < eras) return "";
    progress->SetCurrentEraIndex(eraBeforeMerge >= 0 && eraBeforeMerge < eras ? eraBeforeMerge : 0);
    return fmt::format(
        "PlayerProgress.CurrentEraIndex of row {} (era index {} is past the last of the {} eras of "
        "timeline {})",
        progress->Id().ToString(), era, eras, timeline);
}

}  // namespace Vexa::Core::Data
