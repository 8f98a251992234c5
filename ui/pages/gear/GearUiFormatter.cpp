/*
 * Turns gear rows, slot levels, set sizes and stat bonuses into the texts and figures of the gear
 * screen. Stat figures combine two sources read through GearSlotConfigResolver: a bonus for the
 * slot's level and bonuses for the item's rarity. The level bonus counts only towards the slot's
 * default stat. A null row, or one without gear, yields 0 or an empty list, so callers need not
 * check first.
 */
#include "ui/pages/gear/GearUiFormatter.h"

#include <algorithm>

#include "core/NetFormat.h"
#include "data/gear/DB_Gear.h"
#include "data/gear/DB_PlayerGearInventory.h"
#include "data/weapons/DB_StatParameters.h"
#include "game/combat/GearStatAggregator.h"
#include "game/combat/RunnerDamageCalculator.h"
#include "game/meta/gear/GearManager.h"

namespace Vexa::Game::UI::Screen::Main::Pagination::Pages::Gear {

using Core::NetFormat;
using Managers::GearManager;
using Vexa::Game::Components::Gear::GearSetConfig;
using Vexa::Game::Components::Gear::GearSlotConfigResolver;

std::string GearUiFormatter::FormatRarity(eGearRarity _rarity) {
    return Vexa::Game::Components::Gear::GearRarityName(_rarity);
}

std::string GearUiFormatter::FormatGearName(const DB_Gear* _gear) {
    if (!_gear) return {};
    // The row name stands in when no display name is set, so the label is not left blank.
    return _gear->DisplayName().empty() ? _gear->RowName() : _gear->DisplayName();
}

std::string GearUiFormatter::FormatStatName(const DB_StatParameters* _stat) {
    return _stat ? _stat->Title() : std::string();
}

// The percent sign stands outside the placeholder, so the value is taken as percent already and
// not multiplied by 100: 12.5 reads "12.5%" and 12 reads "12%".
std::string GearUiFormatter::FormatPercent(float _value) { return NetFormat::Format("{0:0.#}%", {_value}); }

// Whole numbers only, with a fixed plus sign: 12.4 reads "+12%".
std::string GearUiFormatter::FormatBoostPercent(float _value) { return NetFormat::Format("+{0:0}%", {_value}); }

std::string GearUiFormatter::FormatTroopCount(float _value) {
    // Zero and below give an empty string, not "+0".
    return _value > 0.f ? NetFormat::Format("+{0:0}", {_value}) : std::string();
}

std::string GearUiFormatter::FormatRarityBonusValue(const RarityStatBonusLine& _line) {
    // A flat bonus is a number of troops, so it takes the count format; the others are
    // percentages.
    return _line.IsFlatValue ? FormatTroopCount(_line.BonusValue) : FormatPercent(_line.BonusValue);
}

std::string GearUiFormatter::FormatLevelProgress(eGearSlotType _slot) {
    // A living manager is asked first. Without one, the level and maximum come from the slot
    // configuration, with the maximum taken for the Base rarity.
    if (const GearManager* gear = GearManager::Instance())
        return NetFormat::Format("{0}/{1}", {gear->GetSlotLevel(_slot), gear->GetMaxSlotLevel(_slot)});
    return NetFormat::Format("{0}/{1}", {GearSlotConfigResolver::GetSlotLevel(_slot),
                                         GearSlotConfigResolver::GetMaxLevel(_slot, eGearRarity::Base)});
}

std::string GearUiFormatter::FormatLockedSetBonusText(eGearSet _set) {
    return NetFormat::Format("SET BONUS: Wear {0} of the same set to unlock.",
                             {GearSetConfig::GetRequiredEquippedCount(_set)});
}

std::string GearUiFormatter::FormatSetProgress(eGearSet _set, int _equipped) {
    return NetFormat::Format("{0}/{1}", {_equipped, GearSetConfig::GetRequiredEquippedCount(_set)});
}

std::string GearUiFormatter::FormatSetDetailTitle(eGearSet _set) {
    return NetFormat::Format("{0}: {1} PIECES",
                             {GearSetConfig::GetDisplayName(_set), GearSetConfig::GetRequiredEquippedCount(_set)});
}

std::string GearUiFormatter::GetDisplayTotalDPS() {
    return Helpers::GearDpsCalculator::FormatTotalDPS(Helpers::GearDpsCalculator::GetTotalDPS(false));
}

// Level bonus plus rarity bonus for the slot's default stat: 10 from the level and 5 from the
// rarity give 15. The level belongs to the slot, so two items for the same slot differ here only
// by rarity.
float GearUiFormatter::GetPrimaryStatPercent(const DB_PlayerGearInventory* _row) {
    if (!_row || !_row->Gear()) return 0.f;
    const eGearSlotType slot = _row->Gear()->SlotType();
    return GearSlotConfigResolver::GetLevelBonusPercent(slot, GearSlotConfigResolver::GetSlotLevel(slot)) +
           GearSlotConfigResolver::GetActiveBonusForStat(slot, _row->Rarity(),
                                                         GearSlotConfigResolver::GetDefaultStat(slot));
}

std::vector<std::string> GearUiFormatter::BuildStatLines(const DB_PlayerGearInventory* _row) {
    std::vector<std::string> lines;
    if (!_row || !_row->Gear()) return lines;
    const eGearSlotType slot = _row->Gear()->SlotType();
    const float levelBonus =
        GearSlotConfigResolver::GetLevelBonusPercent(slot, GearSlotConfigResolver::GetSlotLevel(slot));
    const DB_StatParameters* defaultStat = GearSlotConfigResolver::GetDefaultStat(slot);
    const auto bonuses = GearSlotConfigResolver::GetActiveRarityBonuses(slot, _row->Rarity());
    // Adds the level bonus only when the stat is the slot's default, compared by pointer, and
    // skips stats with nothing to show. With a level bonus of 10, the default stat at rarity bonus
    // 0 still gets a line of 10%, while another stat at 0 gets none.
    auto add = [&](const DB_StatParameters* stat, float rarityPercent, float level) {
        const float total = rarityPercent + (stat && stat == defaultStat ? level : 0.f);
        if (rarityPercent <= 0.f && total <= 0.f) return;
        lines.push_back(FormatStatName(stat) + ": " + FormatPercent(total));
    };
    add(DB_StatParameters::E_FireRate(), bonuses.FireRatePercent, levelBonus);
    add(DB_StatParameters::E_Damage(), bonuses.DamagePercent, levelBonus);
    add(DB_StatParameters::E_ShootingRange(), bonuses.RangePercent, levelBonus);
    // Passes 0 for the level, so critical damage shows its rarity bonus alone, whatever the
    // default stat is.
    add(DB_StatParameters::E_CriticalDamage(), bonuses.CriticalDamagePercent, 0.f);
    // Troops are a count, so they bypass the percent format of add. The check also avoids a label
    // with nothing after it, since FormatTroopCount returns an empty string at 0.
    if (bonuses.TroopCount > 0.f) lines.push_back("Troop Count: " + FormatTroopCount(bonuses.TroopCount));
    return lines;
}

std::vector<float> GearUiFormatter::BuildTopBoostValues(int _maxCount) {
    const auto boosts = Helpers::GearStatAggregator::GetEquippedFightBoostValues();
    // The order is fixed as damage, fire rate, range; the values are not sorted by size.
    std::vector<float> values{boosts.Damage, boosts.FireRate, boosts.Range};
    // Cuts or pads to exactly the requested count: 2 keeps damage and fire rate, 5 appends two
    // zeros. A negative count is raised to 0 before the cast, which would otherwise turn it into a
    // huge size.
    values.resize(static_cast<std::size_t>(std::max(0, _maxCount)), 0.f);
    return values;
}

std::vector<std::string> GearUiFormatter::BuildTopBoostLabels(int _maxCount) {
    std::vector<std::string> labels;
    // Built from the same values, so label i belongs to value i, and padded entries read "+0%".
    for (float value : BuildTopBoostValues(_maxCount)) labels.push_back(FormatBoostPercent(value));
    return labels;
}

}  // namespace Vexa::Game::UI::Screen::Main::Pagination::Pages::Gear
