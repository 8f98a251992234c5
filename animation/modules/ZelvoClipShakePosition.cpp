/*
 * Enter draws a path of waypoints for each target, and OnEvaluate turns the eased progress into a
 * place on that path and moves the target there. The path list runs parallel to the target list by
 * index. Bounds or count changed after Enter take effect at the next SetupShakeData, which draws
 * new paths.
 */
#include "animation/modules/ZelvoClipShakePosition.h"

#include <algorithm>
#include <cmath>

#include "animation/ZelvoRandom.h"

namespace Qd::Zelvo::Modules {

namespace {

// Accepts the bounds in either order, so a shakeMin above shakeMax still draws between the two.
float Draw(float a, float b) {
    engine::RandomStream& random = Zelvo::Runtime::ZelvoRandom::Stream();
    return a <= b ? random.Range(a, b) : random.Range(b, a);
}

}  // namespace

void ZelvoClipShakePosition::Enter() {
    ZelvoClipWithTarget::Enter();
    SetupShakeData();
}

void ZelvoClipShakePosition::SetupShakeData() {
    shakeTargetDataList.clear();
    for (const auto& ref : targets.GetTargets()) {
        ShakeTargetData data;
        if (engine::Transform* t = ref.get()) {
            const glm::vec3 start = ZelvoTransformUtil::GetPosition(t, space);
            data.Waypoints.push_back(start);
            for (int i = 0; i < shakeCount; ++i) {
                const float x = Draw(shakeMin.x, shakeMax.x);
                const float y = Draw(shakeMin.y, shakeMax.y);
                const float z = Draw(shakeMin.z, shakeMax.z);
                data.Waypoints.push_back(start + glm::vec3(x, y, z));
            }
            // Ending on start puts the target back at its entry position when the path is done.
            data.Waypoints.push_back(start);
        }
        // Pushed for a missing target too, to keep the indexes in step with the targets.
        shakeTargetDataList.push_back(std::move(data));
    }
}

void ZelvoClipShakePosition::OnEvaluate(float time, float clipTime, float normalizedTime, bool isPreviewing) {
    ZelvoClipWithTarget::OnEvaluate(time, clipTime, normalizedTime, isPreviewing);
    if (shakeTargetDataList.empty()) return;
    float t = std::clamp(normalizedTime, 0.f, 1.f);
    if (ease) t = ease->Evaluate(t);
    const auto& list = targets.GetTargets();
    // Both sizes limit the loop, in case the target list has changed since the setup.
    for (std::size_t i = 0; i < list.size() && i < shakeTargetDataList.size(); ++i) {
        engine::Transform* target = list[i].get();
        const auto& wp = shakeTargetDataList[i].Waypoints;
        if (!target || wp.size() < 2) continue;
        const int n = static_cast<int>(wp.size());
        // The default count of 5 gives 7 waypoints and 6 segments. At t = 0.25, b is 1.5, so k is
        // 1 and u is 0.5: halfway from point 1 to point 2. At t = 1, k is held at 5 and u is 1,
        // which gives the last point without reading past it. The limits also hold an eased t
        // outside 0 to 1 at an end of the path.
        const float b = t * static_cast<float>(n - 1);
        const int k = std::clamp(static_cast<int>(std::floor(b)), 0, n - 2);
        const float u = std::clamp(b - static_cast<float>(k), 0.f, 1.f);
        ZelvoTransformUtil::SetPosition(target, wp[k] + u * (wp[k + 1] - wp[k]), space);
    }
}

}  // namespace Qd::Zelvo::Modules
