/*
 * Plays weapon merges on the slot bar one at a time. A merge event becomes a queue entry; its
 * icons punch and gather in the first merged slot, an upgraded icon replaces them, the rows are
 * compacted and the remaining icons slide into the gaps. Only then are further merges looked for,
 * and these join the same queue, so a chain of merges plays in order. When the queue runs dry,
 * progress is saved and completion is announced. Each step starts the next through a callback,
 * which must therefore be called on every path, or the queue stops.
 */
#include "game/inventory/WeaponIconAnimator.h"

#include <fmt/format.h>

#include "data/weapons/DB_PlayerWeaponInventory.h"
#include "data/weapons/DB_PlayerWeaponInventoryTemporary.h"
#include "data/weapons/DB_Weapons.h"
#include "game/boot/HapticManager.h"
#include "game/boot/PlayerDataSo.h"
#include "game/boot/SoundManager.h"
#include "game/inventory/AnvilManager.h"
#include "game/inventory/MergeManager.h"
#include "game/inventory/WeaponOperationManager.h"
#include "game/inventory/WeaponSlotManager.h"
#include "game/inventory/WeaponSlotUI.h"
#include "platform/canvas/ParticleImage.h"
#include "platform/canvas/RectTransform.h"
#include "platform/engine/Debug.h"
#include "platform/engine/GameObject.h"
#include "platform/tween/DOVirtual.h"
#include "platform/tween/Sequence.h"
#include "platform/tween/TransformTweens.h"

