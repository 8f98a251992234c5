#include "game/runner/RailSlideController.h"

#include "animation/ZelvoPlayer.h"
#include "game/level/RunnerPathController.h"
#include "game/runner/RailGenerator.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Transform.h"

namespace Vexa::Game::Components::RailSlideZones {

void RailSlideController::InitializeZone(float _startZ, float _endZ, float lastRailY) {
    startZ = _startZ;
    endZ = _endZ;
    lastRailEndY = lastRailY;
}

RailGenerator* RailSlideController::GetRailGenerator() {
    if (!_railGenerator) _railGenerator = GetComponentInChildren<RailGenerator>(true);
    return _railGenerator.get();
}

glm::vec3 RailSlideController::GetFirstRailWorldPosition(float forwardOffsetZ) {
    RailGenerator* generator = GetRailGenerator();
    if (generator != nullptr && generator->RailCount() > 0 && generator->GetRailTransform(0) != nullptr) {
        glm::vec3 position = generator->GetRailWorldStartPosition(0);
        position.z += forwardOffsetZ;
        return position;
    }
    return transform()->position();
}

// The entry trigger (the squad's interaction detector) and the stick-growth area that sizes
// the zone from the Water balance hook in here once those components are in the game.
void RailSlideController::OnPlayerEnter() {
    if (_entered) return;
    _entered = true;
    if (auto* path = RunnerPath::RunnerPathController::Instance()) path->lastEnteredRailSlideCutPlaneSource = transform();
    if (fbOnPlayerEnter) fbOnPlayerEnter->PlayAnimation();
}

std::unique_ptr<engine::Component> RailSlideController::Clone() const {
    auto copy = std::make_unique<RailSlideController>();
    copy->fbOnPlayerEnter = fbOnPlayerEnter;
    copy->startZ = startZ;
    copy->endZ = endZ;
    copy->lastRailEndY = lastRailEndY;
    return copy;
}

}  // namespace Vexa::Game::Components::RailSlideZones
