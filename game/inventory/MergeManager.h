// The three-into-one merge rule over both weapon inventories, and their lifecycle with the level
// cycle: validation against the anvil's crafting record, the run's copy, the prestige hold and the
// tap-play bonus counters. The merge steps never animate, wait or save; their callers do.
#pragma once
#include <climits>
#include <string>
#include <vector>

#include "core/EventListener.h"
#include "core/SingletonManager.h"
#include "platform/engine/Event.h"

class DB_Era;
class DB_PlayerWeaponInventory;
class DB_PlayerWeaponInventoryTemporary;
class DB_Weapons;

namespace Vexa::Game::Managers {

class MergeManager final : public Core::Managers::SingletonManager<MergeManager> {
public:
    static constexpr int MERGE_REQUIRED_COUNT = 3;
    static constexpr int OFF_LADDER_INDEX = INT_MAX;
    static constexpr int NO_CONSUMED_LEVEL = INT_MIN;

    // Merge rule.
    DB_Weapons* GetUpgradedWeapon(const DB_Weapons* _weapon) const;
    static int GetWeaponLevelIndex(const DB_Weapons* _weapon, const DB_Era* _currentEra);
    int CountWeaponTypeInPermanentInventory(const DB_Weapons* _weapon) const;
    bool WouldTriggerMerge(const DB_Weapons* _weapon) const;
    bool ShouldTriggerMergeAfterAdd(const DB_Weapons* _weapon) const;
    bool HasMergeablePermanent() const;
    bool HasMergeableTemporary() const;

    // One merge step each; the three names differ only by their callers.
    void TriggerSingleMergePermanent();
    void ProcessBatchMergePermanent();
    void CheckForMoreMergesPermanent();
    void TriggerSingleMergeTemporary();
    void ProcessBatchMergeTemporary();
    void CheckForMoreMergesTemporary();

    void CompactSlotsPermanent();
    void CompactSlotsTemporary();

    // The anvil's crafted event.
    void OnItemsCrafted(bool _isTemporary, const std::vector<DB_Weapons*>& _weapons);

    // Lifecycle.
    void ValidateAndFixPermanentInventory();
    void CompletePostPrestigeAnvilReset() { isPrestigeResetPending = false; }
    void OnWeaponOperationsIdle();
    void RefreshUI();
    static DB_Era* GetCurrentEraFromTimeline();
    static DB_Weapons* GetFirstWeaponOfEra(const DB_Era* _currentEra);
    bool IsInventoryMatchingExpected() const;
    void SyncPermanentToTemporary();
    void ClearTemporaryInventory();

    void HandleOnPrestigeLevelUp(int _newLevel);
    void HandleOnLevelLoad(const Core::EventPayload* _obj);
    void OnLevelStart(const Core::EventPayload* _obj);
    void OnLevelFinish(const Core::EventPayload* _obj);

    // Tap-play bonus counters; memory only, fresh on every launch.
    void AddRewardedTapPlayBonusCount(int _additionalCount);
    void ClearRewardedTapPlayBonusAfterGrant();
    void ResetTapPlayBonusStateForPrestige();
    bool IsTapPlayBonusRewardedAdConsumedForCurrentLevel() const;
    void RegisterTapPlayBonusRewardedAdConsumedForCurrentLevel();

    bool IsLevelStarted() const { return isLevelStarted; }
    bool IsPrestigeAnvilResetPending() const { return isPrestigeResetPending; }
    int RewardedTapPlayBonusCount() const { return rewardedTapPlayBonusCount; }
    const std::vector<DB_Weapons*>& ExpectedWeapons() const { return expectedWeaponsForEditor; }
    const std::vector<std::string>& ExpectedWeaponNames() const { return expectedWeaponNamesForEditor; }

    // Notifications: (merged weapon, upgraded weapon, count, the three merged rows).
    engine::Event<DB_Weapons*, DB_Weapons*, int, const std::vector<DB_PlayerWeaponInventory*>&>
        ActionWeaponsMergedPermanent;
    engine::Event<DB_Weapons*, DB_Weapons*, int, const std::vector<DB_PlayerWeaponInventoryTemporary*>&>
        ActionWeaponsMergedTemporary;
    engine::Event<> ActionMergeAnimationCompleted;
    engine::Event<> ActionTapPlayBonusPendingChanged;

    // Set on the component: whether the level events validate the permanent inventory.
    bool validateAndFixInventoryOnLevelEvents = true;

protected:
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

private:
    void Subscribe();
    void Unsubscribe();
    void ProcessMergesInSlots(const std::vector<DB_PlayerWeaponInventory*>& _allSlots, bool _fireMergeEvent);
    void ProcessMergesInSlotsTemporary(const std::vector<DB_PlayerWeaponInventoryTemporary*>& _allSlots);

    bool isLevelStarted = false;
    bool pendingPostOperationSync = false;
    bool isPrestigeResetPending = false;
    int rewardedTapPlayBonusCount = 0;
    int tapPlayBonusRewardedAdConsumedAtActualLevelIndex = NO_CONSUMED_LEVEL;
    std::vector<DB_Weapons*> expectedWeaponsForEditor;
    std::vector<std::string> expectedWeaponNamesForEditor;

    bool subscribed = false;
    // Last: the handlers use the members above.
    engine::ScopedSubscription craftedSubscription, prestigeLevelUpSubscription;
    std::vector<engine::ScopedSubscription> levelListenings;
};

}  // namespace Vexa::Game::Managers
