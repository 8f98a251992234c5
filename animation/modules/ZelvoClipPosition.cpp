#include "animation/modules/ZelvoClipPosition.h"

namespace Qd::Zelvo::Modules {

void ZelvoClipPosition::SetupPosition() {
    ZelvoSetupFromTargets(
        position, targets, [this](engine::Transform& t) { return ZelvoTransformUtil::GetPosition(&t, space); },
        ZelvoCombine::Sum<glm::vec3>, CurrentPlayDirection());
}

void ZelvoClipPosition::Enter() {
    ZelvoClipWithTarget::Enter();
    if (position.Enabled()) SetupPosition();
}

void ZelvoClipPosition::OnEvaluate(float time, float clipTime, float normalizedTime, bool isPreviewing) {
    ZelvoClipWithTarget::OnEvaluate(time, clipTime, normalizedTime, isPreviewing);
    if (!position.Enabled()) return;
    ZelvoWriteToTargets(position, targets, normalizedTime, [this](engine::Transform& t, const glm::vec3& v) {
        ZelvoTransformUtil::SetPosition(&t, v, space);
    });
}

void ZelvoClipPositionUpdate::OnEvaluate(float time, float clipTime, float normalizedTime, bool isPreviewing) {
    ZelvoClipWithTarget::OnEvaluate(time, clipTime, normalizedTime, isPreviewing);
    if (!position.Enabled()) return;
    SetupPosition();
    ZelvoWriteToTargets(position, targets, normalizedTime, [this](engine::Transform& t, const glm::vec3& v) {
        ZelvoTransformUtil::SetPosition(&t, v, space);
    });
}

}  // namespace Qd::Zelvo::Modules
