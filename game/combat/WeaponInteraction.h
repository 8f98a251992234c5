// A troop's trigger collider through which the squad touches pickups and hazards; equipping a
// weapon switches it on.
#pragma once
#include <memory>

#include "platform/engine/Behaviour.h"
#include "platform/engine/Cloneable.h"
#include "platform/engine/Ref.h"

namespace engine {
class BoxCollider;
class Collider;
class Rigidbody;
}  // namespace engine
namespace Qd::Zelvo::Runtime {
class ZelvoPlayer;
}
namespace Vexa::Game::Components::Detectors {
class PlayerInteractionDetector;
}

namespace Vexa::Game::Components::Weapons {

class WeaponController;

class WeaponInteraction final : public engine::Cloneable<WeaponInteraction, engine::Behaviour> {
public:
    // Sets the switch and enables or disables the collider with it.
    void ToggleInteraction(bool _enable);
    // Reports this troop to the detector while the switch is on.
    void Interact(Detectors::PlayerInteractionDetector* _detector);

    engine::Rigidbody* Rb() const { return rb.get(); }
    engine::BoxCollider* Col() const { return col.get(); }
    bool IsInteractionActive() const { return isInteractionActive; }
    WeaponController* GetWeaponController() const { return weaponController.get(); }

    bool operator==(const WeaponInteraction&) const = default;

    // Scene values.
    engine::Ref<engine::Rigidbody> rb;
    engine::Ref<engine::BoxCollider> col;
    bool isInteractionActive = true;
    engine::Transient<engine::Ref<Qd::Zelvo::Runtime::ZelvoPlayer>> fbInteraction;

protected:
    void Awake() override;
    void Start() override;
    void OnTriggerEnter(engine::Collider* _other) override;

private:
    engine::Transient<engine::Ref<WeaponController>> weaponController;
};

}  // namespace Vexa::Game::Components::Weapons
