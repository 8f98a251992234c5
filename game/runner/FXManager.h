// Switches the row of wind effects on by speed: effect i is on from windSpeedThresholds[i]. The
// rail slide feeds it the slide speed each frame and turns all wind off on the road.
#pragma once
#include <memory>
#include <span>
#include <vector>

#include "core/SingletonManager.h"
#include "platform/engine/Cloneable.h"
#include "platform/engine/Ref.h"

namespace engine {
class GameObject;
}

namespace Vexa::Game::Managers {

class FXManager final : public engine::Cloneable<FXManager, Core::Managers::SingletonManager<FXManager>> {
public:
    void UpdateWindBySpeed(float speed);
    int ResolveEnabledWindCount(float speed) const;
    // The rule behind it: the highest i + 1 whose threshold the speed reaches (not the number
    // of thresholds reached); with no thresholds every effect is on above speed 0.
    static int ResolveEnabledWindCount(float speed, int windCount, std::span<const float> thresholds);

    bool operator==(const FXManager&) const = default;

    // Scene values, in order of increasing speed.
    std::vector<engine::Ref<engine::GameObject>> windPS;
    std::vector<float> windSpeedThresholds;
};

}  // namespace Vexa::Game::Managers
