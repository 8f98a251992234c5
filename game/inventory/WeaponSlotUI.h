// One slot of the weapon slot bar: shows the weapon of one inventory row (permanent between runs,
// the run's copy during a run) as a framed icon under its icon holder.
#pragma once
#include <vector>

#include <glm/vec3.hpp>

#include "platform/engine/Ref.h"
#include "ui/framework/UIElementKinds.h"

class DB_PlayerWeaponInventory;
class DB_PlayerWeaponInventoryTemporary;
class DB_Weapons;

namespace engine {
class GameObject;
class RectTransform;
class Transform;
}  // namespace engine

namespace Vexa::Game::UI::Components::WeaponSlots {

class WeaponSlotUI : public engine::Cloneable<WeaponSlotUI, Vexa::UI::Core::Components::Frame::UIFrame> {
public:
    // Binding one kind of row unbinds the other; both clear the reservation.
    void Setup(DB_PlayerWeaponInventory* _slot);
    void Setup(DB_PlayerWeaponInventoryTemporary* _slot);
    void RefreshDisplay();
    bool IsCorrectWeaponDisplayed() const;
    void SetEmpty();
    void ClearIcon();
    void SpawnIcon(DB_Weapons* _weapon);
    void ShowBonusWeaponIcon(DB_Weapons* _weapon);

    // Hand-over with the merge animation and the craft queue.
    void ReserveSlot() { isReserved = true; }
    void ReleaseReservation() { isReserved = false; }
    void ReleaseSlotRefsToMovedIcons(const std::vector<engine::RectTransform*>* _movedIconRects);
    void SetIconFromExternal(engine::GameObject* _icon, DB_Weapons* _weapon);
    bool HasValidIcon() const;
    void AdoptExistingIcon();
    glm::vec3 GetWorldPosition() const;

    DB_Weapons* CurrentWeapon() const;
    int CurrentSlotIndex() const;
    bool IsEmpty() const { return CurrentWeapon() == nullptr && !isReserved; }
    bool IsReserved() const { return isReserved; }
    bool IsFirstSlot() const { return CurrentSlotIndex() == 0; }
    DB_PlayerWeaponInventory* InventorySlot() const { return inventorySlot; }
    DB_PlayerWeaponInventoryTemporary* InventorySlotTemporary() const { return inventorySlotTemporary; }
    engine::Transform* ImgParent() const { return imgParent.get(); }
    engine::RectTransform* RectTransform() const;
    engine::GameObject* SpawnedIcon() const { return spawnedIcon.get(); }
    DB_Weapons* DisplayedWeapon() const { return displayedWeapon; }

    // Set on the component.
    engine::Ref<engine::Transform> imgParent;

    bool operator==(const WeaponSlotUI&) const = default;

private:
    // The bound row and what the slot shows: a copy binds and shows its own.
    engine::Transient<DB_PlayerWeaponInventory*> inventorySlot{nullptr};
    engine::Transient<DB_PlayerWeaponInventoryTemporary*> inventorySlotTemporary{nullptr};
    engine::Transient<engine::Ref<engine::GameObject>> spawnedIcon;
    engine::Transient<DB_Weapons*> displayedWeapon{nullptr};
    engine::Transient<bool> isReserved{false};
};

// The icon object of a weapon: an instance of its rarity's frame template from the current era's
// ladder, under the parent; none without a rung, a rarity or a template.
engine::GameObject* InstantiateWeaponFrame(DB_Weapons* _weapon, engine::Transform* _parent);
// Takes an object out of its holder at once and destroys it at the end of the frame.
void DetachAndDestroy(engine::GameObject* _object);

}  // namespace Vexa::Game::UI::Components::WeaponSlots
