// The anvil's in-run grants: one icon per weapon grows at the screen centre, flies into a free
// slot of the run's inventory and writes its weapon there on landing; the batch ends with one
// temporary merge step. A flight whose icon is lost on the way (a bar refresh, a destroyed
// object) still lands, so every weapon is written and every batch reaches its merge step.
#include <fmt/format.h>

#include "data/weapons/DB_Anvil.h"
#include "data/weapons/DB_AnvilWeaponRarity.h"
#include "data/weapons/DB_PlayerWeaponInventoryTemporary.h"
#include "data/weapons/DB_Weapons.h"
#include "data/weapons/EraTracks.h"
#include "data/world/DB_Era.h"
#include "game/boot/ScreenHooks.h"
#include "ui/framework/UIManager.h"
#include "game/inventory/MergeManager.h"
#include "game/inventory/WeaponIconAnimator.h"
#include "game/inventory/WeaponSlotManager.h"
#include "game/inventory/WeaponSlotUI.h"
#include "platform/canvas/RectTransform.h"
#include "platform/engine/Debug.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Instantiate.h"
#include "platform/tasks/FrameAwaitables.h"
#include "platform/tween/TransformTweens.h"

namespace Vexa::Game::Managers {

using UI::Components::WeaponSlots::WeaponSlotUI;

namespace {

std::string NameOf(const DB_Weapons* weapon) { return weapon != nullptr ? weapon->name() : "null"; }

// A null slot is sized like any slot but the first; with the animator's defaults that means 1.0,
// against 1.2 for the first slot.
float SizeOf(const WeaponSlotUI* slot) {
    return WeaponIconAnimator::SizeMultiplierFor(slot != nullptr && slot->IsFirstSlot());
}

// What the retarget handler of one flight shares with it.
// Waits until the tween has ended (completed or killed). Awaited operands here hold only plain
// pointers: GCC 12 may destroy an owning temporary of a co_await expression twice.
tasks::Task<void> UntilEnded(const tween::Tween* _tween) {
    // The test before the wait lets a tween that has already ended return without costing a frame.
    // Only the tween's address is held here, so the caller must keep the tween alive until this
    // returns.
    if (_tween->IsActive()) co_await tasks::NextFrameUntil([_tween] { return !_tween->IsActive(); });
}

// Held through a shared_ptr by both the flight and its merge handler, so a new target set by the
// handler is the one the flight releases at the end. Test the Ref members before use, because the
// slot or the icon can be destroyed while the flight waits.
struct GrantFlight {
    engine::Ref<WeaponSlotUI> target;
    engine::Ref<engine::RectTransform> icon;
    // True from the end of the hold at the centre until the slot tweens have ended; the handler
    // ignores merges outside that span.
    bool inSlotPhase = false;
    tween::Tween retargetMove, retargetScale;
};

}  // namespace

// Starts one independent flight per weapon and returns without waiting for them. Permanent grants
// are ignored, and an empty list returns early because a batch of zero would have no landing to
// finish it.
void WeaponIconAnimator::OnItemsCrafted(bool _isTemporary, const std::vector<DB_Weapons*>& _weapons) {
    if (!_isTemporary || _weapons.empty()) return;
    const int n = static_cast<int>(_weapons.size());
    engine::Debug::Log(fmt::format("[Temporary] OnItemsCrafted called with {0} weapons", n));
    auto batch = std::make_shared<GrantBatch>();
    // The total must be set before the first flight starts: a flight that finds no slot or gets no
    // icon lands without suspending, and a total counted up in the loop would then read 1/1 and
    // start the merge step too early.
    batch->total = n;
    for (int i = 0; i < n; ++i) {
        // Spreads the icons evenly around the centre: at a spacing of 100, three weapons get -100,
        // 0 and 100, and two get -50 and 50.
        const float offset =
            temporarySpawnOffsetX * static_cast<float>(i) - temporarySpawnOffsetX * static_cast<float>(n - 1) / 2.f;
        AnimateWeaponToSlotTemporary(_weapons[static_cast<size_t>(i)], offset, batch).Forget();
    }
}

// Looks the weapon up among the current era's anvil entries and instantiates the frame prefab of
// the matching entry's rarity. If the era, the entry, the rarity or the prefab is missing the
// result is null, and the caller lands the grant without a flight.
engine::GameObject* WeaponIconAnimator::CreateIcon(DB_Weapons* _weapon, float _offsetX) {
    const DB_Era* era = Data::EraTracks::CurrentEra();
    DB_Anvil* rung = nullptr;
    if (era != nullptr && _weapon != nullptr)
        for (DB_Anvil* candidate : era->Anvil())
            if (_weapon->Equals(candidate->Weapon())) {
                rung = candidate;
                break;
            }
    const DB_AnvilWeaponRarity* rarity = rung != nullptr ? rung->Rarity() : nullptr;
    engine::GameObject* prefab = rarity != nullptr ? rarity->BasicFramePrefab() : nullptr;
    if (prefab == nullptr) {
        engine::Debug::LogError("BasicFramePrefab not found for weapon: " + NameOf(_weapon));
        return nullptr;
    }
    const UIManager* ui = UIManager::Instance();
    engine::GameObject* icon = engine::Instantiate(prefab, ui != nullptr ? ui->TopLayerCanvas() : nullptr);
    if (icon == nullptr) return nullptr;
    ScreenHooks::SetupWeaponFrameOf(icon, rung);
    if (engine::Transform* anchor = centerOfScreen.get())
        icon->transform()->SetPosition(anchor->position() + glm::vec3(_offsetX, 0.f, 0.f));
    // The grow tween of the flight starts from this scale.
    icon->transform()->SetLocalScale(glm::vec3(1.f));
    return icon;
}

// Each way out of this coroutine calls OnGrantLanded once, which is what lets the batch count
// reach its total. A new early exit has to do the same, or the batch never gets to its merge step.
tasks::Task<void> WeaponIconAnimator::AnimateWeaponToSlotTemporary(DB_Weapons* _weapon, float _offsetX,
                                                                   std::shared_ptr<GrantBatch> _batch) {
    engine::Ref<WeaponIconAnimator> self(this);
    WeaponSlotManager* slots = WeaponSlotManager::Instance();
    WeaponSlotUI* start = slots != nullptr ? slots->GetFirstEmptySlotTemporary() : nullptr;
    if (start == nullptr) {
        OnGrantLanded(_weapon, nullptr, _batch);
        co_return;
    }
    engine::Ref<WeaponSlotUI> reserved(start);
    // Reserved before the first co_await. Each path from here on gives the reservation back on the
    // slot the flight is bound to at that moment.
    start->ReserveSlot();

    engine::GameObject* iconObject = CreateIcon(_weapon, _offsetX);
    auto* rect = iconObject != nullptr ? dynamic_cast<engine::RectTransform*>(iconObject->transform()) : nullptr;
    // An icon that cannot be tweened as a RectTransform, or has no centre to start from, is
    // destroyed here and takes the same path as no icon at all.
    if (iconObject != nullptr && (rect == nullptr || centerOfScreen.get() == nullptr)) {
        UI::Components::WeaponSlots::DetachAndDestroy(iconObject);
        rect = nullptr;
    }
    if (rect == nullptr) {
        start->ReleaseReservation();
        OnGrantLanded(_weapon, start, _batch);
        co_return;
    }

    auto flight = std::make_shared<GrantFlight>();
    flight->target = start;
    flight->icon = rect;
    engine::ScopedSubscription retarget;
    engine::Ref<MergeManager> merge(MergeManager::Instance());
    if (merge) {
        // When a merge animation ends, the first empty slot may be a different one, so an icon
        // already on its way is turned towards it. Nothing happens if the flight is not in its
        // slot phase, its slot is gone, no slot is free or the target is unchanged.
        retarget = merge->ActionMergeAnimationCompleted.SubscribeScoped([flight] {
            if (!flight->inSlotPhase || !flight->target) return;
            WeaponSlotManager* bar = WeaponSlotManager::Instance();
            WeaponSlotUI* next = bar != nullptr ? bar->GetFirstEmptySlot() : nullptr;
            if (next == nullptr || next == flight->target.get()) return;
            engine::Debug::Log("[AnimateIcon] Target slot changed from " + flight->target->name() + " to " +
                               next->name());
            // The reservation moves with the target, so a flight holds one slot at a time. This is
            // done before the icon is checked, and the flight's end releases whichever slot is
            // bound by then.
            flight->target->ReleaseReservation();
            next->ReserveSlot();
            flight->target = next;
            engine::RectTransform* icon = flight->icon.get();
            if (icon == nullptr || next->ImgParent() == nullptr) return;
            // A second merge during the same flight would otherwise leave the previous retarget
            // tweens pulling the icon towards the older slot.
            flight->retargetMove.Kill();
            flight->retargetScale.Kill();
            icon->SetParent(next->ImgParent(), true);
            flight->retargetMove = tween::DOLocalMove(icon, glm::vec3(0.f), WeaponToSlotDuration())
                                       .SetEase(WeaponToSlotEase())
                                       .SetLink(icon->gameObject());
            flight->retargetScale = tween::DOScale(icon, SizeOf(next), WeaponToSlotDuration())
                                        .SetEase(WeaponToSlotEase())
                                        .SetLink(icon->gameObject());
        });
    }

    // Grow at the centre, hold, then into the slot.
    engine::Transform* holder = start->ImgParent();
    // Read before the first co_await, while the slot is known to exist.
    const float slotScale = SizeOf(start);
    tween::Tween grow = tween::DOScale(rect, WeaponToCenterScaleTarget(), WeaponToCenterDuration())
                            .SetEase(WeaponToCenterScaleEase())
                            .SetLink(iconObject);
    // SetLink ties the tween to the icon object, so destroying the icon kills the tween and this
    // wait still ends.
    co_await UntilEnded(&grow);
    co_await tasks::Delay(static_cast<int>(WeaponCenterDelay() * 1000.f), tasks::DelayType::DeltaTime);
    flight->inSlotPhase = true;
    // Fetched again through the Ref because the icon may have been destroyed during the two waits.
    // If it was, the tweens are skipped and the grant lands at once.
    engine::RectTransform* icon = flight->icon.get();
    if (icon != nullptr && holder != nullptr) {
        icon->SetParent(holder, true);
        tween::Tween move = tween::DOLocalMove(icon, glm::vec3(0.f), WeaponToSlotDuration())
                                .SetEase(WeaponToSlotEase())
                                .SetLink(icon->gameObject());
        tween::Tween scale = tween::DOScale(icon, slotScale, WeaponToSlotDuration())
                                 .SetEase(WeaponToSlotEase())
                                 .SetLink(icon->gameObject());
        co_await UntilEnded(&move);
        co_await UntilEnded(&scale);
    }
    flight->inSlotPhase = false;
    // The handler is dropped before the landing, because the landing can itself start a merge
    // whose completion must not move this finished flight to another slot.
    retarget.Reset();
    if (WeaponSlotUI* bound = flight->target.get()) bound->ReleaseReservation();
    OnGrantLanded(_weapon, reserved.get(), _batch);
    (void)self;
}

void WeaponIconAnimator::OnGrantLanded(DB_Weapons* _weapon, WeaponSlotUI* _slot,
                                       const std::shared_ptr<GrantBatch>& _batch) {
    engine::Debug::Log(fmt::format("[Temporary] Animation complete for {0}, targetSlot: {1}", NameOf(_weapon),
                                   _slot != nullptr ? "True" : "False"));
    if (_slot != nullptr && _weapon != nullptr) AddWeaponToTemporaryDatabase(_weapon, _slot);
    ++_batch->completed;
    engine::Debug::Log(fmt::format("[Temporary] Completed animations: {0}/{1}", _batch->completed, _batch->total));
    // Only the last landing goes on: with three weapons, 1/3 and 2/3 return here and 3/3 runs the
    // merge step, by which time the whole batch has been through its write.
    if (_batch->completed != _batch->total) return;
    engine::Debug::Log("[Temporary] All animations complete, checking for merges...");
    if (auto* merge = MergeManager::Instance()) merge->ProcessBatchMergeTemporary();
}

// The slot's position in GetAllSlots is used as the row index of the temporary table, so the order
// of that list must match the order of the rows.
void WeaponIconAnimator::AddWeaponToTemporaryDatabase(DB_Weapons* _weapon, WeaponSlotUI* _slot) {
    WeaponSlotManager* slots = WeaponSlotManager::Instance();
    if (slots == nullptr || slots->SlotCount() == 0) {
        engine::Debug::LogError("[Temporary] Cannot get all slots!");
        return;
    }
    const std::vector<WeaponSlotUI*> all = slots->GetAllSlots();
    const auto it = std::find(all.begin(), all.end(), _slot);
    if (it == all.end()) {
        engine::Debug::LogError("[Temporary] Cannot find slot index for target slot!");
        return;
    }
    const int slotIndex = static_cast<int>(it - all.begin());
    DB_PlayerWeaponInventoryTemporary* row = nullptr;
    if (DB_PlayerWeaponInventoryTemporary::MetaDefault() != nullptr) {
        const int count = DB_PlayerWeaponInventoryTemporary::CountEntities();
        // A slot past the end of the table gets a new row: with three rows, slot 1 uses row 1 and
        // slot 3 makes a new one.
        row = slotIndex < count ? DB_PlayerWeaponInventoryTemporary::GetEntity(slotIndex)
                                : DB_PlayerWeaponInventoryTemporary::NewEntity();
        // A compaction moved a weapon into this row while the icon flew: that weapon stays and
        // the landed one takes the first empty row instead.
        if (row != nullptr && row->Weapon() != nullptr) {
            row = DB_PlayerWeaponInventoryTemporary::FindEntity(
                [](DB_PlayerWeaponInventoryTemporary* r) { return r->Weapon() == nullptr; });
            if (row == nullptr) row = DB_PlayerWeaponInventoryTemporary::NewEntity();
        }
    }
    if (row == nullptr) {
        engine::Debug::LogError(fmt::format("[Temporary] Failed to create/find slot for index {0}!", slotIndex));
        return;
    }
    row->SetWeapon(_weapon);
    // Both numbers are logged because the row written can differ from the slot index, as when the
    // landed weapon was sent to another empty row.
    engine::Debug::Log(
        fmt::format("[Temporary] Added {0} to slot {1} (DB Index: {2})", NameOf(_weapon), slotIndex, row->RowIndex()));
}

}  // namespace Vexa::Game::Managers
