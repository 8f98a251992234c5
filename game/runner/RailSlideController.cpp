/*
 * Links a zone's entry trigger to its one-time reaction: enabling subscribes to the detector, and
 * the first touch records the zone on the runner path, turns the trigger off, plays the feedback
 * and has the rails sized. The zone also looks up its rail generator on demand to give the slide a
 * starting position.
 */
#include "game/runner/RailSlideController.h"
#include "game/combat/InteractionDetector.h"
#include "game/combat/WeaponInteraction.h"

#include "animation/ZelvoPlayer.h"
#include "game/level/RunnerPathController.h"
#include "game/runner/RailGenerator.h"
#include "game/track/StickGrowthArea.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Transform.h"

namespace Vexa::Game::Components::RailSlideZones {

void RailSlideController::InitializeZone(float _startZ, float _endZ, float lastRailY) {
    startZ = _startZ;
    endZ = _endZ;
    lastRailEndY = lastRailY;
}

RailGenerator* RailSlideController::GetRailGenerator() {
    // An unsuccessful search is repeated on the next call, so a generator added later is still
    // found.
    if (!_railGenerator) _railGenerator = GetComponentInChildren<RailGenerator>(true);
    return _railGenerator.get();
}

glm::vec3 RailSlideController::GetFirstRailWorldPosition(float forwardOffsetZ) {
    RailGenerator* generator = GetRailGenerator();
    // A positive count alone does not prove that rail 0 has a transform. The fallback position
    // leaves the forward offset out.
    if (generator != nullptr && generator->RailCount() > 0 && generator->GetRailTransform(0) != nullptr) {
        glm::vec3 position = generator->GetRailWorldStartPosition(0);
        position.z += forwardOffsetZ;
        return position;
    }
    return transform()->position();
}

// The entry trigger is the squad's interaction detector.
void RailSlideController::OnEnable() {
    if (Detectors::PlayerInteractionDetector* entry = entryDetector.get())
        _entrySubscription =
            entry->ActionOnInteraction.SubscribeScoped([this](Weapons::WeaponInteraction*) { OnPlayerEnter(); });
}

void RailSlideController::OnDisable() { _entrySubscription.Reset(); }

void RailSlideController::OnPlayerEnter() {
    if (_entered) return;
    // Set before the calls below so that a repeated touch during them returns early. Disabling and
    // enabling the zone does not reset it.
    _entered = true;
    if (auto* path = RunnerPath::RunnerPathController::Instance())
        path->lastEnteredRailSlideCutPlaneSource = transform();
    if (Detectors::PlayerInteractionDetector* entry = entryDetector.get()) entry->ToggleActivation(false);
    if (fbOnPlayerEnter) fbOnPlayerEnter->PlayAnimation();
    // The stick-growth area inside the zone sizes the rails from the Water balance.
    if (auto* growth = GetComponentInChildren<Sticks::StickGrowthArea>(true))
        growth->TryUpdateCurrentRailZoneFromWater();
}

}  // namespace Vexa::Game::Components::RailSlideZones
