// Rotation clips on Euler angles in degrees. The plain one blends each angle linearly (350 to 10
// runs back through 180); the fixed one takes the shorter way round and stops at the end angle.
#pragma once
#include "animation/ZelvoTransformUtil.h"
#include "animation/modules/ZelvoValueClip.h"
#include "platform/engine/Transform.h"

namespace Qd::Zelvo::Modules {

class ZelvoClipRotation : public ZelvoClipWithTarget<engine::Transform> {
public:
    ZelvoInterpolation<glm::vec3>& Rotation() { return rotation; }
    ZelvoSpace Space() const { return space; }
    void SetSpace(ZelvoSpace s) { space = s; }

    void Enter() override;
    void OnEvaluate(float time, float clipTime, float normalizedTime, bool isPreviewing) override;

protected:
    using Lerp = glm::vec3 (*)(glm::vec3, glm::vec3, float);
    virtual Lerp AngleLerp() const { return &ZelvoLerpCache::Vector3Lerp; }

    ZelvoSpace space = ZelvoSpace::World;
    ZelvoInterpolation<glm::vec3> rotation;
};

class ZelvoClipRotationInterpolation : public ZelvoClipRotation {
public:
    // Per angle: the turn from start to end brought into (-180, 180], t limited to 0..1.
    static glm::vec3 LerpEulerAngles(glm::vec3 start, glm::vec3 end, float t);
    static constexpr Lerp LerpEulerAnglesFunc = &LerpEulerAngles;

protected:
    Lerp AngleLerp() const override { return LerpEulerAnglesFunc; }
};

}  // namespace Qd::Zelvo::Modules
