/*
 * Copies a level object's references into its clone, registering each for later re-pointing by
 * Resolve.
 */
#include "game/track/ClonedRefs.h"

#include "animation/ZelvoPlayer.h"

namespace Vexa::Game::Components::Track {

void ClonedRefs::TrackRunnerObject(const RunnerObject& _original, RunnerObject& _copy) {
    const engine::Transform* root = _original.transform();
    Track(root, _original.container, _copy.container);
    Track(root, _original.modelContainer, _copy.modelContainer);
    Track(root, _original.fbIdle, _copy.fbIdle);
    Track(root, _original.fbGetDamage, _copy.fbGetDamage);
    // Assigned directly, without Track, so Resolve leaves it as it is.
    _copy.levelObjectPrefab = _original.levelObjectPrefab;
}

}  // namespace Vexa::Game::Components::Track
