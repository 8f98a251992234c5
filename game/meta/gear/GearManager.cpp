/*
 * Runs the player's gear: stacks of copies, equipped pieces, slot levels, merges, the one active
 * set bonus and chest opens. The lasting state sits in table rows; the manager itself adds a cache
 * of eligible sets and the bookkeeping that joins several saves into one. Commands generally
 * change rows, ask for a save and then raise events, so listeners read finished data. Loadout
 * changes also compare set eligibility with the cache, which can switch the active bonus. Chest
 * opens advance a pity counter, choose a weighted or guaranteed drop, and end in GrantGear or the
 * wallet.
 */
#include "game/meta/gear/GearManager.h"

#include <algorithm>
#include <cstdint>
#include <limits>
#include <string>
#include <utility>

#include "core/EventManager.h"
#include "core/IntExtensions.h"
#include "core/LogSystem.h"
#include "data/core/DB_Currency.h"
#include "data/core/DB_CurrencyBalance.h"
#include "data/core/DB_EventBus.h"
#include "data/gear/DB_Gear.h"
#include "data/gear/DB_GearChest.h"
#include "data/gear/DB_GearChestDrop.h"
#include "data/gear/DB_GearSet.h"
#include "data/gear/DB_GearSlotConfig.h"
#include "data/gear/DB_PlayerGearInventory.h"
#include "data/gear/DB_PlayerGearSettings.h"
#include "game/boot/PlayerDataSo.h"
#include "game/boot/WalletManager.h"
#include "game/meta/gear/GearRules.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Random.h"
#include "platform/engine/SceneManager.h"

