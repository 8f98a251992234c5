/*
 * Supplies the computed track fields of a stat or property row and registers them by name,
 * together with the anvil level. Level, next value, next price and currency take a fresh readout
 * on each call. The current value instead keeps the rows and cost lists of one era in static maps
 * and reads just the level live. Registration and a change of era both empty those maps.
 */
#include "game/inventory/IncrementalCalculators.h"

#include <algorithm>

#include "data/core/DB_Currency.h"
#include "data/weapons/DB_Incremental.h"
#include "data/weapons/DB_IncrementalCostValue.h"
#include "data/weapons/DB_IncrementalProperty.h"
#include "data/weapons/DB_StatsPlayerBase.h"
#include "data/weapons/DB_Upgrade.h"
#include "data/weapons/DB_UpgradeCostvalue.h"
#include "data/weapons/EraTracks.h"
#include "data/world/DB_Era.h"
#include "game/inventory/AnvilManager.h"

namespace Vexa::Game::Components::Incremental {

namespace {

using Readout = Data::TrackReadout<DB_Currency>;

// The readout of the row's track in the current era; the no-track defaults for any other row.
Readout ReadRow(const tabledb::CalcContext& context) {
    // The row's dynamic type selects the track: incremental properties and base stats have
    // separate tables, and a null row fails both casts.
    if (const auto* property = dynamic_cast<const DB_IncrementalProperty*>(context.row))
        return Data::EraTracks::ReadInCurrentEra(property);
    if (const auto* stat = dynamic_cast<const DB_StatsPlayerBase*>(context.row))
        return Data::EraTracks::ReadInCurrentEra(stat);
    return Data::NoTrackReadout<DB_Currency>();
}

}  // namespace

// The stored type must stay int32, since std::any_cast matches the exact type and does no numeric
// conversion.
std::any CalculatedCurrentLevel::Get(const tabledb::CalcContext& context) {
    // A track without steps still has its level; ReadTrack keeps it (a negative one reads 0).
    return static_cast<std::int32_t>(ReadRow(context).CurrentLevel);
}

std::any CalculatedNextValue::Get(const tabledb::CalcContext& context) { return ReadRow(context).NextValue; }

std::any CalculatedNextCost::Get(const tabledb::CalcContext& context) { return ReadRow(context).NextCost; }

std::any CalculatedNextCostCurrency::Get(const tabledb::CalcContext& context) {
    return ReadRow(context).NextCostCurrency;
}

const DB_Era* CalculatedCurrentValue::s_cachedEra = nullptr;
std::unordered_map<const DB_IncrementalProperty*, CalculatedCurrentValue::IncEntry>
    CalculatedCurrentValue::s_incByProperty;
std::unordered_map<const DB_StatsPlayerBase*, CalculatedCurrentValue::UpgEntry> CalculatedCurrentValue::s_upgByProperty;
// These maps own the cost lists that the entries point to. Adding keys to an unordered_map does
// not move its existing values, so the pointers survive growth; they end when the map is cleared.
std::unordered_map<const DB_IncrementalProperty*, std::vector<DB_IncrementalCostValue*>>
    CalculatedCurrentValue::s_incCosts;
std::unordered_map<const DB_StatsPlayerBase*, std::vector<DB_UpgradeCostvalue*>> CalculatedCurrentValue::s_upgCosts;

std::any CalculatedCurrentValue::Get(const tabledb::CalcContext& context) {
    const DB_Era* era = Data::EraTracks::CurrentEra();
    if (era == nullptr) return 0.0f;
    // One era is cached at a time, so going from one era to another and back rebuilds the entries
    // twice. Without this check a row would keep the track of the era before.
    if (era != s_cachedEra) {
        ResetStatics();
        s_cachedEra = era;
    }
    if (const auto* property = dynamic_cast<const DB_IncrementalProperty*>(context.row)) {
        auto it = s_incByProperty.find(property);
        if (it == s_incByProperty.end()) {
            IncEntry entry;
            entry.Row = Data::EraTracks::FindIncremental(era, property);
            // Takes the address of the list stored in the map, not of the temporary result, which
            // would be gone after this statement.
            if (entry.Row != nullptr) entry.Costs = &(s_incCosts[property] = entry.Row->TableCostValue());
            // An entry is stored even when no track was found, so the missing row is not searched
            // for again until the next reset.
            it = s_incByProperty.emplace(property, entry).first;
        }
        if (it->second.Row == nullptr) return 0.0f;
        // The cost list may be cached but the level is asked for here each time, so an upgrade
        // shows at once. A change to the list itself shows only after ResetStatics.
        return Data::ReadTrack(*it->second.Costs, it->second.Row->CurrentLevel()).CurrentValue;
    }
    if (const auto* stat = dynamic_cast<const DB_StatsPlayerBase*>(context.row)) {
        auto it = s_upgByProperty.find(stat);
        if (it == s_upgByProperty.end()) {
            UpgEntry entry;
            entry.Row = Data::EraTracks::FindUpgrade(era, stat);
            if (entry.Row != nullptr) entry.Costs = &(s_upgCosts[stat] = entry.Row->UpgradeCostvalue());
            it = s_upgByProperty.emplace(stat, entry).first;
        }
        if (it->second.Row == nullptr) return 0.0f;
        return Data::ReadTrack(*it->second.Costs, it->second.Row->CurrentLevel()).CurrentValue;
    }
    return 0.0f;
}

// Entries and cost lists must be cleared together, because an entry left behind would point into a
// destroyed list.
void CalculatedCurrentValue::ResetStatics() {
    s_cachedEra = nullptr;
    s_incByProperty.clear();
    s_upgByProperty.clear();
    s_incCosts.clear();
    s_upgCosts.clear();
}

// Anything that does not hold exactly an int64, including an empty value, reads -1, the same as a
// track past its last level. Callers must therefore rule out -1 before they treat the result as a
// price.
std::int64_t NextCostOf(const std::any& value) {
    if (const auto* v = std::any_cast<std::int64_t>(&value)) return *v;
    return -1;
}

}  // namespace Vexa::Game::Components::Incremental

namespace Vexa::Game {

void RegisterInventoryCalculators() {
    using namespace Components::Incremental;
    // Drops row pointers cached before this registration, so the first read looks them up again.
    Components::Incremental::CalculatedCurrentValue::ResetStatics();
    tabledb::Calculators::Register("Vexa.Game.Components.Incremental.CalculatedCurrentLevel",
                                   &CalculatedCurrentLevel::Get);
    tabledb::Calculators::Register("Vexa.Game.Components.Incremental.CalculatedCurrentValue",
                                   &CalculatedCurrentValue::Get);
    tabledb::Calculators::Register("Vexa.Game.Components.Incremental.CalculatedNextValue", &CalculatedNextValue::Get);
    tabledb::Calculators::Register("Vexa.Game.Components.Incremental.CalculatedNextCost", &CalculatedNextCost::Get);
    tabledb::Calculators::Register("Vexa.Game.Components.Incremental.CalculatedNextCostCurrency",
                                   &CalculatedNextCostCurrency::Get);
    tabledb::Calculators::Register("Vexa.Game.Components.Anvil.CalculatedCurrentAnvilLevel",
                                   &Components::Anvil::CalculatedCurrentAnvilLevel::Get);
}

}  // namespace Vexa::Game
