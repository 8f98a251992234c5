/*
 * Keeps the icon under one slot's holder in step with the weapon of the bound row. Binding a row
 * leads into RefreshDisplay, which leaves a matching icon alone and otherwise empties the holder
 * and builds a new frame from the current era's ladder. The spawned icon and the displayed weapon
 * are the shared state that decides whether a refresh rebuilds. The hand-over methods change that
 * state directly, so icons can leave or enter the slot without a rebuild.
 */
#include "game/inventory/WeaponSlotUI.h"

#include <algorithm>

#include "data/weapons/DB_Anvil.h"
#include "data/weapons/DB_AnvilWeaponRarity.h"
#include "data/weapons/DB_PlayerWeaponInventory.h"
#include "data/weapons/DB_PlayerWeaponInventoryTemporary.h"
#include "data/weapons/DB_Weapons.h"
#include "data/weapons/EraTracks.h"
#include "data/world/DB_Era.h"
#include "game/boot/ScreenHooks.h"
#include "game/inventory/WeaponIconAnimator.h"
#include "platform/canvas/RectTransform.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Instantiate.h"
#include "platform/engine/Object.h"

namespace Vexa::Game::UI::Components::WeaponSlots {

engine::GameObject* InstantiateWeaponFrame(DB_Weapons* _weapon, engine::Transform* _parent) {
    const DB_Era* era = Data::EraTracks::CurrentEra();
    if (era == nullptr || _weapon == nullptr) return nullptr;
    for (DB_Anvil* rung : era->Anvil()) {
        if (!_weapon->Equals(rung->Weapon())) continue;
        const DB_AnvilWeaponRarity* rarity = rung->Rarity();
        engine::GameObject* prefab = rarity != nullptr ? rarity->BasicFramePrefab() : nullptr;
        // The first rung with the weapon decides: when its rarity has no template, later rungs are
        // not tried.
        if (prefab == nullptr) return nullptr;
        engine::GameObject* frame = engine::Instantiate(prefab, _parent);
        ScreenHooks::SetupWeaponFrameOf(frame, rung);
        return frame;
    }
    return nullptr;
}

void DetachAndDestroy(engine::GameObject* _object) {
    if (_object == nullptr) return;
    // Detaching first keeps childCount right within the frame; an object waiting for its
    // destruction would otherwise still count as the holder's child.
    _object->transform()->SetParent(nullptr, true);
    engine::Destroy(_object);
}

void WeaponSlotUI::Setup(DB_PlayerWeaponInventory* _slot) {
    isReserved = false;
    inventorySlot = _slot;
    // Must be cleared before the refresh: CurrentWeapon asks the temporary row first, so a
    // leftover one holding a weapon would hide the new row's.
    inventorySlotTemporary = nullptr;
    RefreshDisplay();
}

void WeaponSlotUI::Setup(DB_PlayerWeaponInventoryTemporary* _slot) {
    inventorySlot = nullptr;
    isReserved = false;
    inventorySlotTemporary = _slot;
    RefreshDisplay();
}

DB_Weapons* WeaponSlotUI::CurrentWeapon() const {
    if (inventorySlotTemporary != nullptr && inventorySlotTemporary->Weapon() != nullptr)
        return inventorySlotTemporary->Weapon();
    return inventorySlot != nullptr ? inventorySlot->Weapon() : nullptr;
}

int WeaponSlotUI::CurrentSlotIndex() const {
    if (inventorySlotTemporary != nullptr) return inventorySlotTemporary->RowIndex();
    if (inventorySlot != nullptr) return inventorySlot->RowIndex();
    return -1;
}

engine::RectTransform* WeaponSlotUI::RectTransform() const { return dynamic_cast<engine::RectTransform*>(transform()); }

void WeaponSlotUI::RefreshDisplay() {
    DB_Weapons* weapon = CurrentWeapon();
    if (weapon == nullptr) {
        ClearIcon();
        displayedWeapon = nullptr;
        return;
    }
    if (IsCorrectWeaponDisplayed()) return;
    ClearIcon();
    SpawnIcon(weapon);
    // Set after SpawnIcon, whose ClearIcon resets it. If no frame could be built, the missing icon
    // still makes the next refresh try again.
    displayedWeapon = weapon;
}

// The weapon pointer alone is not enough: an icon that was destroyed or moved to another parent
// also counts as not shown, so a refresh replaces it.
bool WeaponSlotUI::IsCorrectWeaponDisplayed() const {
    engine::Transform* holder = imgParent.get();
    engine::GameObject* icon = spawnedIcon.get();
    return displayedWeapon != nullptr && displayedWeapon == CurrentWeapon() && icon != nullptr && holder != nullptr &&
           holder->childCount() > 0 && icon->transform()->parent() == holder;
}

// The row stays bound, so the next RefreshDisplay brings the icon back if the row still holds a
// weapon.
void WeaponSlotUI::SetEmpty() {
    ClearIcon();
    displayedWeapon = nullptr;
}

void WeaponSlotUI::ClearIcon() {
    engine::Transform* holder = imgParent.get();
    // An icon already moved to another parent is not destroyed here; the slot just drops its
    // reference.
    if (engine::GameObject* icon = spawnedIcon.get();
        icon != nullptr && holder != nullptr && icon->transform()->parent() == holder)
        DetachAndDestroy(icon);
    spawnedIcon = nullptr;
    // Runs from the last child down, because each detach shortens the list and would shift the
    // indexes still to visit.
    if (holder != nullptr)
        for (int i = holder->childCount() - 1; i >= 0; --i) DetachAndDestroy(holder->GetChild(i)->gameObject());
    displayedWeapon = nullptr;
}

void WeaponSlotUI::SpawnIcon(DB_Weapons* _weapon) {
    ClearIcon();
    engine::Transform* holder = imgParent.get();
    if (_weapon == nullptr || holder == nullptr) return;
    engine::GameObject* icon = InstantiateWeaponFrame(_weapon, holder);
    if (icon == nullptr) return;
    if (auto* rect = dynamic_cast<engine::RectTransform*>(icon->transform())) {
        rect->SetLocalPosition(glm::vec3(0.f));
        rect->SetLocalScale(glm::vec3(Managers::WeaponIconAnimator::SlotWidgetScale(CurrentSlotIndex() == 0)));
    }
    spawnedIcon = icon;
}

// Shows a weapon without touching the row. If the row holds a different one or none, the next
// RefreshDisplay undoes this.
void WeaponSlotUI::ShowBonusWeaponIcon(DB_Weapons* _weapon) {
    if (_weapon == nullptr) return;
    SpawnIcon(_weapon);
    displayedWeapon = _weapon;
}

void WeaponSlotUI::ReleaseSlotRefsToMovedIcons(const std::vector<engine::RectTransform*>* _movedIconRects) {
    if (_movedIconRects == nullptr) return;
    engine::GameObject* icon = spawnedIcon.get();
    const bool moved = icon != nullptr &&
                       std::any_of(_movedIconRects->begin(), _movedIconRects->end(), [icon](engine::RectTransform* r) {
                           return r != nullptr && r->gameObject() == icon;
                       });
    if (moved) spawnedIcon = nullptr;
    // Forgotten even when this slot's icon was not in the list, so the next refresh rebuilds or
    // clears the slot.
    displayedWeapon = nullptr;
}

void WeaponSlotUI::SetIconFromExternal(engine::GameObject* _icon, DB_Weapons* _weapon) {
    engine::Transform* holder = imgParent.get();
    engine::GameObject* previous = spawnedIcon.get();
    // Handing in the icon the slot already has must not destroy it, hence the comparison here and
    // in the loop below. The new icon is not reparented: unless it is under the holder by the next
    // refresh, it gets replaced.
    if (previous != nullptr && previous != _icon && holder != nullptr && previous->transform()->parent() == holder)
        DetachAndDestroy(previous);
    if (holder != nullptr)
        for (int i = holder->childCount() - 1; i >= 0; --i) {
            engine::GameObject* child = holder->GetChild(i)->gameObject();
            if (child != _icon) DetachAndDestroy(child);
        }
    spawnedIcon = _icon;
    displayedWeapon = _weapon;
}

bool WeaponSlotUI::HasValidIcon() const {
    return spawnedIcon.get() != nullptr && imgParent.get() != nullptr && imgParent->childCount() > 0;
}

void WeaponSlotUI::AdoptExistingIcon() {
    engine::Transform* holder = imgParent.get();
    if (holder == nullptr || holder->childCount() == 0) return;
    spawnedIcon = holder->GetChild(0)->gameObject();
    // The first child is taken to show the row's weapon without a check, so the row has to be
    // bound before.
    displayedWeapon = CurrentWeapon();
}

glm::vec3 WeaponSlotUI::GetWorldPosition() const { return transform()->position(); }

}  // namespace Vexa::Game::UI::Components::WeaponSlots
