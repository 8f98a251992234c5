// The texts of the gear screens: rarities, percents, set titles and progress, the stat lines of
// a stack and the top boosts of the equipped gear. Stateless.
#pragma once
#include <string>
#include <vector>

#include "data/gear/eGearRarity.h"
#include "data/gear/eGearSet.h"
#include "data/gear/eGearSlotType.h"
#include "game/meta/gear/GearRules.h"

class DB_Gear;
class DB_PlayerGearInventory;
class DB_StatParameters;

namespace Vexa::Game::UI::Screen::Main::Pagination::Pages::Gear {

class GearUiFormatter {
public:
    using RarityStatBonusLine = Vexa::Game::Components::Gear::GearSlotConfigResolver::RarityStatBonusLine;

    static std::string FormatRarity(eGearRarity _rarity);
    // The display name, else the row name; empty without gear.
    static std::string FormatGearName(const DB_Gear* _gear);
    static std::string FormatStatName(const DB_StatParameters* _stat);
    // "{0:0.#}%".
    static std::string FormatPercent(float _value);
    // "+{0:0}%".
    static std::string FormatBoostPercent(float _value);
    // "+{0:0}" above 0, else empty.
    static std::string FormatTroopCount(float _value);
    static std::string FormatRarityBonusValue(const RarityStatBonusLine& _line);
    // Slot level over the cap of the highest rarity owned in that slot.
    static std::string FormatLevelProgress(eGearSlotType _slot);
    static std::string FormatLockedSetBonusText(eGearSet _set);
    static std::string FormatSetProgress(eGearSet _set, int _equipped);
    static std::string FormatSetDetailTitle(eGearSet _set);
    static std::string GetDisplayTotalDPS();
    static float GetPrimaryStatPercent(const DB_PlayerGearInventory* _row);
    static std::vector<std::string> BuildStatLines(const DB_PlayerGearInventory* _row);
    // Damage, FireRate and Range of the equipped gear, padded with 0 or cut to maxCount values.
    static std::vector<float> BuildTopBoostValues(int _maxCount);
    static std::vector<std::string> BuildTopBoostLabels(int _maxCount);
};

}  // namespace Vexa::Game::UI::Screen::Main::Pagination::Pages::Gear
