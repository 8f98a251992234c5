// Turns the whole squad's fire on and off: every operation walks the squad's formation points in
// order and acts on each point's weapon and character. Holds the layers bullets hit-test against
// and the notifications the squad's companions follow.
#pragma once
#include <memory>

#include "platform/engine/Behaviour.h"
#include "platform/engine/Cloneable.h"
#include "platform/engine/Event.h"
#include "platform/physics/LayerMask.h"

namespace Vexa::Game::Components::Weapons {
class WeaponController;
}
namespace Vexa::Game::Components::Characters {
class CharacterManager;
}

namespace Vexa::Game::Components::Player {

class PlayerWeaponSpawner;

class PlayerShooting final : public engine::Cloneable<PlayerShooting, engine::Behaviour> {
public:
    bool IsShooting() const { return isShooting; }
    engine::LayerMask ShootingLayerMask() const { return shootingLayerMask; }

    // The squad's fire. Only the changes of state raise the notifications.
    void StartShooting();
    void StopShooting();
    void PauseShooting();
    void ResumeShooting();
    // After a skill animation: every troop restarts in step.
    void ResetAndStartShooting();
    void UpdateAllAnimatorSpeeds();
    void UpdateAnimatorSpeed(Characters::CharacterManager* _characterManager,
                             Weapons::WeaponController* _weaponController);

    // At most once per frame, however many troops fire in it.
    static void NotifyPlayerFiredFromAnimation();

    // The squad's shooting switch: the one on the player root.
    static PlayerShooting* Current();

    // Notifications for the squad's companions (pet, gear weapon).
    static engine::Event<>& OnShootingStarted();
    static engine::Event<>& OnShootingStopped();
    static engine::Event<>& OnPlayerFiredFromAnimation();

    bool operator==(const PlayerShooting&) const = default;

    // Scene values.
    engine::LayerMask shootingLayerMask;

private:
    PlayerWeaponSpawner* Squad() const;
    using engine::Behaviour::Start;  // the lifecycle's Start stays beside the firing one
    void Start(bool _resume);
    void Stop(bool _pause);
    // Puts back the main camera blend the stick growth area overrode.
    void RestoreCameraBlend();

    engine::Transient<bool> isShooting{false};
};

}  // namespace Vexa::Game::Components::Player
