/*
 * Answers questions about gear by reading data rows: slot levels, stat percentages, upgrade costs,
 * rarity colours, set thresholds and unlocks, and chest odds, pity and keys. Slot questions find
 * the slot's config row and then walk its level steps or rarity tiers, with constants, zero or
 * null standing in where data is missing. Chest texts first resolve a drop to a rarity, then turn
 * that into a coloured label and join the labels into rich text. Set bonus numbers are a fixed
 * table, and changes of a set bonus travel over the event bus as a payload that is packed and
 * parsed here. No row is modified; the one value kept between calls is the cached event key, which
 * ResetStatics clears.
 */
#include "game/meta/gear/GearRules.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdio>
#include <limits>
#include <map>

#include <fmt/format.h>

#include "core/EventManager.h"
#include "data/core/DB_Currency.h"
#include "data/core/DB_EventBus.h"
#include "data/gear/DB_Gear.h"
#include "data/gear/DB_GearChest.h"
#include "data/gear/eGearChestType.h"
#include "data/gear/DB_GearChestDrop.h"
#include "data/gear/DB_GearRarity.h"
#include "data/gear/DB_GearSet.h"
#include "data/gear/DB_GearSlotConfig.h"
#include "data/gear/DB_GearSlotLevelStep.h"
#include "data/gear/DB_GearSlotRarityTier.h"
#include "data/gear/DB_PlayerGearInventory.h"
#include "data/gear/DB_PlayerGearSettings.h"
#include "data/weapons/DB_StatParameters.h"
#include "core/LogSystem.h"
#include "data/core/DB_CurrencyBalance.h"
#include "game/boot/WalletManager.h"
#include "game/inventory/SkillProgressUnlock.h"

