/*
 * Merges three equal weapons into the next rung of the current era's anvil ladder, in the
 * permanent table or in the run's temporary one. A merge step scans the rows, changes them at once
 * and then raises an event, so a chain of merges needs further calls. Level events drive the rest:
 * load and start check the permanent rows against the crafting record, start copies them to the
 * temporary table, and finish empties that copy. A prestige level-up suspends the check on load
 * and start until CompletePostPrestigeAnvilReset clears the flag.
 */
#include "game/inventory/MergeManager.h"
#include "game/combat/PlayerEquipmentBarController.h"

#include <algorithm>
#include <cstdint>
#include <map>

#include "core/EventManager.h"
#include "data/core/DB_EventBus.h"
#include "data/core/DB_PlayerProgress.h"
#include "data/core/ProgressCalculators.h"
#include "data/weapons/DB_Anvil.h"
#include "data/weapons/DB_PlayerWeaponInventory.h"
#include "data/weapons/DB_PlayerWeaponInventoryTemporary.h"
#include "data/weapons/DB_Weapons.h"
#include "data/weapons/EraTracks.h"
#include "data/weapons/EraWeapons.h"
#include "data/world/DB_Era.h"
#include "game/inventory/AnvilManager.h"
#include "game/inventory/WeaponOperationManager.h"
#include "game/inventory/WeaponSlotManager.h"
#include "platform/engine/Debug.h"
#include "game/meta/prestige/PrestigeManager.h"

