// Shakes each target through shakeCount random points around its entry position and back: the
// path visits start, the random points, then start again, at equal shares of the eased time.
#pragma once
#include <optional>
#include <vector>
#include "animation/ZelvoTransformUtil.h"
#include "animation/modules/ZelvoValueClip.h"
#include "core/shared/EaseData.h"
#include "platform/engine/Transform.h"

namespace Qd::Zelvo::Modules {

struct ShakeTargetData {
    std::vector<glm::vec3> Waypoints;
};

class ZelvoClipShakePosition : public ZelvoClipWithTarget<engine::Transform> {
public:
    ZelvoSpace Space() const { return space; }
    void SetSpace(ZelvoSpace s) { space = s; }
    glm::vec3 ShakeMin() const { return shakeMin; }
    void SetShakeMin(glm::vec3 v) { shakeMin = v; }
    glm::vec3 ShakeMax() const { return shakeMax; }
    void SetShakeMax(glm::vec3 v) { shakeMax = v; }
    int ShakeCount() const { return shakeCount; }
    // Below 1 is stored as 1.
    void SetShakeCount(int count) { shakeCount = count < 1 ? 1 : count; }
    const std::optional<EaseData>& Ease() const { return ease; }
    void SetEase(std::optional<EaseData> e) { ease = std::move(e); }
    const std::vector<ShakeTargetData>& ShakeTargetDataList() const { return shakeTargetDataList; }

    void Enter() override;
    void OnEvaluate(float time, float clipTime, float normalizedTime, bool isPreviewing) override;
    // Builds one waypoint record per target (empty for a missing target).
    void SetupShakeData();

private:
    ZelvoSpace space = ZelvoSpace::World;
    glm::vec3 shakeMin{-1, -1, -1};
    glm::vec3 shakeMax{1, 1, 1};
    int shakeCount = 5;
    std::optional<EaseData> ease = EaseData::GetDefault();
    std::vector<ShakeTargetData> shakeTargetDataList;
};

}  // namespace Qd::Zelvo::Modules
