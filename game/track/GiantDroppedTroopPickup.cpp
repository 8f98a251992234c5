/*
 * Passes a squad troop's touch on a fallen troop to its giant, which settles the adoption.
 */
#include "game/track/GiantDroppedTroopPickup.h"

#include "game/combat/WeaponInteraction.h"
#include "game/track/GiantController.h"
#include "platform/physics/Collider.h"

namespace Vexa::Game::Components::Giant {

void GiantDroppedTroopPickup::Initialize(GiantController* _owner, DB_Weapons* _weapon, int _dropSlot) {
    owner = _owner;
    weapon = _weapon;
    dropSlot = _dropSlot;
    isCollected = false;
}

void GiantDroppedTroopPickup::OnTriggerEnter(engine::Collider* _other) {
    GiantController* giant = owner.get();
    // The flag is only read here: until MarkCollected is called, a further touch by an active
    // interaction reaches the giant again.
    if (isCollected || !giant || !_other) return;
    auto* interaction = _other->GetComponentInParent<Weapons::WeaponInteraction>();
    if (interaction && interaction->IsInteractionActive()) giant->CollectDroppedTroop(this, weapon, interaction);
}

}  // namespace Vexa::Game::Components::Giant
