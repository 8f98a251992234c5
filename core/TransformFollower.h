// Copies another object's position, rotation and scale (each with an offset) in the phase its
// update type names: each frame, after all per-frame updates, or in each fixed step.
#pragma once
#include <glm/vec3.hpp>

#include "platform/engine/Behaviour.h"
#include "platform/engine/Ref.h"
#include "platform/engine/Transform.h"

namespace Vexa::Core::Utilities {

class TransformFollower final : public engine::Behaviour {
public:
    enum class eUpdateType { PerFrame = 0, AfterFrame = 1, FixedStep = 2 };

    bool followPosition = true;
    glm::vec3 offsetPos{0.f};  // in the target's frame
    bool followRotation = true;
    glm::vec3 offsetRot{0.f};  // Euler degrees, in the target's frame
    bool followScale = true;
    float offsetScale = 0.f;  // factor on the target's scale; the scene sets it
    eUpdateType updateType = eUpdateType::AfterFrame;
    engine::Ref<engine::Transform> target;

    void Update() override;
    void LateUpdate() override;
    void FixedUpdate() override;

private:
    void Follow(eUpdateType phase);
};

}  // namespace Vexa::Core::Utilities
