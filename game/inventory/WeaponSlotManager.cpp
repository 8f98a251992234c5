/*
 * Keeps the bar of weapon slots and the equipped-damage label in step with the inventory tables.
 * Row i is shown in slot i, and row 0 counts as the equipped weapon. The isLevelStarted flag, set
 * at level start and cleared at level finish, selects the temporary or the permanent table for the
 * refresh, the label and the reaction to merges. OnEnable subscribes to the event bus and to the
 * merge, upgrade, prestige, gear and blessing notifications, and OnDisable drops them all. Those
 * handlers lead to UpdateDamageText, some of them after RefreshAllSlots has set up each slot
 * again.
 */
#include "game/inventory/WeaponSlotManager.h"

#include <fmt/format.h>

#include "animation/ZelvoPlayer.h"
#include "core/EventManager.h"
#include "data/core/DB_EventBus.h"
#include "data/weapons/DB_PlayerWeaponInventory.h"
#include "data/weapons/DB_PlayerWeaponInventoryTemporary.h"
#include "data/weapons/DB_StatParameters.h"
#include "data/weapons/DB_StatsPlayerBase.h"
#include "data/weapons/DB_StatsPlayerInLevel.h"
#include "data/weapons/DB_WeaponStats.h"
#include "data/weapons/DB_Weapons.h"
#include "events/common/LiveOpsHooks.h"
#include "game/combat/RunnerDamageCalculator.h"
#include "game/inventory/InventoryRows.h"
#include "game/inventory/MergeManager.h"
#include "game/inventory/WeaponSlotUI.h"
#include "platform/canvas/Canvas.h"
#include "platform/canvas/Text.h"
#include "platform/engine/Application.h"
#include "platform/engine/Debug.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Transform.h"
#include "game/meta/prestige/PrestigeManager.h"
#include "game/meta/gear/GearManager.h"
#include "game/combat/UpgradeManager.h"
#include "data/skills/DB_StatPrestige.h"

