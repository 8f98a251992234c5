// The craft queue: every crafted weapon enters the inventory through it. Each craft gets a flying
// icon (anvil button -> screen centre -> its slot); weapons are written strictly in queue order,
// each once its icon has landed, and one merge step follows each write. Never saves.
#pragma once
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "core/SingletonManager.h"
#include "platform/engine/Event.h"
#include "platform/engine/Ref.h"
#include "platform/tasks/Task.h"
#include "platform/tween/Ease.h"
#include "platform/tween/Tween.h"

class DB_PlayerWeaponInventory;
class DB_Weapons;

namespace engine {
class GameObject;
class RectTransform;
class Transform;
}  // namespace engine

namespace Vexa::Game::Managers {

class WeaponOperationManager final : public Core::Managers::SingletonManager<WeaponOperationManager> {
public:
    static constexpr int MAX_SLOTS = 40;

    enum class eSlotState { Empty = 0, Filled = 1, Reserved = 2, Landing = 3 };

    class FlyingIconData;

    // One queued craft.
    class WeaponOperation {
    public:
        DB_Weapons* Weapon = nullptr;
        bool IsTemporary = false;
        int QueuePosition = 0;  // 1-based, renumbered whenever operations leave the queue
        bool IsCompleted = false;
        bool IsTapPlayBonusGrant = false;
        int OperationId = 0;
        std::shared_ptr<FlyingIconData> LinkedFlyingIcon;
        float CenterGatherOffsetX = 0.f;
    };

    // One flying icon.
    class FlyingIconData {
    public:
        FlyingIconData(DB_Weapons* _weapon, int _queuePosition, int _targetSlot, engine::RectTransform* _iconTransform,
                       WeaponOperationManager* _manager, int _operationId, float _centerGatherOffsetX);

        // Re-aims the icon; an icon already on its way to a slot turns to the new one.
        void UpdateTarget(int _newTargetSlot);
        void OnLanded();
        void DecrementQueuePosition() {
            if (queuePosition > 0) --queuePosition;
        }
        void Cleanup();

        int QueuePosition() const { return queuePosition; }
        int CurrentTargetSlot() const { return currentTargetSlot; }
        DB_Weapons* Weapon() const { return weapon; }
        engine::RectTransform* IconTransform() const { return iconTransform.get(); }
        bool IsLanded() const { return isLanded; }
        bool IsInFlight() const { return isInFlight; }
        int OperationId() const { return operationId; }
        float CenterGatherOffsetX() const { return centerGatherOffsetX; }

        tween::Tween moveTween;
        tween::Tween scaleTween;

    private:
        friend class WeaponOperationManager;
        DB_Weapons* weapon;
        int queuePosition;
        int currentTargetSlot;
        engine::Ref<engine::RectTransform> iconTransform;
        engine::Ref<WeaponOperationManager> manager;
        int operationId;
        float centerGatherOffsetX;
        bool isLanded = false;
        bool isInFlight = false;
    };

    // One slot of the bar as the queue sees it.
    class SlotStateInfo {
    public:
        explicit SlotStateInfo(int _slotIndex) : SlotIndex(_slotIndex) {}
        int SlotIndex;
        eSlotState State = eSlotState::Empty;
        std::string WeaponName = "-";
        int TargetingIconQueue = -1;
    };

    // Queueing.
    void QueueCraftOperation(DB_Weapons* weapon, bool isTemporary, bool isTapPlayBonusGrant, float centerGatherOffsetX);
    // `count` crafts of one weapon whose centre stops sit side by side about the centre.
    void QueueTapPlayBonusCraftBatch(DB_Weapons* weapon, int count, bool isTemporary);
    float GetTapPlayBonusCenterSpreadSpacing() const;

    // Queries.
    bool HasPendingOperations() const;
    bool HasPendingTapPlayBonusOperations() const;
    static int GetCurrentFilledSlotCount();
    static int GetCurrentFilledSlotCountTemporary();
    int FilledSlotCount() const { return GetCurrentFilledSlotCount(); }
    int ReservedSlotCount() const { return ActiveFlyingCount(); }
    int ActiveFlyingCount() const;
    // Not clamped: below 0 once more than 40 slots are filled or reserved.
    int EmptySlotCount() const { return MAX_SLOTS - FilledSlotCount() - ReservedSlotCount(); }
    int FlyingIconCount() const { return static_cast<int>(flyingIcons.size()); }
    int QueuedOperationCount() const { return static_cast<int>(operationQueue.size()); }
    int ProcessedOperationCount() const { return processedCount; }
    bool IsProcessing() const { return isProcessing; }
    bool IsMergeChainInProgress() const;
    bool IsMergeInProgress() const { return IsMergeChainInProgress(); }
    bool AnimatorMergeInProgress() const;
    std::vector<SlotStateInfo> GetAllSlotStates() const;
    std::vector<SlotStateInfo> SlotStates() const { return GetAllSlotStates(); }
    std::optional<SlotStateInfo> GetSlotState(int slotIndex) const;
    static DB_PlayerWeaponInventory* GetInventorySlotByIndex(int index);
    // The slot a new icon heads for: behind the filled slots and the icons still in the air.
    int CalculateTargetSlot(int queuePosition) const;
    const std::vector<std::shared_ptr<WeaponOperation>>& Operations() const { return operationQueue; }
    const std::vector<std::shared_ptr<FlyingIconData>>& FlyingIcons() const { return flyingIcons; }