namespace Vexa::Game::Managers {

using UI::Components::WeaponSlots::WeaponSlotUI;

namespace {

// Null when there is no operation manager; the timing getters then fall back to the constants
// written beside them.
const WeaponOperationManager* Queue() { return WeaponOperationManager::Instance(); }

// The icon is taken to be the holder's child 0. The result is null for a missing slot or holder,
// an empty holder, or a first child that isn't a RectTransform.
engine::RectTransform* FirstIconOf(const WeaponSlotUI* slot) {
    engine::Transform* holder = slot != nullptr ? slot->ImgParent() : nullptr;
    if (holder == nullptr || holder->childCount() == 0) return nullptr;
    return dynamic_cast<engine::RectTransform*>(holder->GetChild(0));
}

// Used to leave missing or inactive icons out of the punch and move tweens; they are still cleaned
// up with the others.
bool IsPresentAndActive(const engine::RectTransform* icon) {
    return icon != nullptr && icon->gameObject()->activeInHierarchy();
}

}  // namespace

// Sizes and timings.

float WeaponIconAnimator::SizeMultiplierFor(bool _isFirstSlot) {
    if (const WeaponIconAnimator* animator = Instance())
        return _isFirstSlot ? animator->firstIconSizeMultiplier : animator->otherSlotsIconSizeMultiplier;
    return _isFirstSlot ? DefaultFirstIconSizeMultiplier : DefaultOtherSlotsIconSizeMultiplier;
}

float WeaponIconAnimator::SlotWidgetScale(bool _isFirstSlot) {
    const WeaponIconAnimator* animator = Instance();
    // Without an animator the widget keeps scale 1, whereas SizeMultiplierFor falls back to the
    // default multipliers.
    if (animator == nullptr) return 1.f;
    return _isFirstSlot ? animator->firstIconSizeMultiplier : animator->otherSlotsIconSizeMultiplier;
}

float WeaponIconAnimator::WeaponToCenterDuration() { return Queue() ? Queue()->ToCenterDuration() : 0.5f; }
float WeaponIconAnimator::WeaponToCenterScaleTarget() { return Queue() ? Queue()->ToCenterScale() : 1.2f; }
tween::Ease WeaponIconAnimator::WeaponToCenterScaleEase() {
    return Queue() ? Queue()->ToCenterScaleEase() : tween::Ease::OutBack;
}
float WeaponIconAnimator::WeaponCenterDelay() { return Queue() ? Queue()->CenterDelay() : 0.4f; }
float WeaponIconAnimator::WeaponToSlotDuration() { return Queue() ? Queue()->ToSlotDuration() : 0.5f; }
tween::Ease WeaponIconAnimator::WeaponToSlotEase() { return Queue() ? Queue()->ToSlotEase() : tween::Ease::InOutQuad; }
float WeaponIconAnimator::MergePunchDuration() { return Queue() ? Queue()->MergePunchDuration() : 0.4f; }
float WeaponIconAnimator::MergePunchDelay() { return Queue() ? Queue()->MergePunchDelay() : 0.05f; }
float WeaponIconAnimator::MergePunchScale() { return Queue() ? Queue()->MergePunchScale() : 0.2f; }
float WeaponIconAnimator::MergeMoveDuration() { return Queue() ? Queue()->MergeMoveDuration() : 0.1f; }
tween::Ease WeaponIconAnimator::MergeMoveEase() { return Queue() ? Queue()->MergeMoveEase() : tween::Ease::Linear; }
float WeaponIconAnimator::CompactMoveDuration() { return Queue() ? Queue()->CompactMoveDuration() : 0.5f; }
tween::Ease WeaponIconAnimator::CompactMoveEase() {
    return Queue() ? Queue()->CompactMoveEase() : tween::Ease::InOutQuad;
}

// Subscriptions.

void WeaponIconAnimator::OnEnable() { Subscribe(); }
void WeaponIconAnimator::OnDisable() { Unsubscribe(); }
void WeaponIconAnimator::OnDestroy() {
    // Does nothing if OnDisable has already unsubscribed, since the flag is then down.
    Unsubscribe();
    mergeAnimationQueue.clear();
}

void WeaponIconAnimator::Subscribe() {
    if (subscribed) return;
    // The flag goes up even if a manager is missing, so the managers should exist before this
    // component is enabled. One that appears later is picked up after the next disable and enable.
    subscribed = true;
    if (auto* merge = MergeManager::Instance()) {
        mergedPermanentSub = merge->ActionWeaponsMergedPermanent.SubscribeScoped(
            [this](DB_Weapons* w, DB_Weapons* u, int c, const std::vector<DB_PlayerWeaponInventory*>& rows) {
                OnWeaponsMergedPermanent(w, u, c, rows);
            });
        mergedTemporarySub = merge->ActionWeaponsMergedTemporary.SubscribeScoped(
            [this](DB_Weapons* w, DB_Weapons* u, int c, const std::vector<DB_PlayerWeaponInventoryTemporary*>& rows) {
                OnWeaponsMergedTemporary(w, u, c, rows);
            });
    }
    if (auto* anvil = Components::Anvil::AnvilManager::Instance())
        craftedSub = anvil->ActionItemsCrafted.SubscribeScoped(
            [this](bool temporary, const std::vector<DB_Weapons*>& weapons) { OnItemsCrafted(temporary, weapons); });
}

void WeaponIconAnimator::Unsubscribe() {
    if (!subscribed) return;
    subscribed = false;
    mergedPermanentSub.Reset();
    mergedTemporarySub.Reset();
    craftedSub.Reset();
}

// Merge intake and queue.

void WeaponIconAnimator::OnWeaponsMergedPermanent(DB_Weapons*, DB_Weapons* _upgradedWeapon, int,
                                                  const std::vector<DB_PlayerWeaponInventory*>& _mergedSlots) {
    // An empty list is dropped here because the later steps read the first merged row.
    if (_mergedSlots.empty() || WeaponSlotManager::Instance() == nullptr) return;
    MergeAnimationData data;
    // The row pointers are kept as they are and the first one is read again after the tweens, so
    // the rows must stay alive until the merge has finished playing.
    data.mergedSlotsPermanent = _mergedSlots;
    data.upgradedWeapon = _upgradedWeapon;
    // Row 0 is the equipped weapon. The flag is fixed on arrival, so later changes of row index
    // while the entry waits don't alter it.
    data.isEquippedWeaponMerged = std::any_of(_mergedSlots.begin(), _mergedSlots.end(),
                                              [](auto* r) { return r != nullptr && r->RowIndex() == 0; });
    Enqueue(std::move(data));
}

void WeaponIconAnimator::OnWeaponsMergedTemporary(DB_Weapons*, DB_Weapons* _upgradedWeapon, int,
                                                  const std::vector<DB_PlayerWeaponInventoryTemporary*>& _mergedSlots) {
    if (_mergedSlots.empty() || WeaponSlotManager::Instance() == nullptr) return;
    MergeAnimationData data;
    data.mergedSlotsTemporary = _mergedSlots;
    data.upgradedWeapon = _upgradedWeapon;
    data.isTemporary = true;
    data.isEquippedWeaponMerged = std::any_of(_mergedSlots.begin(), _mergedSlots.end(),
                                              [](auto* r) { return r != nullptr && r->RowIndex() == 0; });
    Enqueue(std::move(data));
}

void WeaponIconAnimator::Enqueue(MergeAnimationData _data) {
    mergeAnimationQueue.push_back(std::move(_data));
    // While a merge is playing the entry just waits; ProcessNextMerge takes it when the current
    // one is done.
    if (!isProcessingMergeAnimation) ProcessMergeAnimationQueue();
}

void WeaponIconAnimator::ProcessMergeAnimationQueue() {
    if (isProcessingMergeAnimation || mergeAnimationQueue.empty()) return;
    // Raised before the first merge starts, because a merge without icons can run through its
    // callbacks at once, and entries added meanwhile must wait their turn.
    isProcessingMergeAnimation = true;
    ProcessNextMerge();
}

void WeaponIconAnimator::ProcessNextMerge() {
    if (mergeAnimationQueue.empty()) {
        // Lowered before the save, the refresh and the event, so that a merge raised from any of
        // them starts a new pass instead of sitting in the queue.
        isProcessingMergeAnimation = false;
        Core::Data::PlayerDataSo::SaveToFile();
        if (auto* queue = WeaponOperationManager::Instance()) queue->TryRefreshSlotsWhenIdle();
        engine::Debug::Log("[WeaponIconAnimator] Tüm merge animasyonları tamamlandı.");
        ActionAllMergesComplete.Invoke();
        return;
    }
    // Taken out of the queue before playing, because the callbacks may add entries or start the
    // next merge.
    MergeAnimationData data = std::move(mergeAnimationQueue.front());
    mergeAnimationQueue.pop_front();
    const bool isTemporary = data.isTemporary;
    PlayMergeSequence(data, [this, isTemporary] { CompactionStep(isTemporary); });
}

// One merge: punch, gather onto the first icon, show the upgraded icon.

void WeaponIconAnimator::PlayMergeSequence(const MergeAnimationData& _data, std::function<void()> _onComplete) {
    WeaponSlotManager* slots = WeaponSlotManager::Instance();
    std::vector<WeaponSlotUI*> widgets;
    // Only one of the two lists is filled, so the larger size is the number of merged rows.
    // Widgets stay in row order, with null where no slot is found.
    for (size_t i = 0; i < std::max(_data.mergedSlotsPermanent.size(), _data.mergedSlotsTemporary.size()); ++i) {
        WeaponSlotUI* widget = nullptr;
        if (slots != nullptr)
            widget = _data.isTemporary ? slots->GetSlotForInventoryTemporary(_data.mergedSlotsTemporary[i])
                                       : slots->GetSlotForInventory(_data.mergedSlotsPermanent[i]);
        widgets.push_back(widget);
    }
    // Held through a Ref, like the icons, because the widget may be gone by the time the tweens
    // end.
    engine::Ref<WeaponSlotUI> first(widgets.empty() ? nullptr : widgets.front());
    engine::Transform* gathering = first ? first->ImgParent() : nullptr;

    std::vector<engine::Ref<WeaponSlotUI>> collected;
    std::vector<engine::Ref<engine::RectTransform>> icons;
    if (gathering != nullptr)
        for (WeaponSlotUI* widget : widgets) {
            engine::RectTransform* icon = FirstIconOf(widget);
            if (widget == nullptr || widget->ImgParent() == nullptr || widget->ImgParent()->childCount() == 0) continue;
            collected.emplace_back(widget);
            if (icon == nullptr) continue;
            // World position and local scale are read before the change of parent and written back
            // after it, so the icon doesn't jump and the punch starts from its own scale.
            const glm::vec3 world = icon->position();
            const glm::vec3 scale = icon->localScale();
            icon->SetParent(gathering, true);
            icon->SetPosition(world);
            icon->SetLocalScale(scale);
            icons.emplace_back(icon);
        }

    if (icons.empty()) {
        // No icon found: no punch, no sound, no upgraded icon.
        _onComplete();
        return;
    }

    // Captures everything by value, since it runs after this method has returned. From here on
    // _onComplete has been moved from and must not be called.
    auto finish = [this, _data, first, collected, icons, onComplete = std::move(_onComplete)] {
        // Cleanup: the widgets forget the moved icons, then the icons go.
        std::vector<engine::RectTransform*> moved;
        // Icons destroyed during the tweens drop out here.
        for (const auto& icon : icons)
            if (icon.get() != nullptr) moved.push_back(icon.get());
        for (const auto& widget : collected)
            if (widget) widget->ReleaseSlotRefsToMovedIcons(&moved);
        for (engine::RectTransform* icon : moved) UI::Components::WeaponSlots::DetachAndDestroy(icon->gameObject());
        // The upgraded icon in the first merged slot.
        if (first) {
            first->SpawnIcon(_data.upgradedWeapon);
            // The size goes by the first merged row alone, while the particle and the level-up
            // sound go by any merged row. Merged rows 2, 0 and 3 thus play the particle but give
            // the icon the size of the other slots.
            const bool firstIsRowZero = _data.isTemporary ? _data.mergedSlotsTemporary.front()->RowIndex() == 0
                                                          : _data.mergedSlotsPermanent.front()->RowIndex() == 0;
            // FirstIconOf takes child 0, so the gathered icons must have left the holder before
            // the new icon is looked up.
            if (engine::RectTransform* icon = FirstIconOf(first.get()))
                icon->SetLocalScale(glm::vec3(firstIsRowZero ? firstIconSizeMultiplier : otherSlotsIconSizeMultiplier));
            if (_data.isEquippedWeaponMerged && equippedMergeParticle.get() != nullptr) equippedMergeParticle->Play();
        }
        auto* sound = SoundManager::Instance();
        auto* haptic = HapticManager::Instance();
        if (sound != nullptr) sound->PlaySound(SoundType::WeaponMerge);
        if (haptic != nullptr) haptic->PlayHaptic(SoundType::WeaponMerge);
        if (_data.isEquippedWeaponMerged) {
            if (sound != nullptr) sound->PlaySound(SoundType::WeaponLevelUP);
            if (haptic != nullptr) haptic->PlayHaptic(SoundType::WeaponLevelUP);
        }
        InvokeMergeCompleteWithOptionalDelay(_data.isEquippedWeaponMerged, onComplete);
    };

    tween::Sequence sequence = tween::Sequence::Create();
    const float delay = MergePunchDelay();
    const int n = static_cast<int>(icons.size());
    for (int k = 0; k < n; ++k) {
        // The punches run from the last icon to the first. With three icons and a delay of 0.05,
        // icon 2 starts at 0, icon 1 at 0.05 and icon 0 at 0.10.
        engine::RectTransform* icon = icons[static_cast<size_t>(n - 1 - k)].get();
        if (!IsPresentAndActive(icon)) continue;
        sequence.Insert(static_cast<float>(k) * delay,
                        tween::DOPunchScale(icon, glm::vec3(MergePunchScale()), MergePunchDuration(), 1, 0.5f));
    }
    // The first icon found stays put, and the others move to its position.
    engine::RectTransform* anchor = icons.front().get();
    if (n >= 2 && IsPresentAndActive(anchor)) {
        const glm::vec3 target = anchor->position();
        for (int i = 1; i < n; ++i) {
            engine::RectTransform* icon = icons[static_cast<size_t>(i)].get();
            if (!IsPresentAndActive(icon)) continue;
            // The moves start together with the last punch: at 0.10 in the case of three icons.
            // With the fallback durations they end at 0.20, while that punch runs until 0.50 and
            // so sets the length of the sequence.
            sequence.Insert(static_cast<float>(n - 1) * delay,
                            tween::DOMove(icon, target, MergeMoveDuration()).SetEase(MergeMoveEase()));
        }
    }
    // The link ties the sequence to this object's lifetime, which matters because finish uses
    // this.
    sequence.SetLink(gameObject()).OnComplete(finish);
}

void WeaponIconAnimator::InvokeMergeCompleteWithOptionalDelay(bool _isEquippedWeaponMerged,
                                                              std::function<void()> _continuation) {
    // The pause holds back compaction too, so the upgraded equipped weapon can be seen before the
    // icons slide. Other merges continue at once.
    if (_isEquippedWeaponMerged && equippedWeaponMergeDisplayDelay > 0.f) {
        tween::DOVirtual::DelayedCall(equippedWeaponMergeDisplayDelay, std::move(_continuation), true)
            .SetLink(gameObject());
        return;
    }
    _continuation();
}

// Compaction and the next merge.

void WeaponIconAnimator::CompactionStep(bool _isTemporary) {
    // The rows are compacted before the icons, which are then closed up in slot order to match.
    if (auto* merge = MergeManager::Instance()) {
        if (_isTemporary) merge->CompactSlotsTemporary();
        else merge->CompactSlotsPermanent();
    }
    PrepareAndAnimateCompactSlots([this, _isTemporary] {
        // Further merges are looked for only once the icons sit in their final slots, because
        // playing a merge finds its icons through the slot widgets. The queue is still marked
        // busy, so merges found here are added and ProcessNextMerge picks them up.
        if (auto* merge = MergeManager::Instance()) {
            if (_isTemporary) merge->CheckForMoreMergesTemporary();
            else merge->CheckForMoreMergesPermanent();
        }
        if (auto* queue = WeaponOperationManager::Instance()) queue->NotifySlotsChanged();
        ProcessNextMerge();
    });
}

void WeaponIconAnimator::PrepareAndAnimateCompactSlots(std::function<void()> _onComplete) {
    WeaponSlotManager* slots = WeaponSlotManager::Instance();
    if (slots == nullptr || slots->SlotCount() == 0) {
        _onComplete();
        return;
    }
    const std::vector<WeaponSlotUI*> widgets = slots->GetAllSlots();
    const int count = static_cast<int>(widgets.size());
    // Gives null for an index out of range. It refers to the local widget list, so it must not be
    // kept for the tween callbacks.
    auto holderOf = [&widgets, count](int k) -> engine::Transform* {
        return k >= 0 && k < count && widgets[static_cast<size_t>(k)] != nullptr
                   ? widgets[static_cast<size_t>(k)]->ImgParent()
                   : nullptr;
    };

    engine::Debug::Log("[PrepareCompact] Saving icon positions");
    std::vector<MovedIcon> gathered;
    for (int i = 0; i < count; ++i) {
        engine::RectTransform* icon = FirstIconOf(widgets[static_cast<size_t>(i)]);
        if (icon == nullptr) continue;
        // The target slot is the number of icons found so far. Icons in slots 0, 2 and 3 go to
        // slots 0, 1 and 2.
        const int k = static_cast<int>(gathered.size());
        // The target is at most the current slot, and an earlier target has already been visited
        // and emptied, so the loop doesn't come across an icon it has moved.
        if (engine::Transform* holder = holderOf(k)) {
            icon->SetParent(holder, true);
            engine::Debug::Log(
                fmt::format("[PrepareCompact] Moved icon from slot {0} to target slot {1}'s ImgParent", i, k));
        }
        gathered.push_back({engine::Ref<engine::RectTransform>(icon), i});
    }
    engine::Debug::Log(fmt::format("[PrepareCompact] Saved {0} icons", gathered.size()));

    tween::Sequence sequence = tween::Sequence::Create();
    bool hasAnimations = false;
    for (int k = 0; k < static_cast<int>(gathered.size()); ++k) {
        engine::RectTransform* icon = gathered[static_cast<size_t>(k)].icon.get();
        engine::Transform* holder = holderOf(k);
        // An icon that already sits in its target slot needs no slide.
        if (k == gathered[static_cast<size_t>(k)].oldSlot || icon == nullptr || holder == nullptr) continue;
        engine::Debug::Log(fmt::format("[AnimateCompact] Will animate icon from slot {0} to slot {1}",
                                       gathered[static_cast<size_t>(k)].oldSlot, k));
        // All slides start at 0 and so run side by side, each toward its holder's position as it
        // is now.
        sequence.Insert(0.f, tween::DOMove(icon, holder->position(), CompactMoveDuration()).SetEase(CompactMoveEase()));
        hasAnimations = true;
    }
    engine::Debug::Log(fmt::format("[AnimateCompact] Has animations: {0}", hasAnimations ? "True" : "False"));
    // Holds copies, because the local list is gone when the slides end. The icons are placed
    // before the event and the callback, so both find the slots settled.
    auto finalSteps = [this, gathered, onComplete = std::move(_onComplete)] {
        PlaceIconsInSlots(gathered);
        if (auto* merge = MergeManager::Instance();
            merge != nullptr && merge->ActionMergeAnimationCompleted.Count() > 0)
            merge->ActionMergeAnimationCompleted.Invoke();
        onComplete();
    };
    // With no gaps there is nothing to wait for: the unused sequence is dropped and the last steps
    // run within this call.
    if (!hasAnimations) {
        sequence.Kill();
        finalSteps();
        return;
    }
    sequence.SetLink(gameObject()).OnComplete(finalSteps);
}

void WeaponIconAnimator::PlaceIconsInSlots(const std::vector<MovedIcon>& _icons) {
    WeaponSlotManager* slots = WeaponSlotManager::Instance();
    if (slots == nullptr) return;
    for (int k = 0; k < static_cast<int>(_icons.size()); ++k) {
        // The list index is the target slot, as in the gathering loop. An icon lost during the
        // slide is skipped without shifting the ones after it.
        engine::RectTransform* icon = _icons[static_cast<size_t>(k)].icon.get();
        WeaponSlotUI* widget = slots->GetSlotByIndex(k);
        if (icon == nullptr || widget == nullptr || widget->ImgParent() == nullptr) continue;
        const float scale = k == 0 ? firstIconSizeMultiplier : otherSlotsIconSizeMultiplier;
        // Position and scale are set outright, so the result doesn't depend on where the slide
        // ended. An icon that came from slot 2 to slot 0 takes the first slot's size here.
        icon->SetParent(widget->ImgParent(), false);
        icon->SetLocalPosition(glm::vec3(0.f));
        icon->SetLocalScale(glm::vec3(scale));
        // Comes after the change of parent, so the widget finds the icon already under its own
        // holder.
        widget->AdoptExistingIcon();
        engine::Debug::Log(fmt::format("[AnimateCompact] Placed icon {0} in slot {1} with scale {2}", k, k, scale));
    }
}

}  // namespace Vexa::Game::Managers
