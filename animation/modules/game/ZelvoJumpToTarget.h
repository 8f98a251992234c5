// A jump: each target moves along its ground path while an arc of the given height lifts it,
// zero at both ends of the span and the full height at its middle. Game code finds the clip by
// the name "Jump" and aims the end of its Position interpolation at a button.
#pragma once
#include "animation/modules/ZelvoValueClip.h"
#include "platform/engine/Transform.h"

namespace Vexa::Core::CustomZelvoModules {

using namespace Qd::Zelvo::Runtime;
using Qd::Qd_PlayDirection;

class ZelvoJumpToTarget : public ZelvoClipWithTarget<engine::Transform> {
public:
    // The ground path in world space, and the arc height.
    ZelvoInterpolation<glm::vec3> Position;
    ZelvoInterpolation<float>& Height() { return height; }

    void Enter() override;
    void OnEvaluate(float time, float clipTime, float normalizedTime, bool isPreviewing) override;

private:
    ZelvoInterpolation<float> height;
};

}  // namespace Vexa::Core::CustomZelvoModules
