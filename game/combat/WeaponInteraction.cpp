/*
 * Passes a troop's trigger contacts to the interaction detector it touches, as long as its switch
 * is on. Awake fills in the body and collider refs the scene left empty, and Start finds the
 * weapon it belongs to.
 */
#include "game/combat/WeaponInteraction.h"

#include "game/combat/InteractionDetector.h"
#include "game/combat/WeaponController.h"
#include "platform/engine/Debug.h"
#include "platform/engine/GameObject.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/Rigidbody.h"

namespace Vexa::Game::Components::Weapons {

void WeaponInteraction::ToggleInteraction(bool _enable) {
    isInteractionActive = _enable;
    // The flag is set even without a collider, so Interact still obeys the switch.
    if (engine::BoxCollider* c = col.get()) c->SetEnabled(_enable);
}

void WeaponInteraction::Interact(Detectors::PlayerInteractionDetector* _detector) {
    if (isInteractionActive && _detector) _detector->OnInteraction(this);
}

void WeaponInteraction::Awake() {
    if (!rb) rb = GetComponent<engine::Rigidbody>();
    if (!col) col = GetComponent<engine::BoxCollider>();
}

void WeaponInteraction::Start() {
    // A controller among the parents wins over one below; finding neither only logs a warning.
    WeaponController* found = GetComponentInParent<WeaponController>();
    if (!found) found = GetComponentInChildren<WeaponController>(true);
    weaponController = found;
    if (!found) engine::Debug::LogWarning("WeaponController not found in parent or children hierarchy.", this);
}

void WeaponInteraction::OnTriggerEnter(engine::Collider* _other) {
    if (!_other) return;
    if (auto* detector = _other->GetComponent<Detectors::PlayerInteractionDetector>()) Interact(detector);
}

}  // namespace Vexa::Game::Components::Weapons
