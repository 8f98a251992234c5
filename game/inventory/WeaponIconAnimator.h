// The visual side of merging on the slot bar: plays every merge, one at a time, as punch, gather
// and compaction, and drives the merge chain (compact, ask for the next merge, save when drained).
// Also flies the anvil's in-run grants into free slots and writes each on landing, and holds the
// icon size multipliers every slot icon uses.
#pragma once
#include <deque>
#include <functional>
#include <memory>
#include <vector>

#include <glm/vec3.hpp>

#include "core/SingletonManager.h"
#include "platform/engine/Event.h"
#include "platform/engine/Ref.h"
#include "platform/tasks/Task.h"
#include "platform/tween/Ease.h"

class DB_PlayerWeaponInventory;
class DB_PlayerWeaponInventoryTemporary;
class DB_Weapons;

namespace engine {
class GameObject;
class ParticleImage;
class RectTransform;
class Transform;
}  // namespace engine

namespace Vexa::Game::UI::Components::WeaponSlots {
class WeaponSlotUI;
}

namespace Vexa::Game::Managers {

class WeaponIconAnimator final : public Core::Managers::SingletonManager<WeaponIconAnimator> {
public:
    using WeaponSlotUI = UI::Components::WeaponSlots::WeaponSlotUI;

    static constexpr float DefaultFirstIconSizeMultiplier = 1.2f;
    static constexpr float DefaultOtherSlotsIconSizeMultiplier = 1.0f;

    struct MergeAnimationData {
        std::vector<DB_PlayerWeaponInventory*> mergedSlotsPermanent;
        std::vector<DB_PlayerWeaponInventoryTemporary*> mergedSlotsTemporary;
        DB_Weapons* upgradedWeapon = nullptr;
        bool isTemporary = false;
        bool isEquippedWeaponMerged = false;
    };

    // Merge events and the anvil's grants.
    void OnWeaponsMergedPermanent(DB_Weapons* _originalWeapon, DB_Weapons* _upgradedWeapon, int _count,
                                  const std::vector<DB_PlayerWeaponInventory*>& _mergedSlots);
    void OnWeaponsMergedTemporary(DB_Weapons* _originalWeapon, DB_Weapons* _upgradedWeapon, int _count,
                                  const std::vector<DB_PlayerWeaponInventoryTemporary*>& _mergedSlots);
    void OnItemsCrafted(bool _isTemporary, const std::vector<DB_Weapons*>& _weapons);

    bool IsMergeAnimationInProgress() const { return isProcessingMergeAnimation || !mergeAnimationQueue.empty(); }
    float FirstIconSizeMultiplier() const { return firstIconSizeMultiplier; }
    float OtherSlotsIconSizeMultiplier() const { return otherSlotsIconSizeMultiplier; }
    float TemporarySpawnOffsetX() const { return temporarySpawnOffsetX; }
    // The size multiplier of a slot icon; the defaults without an animator in the scene.
    static float SizeMultiplierFor(bool _isFirstSlot);
    // Without an animator a slot widget draws its icon at 1.
    static float SlotWidgetScale(bool _isFirstSlot);

    // Timings, read from the craft queue (its defaults without one).
    static float WeaponToCenterDuration();
    static float WeaponToCenterScaleTarget();
    static tween::Ease WeaponToCenterScaleEase();
    static float WeaponCenterDelay();
    static float WeaponToSlotDuration();
    static tween::Ease WeaponToSlotEase();
    static float MergePunchDuration();
    static float MergePunchDelay();
    static float MergePunchScale();
    static float MergeMoveDuration();
    static tween::Ease MergeMoveEase();
    static float CompactMoveDuration();
    static tween::Ease CompactMoveEase();

    engine::Event<> ActionAllMergesComplete;

    // Set on the component.
    float firstIconSizeMultiplier = DefaultFirstIconSizeMultiplier;
    float otherSlotsIconSizeMultiplier = DefaultOtherSlotsIconSizeMultiplier;
    float temporarySpawnOffsetX = 100.f;
    engine::Ref<engine::Transform> centerOfScreen;
    engine::Ref<engine::ParticleImage> equippedMergeParticle;
    float equippedWeaponMergeDisplayDelay = 0.25f;

protected:
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

private:
    struct GrantBatch {
        int completed = 0;
        int total = 0;
    };
    struct MovedIcon {
        engine::Ref<engine::RectTransform> icon;
        int oldSlot;
    };

    void Subscribe();
    void Unsubscribe();
    void Enqueue(MergeAnimationData _data);
    void ProcessMergeAnimationQueue();
    void ProcessNextMerge();
    void PlayMergeSequence(const MergeAnimationData& _data, std::function<void()> _onComplete);
    void CompactionStep(bool _isTemporary);
    void PrepareAndAnimateCompactSlots(std::function<void()> _onComplete);
    void PlaceIconsInSlots(const std::vector<MovedIcon>& _icons);
    void InvokeMergeCompleteWithOptionalDelay(bool _isEquippedWeaponMerged, std::function<void()> _continuation);

    tasks::Task<void> AnimateWeaponToSlotTemporary(DB_Weapons* _weapon, float _offsetX,
                                                   std::shared_ptr<GrantBatch> _batch);
    engine::GameObject* CreateIcon(DB_Weapons* _weapon, float _offsetX);
    void OnGrantLanded(DB_Weapons* _weapon, WeaponSlotUI* _slot, const std::shared_ptr<GrantBatch>& _batch);
    void AddWeaponToTemporaryDatabase(DB_Weapons* _weapon, WeaponSlotUI* _slot);

    std::deque<MergeAnimationData> mergeAnimationQueue;
    bool isProcessingMergeAnimation = false;

    bool subscribed = false;
    engine::ScopedSubscription mergedPermanentSub, mergedTemporarySub,
        craftedSub;  // last: the handlers use the members above
};

}  // namespace Vexa::Game::Managers
