// The era portal in a layout: when the squad reaches it the troops jump in and the run ends as
// a win through the portal, which leads to the era-complete screen and the next era.
#pragma once
#include <memory>

#include "core/EventListener.h"
#include "platform/engine/Behaviour.h"
#include "platform/engine/Cloneable.h"
#include "platform/engine/Event.h"
#include "platform/engine/Ref.h"

namespace engine {
class Collider;
class GameObject;
}  // namespace engine
namespace Vexa::Game::Components::Detectors {
class PlayerInteractionDetector;
}
namespace Vexa::Game::Components::Weapons {
class WeaponInteraction;
}
namespace Qd::Zelvo::Runtime {
class ZelvoPlayer;
}

namespace Vexa::Game::Components::Portal {

class PortalController final : public engine::Cloneable<PortalController, engine::Behaviour> {
public:
    // The squad's contact, reported by the interaction detector; weapon is the troop touching it.
    void OnPlayerInteraction(Weapons::WeaponInteraction* weapon);
    void OnPlayerInteractionComplete(Weapons::WeaponInteraction* weapon) { (void)weapon; }
    void HandleOnLevelLoad(const Core::EventPayload* eventData);
    // The level end calls this when the squad runs into a column: the portal can no longer finish.
    void DeactivatePlayerInteractionDetector();
    void ApplyCanvasVisibility();

    // Scene values: the squad's trigger (its object is switched off after use), the entry
    // feedback and the world-space label.
    engine::Ref<Detectors::PlayerInteractionDetector> playerInteractionDetector;
    engine::Ref<Qd::Zelvo::Runtime::ZelvoPlayer> fbPortalInteraction;
    engine::Ref<engine::GameObject> canvasGO;

    bool operator==(const PortalController&) const = default;

protected:
    void OnEnable() override;
    void OnDisable() override;
    // In a giant hunt a giant entering the portal's trigger stops taking hits, and a live one
    // ends the hunt as a loss.
    void OnTriggerEnter(engine::Collider* other) override;

private:
    engine::Transient<Core::EventListener> levelLoadListener;
    // Last: the handlers use the members above.
    engine::ScopedSubscription interactionHook, interactionCompleteHook, levelLoadListening;
};

}  // namespace Vexa::Game::Components::Portal
