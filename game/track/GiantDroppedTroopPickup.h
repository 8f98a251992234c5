// A troop that fell from a giant's hand and lies on the track: the squad's troops touch its
// trigger box and the giant hands the troop to the squad.
#pragma once
#include <memory>

#include "platform/engine/Behaviour.h"
#include "platform/engine/Cloneable.h"
#include "platform/engine/Ref.h"

class DB_Weapons;

namespace Vexa::Game::Components::Giant {

class GiantController;

class GiantDroppedTroopPickup final : public engine::Cloneable<GiantDroppedTroopPickup, engine::Behaviour> {
public:
    // Sets the owner, weapon and slot and makes the troop touchable.
    void Initialize(GiantController* _owner, DB_Weapons* _weapon, int _dropSlot);
    void MarkCollected() { isCollected = true; }
    void ResetCollected() { isCollected = false; }

    int DropSlot() const { return dropSlot; }
    bool IsCollected() const { return isCollected; }
    DB_Weapons* Weapon() const { return weapon; }
    GiantController* Owner() const { return owner.get(); }

    bool operator==(const GiantDroppedTroopPickup&) const = default;

protected:
    // A squad troop's active weapon interaction, on the collider or a parent of it.
    void OnTriggerEnter(engine::Collider* _other) override;

private:
    engine::Ref<GiantController> owner;
    DB_Weapons* weapon = nullptr;
    int dropSlot = 0;
    engine::Transient<bool> isCollected{false};
};

}  // namespace Vexa::Game::Components::Giant
