/*
 * Runs crafted weapons through a queue: each craft gets an operation and, where possible, a flying
 * icon, and its weapon is written to the permanent or the temporary inventory once that icon has
 * landed. A single coroutine pass works the queue from the front, writes the head, then flushes
 * waiting operations of the same kind and starts a merge if one is possible. Icon targets follow
 * from the number of filled slots plus the icons in the air, and are worked out again while merges
 * change the rows. The coroutines share the queue, the icon list and two progress flags, so after
 * a wait they check that the manager still exists before touching them.
 */
#include "game/inventory/WeaponOperationManager.h"

#include <algorithm>

#include <fmt/format.h>

#include "data/weapons/DB_PlayerWeaponInventory.h"
#include "data/weapons/DB_PlayerWeaponInventoryTemporary.h"
#include "data/weapons/DB_Weapons.h"
#include "game/inventory/InventoryRows.h"
#include "game/inventory/MergeManager.h"
#include "game/inventory/WeaponIconAnimator.h"
#include "game/inventory/WeaponSlotManager.h"
#include "platform/engine/Debug.h"
#include "platform/tasks/FrameAwaitables.h"

namespace Vexa::Game::Managers {

namespace {

constexpr const char* kTag = "[WeaponOperationManager] ";

void Log(const std::string& message) { engine::Debug::Log(kTag + message); }

std::string NameOf(const DB_Weapons* weapon) { return weapon != nullptr ? weapon->name() : "null"; }

// Finds the first row without a weapon, or returns the row count when all are filled, which
// RowForWrite turns into a new row. Rows holding A, nothing, B give 1; rows holding A, B give 2.
// Without a table it returns 0, and RowForWrite then returns null.
template <class Row>
int FirstEmptyIndex() {
    if (Row::MetaDefault() == nullptr) return 0;
    const int count = Row::CountEntities();
    for (int i = 0; i < count; ++i)
        if (Row::GetEntity(i)->Weapon() == nullptr) return i;
    return count;
}

// The row at index, or a new one appended when the table has no such row.
template <class Row>
Row* RowForWrite(int index) {
    if (Row::MetaDefault() == nullptr) return nullptr;
    if (index >= 0 && index < Row::CountEntities()) return Row::GetEntity(index);
    return Row::NewEntity();
}

}  // namespace

void WeaponOperationManager::Awake() {
    SingletonManager::Awake();
    operationQueue.clear();
    flyingIcons.clear();
}

void WeaponOperationManager::OnDestroy() {
    for (const auto& icon : flyingIcons) {
        icon->Cleanup();
        icon->isLanded = true;  // lets a processor waiting on it see the manager gone and stop
    }
    // Coroutines waiting on an icon hold their own shared_ptr to it, so clearing the list does not
    // pull the icon from under their wait condition.
    flyingIcons.clear();
    operationQueue.clear();
}

// Queueing.

void WeaponOperationManager::QueueCraftOperation(DB_Weapons* weapon, bool isTemporary, bool isTapPlayBonusGrant,
                                                 float centerGatherOffsetX) {
    if (weapon == nullptr) {
        engine::Debug::LogError("[WeaponOperationManager] Weapon is null!");
        return;
    }
    // Positions count from 1: with two operations already queued, the new one gets 3. They shrink
    // as the queue drains, while OperationId stays fixed and is the number to follow in the log.
    const int queuePosition = static_cast<int>(operationQueue.size()) + 1;
    auto operation = std::make_shared<WeaponOperation>();
    operation->Weapon = weapon;
    operation->IsTemporary = isTemporary;
    operation->QueuePosition = queuePosition;
    operation->IsTapPlayBonusGrant = isTapPlayBonusGrant;
    operation->OperationId = nextOperationId++;
    operation->CenterGatherOffsetX = centerGatherOffsetX;
    operationQueue.push_back(operation);

    // Worked out before the new icon exists, so the count of flying icons covers earlier crafts
    // only and the new icon does not push itself one slot further.
    const int targetSlot = CalculateTargetSlot(queuePosition);
    std::shared_ptr<FlyingIconData> icon = CreateFlyingIconData(operation, targetSlot, queuePosition);
    if (icon == nullptr) {
        // The craft is paid for: the weapon is still written, only without its flight.
        engine::Debug::LogError(fmt::format(
            "[WeaponOperationManager] Failed to create flying icon for Op{0}! The weapon is added without its flight.",
            operation->OperationId));
    } else {
        Log(fmt::format("Kuyruğa eklendi: Op{0} Q{1} → Slot {2} ({3})", operation->OperationId, queuePosition,
                        targetSlot, NameOf(weapon)));
        StartFlyingAnimationAsync(icon, isTemporary).Forget();
    }
    NotifySlotStatesUpdated();
    // A running pass tests the queue again on each round and picks this operation up by itself; a
    // second pass would write the same head twice.
    if (!isProcessing) ProcessQueueAsync().Forget();
}

// Queues the weapons one by one with offsets centred on zero: four at a spacing of 100 start at
// -150, -50, 50 and 150. A null weapon or a count of zero or less queues nothing.
void WeaponOperationManager::QueueTapPlayBonusCraftBatch(DB_Weapons* weapon, int count, bool isTemporary) {
    if (weapon == nullptr || count <= 0) return;
    const float spacing = GetTapPlayBonusCenterSpreadSpacing();
    for (int i = 0; i < count; ++i)
        QueueCraftOperation(weapon, isTemporary, false,
                            spacing * static_cast<float>(i) - spacing * static_cast<float>(count - 1) * 0.5f);
}

float WeaponOperationManager::GetTapPlayBonusCenterSpreadSpacing() const {
    if (const WeaponIconAnimator* animator = WeaponIconAnimator::Instance()) return animator->TemporarySpawnOffsetX();
    return tapPlayBonusCenterSpreadFallback;
}

// Queries.

bool WeaponOperationManager::HasPendingOperations() const {
    // Both tests are needed: an operation can still await its write after its icon has landed, and
    // an icon can be in the air with no unfinished operation left.
    const bool pendingOperation =
        std::any_of(operationQueue.begin(), operationQueue.end(), [](const auto& op) { return !op->IsCompleted; });
    return pendingOperation || ActiveFlyingCount() > 0;
}

bool WeaponOperationManager::HasPendingTapPlayBonusOperations() const {
    return std::any_of(operationQueue.begin(), operationQueue.end(),
                       [](const auto& op) { return op->IsTapPlayBonusGrant && !op->IsCompleted; });
}

int WeaponOperationManager::GetCurrentFilledSlotCount() { return FilledCount<DB_PlayerWeaponInventory>(); }
int WeaponOperationManager::GetCurrentFilledSlotCountTemporary() {
    return FilledCount<DB_PlayerWeaponInventoryTemporary>();
}

// Landed icons stay in the list until CleanupLandedIcons runs, so the size of the list would count
// too many.
int WeaponOperationManager::ActiveFlyingCount() const {
    return static_cast<int>(
        std::count_if(flyingIcons.begin(), flyingIcons.end(), [](const auto& icon) { return !icon->IsLanded(); }));
}

// The flag covers the chain this manager started, including the frame before the animator has
// anything queued. The animator's own state covers merges started elsewhere, such as those after
// an in-run grant batch.
bool WeaponOperationManager::IsMergeChainInProgress() const {
    return isMergeChainInProgress || AnimatorMergeInProgress();
}

bool WeaponOperationManager::AnimatorMergeInProgress() const {
    const WeaponIconAnimator* animator = WeaponIconAnimator::Instance();
    return animator != nullptr && animator->IsMergeAnimationInProgress();
}

// Combines the rows of the permanent inventory with the targets of icons still in the air. A slot
// with a weapon stays Filled even when an icon aims at it; an empty one with an icon on its way
// becomes Reserved.
std::vector<WeaponOperationManager::SlotStateInfo> WeaponOperationManager::GetAllSlotStates() const {
    std::vector<SlotStateInfo> states;
    states.reserve(MAX_SLOTS);
    for (int i = 0; i < MAX_SLOTS; ++i) {
        SlotStateInfo state(i);
        if (const DB_PlayerWeaponInventory* row = GetInventorySlotByIndex(i);
            row != nullptr && row->Weapon() != nullptr) {
            state.State = eSlotState::Filled;
            state.WeaponName = row->Weapon()->name();
        }
        auto targeting = std::find_if(flyingIcons.begin(), flyingIcons.end(), [i](const auto& icon) {
            return !icon->IsLanded() && icon->CurrentTargetSlot() == i;
        });
        if (targeting != flyingIcons.end()) {
            if (state.State == eSlotState::Filled)
                engine::Debug::LogWarning(
                    fmt::format("[WeaponOperationManager] Slot {0} is filled but has targeting icon Q{1}!", i,
                                (*targeting)->QueuePosition()));
            else state.State = eSlotState::Reserved;
            // Set for a filled slot too, so a listener can see the overlap that the warning
            // reports.
            state.TargetingIconQueue = (*targeting)->QueuePosition();
        }
        states.push_back(std::move(state));
    }
    return states;
}

// Builds the states of all slots on each call, so use GetAllSlotStates when several are needed. An
// index outside the bar gives nullopt.
std::optional<WeaponOperationManager::SlotStateInfo> WeaponOperationManager::GetSlotState(int slotIndex) const {
    for (SlotStateInfo& state : GetAllSlotStates())
        if (state.SlotIndex == slotIndex) return state;
    return std::nullopt;
}

// Null means the table has no such row. GetAllSlotStates treats that as an empty slot, since the
// table can have fewer rows than the bar has slots.
DB_PlayerWeaponInventory* WeaponOperationManager::GetInventorySlotByIndex(int index) {
    if (DB_PlayerWeaponInventory::MetaDefault() == nullptr || index < 0 ||
        index >= DB_PlayerWeaponInventory::CountEntities())
        return nullptr;
    return DB_PlayerWeaponInventory::GetEntity(index);
}

// The queue position passed in is not used. With three slots filled and two icons flying the
// result is slot 5, the next one after both groups, and the clamp makes any excess aim at the last
// slot.
int WeaponOperationManager::CalculateTargetSlot(int) const {
    const int filled = FilledSlotCount();
    const int flying = ActiveFlyingCount();
    const int slot = filled + flying;
    Log(fmt::format("CalculateTargetSlot: filled={0}, flying={1} → slot {2}", filled, flying, slot));
    return std::clamp(slot, 0, MAX_SLOTS - 1);
}

// Notifications.

void WeaponOperationManager::NotifySlotsChanged() {
    // Hands out targets again from the current fill count: after a merge takes the count from 4 to
    // 2, the first two icons in the air aim at slots 2 and 3.
    const int filled = FilledSlotCount();
    std::vector<std::shared_ptr<FlyingIconData>> active;
    for (const auto& icon : flyingIcons)
        if (!icon->IsLanded()) active.push_back(icon);
    // Sorting by queue position gives the lower slots to the earlier crafts, whatever order the
    // icon list is in.
    std::stable_sort(active.begin(), active.end(),
                     [](const auto& a, const auto& b) { return a->QueuePosition() < b->QueuePosition(); });
    Log(fmt::format("NotifySlotsChanged - filled={0}, activeIcons={1}", filled, active.size()));
    for (size_t i = 0; i < active.size(); ++i) {
        const int target = std::clamp(filled + static_cast<int>(i), 0, MAX_SLOTS - 1);
        // An icon whose target has not changed is left alone, so its flight is not disturbed.
        if (target == active[i]->CurrentTargetSlot()) continue;
        Log(fmt::format("Icon Q{0} hedef değişti: {1} → {2}", active[i]->QueuePosition(),
                        active[i]->CurrentTargetSlot(), target));
        active[i]->UpdateTarget(target);
    }
    // Raised after the loop so that listeners asking for slot states already see the new targets.
    ActionSlotsChanged.Invoke();
    NotifySlotStatesUpdated();
}

void WeaponOperationManager::NotifySlotStatesUpdated() {
    // Building the states walks all slots and icons, which is skipped when nobody listens.
    if (ActionSlotStatesUpdated.Count() == 0) return;
    ActionSlotStatesUpdated.Invoke(GetAllSlotStates());
}

// Does nothing while an operation, a flight or a merge is under way, so the slots are not redrawn
// in the middle of one. The end of a queue pass calls it again.
void WeaponOperationManager::TryRefreshSlotsWhenIdle() {
    if (HasPendingOperations() || IsMergeChainInProgress()) return;
    if (auto* merge = MergeManager::Instance()) merge->OnWeaponOperationsIdle();
    if (auto* slots = WeaponSlotManager::Instance()) slots->RefreshAllSlots();
}

// Cleanup runs on each landed icon before the list drops its pointer to it.
void WeaponOperationManager::CleanupLandedIcons() {
    for (const auto& icon : flyingIcons)
        if (icon->IsLanded()) icon->Cleanup();
    std::erase_if(flyingIcons, [](const auto& icon) { return icon->IsLanded(); });
}

void WeaponOperationManager::RenumberQueue() {
    for (size_t i = 0; i < operationQueue.size(); ++i) operationQueue[i]->QueuePosition = static_cast<int>(i) + 1;
}

// The processor.

tasks::Task<void> WeaponOperationManager::ProcessQueueAsync() {
    if (isProcessing) co_return;
    // Turns false once the manager is destroyed. It is tested after each co_await below, before
    // any member is used.
    engine::Ref<WeaponOperationManager> self(this);
    processedCount = 0;
    isProcessing = true;
    Log("Kuyruk işleme başladı...");
    try {
        while (!operationQueue.empty()) {
            // A copy of the pointer, not a reference into the queue: it keeps the operation alive
            // across the waits even if the queue is cleared or changed meanwhile.
            std::shared_ptr<WeaponOperation> operation = operationQueue.front();
            if (operation->IsCompleted) {
                operationQueue.erase(operationQueue.begin());
                continue;
            }
            // No variables declared in if-conditions across an await: GCC 12 mis-handles their lifetime.
            std::shared_ptr<FlyingIconData> headIcon = operation->LinkedFlyingIcon;
            if (headIcon != nullptr && !headIcon->IsLanded()) {
                Log(fmt::format("Op{0} ikonunun inmesi bekleniyor...", operation->OperationId));
                const FlyingIconData* landing = headIcon.get();
                // OnDestroy marks icons as landed, so this wait also ends when the manager goes
                // away; headIcon keeps the object behind the raw pointer alive until then.
                co_await tasks::WaitUntil([&self, landing] { return !self || landing->IsLanded(); });
                if (!self) co_return;
            }
            co_await AddWeaponToDatabaseAsync(operation.get());
            if (!self) co_return;
            operation->IsCompleted = true;
            ++processedCount;
            Log(fmt::format("Op{0} tamamlandı ({1})", operation->OperationId, NameOf(operation->Weapon)));
            std::erase(operationQueue, operation);
            RenumberQueue();
            // The icons carry their own queue numbers, so they move up along with the operations:
            // after the head is done, Q2 and Q3 become Q1 and Q2.
            for (const auto& flying : flyingIcons)
                if (!flying->IsLanded()) flying->DecrementQueuePosition();
            // This can write and remove further operations of the same kind, so the loop may find
            // the queue empty on its next round.
            co_await CheckAndProcessMergeAsync(operation->IsTemporary);
            if (!self) co_return;
            NotifySlotStatesUpdated();
        }
    } catch (...) {
        // A pass that fails must not leave the queue stuck: the next craft starts a new pass.
        if (self) isProcessing = false;
        throw;
    }
    // Cleared before the events below, so a craft queued by one of their handlers starts a new
    // pass instead of waiting on this one.
    isProcessing = false;
    Log("Kuyruk işleme tamamlandı.");
    CleanupLandedIcons();
    TryRefreshSlotsWhenIdle();
    ActionQueueEmpty.Invoke();
}

// The write happens at once and the frame is given up afterwards. The caller keeps the operation
// alive, as only a raw pointer is passed.
tasks::Task<void> WeaponOperationManager::AddWeaponToDatabaseAsync(WeaponOperation* operation) {
    Log(fmt::format("Op{0} DB'ye ekleniyor: {1}", operation->OperationId, NameOf(operation->Weapon)));
    WriteWeapon(*operation);
    co_await tasks::NextFrame();
}

void WeaponOperationManager::WriteWeapon(const WeaponOperation& operation) {
    if (operation.IsTemporary) AddWeaponToTemporaryInventory(operation.Weapon);
    else AddWeaponToInventory(operation.Weapon);
}

tasks::Task<void> WeaponOperationManager::CheckAndProcessMergeAsync(bool isTemporary) {
    engine::Ref<WeaponOperationManager> self(this);
    if (MergeManager::Instance() == nullptr) co_return;
    // Waiting crafts are written first so that the merge check sees them as well; otherwise a pair
    // split between the table and the queue would go unnoticed.
    co_await FlushPendingOperationsToDatabase(isTemporary);
    if (!self) co_return;
    // Fetched again because the flush may have waited many frames, during which the merge manager
    // can have been destroyed.
    MergeManager* merge = MergeManager::Instance();
    if (merge == nullptr) co_return;
    if (!(isTemporary ? merge->HasMergeableTemporary() : merge->HasMergeablePermanent())) co_return;
    // Set before the merge starts, so IsMergeChainInProgress is already true for anything the
    // merge calls.
    isMergeChainInProgress = true;
    Log("Merge tespit edildi, zincir başlatılıyor...");
    try {
        if (isTemporary) merge->ProcessBatchMergeTemporary();
        else merge->TriggerSingleMergePermanent();
        // Leaves the animator a frame to take up the merge; testing it at once could find it idle
        // and end the wait too soon.
        co_await tasks::NextFrame();
        if (!self) co_return;
        if (WeaponIconAnimator::Instance() != nullptr) {
            int waited = 0;
            // The limit, 600 frames or about ten seconds at 60 frames per second, keeps an
            // animation that never ends from blocking the queue for good.
            while (waited < 600) {
                const WeaponIconAnimator* animator = WeaponIconAnimator::Instance();
                if (animator == nullptr || !animator->IsMergeAnimationInProgress()) break;
                co_await tasks::NextFrame();
                if (!self) co_return;
                ++waited;
                // A chain can change the fill count several times, so icons in the air get fresh
                // targets at frames 30, 60, 90 and so on, not only at the end.
                if (waited % 30 == 0) NotifySlotsChanged();
            }
            if (waited >= 600) engine::Debug::LogWarning("[WeaponOperationManager] Merge animation wait timeout!");
        }
        NotifySlotsChanged();
        Log("Merge zinciri tamamlandı.");
    } catch (...) {
        // A flag left set would make TryRefreshSlotsWhenIdle return early from then on.
        if (self) isMergeChainInProgress = false;
        throw;
    }
    isMergeChainInProgress = false;
}

tasks::Task<void> WeaponOperationManager::FlushPendingOperationsToDatabase(bool isTemporary) {
    engine::Ref<WeaponOperationManager> self(this);
    // A separate list, because crafts queued during the waits below append to operationQueue and
    // would invalidate an iteration over it. Such late crafts are not part of this flush.
    std::vector<std::shared_ptr<WeaponOperation>> pending;
    for (const auto& op : operationQueue)
        if (op->IsTemporary == isTemporary && !op->IsCompleted) pending.push_back(op);
    if (pending.empty()) co_return;
    Log(fmt::format("Flushing {0} pending operations to database before merge check...", pending.size()));
    for (size_t i = 0; i < pending.size(); ++i) {
        const std::shared_ptr<WeaponOperation> op = pending[i];
        std::shared_ptr<FlyingIconData> pendingIcon = op->LinkedFlyingIcon;
        if (pendingIcon != nullptr && !pendingIcon->IsLanded()) {
            Log(fmt::format("Waiting for Op{0} to land...", op->OperationId));
            const FlyingIconData* landing = pendingIcon.get();
            co_await tasks::WaitUntil([&self, landing] { return !self || landing->IsLanded(); });
            if (!self) co_return;
        }
        // Tested again after the wait, so an operation finished in the meantime is not written
        // twice.
        if (!op->IsCompleted) {
            Log(fmt::format("Flushing Op{0} to DB: {1}", op->OperationId, NameOf(op->Weapon)));
            WriteWeapon(*op);
            op->IsCompleted = true;
        }
    }
    // Removal is left to the end, and ProcessQueueAsync then goes on with what remains, such as
    // operations of the other kind.
    std::erase_if(operationQueue, [](const auto& op) { return op->IsCompleted; });
    RenumberQueue();
    Log(fmt::format("Flush complete. Remaining in queue: {0}", operationQueue.size()));
}

// Writing.

int WeaponOperationManager::GetFirstEmptySlotIndex() { return FirstEmptyIndex<DB_PlayerWeaponInventory>(); }
int WeaponOperationManager::GetFirstEmptySlotIndexTemporary() {
    return FirstEmptyIndex<DB_PlayerWeaponInventoryTemporary>();
}

// Fills the first gap in the rows, or appends a row when there is none. The icon's target slot
// plays no part, so the row written can differ from the slot the icon flew to.
void WeaponOperationManager::AddWeaponToInventory(DB_Weapons* weapon) {
    DB_PlayerWeaponInventory* row = RowForWrite<DB_PlayerWeaponInventory>(GetFirstEmptySlotIndex());
    if (row == nullptr) {
        engine::Debug::LogError("[WeaponOperationManager] Failed to add weapon to inventory: " + NameOf(weapon));
        return;
    }
    row->SetWeapon(weapon);
    Log(fmt::format("DB'ye eklendi: {0} → Slot {1}", NameOf(weapon), row->RowIndex()));
}

void WeaponOperationManager::AddWeaponToTemporaryInventory(DB_Weapons* weapon) {
    DB_PlayerWeaponInventoryTemporary* row =
        RowForWrite<DB_PlayerWeaponInventoryTemporary>(GetFirstEmptySlotIndexTemporary());
    // The row is null only when the temporary table does not exist, and the weapon is then not
    // written.
    if (row == nullptr) return;
    row->SetWeapon(weapon);
    Log(fmt::format("DB'ye eklendi (Temp): {0} → Slot {1}", NameOf(weapon), row->RowIndex()));
}

}  // namespace Vexa::Game::Managers
