// A line across the path just before the level end: the troop that crosses it tells the player
// controller the squad reached the finish (level-end camera and the finish notification). Its
// detector reports only the first touch, so it fires once per level.
#pragma once
#include <memory>

#include "platform/engine/Behaviour.h"
#include "platform/engine/Event.h"
#include "platform/engine/Ref.h"

namespace Vexa::Game::Components::Detectors {
class PlayerInteractionDetector;
}
namespace Vexa::Game::Components::Weapons {
class WeaponInteraction;
}

namespace Vexa::Game::Components::LevelEnd {

class LevelFinishLine final : public engine::Behaviour {
public:
    void OnPlayerInteraction(Weapons::WeaponInteraction* troop);
    std::unique_ptr<engine::Component> Clone() const override;

    // Editor value; required.
    engine::Ref<Detectors::PlayerInteractionDetector> playerInteractionDetector;

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    engine::Subscription interactionSubscription = 0;
};

}  // namespace Vexa::Game::Components::LevelEnd
