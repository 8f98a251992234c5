/*
 * Enter records a start and an end per target, for the ground path and for the arc height;
 * OnEvaluate blends both at the same progress and writes path plus lift. Enter has to run first,
 * since the blends use what it set up.
 */
#include "animation/modules/game/ZelvoJumpToTarget.h"

#include <numbers>

namespace Vexa::Core::CustomZelvoModules {

namespace {
// A "by" end is the one value itself: the jump always lands on the authored end.
template <typename V>
V Second(V, V b) {
    return b;
}
}  // namespace

void ZelvoJumpToTarget::Enter() {
    ZelvoClipWithTarget::Enter();
    const auto& list = targets.GetTargets();
    // A null target reads as zero instead of being left out, which keeps these indexes equal to
    // those in OnEvaluate.
    Position.Setup(
        list.size(), [&](std::size_t i) { return list[i] ? list[i]->position() : glm::vec3(0); }, Second<glm::vec3>,
        CurrentPlayDirection());
    height.Setup(
        list.size(), [&](std::size_t i) { return list[i] ? list[i]->position().y : 0.f; }, Second<float>,
        CurrentPlayDirection());
}

void ZelvoJumpToTarget::OnEvaluate(float time, float clipTime, float normalizedTime, bool isPreviewing) {
    ZelvoClipWithTarget::OnEvaluate(time, clipTime, normalizedTime, isPreviewing);
    // 0 at progress 0, 1 at 0.5 and about 0 at 1.
    const float arc = std::sin(normalizedTime * std::numbers::pi_v<float>);
    const auto& list = targets.GetTargets();
    for (std::size_t i = 0; i < list.size(); ++i) {
        engine::Transform* t = list[i].get();
        if (!t) continue;
        const glm::vec3 p = Position.Interpolate(normalizedTime, i, &ZelvoLerpCache::Vector3Lerp);
        const float h = height.Interpolate(normalizedTime, i, &ZelvoLerpCache::FloatLerp);
        t->SetPosition(p + glm::vec3(0, 1, 0) * (arc * h));
    }
}

}  // namespace Vexa::Core::CustomZelvoModules