namespace Vexa::Game::Components::Gear {

const char* GearSetName(eGearSet _set) {
    switch (_set) {
        case eGearSet::King: return "King";
        case eGearSet::Dragon: return "Dragon";
        case eGearSet::Demon: return "Demon";
        case eGearSet::Robot: return "Robot";
        case eGearSet::Alien: return "Alien";
        case eGearSet::Titan: return "Titan";
    }
    // Reached by a value outside the cases, such as a bad number cast to the enum. It is empty and
    // not null because GetDisplayName builds a std::string from it.
    return "";
}

const char* GearRarityName(eGearRarity _rarity) {
    switch (_rarity) {
        case eGearRarity::Base: return "Base";
        case eGearRarity::Common: return "Common";
        case eGearRarity::Rare: return "Rare";
        case eGearRarity::Epic: return "Epic";
        case eGearRarity::Legendary: return "Legendary";
        case eGearRarity::Mythic: return "Mythic";
    }
    return "";
}

namespace {

// Rarities are compared and stepped by number, so the order of the enum is itself a rule. A rarity
// inserted in the middle would shift tier unlocks, the level cap formula and TryGetNextRarity.
int RarityValue(eGearRarity _rarity) { return static_cast<int>(_rarity); }

// A tier of rarity between Common and the given one is unlocked by a piece of that rarity.
bool TierUnlockedBy(const DB_GearSlotRarityTier* _tier, eGearRarity _rarity) {
    // Tiers add up: an Epic piece turns on the Common, Rare and Epic tiers together. A tier marked
    // Base fails the first test and so adds nothing for any piece.
    const int r = RarityValue(_tier->Rarity());
    return r >= RarityValue(eGearRarity::Common) && r <= RarityValue(_rarity);
}

}  // namespace

// Slots.

DB_GearSlotConfig* GearSlotConfigResolver::GetSlotRow(eGearSlotType _slotType) {
    // Callers test the result for null, and each falls back in its own way: level 1, a constant
    // percentage or cost, or no bonus.
    return DB_GearSlotConfig::FindEntity([&](DB_GearSlotConfig* row) { return row->SlotType() == _slotType; });
}

int GearSlotConfigResolver::GetSlotLevel(eGearSlotType _slotType) {
    const DB_GearSlotConfig* row = GetSlotRow(_slotType);
    if (!row) return 1;
    // A stored level of 0 or below reads as 1, the same as a missing row, because
    // GetLevelBonusPercent gives nothing below level 1.
    return std::max(1, static_cast<int>(row->CurrentLevel()));
}

DB_StatParameters* GearSlotConfigResolver::GetDefaultStat(eGearSlotType _slotType) {
    if (const DB_GearSlotConfig* row = GetSlotRow(_slotType))
        if (DB_StatParameters* stat = row->DefaultStat()) return stat;
    // Reached both when the slot has no row and when its row names no stat.
    switch (_slotType) {
        case eGearSlotType::Weapon:
        case eGearSlotType::Gloves: return DB_StatParameters::E_FireRate();
        case eGearSlotType::Boots:
        case eGearSlotType::Armor: return DB_StatParameters::E_ShootingRange();
        default: return DB_StatParameters::E_Damage();
    }
}

float GearSlotConfigResolver::GetLevelBonusPercent(eGearSlotType _slotType, int _level) {
    if (_level < 1) return 0.f;
    const DB_GearSlotConfig* row = GetSlotRow(_slotType);
    // Grows in a straight line: level 1 gives the base percentage alone, level 5 gives the base
    // plus four increments.
    const float fallback =
        FALLBACK_BASE_LEVEL_STAT_PERCENT + FALLBACK_LEVEL_STAT_INCREMENT * static_cast<float>(_level - 1);
    if (!row) return fallback;
    // Steps must match the level exactly. A level missing from the table takes the constant
    // formula for itself alone, while its neighbours keep their configured values.
    for (const DB_GearSlotLevelStep* step : row->GearSlotLevelStep())
        if (step && step->Level() == _level) return step->DefaultStatBonusPercent();
    return fallback;
}

float GearSlotConfigResolver::GetNextLevelBonusDelta(eGearSlotType _slotType, int _currentLevel) {
    // A saved level of INT_MAX has no next level to compare with.
    if (_currentLevel < 1 || _currentLevel == std::numeric_limits<int>::max()) return 0.f;
    // Configured and fallback values can meet here, so the next level may hold the smaller number.
    // With 12 percent now and 10 at the next level the result is 0, not -2.
    return std::max(
        0.f, GetLevelBonusPercent(_slotType, _currentLevel + 1) - GetLevelBonusPercent(_slotType, _currentLevel));
}

DB_GearSlotRarityTier* GearSlotConfigResolver::GetRarityTier(eGearSlotType _slotType, eGearRarity _rarity) {
    const DB_GearSlotConfig* row = GetSlotRow(_slotType);
    if (!row) return nullptr;
    for (DB_GearSlotRarityTier* tier : row->GearSlotRarityTier())
        if (tier && tier->Rarity() == _rarity) return tier;
    return nullptr;
}

// A tier's own positive cap wins. Without one, the cap follows the rarity's number: value 2 gives
// 10 * 2 + 10 = 30. Base lies outside that range and takes the constant.
int GearSlotConfigResolver::GetMaxLevel(eGearSlotType _slotType, eGearRarity _rarity) {
    if (const DB_GearSlotRarityTier* tier = GetRarityTier(_slotType, _rarity))
        if (tier->MaxLevel() > 0) return tier->MaxLevel();
    const int r = RarityValue(_rarity);
    if (r >= RarityValue(eGearRarity::Common) && r <= RarityValue(eGearRarity::Mythic)) return 10 * r + 10;
    return FALLBACK_MAX_LEVEL;
}

GearSlotConfigResolver::GearUpgradeCostInfo GearSlotConfigResolver::GetUpgradeCostInfo(eGearSlotType _slotType,
                                                                                       eGearRarity /*_rarity*/,
                                                                                       int _currentLevel) {
    if (const DB_GearSlotConfig* row = GetSlotRow(_slotType)) {
        for (const DB_GearSlotLevelStep* step : row->GearSlotLevelStep()) {
            // The cost sits on the step of the level being left: going from 4 to 5 is priced by
            // step 4, whereas the bonus gained is read from step 5.
            if (!step || step->Level() != _currentLevel) continue;
            // A step without a currency still keeps its own cost and is paid in gear stones.
            DB_Currency* currency = step->Currency() ? step->Currency() : DB_Currency::E_GearStone();
            return {step->Cost(), currency};
        }
    }
    // The price rises with the level, so level 3 costs three times the base. Levels below 1 pay
    // the base, which keeps the cost from becoming zero or negative.
    const std::int64_t cost =
        _currentLevel < 1 ? FALLBACK_UPGRADE_STONE_BASE_COST : FALLBACK_UPGRADE_STONE_BASE_COST * _currentLevel;
    return {cost, DB_Currency::E_GearStone()};
}

// Simulates buying level after level without spending anything. With a balance of 100 and steps of
// 30, 40 and 50 it pays 30 and 40, has 30 left, stops at the third step and returns 70.
std::int64_t GearSlotConfigResolver::GetTotalUpgradeCostToMaxAffordable(
    eGearSlotType _slotType, eGearRarity _rarity, int _currentLevel,
    const std::function<std::int64_t(DB_Currency*)>& _getBalanceAmount) {
    if (!_getBalanceAmount) return 0;
    const int cap = GetMaxLevel(_slotType, _rarity);
    // Each currency's balance is asked for once, at its first step, and then counted down here.
    // Asking again at every level would treat the same coins as unspent.
    std::map<DB_Currency*, std::int64_t> remainder;
    std::int64_t total = 0;
    // A level already at or above the cap skips the loop, so the total is 0.
    for (int level = _currentLevel; level < cap; ++level) {
        const GearUpgradeCostInfo info = GetUpgradeCostInfo(_slotType, _rarity, level);
        // A step with no positive cost ends the walk, so later steps are not counted even if they
        // could be paid.
        if (!info.Currency || info.Cost <= 0) break;
        auto it = remainder.find(info.Currency);
        if (it == remainder.end()) it = remainder.emplace(info.Currency, _getBalanceAmount(info.Currency)).first;
        // Levels are bought in order, so the first one that cannot be paid ends the count, even
        // when a later step uses another currency.
        if (it->second < info.Cost) break;
        total += info.Cost;
        it->second -= info.Cost;
    }
    return total;
}

GearSlotConfigResolver::ActiveRarityBonuses GearSlotConfigResolver::GetActiveRarityBonuses(eGearSlotType _slotType,
                                                                                           eGearRarity _rarity) {
    ActiveRarityBonuses bonuses;
    const DB_GearSlotConfig* row = GetSlotRow(_slotType);
    if (!row || _rarity == eGearRarity::Base) return bonuses;
    for (const DB_GearSlotRarityTier* tier : row->GearSlotRarityTier()) {
        if (!tier || !tier->Stat() || !TierUnlockedBy(tier, _rarity)) continue;
        // Stats are told apart by the address of their row, not by name. A tier for a stat outside
        // this chain is passed over, and a troop count is added only when the tier is marked as a
        // flat value.
        const DB_StatParameters* stat = tier->Stat();
        if (stat == DB_StatParameters::E_Damage()) bonuses.DamagePercent += tier->BonusValue();
        else if (stat == DB_StatParameters::E_FireRate()) bonuses.FireRatePercent += tier->BonusValue();
        else if (stat == DB_StatParameters::E_ShootingRange()) bonuses.RangePercent += tier->BonusValue();
        else if (stat == DB_StatParameters::E_CriticalDamage()) bonuses.CriticalDamagePercent += tier->BonusValue();
        else if (stat == DB_StatParameters::E_TroopCount() && tier->IsFlatValue())
            bonuses.TroopCount += tier->BonusValue();
    }
    return bonuses;
}

std::vector<GearSlotConfigResolver::RarityStatBonusLine> GearSlotConfigResolver::GetRarityStatBonusLines(
    eGearSlotType _slotType, eGearRarity _currentRarity) {
    std::vector<RarityStatBonusLine> lines;
    const DB_GearSlotConfig* row = GetSlotRow(_slotType);
    if (!row) return lines;
    const int current = RarityValue(_currentRarity);
    // Unlike the bonus sums, this keeps tiers the piece has not reached and marks them through
    // IsUnlocked, so a list can show what higher rarities would add.
    for (const DB_GearSlotRarityTier* tier : row->GearSlotRarityTier()) {
        if (!tier || !tier->Stat() || tier->Rarity() == eGearRarity::Base) continue;
        RarityStatBonusLine line;
        line.Stat = tier->Stat();
        line.BonusValue = tier->BonusValue();
        line.IsFlatValue = tier->IsFlatValue();
        line.UnlockRarity = tier->Rarity();
        line.IsUnlocked = _currentRarity != eGearRarity::Base && current >= RarityValue(tier->Rarity());
        line.DisplayOrder = tier->DisplayOrder();
        lines.push_back(line);
    }
    // The stable sort keeps tiers with equal rarity and display order in the order of the data, so
    // the list does not change between calls.
    std::stable_sort(lines.begin(), lines.end(), CompareRarityStatBonusLines);
    return lines;
}

bool GearSlotConfigResolver::CompareRarityStatBonusLines(const RarityStatBonusLine& _left,
                                                         const RarityStatBonusLine& _right) {
    // Both comparisons must stay strict: std::sort and its relatives require that an element never
    // comes before its equal, and <= would break that.
    if (_left.UnlockRarity != _right.UnlockRarity)
        return RarityValue(_left.UnlockRarity) < RarityValue(_right.UnlockRarity);
    return _left.DisplayOrder < _right.DisplayOrder;
}

float GearSlotConfigResolver::GetActiveBonusForStat(eGearSlotType _slotType, eGearRarity _rarity,
                                                    const DB_StatParameters* _stat) {
    // Only damage, fire rate and shooting range can give a result here. Critical damage and troop
    // count return 0 even when a tier carries them.
    if (_rarity == eGearRarity::Base || !IsFightBoostPercentStat(_stat)) return 0.f;
    const DB_GearSlotConfig* row = GetSlotRow(_slotType);
    if (!row) return 0.f;
    float sum = 0.f;
    for (const DB_GearSlotRarityTier* tier : row->GearSlotRarityTier())
        if (tier && tier->Stat() == _stat && !tier->IsFlatValue() && TierUnlockedBy(tier, _rarity))
            sum += tier->BonusValue();
    return sum;
}

// Adds percentages of different stats into one figure for the slot: a level bonus of 10 with
// unlocked tiers of 5 and 8 gives 23. Flat tiers are left out because a count cannot be added to a
// percentage.
float GearSlotConfigResolver::GetRowTotalStatPercent(eGearSlotType _slotType, eGearRarity _rarity) {
    float total = GetLevelBonusPercent(_slotType, GetSlotLevel(_slotType));
    if (_rarity == eGearRarity::Base) return total;
    if (const DB_GearSlotConfig* row = GetSlotRow(_slotType))
        for (const DB_GearSlotRarityTier* tier : row->GearSlotRarityTier())
            if (tier && tier->Stat() && !tier->IsFlatValue() && TierUnlockedBy(tier, _rarity))
                total += tier->BonusValue();
    return total;
}

float GearSlotConfigResolver::GetRowTotalStatPercent(const DB_PlayerGearInventory* _row) {
    if (!_row || !_row->Gear()) return 0.f;
    // The level part comes from the slot, so two pieces of one slot differ here by their rarity
    // alone, whether equipped or not.
    return GetRowTotalStatPercent(_row->Gear()->SlotType(), _row->Rarity());
}

bool GearSlotConfigResolver::TryGetNextRarity(eGearRarity _current, eGearRarity& _next) {
    if (RarityValue(_current) < RarityValue(eGearRarity::Mythic) && RarityValue(_current) >= 0) {
        _next = static_cast<eGearRarity>(RarityValue(_current) + 1);
        return true;
    }
    // _next is written on failure too, so the caller never reads an unset value. At Mythic it
    // stays Mythic, and only the return value tells that there is no step up.
    _next = _current;
    return false;
}

bool GearSlotConfigResolver::IsFightBoostPercentStat(const DB_StatParameters* _stat) {
    return _stat && (_stat == DB_StatParameters::E_Damage() || _stat == DB_StatParameters::E_FireRate() ||
                     _stat == DB_StatParameters::E_ShootingRange());
}

// Rarity visuals.

DB_GearRarity* GearRarityConfig::FindConfig(eGearRarity _rarity) {
    return DB_GearRarity::FindEntity([&](DB_GearRarity* row) { return row->Rarity() == _rarity; });
}

glm::vec4 GearRarityConfig::GetColor(eGearRarity _rarity) {
    const DB_GearRarity* row = FindConfig(_rarity);
    return row ? row->Color() : glm::vec4(1.f);
}

std::string GearRarityConfig::GetColorHex(eGearRarity _rarity) {
    const DB_GearRarity* row = FindConfig(_rarity);
    if (!row) return "#FFFFFFFF";
    const glm::vec4 c = row->Color();
    // Clamping first keeps every channel within 0 to 255 and so within two hex digits. A value of
    // 0.5 becomes 127.5, rounds to 128 and prints as 80.
    auto channel = [](float v) { return static_cast<unsigned>(std::lround(std::clamp(v, 0.f, 1.f) * 255.f)); };
    // Room for the hash sign, eight digits and the terminating zero.
    char text[10];
    std::snprintf(text, sizeof text, "#%02X%02X%02X%02X", channel(c.r), channel(c.g), channel(c.b), channel(c.a));
    return text;
}

// Sets.

DB_GearSet* GearSetConfig::GetSetRow(eGearSet _set) {
    return DB_GearSet::FindEntity([&](DB_GearSet* row) { return row->GearSet() == _set; });
}

int GearSetConfig::GetRequiredEquippedCount(eGearSet _set) {
    const DB_GearSet* row = GetSetRow(_set);
    // The cap keeps a set from asking for more pieces than there are slots. A count of 0 or less
    // is taken as not configured and gives the default.
    if (row && row->RequiredEquippedCount() > 0)
        return std::min(static_cast<int>(row->RequiredEquippedCount()), MAX_SLOT_COUNT);
    return DEFAULT_REQUIRED_EQUIPPED_COUNT;
}

std::string GearSetConfig::GetDisplayName(eGearSet _set) {
    const DB_GearSet* row = GetSetRow(_set);
    if (row && !row->DisplayName().empty()) return row->DisplayName();
    std::string name = GearSetName(_set);
    // The character goes through unsigned char because std::toupper is undefined for negative
    // values. Only the fallback name is upper-cased, such as King to KING; a configured name is
    // returned as written.
    std::transform(name.begin(), name.end(), name.begin(),
                   [](unsigned char c) { return static_cast<char>(std::toupper(c)); });
    return name;
}

std::string GearSetConfig::GetBonusDescription(eGearSet _set) {
    const DB_GearSet* row = GetSetRow(_set);
    return row ? row->BonusDescription() : std::string();
}

DB_Era* GearSetConfig::GetUnlockEra(eGearSet _set) {
    const DB_GearSet* row = GetSetRow(_set);
    return row ? row->UnlockEra() : nullptr;
}

engine::Sprite* GearSetConfig::GetSetBonusIcon(eGearSet _set) {
    const DB_GearSet* row = GetSetRow(_set);
    return row ? row->SetBonusIcon() : nullptr;
}

bool GearSetConfig::GetIsActive(eGearSet _set) {
    const DB_GearSet* row = GetSetRow(_set);
    return row && row->IsActive();
}

// The King set is the gate for the whole system: while it is locked, IsGearUnlocked refuses every
// piece, even one whose own set is already unlocked.
bool GearSetUnlockConfig::IsGearSystemUnlocked() { return IsSetUnlocked(eGearSet::King); }

bool GearSetUnlockConfig::IsSetUnlocked(eGearSet _set) {
    return Player::Progress::SkillProgressUnlock::IsUnlockedForCurrentProgress(GearSetConfig::GetUnlockEra(_set));
}

bool GearSetUnlockConfig::IsGearUnlocked(const DB_Gear* _gear) {
    return _gear && IsGearSystemUnlocked() && IsSetUnlocked(_gear->GearSet());
}

// Set bonuses, fixed in code.

GearSetBonusTable::SetBonusData GearSetBonusTable::GetBonusData(eGearSet _set) {
    // The values are positional and follow the field order of SetBonusData. A field added in the
    // middle of that struct would shift the meaning of every row, so all of them must be changed
    // together.
    switch (_set) {
        case eGearSet::King: return {0.f, 0, 30.f, 10.f, 1.5f, 0, 0.f};
        case eGearSet::Dragon: return {0.f, 0, 0.f, 0.f, 0.f, 0, 0.f};
        case eGearSet::Demon: return {50.f, 0, 0.f, 0.f, 1.f, 0, 0.f};
        case eGearSet::Robot: return {0.f, 3, 0.f, 0.f, 1.f, 0, 0.f};
        case eGearSet::Alien: return {0.f, 0, 0.f, 0.f, 1.f, 2, 0.f};
        case eGearSet::Titan: return {0.f, 0, 0.f, 0.f, 1.f, 0, 50.f};
    }
    return {};
}

namespace {
DB_EventBus* s_setBonusEventKey = nullptr;
}

DB_EventBus* GearSetBonusEvents::EventEntity() {
    if (s_setBonusEventKey) return s_setBonusEventKey;
    // Returns without caching while the event table has no default, so a later call can still find
    // the row. A search that finds nothing is repeated in the same way.
    if (!DB_EventBus::MetaDefault()) return nullptr;
    s_setBonusEventKey = DB_EventBus::FindEntity([](DB_EventBus* row) { return row->name() == EventName; });
    return s_setBonusEventKey;
}

// The cached pointer does not own its row. Call this when the rows are reloaded or torn down, or
// Trigger would go on using an old address.
void GearSetBonusEvents::ResetStatics() { s_setBonusEventKey = nullptr; }

void GearSetBonusEvents::Trigger(eGearSet _set, bool _isActive) {
    DB_EventBus* key = EventEntity();
    if (!key) return;
    // The stored types matter as much as the keys: TryParse asks for exactly eGearSet and bool, so
    // a set packed as an int would be rejected.
    const Core::EventPayload payload{{GearSetKey, _set}, {IsActiveKey, _isActive}};
    Core::Managers::EventManager::TriggerEvent(key, payload);
}

bool GearSetBonusEvents::TryParse(const Core::EventPayload* _payload, eGearSet& _set, bool& _isActive) {
    // The outputs hold defined values even on failure, but King is a real set, so callers must go
    // by the return value.
    _set = eGearSet::King;
    _isActive = false;
    if (!_payload) return false;
    auto set = _payload->find(GearSetKey);
    auto active = _payload->find(IsActiveKey);
    if (set == _payload->end() || active == _payload->end()) return false;
    // The pointer form of any_cast yields null on a type mismatch, where the reference form would
    // throw.
    const auto* s = std::any_cast<eGearSet>(&set->second);
    const auto* a = std::any_cast<bool>(&active->second);
    if (!s || !a) return false;
    _set = *s;
    _isActive = *a;
    return true;
}

// Chest drops.

eGearRarity GearChestDropConfig::MapDropTypeToRarity(eGearChestDropType _dropType) {
    switch (_dropType) {
        case eGearChestDropType::CommonItem: return eGearRarity::Common;
        case eGearChestDropType::RareItem: return eGearRarity::Rare;
        default: return eGearRarity::Base;
    }
}

eGearRarity GearChestDropConfig::ResolveGrantRarity(const DB_GearChestDrop* _drop) {
    if (!_drop || _drop->DropType() == eGearChestDropType::GearStone) return eGearRarity::Base;
    // Base on the drop means that no rarity was set, and the drop type then decides. A RareItem
    // drop marked Epic grants Epic; left at Base, it grants Rare.
    if (_drop->GrantRarity() != eGearRarity::Base) return _drop->GrantRarity();
    return MapDropTypeToRarity(_drop->DropType());
}

eGearRarity GearChestDropConfig::ResolvePityGrantRarity(const DB_GearChest* _chest) {
    if (!_chest) return eGearRarity::Base;
    if (_chest->GuaranteedGrantRarity() != eGearRarity::Base) return _chest->GuaranteedGrantRarity();
    return MapDropTypeToRarity(_chest->GuaranteedDropType());
}

// A result of 0 means the chest has no pity; otherwise it is at least 1 open.
int GearChestDropConfig::GetOpensUntilPity(const DB_GearChest* _chest) {
    if (!_chest || _chest->GuaranteeEveryOpens() < 1) return 0;
    const DB_PlayerGearSettings* settings = DB_PlayerGearSettings::E_Default();
    int counter = 0;
    if (settings)
        counter = _chest->ChestType() == eGearChestType::Epic ? settings->EpicChestOpenCount()
                                                              : settings->RareChestOpenCount();
    // With a guarantee every 10 opens and a count of 7, 3 are left. A count of 10 would leave 0,
    // so the display starts over at the full 10.
    const int d = _chest->GuaranteeEveryOpens() - counter;
    return d < 1 ? static_cast<int>(_chest->GuaranteeEveryOpens()) : d;
}

bool GearChestDropConfig::ShouldUseKeyPurchase(const DB_GearChest* _chest) {
    return GearChestShopDbAccess::GetKeyBalance(_chest) > 0;
}

std::int64_t GearChestDropConfig::ResolveKeyOpenCount(const DB_GearChest* _chest) {
    const std::int64_t keys = GearChestShopDbAccess::GetKeyBalance(_chest);
    if (keys <= 0) return 0;
    // Holding 37 keys with a limit of 10 per click opens 10.
    return std::min<std::int64_t>(keys, GearChestShopDbAccess::GetMaxOpensPerClick(_chest));
}

namespace {

bool IsBlank(const std::string& text) {
    // An empty string counts as blank too, since all_of is true for an empty range.
    return std::all_of(text.begin(), text.end(), [](unsigned char c) { return std::isspace(c) != 0; });
}

// Picks the rarity in the same order as ResolvePityGrantRarity but reads the chest without a null
// test, so the caller must have made one.
eGearRarity GuaranteedLabelRarity(const DB_GearChest* _chest) {
    if (_chest->GuaranteedGrantRarity() != eGearRarity::Base) return _chest->GuaranteedGrantRarity();
    return GearChestDropConfig::MapDropTypeToRarity(_chest->GuaranteedDropType());
}

}  // namespace

std::string GearChestDropConfig::ColorizeRarityName(eGearRarity _rarity) {
    return fmt::format("<color={0}>{1}</color>", GearRarityConfig::GetColorHex(_rarity), GearRarityName(_rarity));
}

std::string GearChestDropConfig::ColorizeNumber(int _value) {
    return std::string("<color=") + ColorNumber + ">" + std::to_string(_value) + "</color>";
}

std::string GearChestDropConfig::FormatDropTypeLabel(eGearChestDropType _dropType, eGearRarity _rarity) {
    if (_dropType == eGearChestDropType::GearStone)
        return std::string("<color=") + ColorGearStone + ">Gear Stone</color>";
    return ColorizeRarityName(_rarity);
}

std::string GearChestDropConfig::BuildContentsDescriptionRichText(const DB_GearChest* _chest,
                                                                  const std::string& _subTitleOverride) {
    // Tested before the chest, so an override is shown even when there is no chest.
    if (!IsBlank(_subTitleOverride)) return _subTitleOverride;
    if (!_chest) return {};
    std::vector<std::string> labels;
    for (const DB_GearChestDrop* drop : _chest->GearChestDrop()) {
        if (!drop || drop->DropType() == eGearChestDropType::GearStone) continue;
        std::string label = FormatDropTypeLabel(drop->DropType(), ResolveGrantRarity(drop));
        // Compares finished labels, so two drops that resolve to the same rarity are named once,
        // at the place of the first.
        if (std::find(labels.begin(), labels.end(), label) == labels.end()) labels.push_back(std::move(label));
    }
    if (labels.empty()) return {};
    std::string text = "Contains ";
    for (std::size_t i = 0; i < labels.size(); ++i) {
        // Only the last label is joined with "and": three labels read "A, B and C", two read "A
        // and B".
        if (i > 0) text += i + 1 == labels.size() ? " and " : ", ";
        text += labels[i];
    }
    return text + " gear.";
}

std::string GearChestDropConfig::BuildPityBannerRichText(const DB_GearChest* _chest) {
    if (!_chest || _chest->GuaranteeEveryOpens() < 1) return {};
    const int opens = GetOpensUntilPity(_chest);
    std::string label;
    if (_chest->GuaranteedGrantRarity() != eGearRarity::Base)
        label = ColorizeRarityName(_chest->GuaranteedGrantRarity());
    else if (_chest->GuaranteedDropType() == eGearChestDropType::CommonItem)
        label = ColorizeRarityName(eGearRarity::Common);
    else if (_chest->GuaranteedDropType() == eGearChestDropType::RareItem)
        label = ColorizeRarityName(eGearRarity::Rare);
    else label = FormatDropTypeLabel(_chest->GuaranteedDropType(), eGearRarity::Base);
    return "Guaranteed " + label + " gear in " + ColorizeNumber(opens) + " opens";
}

// Weights of 0 or below count as switched off. The drop table skips the same drops, so its
// percentages refer to exactly this sum.
std::int64_t GearChestDropConfig::TotalWeight(const DB_GearChest* _chest) {
    std::int64_t total = 0;
    if (_chest == nullptr) return total;
    for (const DB_GearChestDrop* drop : _chest->GearChestDrop())
        if (drop != nullptr && drop->Weight() > 0) total += drop->Weight();
    return total;
}

std::string GearChestDropConfig::BuildDropTableRichText(const DB_GearChest* _chest) {
    if (!_chest || _chest->GearChestDrop().empty()) return "No drops configured.";
    const std::int64_t total = TotalWeight(_chest);
    if (total < 1) return "No weighted drops configured.";
    std::string text;
    for (const DB_GearChestDrop* drop : _chest->GearChestDrop()) {
        if (!drop || drop->Weight() < 1) continue;
        // Weights of 1, 2 and 5 sum to 8 and show as 12.5, 25 and 62.5 percent. Each share is
        // rounded alone, so three equal weights show 33.3 each and add up to 99.9.
        const float percent = static_cast<float>(drop->Weight()) * 100.f / static_cast<float>(total);
        std::string shown = fmt::format("{:.1f}", percent);
        if (shown.size() > 2 && shown.compare(shown.size() - 2, 2, ".0") == 0) shown.resize(shown.size() - 2);
        text += FormatDropTypeLabel(drop->DropType(), ResolveGrantRarity(drop)) + ": " + shown + "%\n";
    }
    if (_chest->GuaranteeEveryOpens() > 0) {
        const eGearRarity rarity = GuaranteedLabelRarity(_chest);
        const bool gear = _chest->GuaranteedGrantRarity() != eGearRarity::Base ||
                          _chest->GuaranteedDropType() == eGearChestDropType::CommonItem ||
                          _chest->GuaranteedDropType() == eGearChestDropType::RareItem;
        const std::string what = gear ? std::string(GearRarityName(rarity))
                                      : FormatDropTypeLabel(_chest->GuaranteedDropType(), eGearRarity::Base);
        // The last drop line already ends in a line break, so the leading one here leaves an empty
        // line before the guarantee.
        text += fmt::format("\nGuaranteed {0} every {1} opens", what, _chest->GuaranteeEveryOpens());
    }
    while (!text.empty() && std::isspace(static_cast<unsigned char>(text.back()))) text.pop_back();
    return text;
}

// Shop fields.

DB_Currency* GearChestShopDbAccess::GetKeyCurrency(const DB_GearChest* _chest) {
    using Core::Utilities::LogSystem;
    if (!_chest) {
        LogSystem::LogError(LOG_KEY, "Gear chest is null.");
        return nullptr;
    }
    // The error is only a report: null is still returned, and callers have to handle it.
    if (!_chest->KeyCurrency()) LogSystem::LogError(LOG_KEY, _chest->name() + ": KeyCurrency is not set.");
    return _chest->KeyCurrency();
}

std::int64_t GearChestShopDbAccess::GetKeyBalance(const DB_GearChest* _chest) {
    DB_Currency* key = GetKeyCurrency(_chest);
    const Managers::WalletManager* wallet = key ? Managers::WalletManager::Instance() : nullptr;
    const DB_CurrencyBalance* balance = wallet ? wallet->GetBalance(key) : nullptr;
    // A missing chest, key currency, wallet or balance row all read as 0 keys, so the shop simply
    // sees no key purchase.
    return balance ? balance->Amount() : 0;
}

int GearChestShopDbAccess::GetMaxOpensPerClick(const DB_GearChest* _chest) {
    using Core::Utilities::LogSystem;
    if (!_chest) {
        LogSystem::LogError(LOG_KEY, "Gear chest is null.");
        return 0;
    }
    const int value = _chest->MaxOpensPerClick();
    // A bad limit is logged but returned unchanged.
    if (value <= 0)
        LogSystem::LogError(LOG_KEY, _chest->name() + ": MaxOpensPerClick must be greater than 0 (current: " +
                                         std::to_string(value) + ").");
    return value;
}

}  // namespace Vexa::Game::Components::Gear