namespace Vexa::Game::Managers {

using namespace Components::Gear;
using Core::Managers::EventManager;
using Core::Utilities::IntExtensions;

// Returns the live manager if there is one. Otherwise it puts a new one on its own object, marked
// to survive scene loads so that its cache and listeners outlast a level.
GearManager* GearManager::GetOrCreate() {
    if (GearManager* live = Instance()) return live;
    engine::GameObject* object = engine::GameObject::Create("GearManager");
    engine::SceneManager::DontDestroyOnLoad(object);
    return object->AddComponent<GearManager>();
}

// The base class runs first, then the set bonus is brought in line with the saved loadout. Level
// starts are listened to only if both the event manager and the event table are present at this
// point; it is not tried again later.
void GearManager::Awake() {
    SingletonManager::Awake();
    ResyncActiveSetBonuses();
    if (EventManager::HasInstance() && DB_EventBus::MetaDefault()) {
        if (DB_EventBus* key = DB_EventBus::E_OnLevelStart())
            levelStartListening =
                EventManager::Listen(key, [this](const Core::EventPayload* p) { HandleOnLevelStart(p); });
    }
}

// The listener's lambda captures this, so it has to go before the object does.
void GearManager::OnDestroy() { levelStartListening.Reset(); }

// Queries.

bool GearManager::IsGearSystemUnlocked() const { return GearSetUnlockConfig::IsGearSystemUnlocked(); }
bool GearManager::IsGearUnlocked(const DB_Gear* _gear) const { return GearSetUnlockConfig::IsGearUnlocked(_gear); }
bool GearManager::IsSetUnlocked(eGearSet _set) const { return GearSetUnlockConfig::IsSetUnlocked(_set); }

// A stack is identified by gear id and rarity together. Rows without gear are passed over, and
// null is returned when the player has no such stack.
DB_PlayerGearInventory* GearManager::GetOwned(const DB_Gear* _gear, eGearRarity _rarity) const {
    if (!_gear) return nullptr;
    const tabledb::RowId id = _gear->Id();
    return DB_PlayerGearInventory::FindEntity([&](DB_PlayerGearInventory* row) {
        return row->Gear() && row->Gear()->Id() == id && row->Rarity() == _rarity;
    });
}

// Rarities are compared by their enum values, so the enum must stay in ascending order. On a tie
// the first row met is kept.
DB_PlayerGearInventory* GearManager::GetBestOwnedStack(const DB_Gear* _gear) const {
    if (!_gear) return nullptr;
    DB_PlayerGearInventory* best = nullptr;
    DB_PlayerGearInventory::ForEachEntity([&](DB_PlayerGearInventory* row) {
        if (!row->Gear() || row->Gear()->Id() != _gear->Id()) return;
        if (!best || static_cast<int>(row->Rarity()) > static_cast<int>(best->Rarity())) best = row;
    });
    return best;
}

// Looks at owned pieces, equipped or not. Base doubles as the answer for a slot with nothing
// owned.
eGearRarity GearManager::GetHighestRarityForSlot(eGearSlotType _slotType) const {
    eGearRarity highest = eGearRarity::Base;
    DB_PlayerGearInventory::ForEachEntity([&](DB_PlayerGearInventory* row) {
        if (row->Gear() && row->Gear()->SlotType() == _slotType &&
            static_cast<int>(row->Rarity()) > static_cast<int>(highest))
            highest = row->Rarity();
    });
    return highest;
}

int GearManager::GetSlotLevel(eGearSlotType _slotType) const { return GearSlotConfigResolver::GetSlotLevel(_slotType); }

// The cap follows the best rarity owned for the slot, whereas TryUpgradeLevel applies the cap of
// the row it is given.
int GearManager::GetMaxSlotLevel(eGearSlotType _slotType) const {
    return GearSlotConfigResolver::GetMaxLevel(_slotType, GetHighestRarityForSlot(_slotType));
}

int GearManager::GetMaxLevelForRarity(eGearSlotType _slotType, eGearRarity _rarity) const {
    return GearSlotConfigResolver::GetMaxLevel(_slotType, _rarity);
}

// Returns the first match, relying on Equip to clear a slot before filling it.
DB_PlayerGearInventory* GearManager::GetEquipped(eGearSlotType _slot) const {
    return DB_PlayerGearInventory::FindEntity([&](DB_PlayerGearInventory* row) {
        return row->IsEquipped() && row->Gear() && row->Gear()->SlotType() == _slot;
    });
}

std::vector<DB_PlayerGearInventory*> GearManager::GetAllEquipped() const {
    return DB_PlayerGearInventory::FindEntities(
        [](DB_PlayerGearInventory* row) { return row->IsEquipped() && row->Gear(); });
}

namespace {
// Needs enough copies and a rarity above the current one, so a top-rarity stack never qualifies
// however large it grows. Whether the gear is unlocked is left to TryMerge.
bool IsMergeable(const DB_PlayerGearInventory* row) {
    eGearRarity next;
    return row->Gear() && row->DuplicateCount() >= GearManager::MERGE_REQUIRED_COUNT &&
           GearSlotConfigResolver::TryGetNextRarity(row->Rarity(), next);
}
}  // namespace

bool GearManager::HasQuickMergeable() const {
    return DB_PlayerGearInventory::FindEntity([](DB_PlayerGearInventory* row) { return IsMergeable(row); }) != nullptr;
}

// Commands.

void GearManager::Save() {
    // Inside a batch the request is merely noted; the batch's destructor does the writing.
    if (saveBatchDepth > 0) {
        saveBatchPending = true;
        return;
    }
    Core::Data::PlayerDataSo::SaveToFile();
}

// Holds the manager's saves for the length of a bulk action, then writes one if any was asked.
class SaveBatch {
public:
    explicit SaveBatch(GearManager& manager) : _manager(manager) { ++_manager.saveBatchDepth; }
    ~SaveBatch() {
        // With nested batches an inner one leaves the pending flag standing, and the outermost
        // does the write. Nothing is written if no save was asked for.
        if (--_manager.saveBatchDepth > 0 || !_manager.saveBatchPending) return;
        // Cleared before saving. The depth is 0 by now, so this Save reaches the file instead of
        // being noted again.
        _manager.saveBatchPending = false;
        _manager.Save();
    }
    // A copy would lower the depth a second time for a single increment, and saves would escape an
    // outer batch.
    SaveBatch(const SaveBatch&) = delete;
    SaveBatch& operator=(const SaveBatch&) = delete;

private:
    GearManager& _manager;
};

// The lookup before creation is what keeps a gear and rarity pair down to one row. A new row
// starts at 0 copies, so the caller must add the count; it must also have checked the gear for
// null.
DB_PlayerGearInventory* GearManager::FindOrCreateStack(DB_Gear* _gear, eGearRarity _rarity) {
    if (DB_PlayerGearInventory* owned = GetOwned(_gear, _rarity)) return owned;
    DB_PlayerGearInventory* row = DB_PlayerGearInventory::NewEntity();
    row->SetGear(_gear);
    row->SetRarity(_rarity);
    row->SetDuplicateCount(0);
    row->SetIsEquipped(false);
    return row;
}

// Returns the stack that received the copies, or null when the gear is missing or locked or the
// count is not positive. Callers use that null to tell that nothing was granted.
DB_PlayerGearInventory* GearManager::GrantGear(DB_Gear* _gear, eGearRarity _rarity, int _count) {
    if (!_gear || _count <= 0) return nullptr;
    if (!GearSetUnlockConfig::IsGearUnlocked(_gear)) {
        Core::Utilities::LogSystem::LogWarning(LOG_KEY, "GrantGear skipped — gear not unlocked: " + _gear->name());
        return nullptr;
    }
    DB_PlayerGearInventory* stack = FindOrCreateStack(_gear, _rarity);
    // Held at INT_MAX rather than wrapping below 0 when a saved stack is already near it.
    const std::int64_t copies = static_cast<std::int64_t>(stack->DuplicateCount()) + _count;
    stack->SetDuplicateCount(static_cast<int>(std::min<std::int64_t>(copies, std::numeric_limits<int>::max())));
    Save();
    ActionGearGranted.Invoke(stack);
    return stack;
}

// Empties the slot first and then marks the row, which keeps a slot to one equipped piece. If the
// slot was occupied, the loadout event is raised twice: by Unequip with the slot empty, and here
// with the new piece in place.
bool GearManager::Equip(DB_PlayerGearInventory* _row) {
    if (!_row || !_row->Gear()) return false;
    const bool outer = std::exchange(replacingSlot, true);
    Unequip(_row->Gear()->SlotType());
    replacingSlot = outer;
    _row->SetIsEquipped(true);
    Save();
    ActionLoadoutChanged.Invoke();
    NotifySetBonusChangesIfNeeded();
    return true;
}

// Clears each equipped row of the slot, not just the first, so a save with two of them is put
// right. An already empty slot causes neither a save nor an event.
void GearManager::Unequip(eGearSlotType _slot) {
    bool changed = false;
    DB_PlayerGearInventory::ForEachEntity([&](DB_PlayerGearInventory* row) {
        if (row->IsEquipped() && row->Gear() && row->Gear()->SlotType() == _slot) {
            row->SetIsEquipped(false);
            changed = true;
        }
    });
    if (!changed) return;
    Save();
    ActionLoadoutChanged.Invoke();
    NotifySetBonusChangesIfNeeded();
}

void GearManager::UnequipAll() {
    bool changed = false;
    // Unlike Unequip, this has no test for gear, so an equipped row whose gear is missing is
    // cleared too.
    DB_PlayerGearInventory::ForEachEntity([&](DB_PlayerGearInventory* row) {
        if (row->IsEquipped()) {
            row->SetIsEquipped(false);
            changed = true;
        }
    });
    if (!changed) return;
    Save();
    ActionLoadoutChanged.Invoke();
    NotifySetBonusChangesIfNeeded();
}

// Announces the change and rechecks the sets without saving; a caller that altered rows has to see
// to the save.
void GearManager::RaiseLoadoutChanged() {
    ActionLoadoutChanged.Invoke();
    NotifySetBonusChangesIfNeeded();
}

// The level belongs to the slot, not to the piece, so it stays when another piece is put in. The
// row given decides the cap and the price through its rarity. Each refusal comes before the wallet
// is touched.
bool GearManager::TryUpgradeLevel(DB_PlayerGearInventory* _row, std::string_view _source, std::string_view _gaItemType,
                                  engine::GameObject* _sender, bool _notify) {
    WalletManager* wallet = WalletManager::Instance();
    if (!_row || !_row->Gear() || !wallet) return false;
    const eGearSlotType slotType = _row->Gear()->SlotType();
    DB_GearSlotConfig* slot = GearSlotConfigResolver::GetSlotRow(slotType);
    if (!slot) return false;
    const int current = GearSlotConfigResolver::GetSlotLevel(slotType);
    if (current >= GearSlotConfigResolver::GetMaxLevel(slotType, _row->Rarity())) return false;
    const auto cost = GearSlotConfigResolver::GetUpgradeCostInfo(slotType, _row->Rarity(), current);
    if (!cost.Currency) return false;
    const DB_CurrencyBalance* balance = wallet->GetBalance(cost.Currency);
    // This has to precede the spend, because the result of SpendBalance is not looked at and the
    // level goes up regardless.
    if (!balance || balance->Amount() < cost.Cost) return false;
    wallet->SpendBalance(cost.Currency, cost.Cost, _source, _gaItemType, _sender);
    slot->SetCurrentLevel(current + 1);
    // With _notify false the caller takes over the save and the event, as TryUpgradeToMaxLevel
    // does for a whole run of levels.
    if (_notify) {
        Save();
        ActionLoadoutChanged.Invoke();
    }
    return true;
}

// Buys single levels until one is refused, by the rarity's cap or by lack of currency, then saves
// and announces once. Returns the levels gained, 0 when the first was refused.
int GearManager::TryUpgradeToMaxLevel(DB_PlayerGearInventory* _row, std::string_view _source,
                                      std::string_view _gaItemType, engine::GameObject* _sender) {
    if (!_row || !_row->Gear()) return 0;
    int gained = 0;
    while (TryUpgradeLevel(_row, _source, _gaItemType, _sender, false)) ++gained;
    if (gained > 0) {
        Save();
        ActionLoadoutChanged.Invoke();
    }
    return gained;
}

// Trades MERGE_REQUIRED_COUNT copies for one copy of the next rarity. A successful merge raises
// the granted event from GrantGear before the merged event.
bool GearManager::TryMerge(DB_Gear* _gear, eGearRarity _rarity) {
    if (!_gear) return false;
    DB_PlayerGearInventory* stack = GetOwned(_gear, _rarity);
    eGearRarity next;
    if (!stack || stack->DuplicateCount() < MERGE_REQUIRED_COUNT ||
        !GearSlotConfigResolver::TryGetNextRarity(_rarity, next))
        return false;
    // The merged piece's grant refuses locked gear; check before the copies are consumed.
    if (!GearSetUnlockConfig::IsGearUnlocked(_gear)) {
        Core::Utilities::LogSystem::LogWarning(LOG_KEY, "TryMerge skipped — gear not unlocked: " + _gear->name());
        return false;
    }
    // Read now because the row may be deleted a few lines below.
    const bool wasEquipped = stack->IsEquipped();
    const int left = stack->DuplicateCount() - MERGE_REQUIRED_COUNT;
    // A stack is not kept at 0 copies: if a merge takes 3, a stack of 3 loses its row, while a
    // stack of 4 keeps it with 1 copy.
    if (left < 1) DB_PlayerGearInventory::MetaDefault()->DeleteRow(stack);
    else stack->SetDuplicateCount(left);
    DB_PlayerGearInventory* merged = GrantGear(_gear, next, 1);
    // Moves the equipped state to the better piece. If the old stack survived, Equip takes it off,
    // as both belong to the same slot.
    if (wasEquipped && merged) Equip(merged);
    Save();
    ActionGearMerged.Invoke(_gear, next);
    return true;
}

// Merges until nothing more can be merged and returns the number done, with the file written once
// at the end. If a merge took 3 copies, 9 of one rarity would give 3 merges and then a fourth from
// their results, provided a further rarity exists.
int GearManager::TryQuickMergeAll() {
    SaveBatch batch(*this);
    int merges = 0;
    for (;;) {
        // Pairs are gathered before merging because a merge adds and deletes rows, which must not
        // happen during the walk. Gear and rarity are stored rather than row pointers, which a
        // deletion would leave dangling.
        std::vector<std::pair<DB_Gear*, eGearRarity>> pairs;
        DB_PlayerGearInventory::ForEachEntity([&](DB_PlayerGearInventory* row) {
            if (IsMergeable(row)) pairs.emplace_back(row->Gear(), row->Rarity());
        });
        bool merged = false;
        for (const auto& [gear, rarity] : pairs) {
            // A refused pair, such as locked gear, is passed over so that it cannot hold up the
            // rest. After a success the list is out of date, since the result may complete another
            // stack, and is built anew.
            if (TryMerge(gear, rarity)) {
                merged = true;
                break;
            }
        }
        if (!merged) return merges;
        ++merges;
    }
}

// Set bonuses.

int GearManager::GetEquippedCountForSet(eGearSet _set) const {
    int count = 0;
    DB_PlayerGearInventory::ForEachEntity([&](DB_PlayerGearInventory* row) {
        if (row->IsEquipped() && row->Gear() && row->Gear()->GearSet() == _set) ++count;
    });
    return count;
}

// Judged purely by the pieces worn now; being eligible does not make the set the active one.
bool GearManager::IsSetEligible(eGearSet _set) const {
    return GetEquippedCountForSet(_set) >= GearSetConfig::GetRequiredEquippedCount(_set);
}

// Expects at most one active row, which SetDbActiveSet and NormalizeDbActiveSet see to. Returns
// the stored choice even when the loadout no longer supports it.
std::optional<eGearSet> GearManager::GetDbSelectedSet() const {
    std::optional<eGearSet> selected;
    DB_GearSet::ForEachEntity([&](DB_GearSet* row) {
        if (row->IsActive()) selected = row->GearSet();
    });
    return selected;
}

// The stored choice counts only while enough pieces are worn. The bonus getters further down
// depend on this through IsSetBonusActive, so they yield nothing for a choice that has lost its
// pieces.
std::optional<eGearSet> GearManager::GetSelectedSetBonus() const {
    const std::optional<eGearSet> stored = GetDbSelectedSet();
    if (stored && IsSetEligible(*stored)) return stored;
    return std::nullopt;
}

bool GearManager::IsSetBonusActive(eGearSet _set) const {
    const std::optional<eGearSet> selected = GetSelectedSetBonus();
    return selected && *selected == _set;
}

std::vector<eGearSet> GearManager::GetActiveSetBonuses() const {
    std::vector<eGearSet> active;
    if (const std::optional<eGearSet> selected = GetSelectedSetBonus()) active.push_back(*selected);
    return active;
}

void GearManager::SetDbActiveSet(eGearSet _set) {
    // Writes each row, so choosing one set clears the others in the same pass.
    DB_GearSet::ForEachEntity([&](DB_GearSet* row) { row->SetIsActive(row->GearSet() == _set); });
}

// Choosing the set that is already stored succeeds without a save or an event. False means too few
// of its pieces are worn.
bool GearManager::TryActivateSetBonus(eGearSet _set) {
    if (!IsSetEligible(_set)) return false;
    const std::optional<eGearSet> previous = GetDbSelectedSet();
    if (previous && *previous == _set) return true;
    SetDbActiveSet(_set);
    Save();
    // Both events come after the table is final, with the old bonus switched off before the new
    // one goes on, so a listener that adds effects up never holds two.
    if (previous) FireSetBonusChanged(*previous, false);
    FireSetBonusChanged(_set, true);
    return true;
}

bool GearManager::TryDeactivateSetBonus(eGearSet _set) {
    DB_GearSet* row = GearSetConfig::GetSetRow(_set);
    if (!row || !row->IsActive()) return false;
    row->SetIsActive(false);
    Save();
    FireSetBonusChanged(_set, false);
    return true;
}

// Switching off needs no eligibility, whereas switching on goes through the check in
// TryActivateSetBonus.
bool GearManager::TryToggleSetBonus(eGearSet _set) {
    const std::optional<eGearSet> stored = GetDbSelectedSet();
    if (stored && *stored == _set) return TryDeactivateSetBonus(_set);
    return TryActivateSetBonus(_set);
}

// Keeps the first active row met and clears later ones, saving only if something was cleared.
// Fires no events, so it has to run before bonuses are announced.
void GearManager::NormalizeDbActiveSet() {
    bool seen = false, cleared = false;
    DB_GearSet::ForEachEntity([&](DB_GearSet* row) {
        if (!row->IsActive()) return;
        if (!seen) {
            seen = true;
            return;
        }
        row->SetIsActive(false);
        cleared = true;
    });
    if (cleared) Save();
}

// Leaves an eligible stored choice alone. Otherwise it drops the choice and takes the eligible set
// with the most pieces worn, if there is one.
void GearManager::AutoActivateBestEligibleSetIfNeeded() {
    const std::optional<eGearSet> stored = GetDbSelectedSet();
    if (stored && IsSetEligible(*stored)) return;
    if (stored) TryDeactivateSetBonus(*stored);
    std::optional<eGearSet> best;
    int bestCount = -1;
    for (eGearSet set : kAllGearSets) {
        if (!IsSetEligible(set)) continue;
        const int count = GetEquippedCountForSet(set);
        // The strict comparison gives ties to the set that comes first in kAllGearSets: with 3
        // pieces each, the earlier one stays.
        if (count > bestCount) {
            best = set;
            bestCount = count;
        }
    }
    if (best) TryActivateSetBonus(*best);
}

// Runs once until the ready flag is cleared. The cache records which sets are eligible, not which
// is active, and serves as the baseline for NotifySetBonusChangesIfNeeded.
void GearManager::EnsureSetBonusCache() {
    if (setBonusCacheReady) return;
    NormalizeDbActiveSet();
    cachedEligibleSets.clear();
    for (eGearSet set : kAllGearSets)
        if (IsSetEligible(set)) cachedEligibleSets.insert(set);
    AutoActivateBestEligibleSetIfNeeded();
    setBonusCacheReady = true;
}

// Acts on changes of eligibility alone. A set that stayed eligible is left as it is, so a bonus
// the player switched off does not return with each loadout change. A set that has just become
// eligible takes over from the one selected.
void GearManager::NotifySetBonusChangesIfNeeded() {
    // On a first call the baseline is taken from the loadout as it already stands, so the loop
    // finds no difference; activation then comes from the automatic choice made here.
    EnsureSetBonusCache();
    for (eGearSet set : kAllGearSets) {
        const bool was = cachedEligibleSets.count(set) != 0;
        const bool now = IsSetEligible(set);
        if (was && !now) {
            if (GearSetConfig::GetIsActive(set)) TryDeactivateSetBonus(set);
            cachedEligibleSets.erase(set);
        } else if (!was && now) {
            TryActivateSetBonus(set);
            cachedEligibleSets.insert(set);
        }
    }
}

// Announces the selected bonus again even if nothing changed, so that listeners set up since the
// last event learn of it. Listeners must therefore accept repeated "active" events for one set.
void GearManager::ResyncActiveSetBonuses() {
    EnsureSetBonusCache();
    if (const std::optional<eGearSet> selected = GetSelectedSetBonus()) FireSetBonusChanged(*selected, true);
}

void GearManager::BootstrapSetBonusFromLoadout() {
    // Without this the cache would be taken as current, and eligibility and the automatic choice
    // would not be worked out again from the present rows.
    setBonusCacheReady = false;
    ResyncActiveSetBonuses();
}

void GearManager::HandleOnLevelStart(const Core::EventPayload*) { ResyncActiveSetBonuses(); }

float GearManager::GetIncomeAndDiamondBonusPercent() const {
    return IsSetBonusActive(eGearSet::Demon) ? GearSetBonusTable::GetBonusData(eGearSet::Demon).IncomeAndDiamondPercent
                                             : 0.f;
}
int GearManager::GetWoodGateExtraFill() const {
    return IsSetBonusActive(eGearSet::Robot) ? GearSetBonusTable::GetBonusData(eGearSet::Robot).WoodGateExtraFill : 0;
}
float GearManager::GetGiantTroopDamageBonusPercent() const {
    return IsSetBonusActive(eGearSet::King) ? GearSetBonusTable::GetBonusData(eGearSet::King).GiantTroopDamagePercent
                                            : 0.f;
}
float GearManager::GetGiantTroopFireRateBonusPercent() const {
    return IsSetBonusActive(eGearSet::King) ? GearSetBonusTable::GetBonusData(eGearSet::King).GiantTroopFireRatePercent
                                            : 0.f;
}
// The neutral value here is 1, not 0, because this is a scale rather than a percentage to add.
float GearManager::GetGiantTroopScale() const {
    return IsSetBonusActive(eGearSet::King) ? GearSetBonusTable::GetBonusData(eGearSet::King).GiantTroopScale : 1.f;
}
int GearManager::GetCraftGateExtraWeapons() const {
    return IsSetBonusActive(eGearSet::Alien) ? GearSetBonusTable::GetBonusData(eGearSet::Alien).CraftGateExtraWeapons
                                             : 0;
}
float GearManager::GetSimCoinBonusPercent() const {
    return IsSetBonusActive(eGearSet::Titan) ? GearSetBonusTable::GetBonusData(eGearSet::Titan).SimCoinPercent : 0.f;
}
bool GearManager::HasBarrierSetBonus() const { return IsSetBonusActive(eGearSet::Dragon); }

// Turns the percentage into a factor: 25 gives 1.25, and no bonus gives 1. With a single set
// active at a time, at most one of the two terms differs from 0.
float GearManager::GetCashSetBonusMultiplierFactor() const {
    const float s = GetIncomeAndDiamondBonusPercent() + GetSimCoinBonusPercent();
    return s > 0.f ? 1.f + s / 100.f : 1.f;
}

// Reports on two channels: the manager's own event if an instance is found, and GearSetBonusEvents
// in either case.
void GearManager::FireSetBonusChanged(eGearSet _set, bool _isActive) {
    if (GearManager* manager = TryGetInstance()) manager->ActionSetBonusChanged.Invoke(_set, _isActive);
    GearSetBonusEvents::Trigger(_set, _isActive);
}

// Chests.

// A counter saved at the largest int stays there, so the next open is the guaranteed one.
int GearManager::IncrementChestOpenCount(const DB_GearChest* _chest, DB_PlayerGearSettings* _settings) {
    // Counters are kept by chest type, so chests of one type share progress. Any type other than
    // Epic uses the rare counter.
    if (_chest->ChestType() == eGearChestType::Epic) {
        _settings->SetEpicChestOpenCount(IntExtensions::NextSaturated(_settings->EpicChestOpenCount()));
        return _settings->EpicChestOpenCount();
    }
    _settings->SetRareChestOpenCount(IntExtensions::NextSaturated(_settings->RareChestOpenCount()));
    return _settings->RareChestOpenCount();
}

// Must choose the counter by the same test as IncrementChestOpenCount, or a guaranteed open would
// clear the wrong one.
void GearManager::ResetChestOpenCount(const DB_GearChest* _chest, DB_PlayerGearSettings* _settings) {
    if (_chest->ChestType() == eGearChestType::Epic) _settings->SetEpicChestOpenCount(0);
    else _settings->SetRareChestOpenCount(0);
}

// Opens the chest _amount times without taking payment, which is the caller's part. The list can
// be shorter than _amount, since an open that grants nothing adds no entry.
std::vector<GearChestOpenReward> GearManager::OpenChest(DB_GearChest* _chest, std::int64_t _amount,
                                                        std::string_view _source, std::string_view _gaItemType,
                                                        engine::GameObject* _sender) {
    std::vector<GearChestOpenReward> rewards;
    if (!_chest || _amount <= 0) return rewards;
    // Every open reads and writes the pity counters of the settings row.
    if (!DB_PlayerGearSettings::E_Default()) {
        Core::Utilities::LogSystem::LogError(LOG_KEY, "OpenChest refused — no \"Default\" gear settings row; chest '" +
                                                          _chest->name() + "' was not opened.");
        return rewards;
    }
    {
        // The batch ends with this inner block, so the file is written before ActionChestOpened is
        // raised.
        SaveBatch batch(*this);
        for (std::int64_t i = 0; i < _amount; ++i)
            if (std::optional<GearChestOpenReward> reward = RollSingleChestOpen(_chest, _source, _gaItemType, _sender))
                rewards.push_back(*reward);
        // Asks for a save even when no gear was granted: the counters have moved, and a stone drop
        // does not call Save here.
        Save();
    }
    // Reports the number of opens asked for, not the number of rewards.
    ActionChestOpened.Invoke(_chest, static_cast<int>(_amount));
    return rewards;
}

std::optional<GearChestOpenReward> GearManager::RollSingleChestOpen(DB_GearChest* _chest, std::string_view _source,
                                                                    std::string_view _gaItemType,
                                                                    engine::GameObject* _sender) {
    DB_PlayerGearSettings* settings = DB_PlayerGearSettings::E_Default();
    if (!_chest || !settings) {
        if (_chest)
            Core::Utilities::LogSystem::LogError(LOG_KEY, "Chest open refused — no \"Default\" gear settings row.");
        return std::nullopt;
    }
    // The open is counted before the drop is chosen, and stays counted if nothing can be granted.
    const int counter = IncrementChestOpenCount(_chest, settings);
    const int every = _chest->GuaranteeEveryOpens();
    // With an interval of 10, counts 1 to 9 roll by weight and the tenth is guaranteed. An
    // interval below 1 means no guarantee, though the counter still rises.
    if (every < 1 || counter < every) {
        DB_GearChestDrop* drop = RollWeightedDrop(_chest);
        if (!drop) {
            Core::Utilities::LogSystem::LogWarning(LOG_KEY, "No drops configured for chest '" + _chest->name() + "'.");
            return std::nullopt;
        }
        return GrantDrop(_chest, drop, _source, _gaItemType, _sender);
    }
    // This is the one place where the counter returns to 0; a lucky weighted roll does not shorten
    // or restart the wait. It is reset before the grant, so a new cycle begins whatever the grant
    // returns.
    ResetChestOpenCount(_chest, settings);
    return GrantPityDrop(_chest, _source, _gaItemType, _sender);
}

// Picks a drop with a chance of its weight over the total. For weights 70, 25 and 5, a roll of 69
// takes the first, 70 to 94 the second and 95 to 99 the third.
DB_GearChestDrop* GearManager::RollWeightedDrop(const DB_GearChest* _chest) {
    if (!_chest) return nullptr;
    const std::vector<DB_GearChestDrop*> drops = _chest->GearChestDrop();
    if (drops.empty()) return nullptr;
    const std::int64_t total = GearChestDropConfig::TotalWeight(_chest);
    // With no positive total there is nothing to roll against, so the first drop is used.
    if (total < 1) return drops.front();
    // Drawn as Range draws, (u * total) >> 32, split in two 32-bit halves for totals past int:
    // below 2^32 the high half adds nothing, so small tables roll exactly as Range(0, total).
    const std::uint64_t u = engine::Random::NextUInt();
    const auto span = static_cast<std::uint64_t>(total);
    // Each product fits in 64 bits because both factors stay below 2^32, and the result is always
    // below the total. For a total of 100, u = 3221225472, three quarters of 2^32, gives 75.
    const auto r = static_cast<std::int64_t>(u * (span >> 32) + ((u * (span & 0xFFFFFFFFu)) >> 32));
    std::int64_t sum = 0;
    for (DB_GearChestDrop* d : drops) {
        // A drop without weight must not widen the range, so it can't be chosen in this loop.
        if (!d || d->Weight() < 1) continue;
        sum += d->Weight();
        if (r < sum) return d;
    }
    // Reached only if the weights added here come to less than the total that was rolled against.
    return drops.back();
}

std::optional<GearChestOpenReward> GearManager::GrantDrop(DB_GearChest* /*_chest*/, DB_GearChestDrop* _drop,
                                                          std::string_view _source, std::string_view _gaItemType,
                                                          engine::GameObject* _sender) {
    if (!_drop) return std::nullopt;
    // An amount of 0 or less in the table still grants 1.
    const int amount = std::max(1, static_cast<int>(_drop->Amount()));
    if (_drop->DropType() == eGearChestDropType::GearStone) {
        GrantGearStone(amount, _source, _gaItemType, _sender);
        return GearChestOpenReward{true, nullptr, eGearRarity::Base, amount};
    }
    // The drop fixes the rarity and the number of copies, while the piece is drawn afresh from the
    // unlocked gear. The amount is copies of that one piece, not several different ones.
    DB_Gear* gear = PickRandomUnlockedGear();
    if (!gear) return std::nullopt;
    const eGearRarity rarity = GearChestDropConfig::ResolveGrantRarity(_drop);
    if (!GrantGear(gear, rarity, amount)) return std::nullopt;
    return GearChestOpenReward{false, gear, rarity, amount};
}

// The guaranteed type comes from the chest itself rather than from a rolled drop. A gear guarantee
// is always a single copy.
std::optional<GearChestOpenReward> GearManager::GrantPityDrop(DB_GearChest* _chest, std::string_view _source,
                                                              std::string_view _gaItemType,
                                                              engine::GameObject* _sender) {
    if (!_chest) return std::nullopt;
    if (_chest->GuaranteedDropType() == eGearChestDropType::GearStone) {
        // The chest names only the type, so the quantity is borrowed from the first stone drop in
        // its table, or is 1 if it has none.
        const int amount = FindDropAmountForType(_chest, static_cast<int>(eGearChestDropType::GearStone));
        GrantGearStone(amount, _source, _gaItemType, _sender);
        return GearChestOpenReward{true, nullptr, eGearRarity::Base, amount};
    }
    const eGearRarity rarity = GearChestDropConfig::ResolvePityGrantRarity(_chest);
    DB_Gear* gear = PickRandomUnlockedGear();
    if (!gear || !GrantGear(gear, rarity, 1)) return std::nullopt;
    return GearChestOpenReward{false, gear, rarity, 1};
}

int GearManager::FindDropAmountForType(const DB_GearChest* _chest, int _dropType) {
    if (!_chest) return 1;
    for (const DB_GearChestDrop* d : _chest->GearChestDrop())
        if (d && static_cast<int>(d->DropType()) == _dropType) return std::max(1, static_cast<int>(d->Amount()));
    return 1;
}

// Does nothing when the wallet, the stone currency or its balance row is absent.
void GearManager::GrantGearStone(int _amount, std::string_view _source, std::string_view _gaItemType,
                                 engine::GameObject* _sender) {
    if (_amount <= 0) return;
    WalletManager* wallet = WalletManager::Instance();
    DB_Currency* stone = DB_Currency::E_GearStone();
    if (!wallet || !stone || !wallet->GetBalance(stone)) return;
    wallet->AddBalance(stone, _amount, _source, _gaItemType, _sender, 5, false);
}

// Every unlocked piece has the same chance. Filtering here matters because GrantGear refuses
// locked gear, which would turn the open into one without a reward.
DB_Gear* GearManager::PickRandomUnlockedGear() const {
    const std::vector<DB_Gear*> unlocked =
        DB_Gear::FindEntities([](DB_Gear* gear) { return GearSetUnlockConfig::IsGearUnlocked(gear); });
    // Must come before the draw, as an empty list has no valid index.
    if (unlocked.empty()) return nullptr;
    // The upper bound of the integer Range is exclusive, so the size itself is never drawn: 5
    // pieces give an index from 0 to 4.
    return unlocked[static_cast<size_t>(engine::Random::Range(0, static_cast<int>(unlocked.size())))];
}

}  // namespace Vexa::Game::Managers
