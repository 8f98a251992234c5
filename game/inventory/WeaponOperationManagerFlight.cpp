// The flight of a craft icon: anvil button -> screen centre (growing) -> pause -> its slot, with
// re-aiming while merges move the slots, and the hand-over to the slot widget on landing. A slot
// past the bar's last widget gets no slot flight: its icon goes and its weapon is written.
#include <fmt/format.h>

#include "data/core/DB_PlayerProgress.h"
#include "data/weapons/DB_Anvil.h"
#include "data/weapons/DB_AnvilWeaponRarity.h"
#include "data/weapons/DB_Weapons.h"
#include "data/weapons/EraTracks.h"
#include "data/world/DB_Era.h"
#include "game/boot/ScreenHooks.h"
#include "ui/framework/UIManager.h"
#include "game/inventory/WeaponIconAnimator.h"
#include "game/inventory/WeaponOperationManager.h"
#include "game/inventory/WeaponSlotManager.h"
#include "game/inventory/WeaponSlotUI.h"
#include "platform/canvas/RectTransform.h"
#include "platform/engine/Debug.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Instantiate.h"
#include "platform/engine/Object.h"
#include "platform/tasks/FrameAwaitables.h"
#include "platform/tween/TransformTweens.h"

namespace Vexa::Game::Managers {

namespace {

// Length of the short move and scale that UpdateTarget starts, however much of the original slot
// flight was left.
constexpr float kRetargetDuration = 0.3f;

// Waits until the tween has ended (completed or killed). Awaited operands here hold only plain
// pointers: GCC 12 may destroy an owning temporary of a co_await expression twice.
tasks::Task<void> UntilEnded(const tween::Tween* _tween) {
    // The tween is polled through the pointer once a frame, so it must outlive the wait; the
    // callers keep theirs as locals of their own coroutine. A tween that has already ended costs
    // no frame.
    if (_tween->IsActive()) co_await tasks::NextFrameUntil([_tween] { return !_tween->IsActive(); });
}

std::string NameOf(const DB_Weapons* weapon) { return weapon != nullptr ? weapon->name() : "null"; }

// A slot's icon holder. The queue aims at up to 40 slots and the bar is built with fewer: a slot
// past its last widget has no holder by design and the weapon goes in without the slot flight;
// only a slot inside the bar without its widget or holder (or no bar, or one without slots) is
// missing UI.
struct SlotHolder {
    // A non-null holder implies a non-null widget, because the holder is only ever read from the
    // widget. HandleLandingAsync relies on that when it checks holder and then uses widget.
    WeaponSlotManager::WeaponSlotUI* widget = nullptr;
    engine::Transform* holder = nullptr;
    bool pastTheBar = false;
};

// Example for a bar of 10 widgets: slot 9 gives its widget and holder, slot 10 gives pastTheBar,
// and slot -1 gives two nulls without the flag, which callers log as missing UI.
SlotHolder HolderOfSlot(int slot) {
    WeaponSlotManager* slots = WeaponSlotManager::Instance();
    if (slots == nullptr) return {};
    // The count must be above 0 here, otherwise a bar without slots would report each slot from 0
    // up as past its end and hide the missing UI.
    if (slots->SlotCount() > 0 && slot >= slots->SlotCount()) return {nullptr, nullptr, true};
    WeaponSlotManager::WeaponSlotUI* widget = slots->GetSlotByIndex(slot);
    return {widget, widget != nullptr ? widget->ImgParent() : nullptr, false};
}

}  // namespace

// Slot 0 is asked for separately because it has a size multiplier of its own; the remaining slots
// share the other one.
float WeaponOperationManager::SlotScale(int slotIndex) { return WeaponIconAnimator::SizeMultiplierFor(slotIndex == 0); }

// The icon record.

WeaponOperationManager::FlyingIconData::FlyingIconData(DB_Weapons* _weapon, int _queuePosition, int _targetSlot,
                                                       engine::RectTransform* _iconTransform,
                                                       WeaponOperationManager* _manager, int _operationId,
                                                       float _centerGatherOffsetX)
    : weapon(_weapon),
      queuePosition(_queuePosition),
      currentTargetSlot(_targetSlot),
      iconTransform(_iconTransform),
      manager(_manager),
      operationId(_operationId),
      centerGatherOffsetX(_centerGatherOffsetX) {}

// The new slot number is stored before anything else, so even when no tween can be started here,
// AnimateToSlotAsync and HandleLandingAsync read the right target later. Once the icon has landed
// its target is frozen.
void WeaponOperationManager::FlyingIconData::UpdateTarget(int _newTargetSlot) {
    if (isLanded || _newTargetSlot == currentTargetSlot) return;
    const int oldSlot = currentTargetSlot;
    currentTargetSlot = _newTargetSlot;
    engine::Debug::Log(
        fmt::format("[FlyingIcon] Q{0} hedef değişti: Slot {1} → Slot {2}", queuePosition, oldSlot, _newTargetSlot));
    engine::RectTransform* icon = iconTransform.get();
    // Still on its way to (or waiting at) the centre: the slot flight reads the new target.
    if (!isInFlight || icon == nullptr) return;
    // The running tweens are stopped before the new holder is looked up. If the new slot has no
    // holder the icon halts where it is, and HandleLandingAsync, which looks up the same slot,
    // removes it.
    moveTween.Kill();
    scaleTween.Kill();
    engine::Transform* holder = HolderOfSlot(_newTargetSlot).holder;
    if (holder == nullptr) return;
    // The parent is changed before the tweens are made, because the final scale is meant relative
    // to the new holder.
    icon->SetParent(holder, true);
    moveTween = tween::DOMove(icon, holder->position(), kRetargetDuration)
                    .SetEase(tween::Ease::OutQuad)
                    .SetLink(icon->gameObject());
    scaleTween = tween::DOScale(icon, SlotScale(_newTargetSlot), kRetargetDuration)
                     .SetEase(tween::Ease::OutQuad)
                     .SetLink(icon->gameObject());
}

// Reached from a normal landing and from the error path of StartFlyingAnimationAsync, possibly
// both for one icon, so it has to stay harmless when repeated. Setting isLanded also turns later
// UpdateTarget calls into no-ops.
void WeaponOperationManager::FlyingIconData::OnLanded() {
    isLanded = true;
    isInFlight = false;
    // A re-aim may still be moving the icon; left running, it would pull the icon away from the
    // place the landing gives it.
    moveTween.Kill();
    scaleTween.Kill();
    engine::Debug::Log(fmt::format("[FlyingIcon] Q{0} indi: Slot {1}", queuePosition, currentTargetSlot));
}

// Stops only the two stored tweens. The icon object and the landed and in-flight flags are left as
// they are.
void WeaponOperationManager::FlyingIconData::Cleanup() {
    moveTween.Kill();
    scaleTween.Kill();
}

// Making the icon.

engine::GameObject* WeaponOperationManager::CreateWeaponIcon(DB_Weapons* weapon) {
    const DB_Era* era = Data::EraTracks::CurrentEra();
    // There is no message of its own for a missing era; CreateFlyingIconData logs the failure for
    // any null icon.
    if (era == nullptr) return nullptr;
    DB_Anvil* rung = nullptr;
    // The frame depends on the rarity of the anvil rung that carries this weapon in the current
    // era, and the first match wins. A null weapon, or one that is not on this era's anvil, leaves
    // rung null and ends in the prefab error below.
    for (DB_Anvil* candidate : era->Anvil())
        if (weapon != nullptr && weapon->Equals(candidate->Weapon())) {
            rung = candidate;
            break;
        }
    const DB_AnvilWeaponRarity* rarity = rung != nullptr ? rung->Rarity() : nullptr;
    engine::GameObject* prefab = rarity != nullptr ? rarity->BasicFramePrefab() : nullptr;
    if (prefab == nullptr) {
        engine::Debug::LogError("[WeaponOperationManager] No prefab found for weapon: " + NameOf(weapon));
        return nullptr;
    }
    const UIManager* ui = UIManager::Instance();
    engine::Transform* canvas = ui != nullptr ? ui->TopLayerCanvas() : nullptr;
    if (canvas == nullptr) {
        engine::Debug::LogError("[WeaponOperationManager] TopLayerCanvas not found!");
        return nullptr;
    }
    engine::GameObject* icon = engine::Instantiate(prefab, canvas);
    if (icon == nullptr) return nullptr;
    ScreenHooks::SetupWeaponFrameOf(icon, rung);
    // Scale 1 is the start of the growth towards toCenterScale. Without an anvil button the icon
    // keeps the place it was created at and still flies; an icon without a RectTransform is
    // returned too, and CreateFlyingIconData rejects it.
    if (auto* rect = dynamic_cast<engine::RectTransform*>(icon->transform());
        rect != nullptr && anvilButton.get() != nullptr) {
        rect->SetPosition(anvilButton->position());
        rect->SetLocalScale(glm::vec3(1.f));
    }
    return icon;
}

// On failure it returns null and leaves both the operation and flyingIcons untouched. On success
// the record is shared by the list, the operation and whoever runs the flight.
std::shared_ptr<WeaponOperationManager::FlyingIconData> WeaponOperationManager::CreateFlyingIconData(
    const std::shared_ptr<WeaponOperation>& operation, int targetSlot, int queuePosition) {
    engine::GameObject* icon = CreateWeaponIcon(operation->Weapon);
    if (icon == nullptr) {
        engine::Debug::LogError("[WeaponOperationManager] Failed to create weapon icon!");
        return nullptr;
    }
    auto* rect = dynamic_cast<engine::RectTransform*>(icon->transform());
    if (rect == nullptr) {
        engine::Debug::LogError("[WeaponOperationManager] Icon has no RectTransform!");
        // The icon already exists in the scene at this point and no record will refer to it, so it
        // has to be destroyed here.
        UI::Components::WeaponSlots::DetachAndDestroy(icon);
        return nullptr;
    }
    auto data = std::make_shared<FlyingIconData>(operation->Weapon, queuePosition, targetSlot, rect, this,
                                                 operation->OperationId, operation->CenterGatherOffsetX);
    flyingIcons.push_back(data);
    operation->LinkedFlyingIcon = data;
    engine::Debug::Log(fmt::format("[WeaponOperationManager] Flying icon oluşturuldu: Op{0} → Slot {1}",
                                   operation->OperationId, targetSlot));
    return data;
}

// The flight.

tasks::Task<void> WeaponOperationManager::StartFlyingAnimationAsync(std::shared_ptr<FlyingIconData> flyingData, bool) {
    // flyingData is taken by value, so this coroutine keeps the record alive over its waits even
    // if the queue drops it meanwhile.
    if (flyingData == nullptr || flyingData->IconTransform() == nullptr) {
        engine::Debug::LogError("[WeaponOperationManager] Invalid flying data for animation!");
        co_return;
    }
    // The manager can be destroyed during any of the waits. self is checked after each of them but
    // the last, before another member is touched; the throw leads to the catch block, which uses
    // only flyingData and the log.
    engine::Ref<WeaponOperationManager> self(this);
    try {
        co_await AnimateToCenterAsync(flyingData->IconTransform(), flyingData->CenterGatherOffsetX());
        if (!self) throw std::runtime_error("the craft queue was destroyed");
        // The delay is given in whole milliseconds: the default 0.4 s becomes 400.
        co_await tasks::Delay(static_cast<int>(centerDelay * 1000.f), tasks::DelayType::DeltaTime);
        if (!self) throw std::runtime_error("the craft queue was destroyed");
        co_await AnimateToSlotAsync(flyingData.get(), false);
        if (!self) throw std::runtime_error("the craft queue was destroyed");
        co_await HandleLandingAsync(flyingData.get(), false);
    } catch (const std::exception& e) {
        engine::Debug::LogError(std::string("[WeaponOperationManager] Animation error: ") + e.what());
        // A failed flight still counts as landed, since the queue writes a weapon only once its
        // icon is down; without this the craft would hold up those behind it.
        flyingData->OnLanded();
    }
}

tasks::Task<void> WeaponOperationManager::AnimateToCenterAsync(engine::RectTransform* iconRect,
                                                               float centerGatherOffsetX) {
    engine::Transform* center = centerOfScreen.get();
    // Without a centre the stage is skipped, not failed: the caller goes on with the pause and the
    // slot flight.
    if (center == nullptr) {
        engine::Debug::LogWarning("[WeaponOperationManager] centerOfScreen is null!");
        co_return;
    }
    if (iconRect == nullptr) co_return;
    // The offset shifts only x, so the icons of one batch stop next to each other at the same
    // height.
    const glm::vec3 target = center->position() + glm::vec3(centerGatherOffsetX, 0.f, 0.f);
    // Both tweens stay local instead of going into the record, so a re-aim during this stage
    // cannot stop them; it changes only the slot number.
    tween::Tween move =
        tween::DOMove(iconRect, target, toCenterDuration).SetEase(toCenterEase).SetLink(iconRect->gameObject());
    tween::Tween scale = tween::DOScale(iconRect, toCenterScale, toCenterDuration)
                             .SetEase(toCenterScaleEase)
                             .SetLink(iconRect->gameObject());
    co_await UntilEnded(&move);
    co_await UntilEnded(&scale);
}

tasks::Task<void> WeaponOperationManager::AnimateToSlotAsync(FlyingIconData* flyingData, bool) {
    engine::RectTransform* icon = flyingData->IconTransform();
    // With the icon gone there is nothing to move, but HandleLandingAsync still runs and announces
    // the landing.
    if (icon == nullptr) co_return;
    SlotHolder target = HolderOfSlot(flyingData->CurrentTargetSlot());
    if (target.pastTheBar) {
        // Aimed before a merge emptied slots in the bar: aim the icons again on the rows as they are.
        NotifySlotsChanged();
        // The holder must be looked up again, as the target may have changed. With 10 widgets, an
        // icon aimed at slot 10 may now be aimed at slot 8. isInFlight is still false here, so
        // UpdateTarget stores the number without starting a move.
        target = HolderOfSlot(flyingData->CurrentTargetSlot());
    }
    engine::Transform* holder = target.holder;
    if (holder == nullptr) {
        if (target.pastTheBar)
            engine::Debug::Log(fmt::format("[WeaponOperationManager] Target slot {0} is past the bar: no slot flight",
                                           flyingData->CurrentTargetSlot()));
        else
            engine::Debug::LogWarning(
                fmt::format("[WeaponOperationManager] Target slot {0} UI not found!", flyingData->CurrentTargetSlot()));
        co_return;
    }
    icon->SetParent(holder, true);
    flyingData->moveTween = {};
    // From here on UpdateTarget moves the icon itself. No wait stands between this line and the
    // creation of the tweens, so a re-aim cannot slip in between them.
    flyingData->isInFlight = true;
    flyingData->moveTween =
        tween::DOMove(icon, holder->position(), toSlotDuration).SetEase(toSlotEase).SetLink(icon->gameObject());
    tween::Tween scale = tween::DOScale(icon, SlotScale(flyingData->CurrentTargetSlot()), toSlotDuration)
                             .SetEase(toSlotEase)
                             .SetLink(icon->gameObject());
    // A re-aim replaces moveTween with its own short move; the flight waits only for its own two.
    const tween::Tween move = flyingData->moveTween;
    // The scale tween is local, out of UpdateTarget's reach, so the flight lasts its full
    // toSlotDuration even after a re-aim. By default, a re-aim 0.4 s into the 0.5 s flight has 0.2
    // s left when the landing cuts it short.
    co_await UntilEnded(&move);
    co_await UntilEnded(&scale);
}

tasks::Task<void> WeaponOperationManager::HandleLandingAsync(FlyingIconData* flyingData, bool) {
    // Must come before the slot is read: it freezes the target, so the slot used for placing,
    // logging and announcing is the same one.
    flyingData->OnLanded();
    const int slot = flyingData->CurrentTargetSlot();
    DB_Weapons* weapon = flyingData->Weapon();
    engine::Debug::Log(fmt::format("[WeaponOperationManager] İkon indi: {0} → Slot {1}", NameOf(weapon), slot));
    if (engine::RectTransform* icon = flyingData->IconTransform()) {
        const SlotHolder target = HolderOfSlot(slot);
        if (target.holder != nullptr) {
            icon->SetParent(target.holder, true);
            // Snaps the icon to the exact place and size, which also covers a re-aim move that was
            // cut off before its end.
            icon->SetLocalPosition(glm::vec3(0.f));
            icon->SetLocalScale(glm::vec3(SlotScale(slot)));
            target.widget->SetIconFromExternal(icon->gameObject(), weapon);
            engine::Debug::Log(fmt::format("[WeaponOperationManager] İkon slot'a yerleştirildi: Slot {0}", slot));
        } else {
            if (target.pastTheBar)
                engine::Debug::Log(
                    fmt::format("[WeaponOperationManager] Target slot {0} is past the bar, destroying icon", slot));
            else engine::Debug::LogWarning("[WeaponOperationManager] Target slot UI not found, destroying icon");
            // No widget takes this icon over, so it would otherwise stay behind in the scene.
            UI::Components::WeaponSlots::DetachAndDestroy(icon->gameObject());
        }
    }
    // Invoked even when the icon was destroyed or had already gone, so listeners can receive a
    // slot that has no widget.
    ActionWeaponLanded.Invoke(weapon, slot);
    NotifySlotStatesUpdated();
    // The body waits for nothing; this statement is what makes the function a coroutine that can
    // return a Task.
    co_return;
}

}  // namespace Vexa::Game::Managers
