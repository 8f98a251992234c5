/*
 * Enter reads each target's Euler angles, wraps them and sets the interpolation up with them;
 * OnEvaluate writes the blended angles back in the same space. The blend function comes from the
 * virtual AngleLerp, so the shorter-way variant changes the blend alone and shares the rest.
 */
#include "animation/modules/ZelvoClipRotation.h"

#include <algorithm>
#include <cmath>

namespace Qd::Zelvo::Modules {

namespace {

// fmod keeps the sign of its argument: -30 stays -30 and is raised to 330, while 750 gives 30.
float Wrap360(float degrees) {
    const float wrapped = std::fmod(degrees, 360.f);
    return wrapped < 0 ? wrapped + 360.f : wrapped;
}

}  // namespace

void ZelvoClipRotation::Enter() {
    ZelvoClipWithTarget::Enter();
    if (!rotation.Enabled()) return;
    ZelvoSetupFromTargets(
        rotation, targets,
        [this](engine::Transform& t) {
            const glm::vec3 e = ZelvoTransformUtil::GetRotationEuler(&t, space);
            // Makes equal turns start from equal numbers: -10 and 350 both come in as 350.
            return glm::vec3(Wrap360(e.x), Wrap360(e.y), Wrap360(e.z));
        },
        ZelvoCombine::Sum<glm::vec3>, CurrentPlayDirection());
}

void ZelvoClipRotation::OnEvaluate(float time, float clipTime, float normalizedTime, bool isPreviewing) {
    ZelvoClipWithTarget::OnEvaluate(time, clipTime, normalizedTime, isPreviewing);
    if (!rotation.Enabled()) return;
    ZelvoWriteToTargets(
        rotation, targets, normalizedTime,
        [this](engine::Transform& t, const glm::vec3& v) { ZelvoTransformUtil::SetRotationEuler(&t, v, space); },
        AngleLerp());
}

glm::vec3 ZelvoClipRotationInterpolation::LerpEulerAngles(glm::vec3 start, glm::vec3 end, float t) {
    const float u = std::clamp(t, 0.f, 1.f);
    glm::vec3 result;
    for (int c = 0; c < 3; ++c) {
        const float delta = end[c] - start[c];
        // From 350 to 10 delta is -340, the floor term adds 360 and d is 20, so halfway gives 360.
        // From 10 to 350 d is 340, which becomes -20 and ends at -10, the same direction as 350.
        // The result can therefore lie outside 0 to 360.
        float d = std::clamp(delta - std::floor(delta / 360.f) * 360.f, 0.f, 360.f);
        if (d > 180.f) d -= 360.f;
        result[c] = start[c] + u * d;
    }
    return result;
}

}  // namespace Qd::Zelvo::Modules
