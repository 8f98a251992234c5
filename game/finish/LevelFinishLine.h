// A line across the path just before the level end: the troop that crosses it tells the player
// controller the squad reached the finish (level-end camera and the finish notification). Its
// detector reports only the first touch, so it fires once per level.
#pragma once
#include <memory>

#include "platform/engine/Behaviour.h"
#include "platform/engine/Cloneable.h"
#include "platform/engine/Event.h"
#include "platform/engine/Ref.h"

namespace Vexa::Game::Components::Detectors {
class PlayerInteractionDetector;
}
namespace Vexa::Game::Components::Weapons {
class WeaponInteraction;
}

namespace Vexa::Game::Components::LevelEnd {

class LevelFinishLine final : public engine::Cloneable<LevelFinishLine, engine::Behaviour> {
public:
    void OnPlayerInteraction(Weapons::WeaponInteraction* troop);
    bool operator==(const LevelFinishLine&) const = default;

    // Editor value; required.
    engine::Ref<Detectors::PlayerInteractionDetector> playerInteractionDetector;

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    engine::ScopedSubscription interactionSubscription;
};

}  // namespace Vexa::Game::Components::LevelEnd