    // From the merge animation and the processor.
    void NotifySlotsChanged();
    void TryRefreshSlotsWhenIdle();

    // The flight of one icon.
    engine::GameObject* CreateWeaponIcon(DB_Weapons* weapon);
    std::shared_ptr<FlyingIconData> CreateFlyingIconData(const std::shared_ptr<WeaponOperation>& operation,
                                                         int targetSlot, int queuePosition);
    tasks::Task<void> StartFlyingAnimationAsync(std::shared_ptr<FlyingIconData> flyingData, bool isTemporary);
    tasks::Task<void> AnimateToCenterAsync(engine::RectTransform* iconRect, float centerGatherOffsetX);
    tasks::Task<void> AnimateToSlotAsync(FlyingIconData* flyingData, bool isTemporary);
    tasks::Task<void> HandleLandingAsync(FlyingIconData* flyingData, bool isTemporary);
    // The uniform scale of an icon sitting in the slot.
    static float SlotScale(int slotIndex);

    // Timings, also read by the merge animation.
    float ToCenterDuration() const { return toCenterDuration; }
    tween::Ease ToCenterEase() const { return toCenterEase; }
    float ToCenterScale() const { return toCenterScale; }
    tween::Ease ToCenterScaleEase() const { return toCenterScaleEase; }
    float CenterDelay() const { return centerDelay; }
    float ToSlotDuration() const { return toSlotDuration; }
    tween::Ease ToSlotEase() const { return toSlotEase; }
    float MergePunchDuration() const { return mergePunchDuration; }
    float MergePunchDelay() const { return mergePunchDelay; }
    float MergePunchScale() const { return mergePunchScale; }
    float MergeMoveDuration() const { return mergeMoveDuration; }
    tween::Ease MergeMoveEase() const { return mergeMoveEase; }
    float CompactMoveDuration() const { return compactMoveDuration; }
    tween::Ease CompactMoveEase() const { return compactMoveEase; }

    // Notifications offered to listeners.
    engine::Event<> ActionSlotsChanged;
    engine::Event<const std::vector<SlotStateInfo>&> ActionSlotStatesUpdated;
    engine::Event<DB_Weapons*, int> ActionWeaponLanded;
    engine::Event<> ActionQueueEmpty;

    // Set on the component.
    engine::Ref<engine::Transform> centerOfScreen;
    engine::Ref<engine::Transform> anvilButton;
    float toCenterDuration = 0.5f;
    tween::Ease toCenterEase = tween::Ease::InOutQuad;
    float toCenterScale = 1.2f;
    tween::Ease toCenterScaleEase = tween::Ease::OutBack;
    float centerDelay = 0.4f;
    float tapPlayBonusCenterSpreadFallback = 100.f;
    float toSlotDuration = 0.5f;
    tween::Ease toSlotEase = tween::Ease::InOutQuad;
    float mergePunchDuration = 0.4f;
    float mergePunchDelay = 0.05f;
    float mergePunchScale = 0.2f;
    float mergeMoveDuration = 0.1f;
    tween::Ease mergeMoveEase = tween::Ease::Linear;
    float compactMoveDuration = 0.5f;
    tween::Ease compactMoveEase = tween::Ease::InOutQuad;

protected:
    void Awake() override;
    void OnDestroy() override;

private:
    tasks::Task<void> ProcessQueueAsync();
    tasks::Task<void> AddWeaponToDatabaseAsync(WeaponOperation* operation);
    tasks::Task<void> FlushPendingOperationsToDatabase(bool isTemporary);
    tasks::Task<void> CheckAndProcessMergeAsync(bool isTemporary);
    void WriteWeapon(const WeaponOperation& operation);
    void AddWeaponToInventory(DB_Weapons* weapon);
    void AddWeaponToTemporaryInventory(DB_Weapons* weapon);
    static int GetFirstEmptySlotIndex();
    static int GetFirstEmptySlotIndexTemporary();
    void RenumberQueue();
    void NotifySlotStatesUpdated();
    void CleanupLandedIcons();

    inline static int nextOperationId = 0;  // process-wide, never reset

    std::vector<std::shared_ptr<WeaponOperation>> operationQueue;
    std::vector<std::shared_ptr<FlyingIconData>> flyingIcons;
    bool isProcessing = false;
    int processedCount = 0;
    bool isMergeChainInProgress = false;
};

}  // namespace Vexa::Game::Managers