namespace Vexa::Game::Managers {

using Core::Managers::EventManager;

namespace {

// Gives null for a missing table or an index outside it, so callers can walk all slots of the bar
// without comparing its length with the number of rows.
template <class Row>
Row* RowAt(int index) {
    if (Row::MetaDefault() == nullptr || index < 0 || index >= Row::CountEntities()) return nullptr;
    return Row::GetEntity(index);
}

// Null while the stat table is not there; the helpers below then return 0 instead of comparing
// against nothing.
const DB_StatParameters* DamageStat() {
    return DB_StatParameters::MetaDefault() != nullptr ? DB_StatParameters::E_Damage() : nullptr;
}

// The value of the first in-run stat row on the Damage stat; other than 0 while a skill lifts it.
float InRunDamageValue() {
    const DB_StatParameters* damage = DamageStat();
    if (DB_StatsPlayerInLevel::MetaDefault() == nullptr || damage == nullptr) return 0.f;
    const DB_StatsPlayerInLevel* row =
        DB_StatsPlayerInLevel::FindEntity([damage](DB_StatsPlayerInLevel* r) { return damage->Equals(r->Stat()); });
    return row != nullptr ? row->Value() : 0.f;
}

// Takes the first Damage entry of the weapon, or 0 if it has none. Like BaseDamageUpgrade, it
// feeds only the log line of UpdateDamageText, not the number on the label.
float WeaponDamageStat(const DB_Weapons* weapon) {
    const DB_StatParameters* damage = DamageStat();
    if (weapon == nullptr || damage == nullptr) return 0.f;
    for (const DB_WeaponStats* stat : weapon->WeaponStats())
        if (damage->Equals(stat->Stat())) return stat->Value();
    return 0.f;
}

float BaseDamageUpgrade() {
    if (DB_StatsPlayerBase::MetaDefault() == nullptr) return 0.f;
    const DB_StatsPlayerBase* row = DB_StatsPlayerBase::E_Damage();
    return row != nullptr ? row->CurrentValue() : 0.f;
}

}  // namespace

// The search for a canvas starts at the parent, not at this object. If none is found, canvas keeps
// the value it had.
void WeaponSlotManager::Awake() {
    SingletonManager::Awake();
    if (engine::Transform* parent = transform()->parent())
        if (auto* found = parent->gameObject()->GetComponentInParent<engine::Canvas>()) canvas = found;
}

void WeaponSlotManager::OnEnable() {
    // The flag stops a second enable from subscribing twice, and nothing is hooked up outside play
    // mode.
    if (subscribed || !engine::Application::isPlaying()) return;
    subscribed = true;
    // The listeners are built once and kept over disable and enable, because ListenEvents passes
    // them on by pointer to these members.
    if (!initListener) {
        initListener = [this](const Core::EventPayload* p) { OnGameInitialized(p); };
        loadListener = [this](const Core::EventPayload* p) { OnLevelLoad(p); };
        startListener = [this](const Core::EventPayload* p) { OnLevelStart(p); };
        finishListener = [this](const Core::EventPayload* p) { OnLevelFinish(p); };
        damageListener = [this](const Core::EventPayload*) {
            engine::Debug::Log("[WeaponSlotManager] OnDamageSkillUpdated called - updating damage text");
            UpdateDamageText();
        };
        statListener = [this](const Core::EventPayload* p) { OnStatLevelUp(p); };
        troopListener = [this](const Core::EventPayload*) { UpdateDamageText(); };
    }
    ListenEvents(true);
    // A merge, upgrade or prestige manager that does not exist yet is skipped, and its
    // notifications are not followed until the next disable and enable.
    if (auto* merge = MergeManager::TryGetInstance()) {
        mergedPermanentSub = merge->ActionWeaponsMergedPermanent.SubscribeScoped(
            [this](DB_Weapons* w, DB_Weapons* u, int, const std::vector<DB_PlayerWeaponInventory*>& rows) {
                // Only a merge that involves row 0 can change the equipped weapon. Null rows in
                // the list are tolerated.
                const bool first =
                    std::any_of(rows.begin(), rows.end(), [](auto* r) { return r != nullptr && r->RowIndex() == 0; });
                OnMerged(false, w, u, first, !rows.empty());
            });
        mergedTemporarySub = merge->ActionWeaponsMergedTemporary.SubscribeScoped(
            [this](DB_Weapons* w, DB_Weapons* u, int, const std::vector<DB_PlayerWeaponInventoryTemporary*>& rows) {
                const bool first =
                    std::any_of(rows.begin(), rows.end(), [](auto* r) { return r != nullptr && r->RowIndex() == 0; });
                OnMerged(true, w, u, first, !rows.empty());
            });
    }
    // A Damage level bought with the era's currency or with prestige currency, a new loadout, and
    // the King set's bonus change the damage the label shows.
    const auto isDamage = [](const DB_StatParameters* stat) { return stat != nullptr && stat->name() == "Damage"; };
    if (auto* upgrades = Components::Upgrade::UpgradeManager::Instance())
        statUpgradedSub = upgrades->ActionStatUpgraded.SubscribeScoped([this, isDamage](DB_StatsPlayerBase* row, int) {
            if (row != nullptr && isDamage(row->Stat())) UpdateDamageText();
        });
    if (auto* prestige = PrestigeManager::Instance())
        prestigeStatSub = prestige->ActionStatUpgraded.SubscribeScoped([this, isDamage](DB_StatPrestige* row, int) {
            if (row == nullptr || !isDamage(row->Stat())) return;
            engine::Debug::Log("[WeaponSlotManager] OnPrestigeStatUpgraded called for Damage - updating damage text");
            UpdateDamageText();
        });
    if (auto* gear = GearManager::GetOrCreate()) {
        loadoutSub = gear->ActionLoadoutChanged.SubscribeScoped([this] { UpdateDamageText(); });
        // The bool is ignored, so the label is refreshed whichever value the King set's change
        // reports.
        setBonusSub = gear->ActionSetBonusChanged.SubscribeScoped([this](eGearSet set, bool) {
            if (set == eGearSet::King) UpdateDamageText();
        });
    }
    // The hook outlives scenes and restarts: the listener checks that this manager still exists.
    blessingsSub =
        LiveOps::LiveOpsHooks::BlessingsChanged.SubscribeScoped([self = engine::Ref<WeaponSlotManager>(this)] {
            if (self && self->isActiveAndEnabled()) self->UpdateDamageText();
        });
}

// Clearing comes first, so a start replaces the former listenings instead of adding to them, and
// ListenEvents(false) does nothing but clear.
void WeaponSlotManager::ListenEvents(bool start) {
    listenings.clear();
    if (!start || !EventManager::HasInstance() || DB_EventBus::MetaDefault() == nullptr) return;
    const std::pair<DB_EventBus*, const Core::EventListener*> keys[] = {
        {DB_EventBus::E_OnGameManagerInitialize(), &initListener},
        {DB_EventBus::E_OnLevelLoad(), &loadListener},
        {DB_EventBus::E_OnLevelStart(), &startListener},
        {DB_EventBus::E_OnLevelFinish(), &finishListener},
        {DB_EventBus::E_OnPlayerDamageUpdate(), &damageListener},
        {DB_EventBus::E_OnIncrementalStatLevelUp(), &statListener},
        {DB_EventBus::E_OnActiveTroopCountChanged(), &troopListener}};
    // A bus row that is missing is left out, and the other events still get their listener.
    for (const auto& [key, listener] : keys)
        if (key != nullptr) listenings.push_back(EventManager::Listen(key, *listener));
}

void WeaponSlotManager::OnDisable() {
    // Pairs with the flag set in OnEnable: without a subscription there is nothing to drop. The
    // listener functions themselves stay for the next enable.
    if (!subscribed) return;
    subscribed = false;
    ListenEvents(false);
    mergedPermanentSub.Reset();
    mergedTemporarySub.Reset();
    blessingsSub.Reset();
    statUpgradedSub.Reset();
    prestigeStatSub.Reset();
    loadoutSub.Reset();
    setBonusSub.Reset();
}

void WeaponSlotManager::OnGameInitialized(const Core::EventPayload*) {
    if (autoRefreshOnStart) RefreshAllSlots();
    // Not redundant after a refresh: RefreshAllSlots returns before its own label update when no
    // slots are assigned, and here it may not run at all.
    UpdateDamageText();
}

void WeaponSlotManager::OnLevelLoad(const Core::EventPayload*) {
    RefreshAllSlots();
    UpdateDamageText();
}

void WeaponSlotManager::OnLevelStart(const Core::EventPayload*) {
    // The flag has to change before the refresh, which reads it to pick the temporary table.
    isLevelStarted = true;
    RefreshAllSlots();
    UpdateDamageText();
}

void WeaponSlotManager::OnLevelFinish(const Core::EventPayload*) {
    // Only the label goes back to the permanent table here. The slots keep what they show until
    // the next refresh, for instance at level load.
    isLevelStarted = false;
    UpdateDamageText();
}

void WeaponSlotManager::OnStatLevelUp(const Core::EventPayload* _payload) {
    if (_payload == nullptr) return;
    auto it = _payload->find("stat");
    if (it == _payload->end()) return;
    // The pointer form of any_cast gives null for a value of another type instead of throwing, so
    // a "stat" entry that is not a DB_StatsPlayerBase* is ignored.
    if (const auto* stat = std::any_cast<DB_StatsPlayerBase*>(&it->second))
        if (*stat != nullptr && (*stat)->Stat() != nullptr && (*stat)->Stat()->name() == "Damage") UpdateDamageText();
}

void WeaponSlotManager::OnMerged(bool _isTemporaryEvent, DB_Weapons* _weapon, DB_Weapons* _upgraded,
                                 bool _touchesFirstRow, bool _hasRows) {
    // The event must concern the table on show: a merge in the permanent table during a level
    // changes nothing visible, nor does a temporary one outside a level.
    if (!_hasRows || _isTemporaryEvent != isLevelStarted || !_touchesFirstRow) return;
    // The animation needs a real change of weapon, while the label below is updated even if both
    // weapons are equal.
    if (_weapon != nullptr && _upgraded != nullptr && !_weapon->Equals(_upgraded)) PlayLevelUpAnimation();
    UpdateDamageText();
}

void WeaponSlotManager::PlayLevelUpAnimation() {
    // A missing animation is only logged, and OnMerged goes on to update the label.
    if (levelUpAnimation.get() == nullptr) {
        engine::Debug::LogWarning("[WeaponSlotManager] levelUpAnimation is not assigned!");
        return;
    }
    levelUpAnimation->PlayAnimation();
    engine::Debug::Log("[WeaponSlotManager] Level up animation played - equipped weapon upgraded");
}

void WeaponSlotManager::RefreshAllSlots() {
    if (weaponSlots.empty()) {
        engine::Debug::LogWarning("WeaponSlotManager: No slots assigned!");
        return;
    }
    if (isLevelStarted) {
        // This count is for the log only; RowAt checks the bounds by itself.
        const int rows = DB_PlayerWeaponInventoryTemporary::MetaDefault() != nullptr
                             ? DB_PlayerWeaponInventoryTemporary::CountEntities()
                             : 0;
        engine::Debug::Log(fmt::format(
            "WeaponSlotManager: Refreshing {0} slots with {1} entities from temporary database", SlotCount(), rows));
        // The loop runs over the slots, not the rows, so that slots without a row are set up as
        // well. With 10 slots and 4 rows, slots 0 to 3 get their row and slots 4 to 9 get null.
        for (int i = 0; i < SlotCount(); ++i)
            if (WeaponSlotUI* slot = weaponSlots[static_cast<size_t>(i)].get())
                slot->Setup(RowAt<DB_PlayerWeaponInventoryTemporary>(i));
    } else {
        const int rows =
            DB_PlayerWeaponInventory::MetaDefault() != nullptr ? DB_PlayerWeaponInventory::CountEntities() : 0;
        engine::Debug::Log(fmt::format(
            "WeaponSlotManager: Refreshing {0} slots with {1} weapons from permanent database", SlotCount(), rows));
        for (int i = 0; i < SlotCount(); ++i)
            if (WeaponSlotUI* slot = weaponSlots[static_cast<size_t>(i)].get())
                slot->Setup(RowAt<DB_PlayerWeaponInventory>(i));
    }
    UpdateDamageText();
}

// The number comes from RunnerDamageCalculator, called with the same flag that picks the row, so
// both refer to one table. The in-run value read here decides only the colour; together with the
// prestige value it otherwise goes to the log.
void WeaponSlotManager::UpdateDamageText() {
    engine::Text* label = currentWeaponDamageText.get();
    if (label == nullptr) {
        engine::Debug::LogWarning("WeaponSlotManager: currentWeaponDamageText is not assigned!");
        return;
    }
    const DB_Weapons* equipped = nullptr;
    if (isLevelStarted) {
        if (auto* row = RowAt<DB_PlayerWeaponInventoryTemporary>(0)) equipped = row->Weapon();
    } else if (auto* row = RowAt<DB_PlayerWeaponInventory>(0)) {
        equipped = row->Weapon();
    }
    // Without an equipped weapon the calculator is not asked, and the label gets the normal colour
    // even while a skill lifts the damage.
    if (equipped == nullptr) {
        label->SetText("0");
        label->SetColor(normalDamageColor);
        return;
    }
    const int damage = Helpers::RunnerDamageCalculator::GetEquippedWeaponDamage(isLevelStarted);
    const float skill = InRunDamageValue();
    label->SetText(std::to_string(damage));
    // Any value other than 0 selects the skill colour, a negative one included.
    label->SetColor(skill != 0.f ? skillDamageColor : normalDamageColor);
    const PrestigeManager* prestigeManager = PrestigeManager::Instance();
    const float prestige = prestigeManager ? prestigeManager->GetPrestigeDamageMultiplier() : 0.f;
    engine::Debug::Log(
        fmt::format("[WeaponSlotManager] UpdateDamageText - IsLevelStarted: {0}, Base: {1}, Upgrade: {2}%, Skill: "
                    "{3}%, Prestige: {4}%, Total: {5}, "
                    "HasSkill: {6}",
                    isLevelStarted ? "True" : "False", WeaponDamageStat(equipped), BaseDamageUpgrade(), skill, prestige,
                    damage, skill != 0.f ? "True" : "False"));
}

// Goes by the widgets alone, in bar order, and returns null when none is empty. The temporary
// variant below also consults the table.
WeaponSlotManager::WeaponSlotUI* WeaponSlotManager::GetFirstEmptySlot() const {
    for (const auto& ref : weaponSlots)
        if (WeaponSlotUI* slot = ref.get(); slot != nullptr && slot->IsEmpty()) return slot;
    return nullptr;
}

WeaponSlotManager::WeaponSlotUI* WeaponSlotManager::GetFirstEmptySlotTemporary() const {
    // One flag per slot, set from the table. A slot is offered only if its widget is empty and its
    // row holds no weapon, so a weapon that is in the table but not yet on the bar still blocks
    // its slot.
    std::vector<bool> filled(weaponSlots.size(), false);
    int filledCount = 0;
    if (DB_PlayerWeaponInventoryTemporary::MetaDefault() != nullptr)
        for (int i = 0; i < DB_PlayerWeaponInventoryTemporary::CountEntities(); ++i)
            if (DB_PlayerWeaponInventoryTemporary::GetEntity(i)->Weapon() != nullptr) {
                ++filledCount;
                // The table may have more rows than the bar has slots. With 12 filled rows and 10
                // slots, filledCount becomes 12 but only flags 0 to 9 exist.
                if (i < SlotCount()) filled[static_cast<size_t>(i)] = true;
            }
    engine::Debug::Log(fmt::format("[GetFirstEmptySlotTemporary] Found {0} filled temporary slots", filledCount));
    for (int i = 0; i < SlotCount(); ++i) {
        WeaponSlotUI* slot = weaponSlots[static_cast<size_t>(i)].get();
        if (slot == nullptr || !slot->IsEmpty() || filled[static_cast<size_t>(i)]) continue;
        engine::Debug::Log(fmt::format("[GetFirstEmptySlotTemporary] Found empty slot at index {0}", i));
        return slot;
    }
    return nullptr;
}

// Compares row pointers, so it finds only a slot that holds this very row object, wherever it sits
// on the bar.
WeaponSlotManager::WeaponSlotUI* WeaponSlotManager::GetSlotForInventory(
    const DB_PlayerWeaponInventory* _inventory) const {
    if (_inventory == nullptr) return nullptr;
    for (const auto& ref : weaponSlots)
        if (WeaponSlotUI* slot = ref.get(); slot != nullptr && slot->InventorySlot() == _inventory) return slot;
    return nullptr;
}

WeaponSlotManager::WeaponSlotUI* WeaponSlotManager::GetSlotForInventoryTemporary(
    const DB_PlayerWeaponInventoryTemporary* _inventory) const {
    // Uses the position instead of the pointer, which relies on RefreshAllSlots pairing row i with
    // slot i. A row past the last slot gives null.
    return _inventory != nullptr ? GetSlotByIndex(_inventory->RowIndex()) : nullptr;
}

// Null can mean an index outside the bar or a slot whose widget is gone, so callers have to check
// the result in either case.
WeaponSlotManager::WeaponSlotUI* WeaponSlotManager::GetSlotByIndex(int _index) const {
    if (_index < 0 || _index >= SlotCount()) return nullptr;
    return weaponSlots[static_cast<size_t>(_index)].get();
}

std::vector<WeaponSlotManager::WeaponSlotUI*> WeaponSlotManager::GetSlotsWithWeapon(const DB_Weapons* _weapon) const {
    std::vector<WeaponSlotUI*> found;
    // A null weapon gives an empty list, not the empty slots.
    if (_weapon == nullptr) return found;
    for (const auto& ref : weaponSlots)
        if (WeaponSlotUI* slot = ref.get(); slot != nullptr && _weapon->Equals(slot->CurrentWeapon()))
            found.push_back(slot);
    return found;
}

// Entries without a widget are kept as null, so a position in the result is still the slot index;
// callers must check each pointer.
std::vector<WeaponSlotManager::WeaponSlotUI*> WeaponSlotManager::GetAllSlots() const {
    std::vector<WeaponSlotUI*> slots;
    for (const auto& ref : weaponSlots) slots.push_back(ref.get());
    return slots;
}

// Both counts are chosen by row type alone and need no instance of the bar, so they do not depend
// on which table is on show.
int WeaponSlotManager::GetFilledSlotCount() { return FilledCount<DB_PlayerWeaponInventory>(); }
int WeaponSlotManager::GetFilledSlotCountTemporary() { return FilledCount<DB_PlayerWeaponInventoryTemporary>(); }

}  // namespace Vexa::Game::Managers