namespace Vexa::Game::Managers {

using Core::Managers::EventManager;

namespace {

// Snapshots the row pointers in entity order, so a position in the result is also the entity
// index. A missing table gives an empty list, which lets callers loop without their own check.
template <class Row>
std::vector<Row*> AllRows() {
    std::vector<Row*> rows;
    if (Row::MetaDefault() == nullptr) return rows;
    const int count = Row::CountEntities();
    rows.reserve(static_cast<size_t>(count));
    for (int i = 0; i < count; ++i) rows.push_back(Row::GetEntity(i));
    return rows;
}

// Needs both a full count and an upgrade, so three weapons of the top rung do not count as
// mergeable.
template <class Row>
bool HasMergeable(const MergeManager& merge) {
    std::map<DB_Weapons*, int> counts;
    for (Row* row : AllRows<Row>())
        if (row->Weapon() != nullptr) ++counts[row->Weapon()];
    for (const auto& [weapon, count] : counts)
        if (count >= MergeManager::MERGE_REQUIRED_COUNT && merge.GetUpgradedWeapon(weapon) != nullptr) return true;
    return false;
}

// Finds the one merge a step makes: the lowest-ladder weapon held three times that has an
// upgrade; its three lowest rows are returned in slot order, empty when nothing merges.
template <class Row>
std::vector<Row*> FindMerge(const MergeManager& merge, const std::vector<Row*>& slots, DB_Weapons*& weapon,
                            DB_Weapons*& upgraded) {
    struct Group {
        DB_Weapons* weapon;
        std::vector<Row*> rows;
    };
    // Weapons are grouped by Equals, and each group's rows keep slot order. With A, B, A, A, A the
    // group for A holds slots 0, 2, 3 and 4, and a merge takes 0, 2 and 3.
    std::vector<Group> groups;  // in order of first appearance
    for (Row* row : slots) {
        if (row == nullptr || row->Weapon() == nullptr) continue;
        auto it =
            std::find_if(groups.begin(), groups.end(), [&](const Group& g) { return g.weapon->Equals(row->Weapon()); });
        if (it == groups.end()) groups.push_back({row->Weapon(), {row}});
        else it->rows.push_back(row);
    }
    const DB_Era* era = Data::EraTracks::CurrentEra();
    // Groups under three go first, so the sort and the upgrade lookup see only real candidates.
    std::erase_if(groups,
                  [](const Group& g) { return static_cast<int>(g.rows.size()) < MergeManager::MERGE_REQUIRED_COUNT; });
    // Weapons off the ladder get INT_MAX and sort last; the stable sort keeps equal indices in
    // order of first appearance.
    std::stable_sort(groups.begin(), groups.end(), [era](const Group& a, const Group& b) {
        return MergeManager::GetWeaponLevelIndex(a.weapon, era) < MergeManager::GetWeaponLevelIndex(b.weapon, era);
    });
    for (Group& group : groups) {
        DB_Weapons* next = merge.GetUpgradedWeapon(group.weapon);
        // A top-rung or off-ladder group cannot merge, but a later group still may, so the search
        // goes on.
        if (next == nullptr) continue;
        weapon = group.weapon;
        upgraded = next;
        // Surplus rows stay untouched: of five equal weapons, the last two remain where they are.
        group.rows.resize(MergeManager::MERGE_REQUIRED_COUNT);
        return group.rows;
    }
    return {};
}

// Moves the weapons to the front rows without changing their order, so A, null, B becomes A, B,
// null. The weapons are collected before any row is cleared, since clearing first would lose them.
// There are never more weapons than rows, which keeps the write-back in range.
template <class Row>
void Compact() {
    const std::vector<Row*> rows = AllRows<Row>();
    std::vector<DB_Weapons*> weapons;
    for (Row* row : rows)
        if (row->Weapon() != nullptr) weapons.push_back(row->Weapon());
    for (Row* row : rows) row->SetWeapon(nullptr);
    for (size_t i = 0; i < weapons.size(); ++i) rows[i]->SetWeapon(weapons[i]);
}

// Null when the progress table is missing; callers must test for it.
const DB_PlayerProgress* Progress() {
    return DB_PlayerProgress::MetaDefault() != nullptr ? DB_PlayerProgress::E_Default() : nullptr;
}

}  // namespace

// Merge rule.

DB_Weapons* MergeManager::GetUpgradedWeapon(const DB_Weapons* _weapon) const {
    // The ladder is the current era's anvil list, and the upgrade is the weapon one rung above the
    // first match. The top rung, an off-ladder weapon and a missing era give null, which callers
    // read as "cannot merge".
    const DB_Era* era = Data::EraTracks::CurrentEra();
    if (era == nullptr || _weapon == nullptr) return nullptr;
    const std::vector<DB_Anvil*> rungs = era->Anvil();
    for (size_t i = 0; i < rungs.size(); ++i) {
        if (!_weapon->Equals(rungs[i]->Weapon())) continue;
        return i + 1 < rungs.size() ? rungs[i + 1]->Weapon() : nullptr;
    }
    return nullptr;
}

// The position on the given era's ladder, lowest first. INT_MAX for no match makes unknown weapons
// compare as higher than any rung.
int MergeManager::GetWeaponLevelIndex(const DB_Weapons* _weapon, const DB_Era* _currentEra) {
    if (_weapon == nullptr || _currentEra == nullptr) return OFF_LADDER_INDEX;
    const std::vector<DB_Anvil*> rungs = _currentEra->Anvil();
    for (size_t i = 0; i < rungs.size(); ++i)
        if (_weapon->Equals(rungs[i]->Weapon())) return static_cast<int>(i);
    return OFF_LADDER_INDEX;
}

int MergeManager::CountWeaponTypeInPermanentInventory(const DB_Weapons* _weapon) const {
    if (_weapon == nullptr) return 0;
    int count = 0;
    for (DB_PlayerWeaponInventory* row : AllRows<DB_PlayerWeaponInventory>())
        if (_weapon->Equals(row->Weapon())) ++count;
    return count;
}

// Asks before the weapon is added: with 2 or 5 held, one more makes 3 or 6 and the answer is true.
// It looks at the count alone, not at whether an upgrade exists.
bool MergeManager::WouldTriggerMerge(const DB_Weapons* _weapon) const {
    return _weapon != nullptr && (CountWeaponTypeInPermanentInventory(_weapon) + 1) % MERGE_REQUIRED_COUNT == 0;
}

bool MergeManager::ShouldTriggerMergeAfterAdd(const DB_Weapons* _weapon) const {
    if (_weapon == nullptr) return false;
    const int count = CountWeaponTypeInPermanentInventory(_weapon);
    // The test for above zero is needed because 0 % 3 is also 0, and an empty inventory must not
    // ask for a merge.
    return count > 0 && count % MERGE_REQUIRED_COUNT == 0;
}

bool MergeManager::HasMergeablePermanent() const { return HasMergeable<DB_PlayerWeaponInventory>(*this); }
bool MergeManager::HasMergeableTemporary() const { return HasMergeable<DB_PlayerWeaponInventoryTemporary>(*this); }

// Each call makes at most one merge. Three A plus two B become three B after the first call, and a
// second call is needed to merge those.
void MergeManager::TriggerSingleMergePermanent() { ProcessMergesInSlots(AllRows<DB_PlayerWeaponInventory>(), true); }
void MergeManager::ProcessBatchMergePermanent() { ProcessMergesInSlots(AllRows<DB_PlayerWeaponInventory>(), true); }
void MergeManager::CheckForMoreMergesPermanent() { ProcessMergesInSlots(AllRows<DB_PlayerWeaponInventory>(), true); }
void MergeManager::TriggerSingleMergeTemporary() {
    ProcessMergesInSlotsTemporary(AllRows<DB_PlayerWeaponInventoryTemporary>());
}
void MergeManager::ProcessBatchMergeTemporary() {
    ProcessMergesInSlotsTemporary(AllRows<DB_PlayerWeaponInventoryTemporary>());
}
void MergeManager::CheckForMoreMergesTemporary() {
    ProcessMergesInSlotsTemporary(AllRows<DB_PlayerWeaponInventoryTemporary>());
}

// Does nothing, and raises no event, when no group can merge. Otherwise three rows become one,
// with the upgrade in the lowest of the three slots and the other two left empty.
void MergeManager::ProcessMergesInSlots(const std::vector<DB_PlayerWeaponInventory*>& _allSlots, bool _fireMergeEvent) {
    DB_Weapons* weapon = nullptr;
    DB_Weapons* upgraded = nullptr;
    const std::vector<DB_PlayerWeaponInventory*> merged = FindMerge(*this, _allSlots, weapon, upgraded);
    if (merged.empty()) return;
    // The front row is one of those cleared, so the upgrade must be written after this loop.
    for (DB_PlayerWeaponInventory* row : merged) row->SetWeapon(nullptr);
    merged.front()->SetWeapon(upgraded);
    // Raised after the rows have changed, so subscribers read the merged state. The row list is a
    // local passed by reference and ends with this call; a subscriber that needs it later must
    // copy it.
    if (_fireMergeEvent) ActionWeaponsMergedPermanent.Invoke(weapon, upgraded, MERGE_REQUIRED_COUNT, merged);
}

// The same step on the run's copy; here the event is raised for every merge made.
void MergeManager::ProcessMergesInSlotsTemporary(const std::vector<DB_PlayerWeaponInventoryTemporary*>& _allSlots) {
    DB_Weapons* weapon = nullptr;
    DB_Weapons* upgraded = nullptr;
    const std::vector<DB_PlayerWeaponInventoryTemporary*> merged = FindMerge(*this, _allSlots, weapon, upgraded);
    if (merged.empty()) return;
    for (DB_PlayerWeaponInventoryTemporary* row : merged) row->SetWeapon(nullptr);
    merged.front()->SetWeapon(upgraded);
    ActionWeaponsMergedTemporary.Invoke(weapon, upgraded, MERGE_REQUIRED_COUNT, merged);
}

void MergeManager::CompactSlotsPermanent() { Compact<DB_PlayerWeaponInventory>(); }
void MergeManager::CompactSlotsTemporary() { Compact<DB_PlayerWeaponInventoryTemporary>(); }

void MergeManager::OnItemsCrafted(bool _isTemporary, const std::vector<DB_Weapons*>& _weapons) {
    // The list serves only as a sign that something was crafted. However many weapons it holds,
    // one merge step follows, and it scans the whole table.
    if (_weapons.empty()) return;
    if (_isTemporary) ProcessBatchMergeTemporary();
    else ProcessBatchMergePermanent();
}

// Subscriptions.

void MergeManager::OnEnable() { Subscribe(); }
void MergeManager::OnDisable() { Unsubscribe(); }
// Harmless after OnDisable, because the subscribed flag turns a second call into a no-op.
void MergeManager::OnDestroy() { Unsubscribe(); }

// The flag stops a repeated enable from registering the handlers twice. A source that is absent at
// this moment is passed over, and the flag stays set until Unsubscribe.
void MergeManager::Subscribe() {
    if (subscribed) return;
    subscribed = true;
    if (auto* anvil = Components::Anvil::AnvilManager::TryGetInstance()) {
        craftedSubscription = anvil->ActionItemsCrafted.SubscribeScoped(
            [this](bool temporary, const std::vector<DB_Weapons*>& weapons) { OnItemsCrafted(temporary, weapons); });
    }
    if (auto* prestige = PrestigeManager::Instance())
        prestigeLevelUpSubscription =
            prestige->ActionPrestigeLevelUp.SubscribeScoped([this](int level) { HandleOnPrestigeLevelUp(level); });
    // Leaves only the level events unheard; the crafted and prestige subscriptions above stay in
    // place.
    if (!EventManager::HasInstance() || DB_EventBus::MetaDefault() == nullptr) return;
    if (DB_EventBus* key = DB_EventBus::E_OnLevelLoad())
        levelListenings.push_back(
            EventManager::Listen(key, [this](const Core::EventPayload* p) { HandleOnLevelLoad(p); }));
    if (DB_EventBus* key = DB_EventBus::E_OnLevelStart())
        levelListenings.push_back(EventManager::Listen(key, [this](const Core::EventPayload* p) { OnLevelStart(p); }));
    if (DB_EventBus* key = DB_EventBus::E_OnLevelFinish())
        levelListenings.push_back(EventManager::Listen(key, [this](const Core::EventPayload* p) { OnLevelFinish(p); }));
}

// The handlers capture this object, so their subscriptions must be released before it goes away.
void MergeManager::Unsubscribe() {
    if (!subscribed) return;
    subscribed = false;
    craftedSubscription.Reset();
    prestigeLevelUpSubscription.Reset();
    levelListenings.clear();
}

// Level cycle.

void MergeManager::HandleOnPrestigeLevelUp(int) { isPrestigeResetPending = true; }

void MergeManager::HandleOnLevelLoad(const Core::EventPayload*) {
    // While a prestige reset is pending the permanent rows are left alone, not rebuilt from a
    // crafting record that is still to be reset.
    if (!isPrestigeResetPending && validateAndFixInventoryOnLevelEvents) ValidateAndFixPermanentInventory();
}

void MergeManager::OnLevelStart(const Core::EventPayload*) {
    // With a prestige reset pending, the run still gets its copy of the permanent rows, but the
    // check and the slot refresh are skipped.
    const bool prestigePending = isPrestigeResetPending;
    isLevelStarted = true;
    if (prestigePending) {
        SyncPermanentToTemporary();
        return;
    }
    // Must come before the copy, or the run would start with weapons the check is about to
    // replace.
    if (validateAndFixInventoryOnLevelEvents) ValidateAndFixPermanentInventory();
    SyncPermanentToTemporary();
    if (auto* slots = WeaponSlotManager::TryGetInstance()) slots->RefreshAllSlots();
    if (const WeaponOperationManager* queue = WeaponOperationManager::Instance()) {
        // Operations still queued now can finish after the refresh above, so a second refresh is
        // noted for OnWeaponOperationsIdle.
        pendingPostOperationSync = queue->HasPendingOperations();
        if (pendingPostOperationSync)
            engine::Debug::Log("[MergeManager] OnLevelStart: ops in flight – post-operation re-sync scheduled.");
    } else {
        pendingPostOperationSync = false;
    }
}

void MergeManager::OnWeaponOperationsIdle() {
    // Acts once per noted request and only during a level, so ordinary idle moments cost no
    // refresh.
    if (!isLevelStarted || !pendingPostOperationSync) return;
    pendingPostOperationSync = false;
    engine::Debug::Log("[MergeManager] OnWeaponOperationsIdle: refreshing equipment bar after in-flight ops.");
    if (auto* slots = WeaponSlotManager::TryGetInstance()) slots->RefreshAllSlots();
}

void MergeManager::OnLevelFinish(const Core::EventPayload*) {
    // The state is reset before the event is raised, so subscribers that read it back find no
    // pending bonus and no running level.
    rewardedTapPlayBonusCount = 0;
    isLevelStarted = false;
    pendingPostOperationSync = false;
    ActionTapPlayBonusPendingChanged.Invoke();
    if (validateAndFixInventoryOnLevelEvents) ValidateAndFixPermanentInventory();
    ClearTemporaryInventory();
}

void MergeManager::SyncPermanentToTemporary() {
    // Clearing first matters when the new copy is shorter than the old one, as the surplus rows
    // would otherwise keep their weapons.
    ClearTemporaryInventory();
    std::vector<DB_Weapons*> weapons;
    for (DB_PlayerWeaponInventory* row : AllRows<DB_PlayerWeaponInventory>())
        if (row->Weapon() != nullptr) weapons.push_back(row->Weapon());
    if (DB_PlayerWeaponInventoryTemporary::MetaDefault() == nullptr) return;
    // Read once, before rows are added. With 2 existing rows and 3 weapons, rows 0 and 1 are
    // reused and one is created; gaps in the permanent table are not copied.
    const int existing = DB_PlayerWeaponInventoryTemporary::CountEntities();
    for (size_t i = 0; i < weapons.size(); ++i) {
        DB_PlayerWeaponInventoryTemporary* row = static_cast<int>(i) < existing
                                                     ? DB_PlayerWeaponInventoryTemporary::GetEntity(static_cast<int>(i))
                                                     : DB_PlayerWeaponInventoryTemporary::NewEntity();
        row->SetWeapon(weapons[i]);
    }
    engine::Debug::Log("[MergeManager] SyncPermanentToTemporary: " + std::to_string(weapons.size()) +
                       " weapon(s) copied to temp DB.");
}

// Empties the rows but keeps them, so the next copy can reuse them.
void MergeManager::ClearTemporaryInventory() {
    for (DB_PlayerWeaponInventoryTemporary* row : AllRows<DB_PlayerWeaponInventoryTemporary>()) row->SetWeapon(nullptr);
}

// Validation.

// Without a progress row both indices read 0: the first era of the first timeline.
DB_Era* MergeManager::GetCurrentEraFromTimeline() {
    const DB_PlayerProgress* progress = Progress();
    if (progress == nullptr) return Core::Data::EraAt(0, 0);
    return Core::Data::EraAt(progress->CurrentTimelineIndex(), progress->CurrentEraIndex());
}

DB_Weapons* MergeManager::GetFirstWeaponOfEra(const DB_Era* _currentEra) {
    return Data::EraStartingWeapon(_currentEra);
}

// Rebuilds the expected permanent weapons from the era's starting weapon and the crafted amounts,
// as if every possible merge had been made, and rewrites the rows if they differ. Without an era,
// rungs or an anvil level of at least 1, the rows stay as they are and only the display is
// refreshed.
void MergeManager::ValidateAndFixPermanentInventory() {
    expectedWeaponsForEditor.clear();
    expectedWeaponNamesForEditor.clear();
    DB_Era* era = Data::EraTracks::CurrentEra();
    if (era == nullptr) era = GetCurrentEraFromTimeline();
    if (era == nullptr) return RefreshUI();
    const std::vector<DB_Anvil*> rungs = era->Anvil();
    const int anvilLevel = era->AnvilLevel();
    if (rungs.empty() || anvilLevel < 1) return RefreshUI();
    const size_t n = rungs.size();

    // In 64 bits: a saved crafted amount near INT_MAX plus the starting weapon must not wrap.
    std::vector<std::int64_t> counts(n, 0);
    if (DB_Weapons* first = GetFirstWeaponOfEra(era)) {
        // A starting weapon that is not on the ladder is counted at rung 0.
        size_t start = 0;
        for (size_t i = 0; i < n; ++i)
            if (first->Equals(rungs[i]->Weapon())) {
                start = i;
                break;
            }
        counts[start] = 1;
    }
    // Only rungs up to the anvil level count, capped at the ladder's length: level 2 of 5 reads
    // rungs 0 and 1. Negative amounts count as zero.
    const size_t crafted = std::min(static_cast<size_t>(anvilLevel), n);
    for (size_t i = 0; i < crafted; ++i)
        if (rungs[i]->Weapon() != nullptr) counts[i] += std::max(rungs[i]->CraftedAmount(), 0);
    // Runs from the lowest rung up so that a carry can itself complete a triple. Counts 9, 1, 0
    // become 0, 4, 0 and then 0, 1, 1. Where either rung lacks a weapon nothing is carried, and
    // the count stays on the lower rung.
    for (size_t i = 0; i + 1 < n; ++i) {
        if (rungs[i]->Weapon() == nullptr || rungs[i + 1]->Weapon() == nullptr) continue;
        // Whole triples at once: the same as taking three at a time.
        counts[i + 1] += counts[i] / MERGE_REQUIRED_COUNT;
        counts[i] %= MERGE_REQUIRED_COUNT;
    }
    // Weapons past the last permanent row are dropped: the list stops one past the rows, which
    // still tells a full inventory from a longer list, so a saved amount far past the costs is
    // not listed weapon by weapon.
    const size_t listed = AllRows<DB_PlayerWeaponInventory>().size() + 1;
    // Highest rung first, so when the rows run out it is the lowest weapons that are dropped.
    for (size_t i = n; i-- > 0;) {
        DB_Weapons* weapon = rungs[i]->Weapon();
        if (weapon == nullptr) continue;
        for (std::int64_t c = 0; c < counts[i] && expectedWeaponsForEditor.size() < listed; ++c)
            expectedWeaponsForEditor.push_back(weapon);
    }
    // Keeps the list from ending up empty while the era has a starting weapon or a weapon on its
    // first rung.
    if (expectedWeaponsForEditor.empty()) {
        if (DB_Weapons* first = GetFirstWeaponOfEra(era)) expectedWeaponsForEditor.push_back(first);
        else if (rungs.front()->Weapon() != nullptr) expectedWeaponsForEditor.push_back(rungs.front()->Weapon());
    }
    for (DB_Weapons* weapon : expectedWeaponsForEditor)
        expectedWeaponNamesForEditor.push_back(weapon->name().empty() ? "null" : weapon->name());

    // Rows that already hold the right weapons are not rewritten, which preserves their
    // arrangement.
    if (!IsInventoryMatchingExpected()) {
        const std::vector<DB_PlayerWeaponInventory*> rows = AllRows<DB_PlayerWeaponInventory>();
        for (DB_PlayerWeaponInventory* row : rows) row->SetWeapon(nullptr);
        for (size_t i = 0; i < expectedWeaponsForEditor.size() && i < rows.size(); ++i)
            rows[i]->SetWeapon(expectedWeaponsForEditor[i]);
    }
    RefreshUI();
}

// Compares how many of each weapon are held, by row id, and ignores slots and gaps: A, null, B
// matches an expected B, A.
bool MergeManager::IsInventoryMatchingExpected() const {
    std::map<tabledb::RowId, int> held;
    int total = 0;
    for (DB_PlayerWeaponInventory* row : AllRows<DB_PlayerWeaponInventory>()) {
        if (row->Weapon() == nullptr) continue;
        ++held[row->Weapon()->Id()];
        ++total;
    }
    std::map<tabledb::RowId, int> expected;
    for (const DB_Weapons* weapon : expectedWeaponsForEditor) ++expected[weapon->Id()];
    return total == static_cast<int>(expectedWeaponsForEditor.size()) && held == expected;
}

void MergeManager::RefreshUI() {
    // Either display may not exist at this time; the one that does is still refreshed.
    if (auto* slots = WeaponSlotManager::TryGetInstance()) slots->RefreshAllSlots();
    if (auto* bar = Components::PlayerEquipmentBarController::TryGetInstance()) bar->RefreshPrestigeDamageDisplay();
}

// Tap-play counters.

void MergeManager::AddRewardedTapPlayBonusCount(int _additionalCount) {
    // Bonuses are gathered only between levels; a call during a level, or with a count below 1,
    // changes nothing and raises no event.
    if (_additionalCount < 1 || isLevelStarted) return;
    rewardedTapPlayBonusCount += _additionalCount;
    ActionTapPlayBonusPendingChanged.Invoke();
}

void MergeManager::ClearRewardedTapPlayBonusAfterGrant() {
    // With nothing pending there is no change to announce.
    if (rewardedTapPlayBonusCount < 1) return;
    rewardedTapPlayBonusCount = 0;
    ActionTapPlayBonusPendingChanged.Invoke();
}

void MergeManager::ResetTapPlayBonusStateForPrestige() {
    rewardedTapPlayBonusCount = 0;
    ActionTapPlayBonusPendingChanged.Invoke();
    tapPlayBonusRewardedAdConsumedAtActualLevelIndex = NO_CONSUMED_LEVEL;
}

bool MergeManager::IsTapPlayBonusRewardedAdConsumedForCurrentLevel() const {
    const DB_PlayerProgress* progress = Progress();
    if (progress == nullptr) return false;
    // The stored level is compared with the present one, so the mark lapses when the level
    // changes: consumed at 12, it reads false at 13. The first test keeps the "none" value from
    // matching a level.
    return tapPlayBonusRewardedAdConsumedAtActualLevelIndex != NO_CONSUMED_LEVEL &&
           tapPlayBonusRewardedAdConsumedAtActualLevelIndex == progress->ActualLevelIndex();
}

void MergeManager::RegisterTapPlayBonusRewardedAdConsumedForCurrentLevel() {
    // Only one level is remembered, so this replaces an earlier mark; without a progress row
    // nothing is recorded.
    if (const DB_PlayerProgress* progress = Progress())
        tapPlayBonusRewardedAdConsumedAtActualLevelIndex = progress->ActualLevelIndex();
}

}  // namespace Vexa::Game::Managers
