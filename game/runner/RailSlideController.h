// A rail-slide zone placed on the track: its extent for the level build, its rail generator,
// the jump target of the slide, and the reaction when the squad enters it.
#pragma once
#include <memory>

#include <glm/vec3.hpp>

#include "platform/engine/Behaviour.h"
#include "platform/engine/Cloneable.h"
#include "platform/engine/Event.h"
#include "platform/engine/Ref.h"

namespace Qd::Zelvo::Runtime {
class ZelvoPlayer;
}

namespace Vexa::Game::Components::Detectors {
class PlayerInteractionDetector;
}

namespace Vexa::Game::Components::RailSlideZones {

class RailGenerator;

class RailSlideController final : public engine::Cloneable<RailSlideController> {
public:
    // Extent, written by the zone's generator.
    void InitializeZone(float _startZ, float _endZ, float lastRailY);
    float StartZ() const { return startZ; }
    float EndZ() const { return endZ; }
    float LastRailEndY() const { return lastRailEndY; }

    // The first rail generator among the zone's children (inactive ones too), cached.
    RailGenerator* GetRailGenerator();
    // Rail 0's world position with forwardOffsetZ added, else the zone's own position.
    glm::vec3 GetFirstRailWorldPosition(float forwardOffsetZ);

    // The squad touched the entry trigger; the zone reacts once.
    void OnPlayerEnter();

    void OnEnable() override;
    void OnDisable() override;

    bool operator==(const RailSlideController&) const = default;

    // Scene values.
    engine::Ref<Qd::Zelvo::Runtime::ZelvoPlayer> fbOnPlayerEnter;
    engine::Ref<Detectors::PlayerInteractionDetector> entryDetector;  // the trigger at the zone's entry
    float startZ = 0.f;
    float endZ = 0.f;
    float lastRailEndY = 0.f;

private:
    engine::Transient<engine::Ref<RailGenerator>> _railGenerator;
    engine::Transient<bool> _entered{false};
    engine::ScopedSubscription _entrySubscription;  // last: the handler uses the members above
};

}  // namespace Vexa::Game::Components::RailSlideZones
