// Animates the local scale of each target.
#pragma once
#include "animation/modules/ZelvoValueClip.h"
#include "platform/engine/Transform.h"

namespace Qd::Zelvo::Modules {

// Enter sets the interpolation up from the targets' local scales and OnEvaluate writes the blended
// scale back, so Enter has to run first. There is no space setting, since both the read and the
// write are local.
class ZelvoClipScale : public ZelvoClipWithTarget<engine::Transform> {
public:
    // Returned by reference, so SetZelvoFromTo and SetZelvoFromCurrent can fill it in and enable
    // it in place.
    ZelvoInterpolation<glm::vec3>& Scale() { return scale; }

    void Enter() override {
        ZelvoClipWithTarget::Enter();
        if (scale.Enabled())
            ZelvoSetupFromTargets(
                scale, targets, [](engine::Transform& t) { return t.localScale(); }, ZelvoCombine::Sum<glm::vec3>,
                CurrentPlayDirection());
    }
    // The base step runs even while scale is disabled.
    void OnEvaluate(float time, float clipTime, float normalizedTime, bool isPreviewing) override {
        ZelvoClipWithTarget::OnEvaluate(time, clipTime, normalizedTime, isPreviewing);
        if (scale.Enabled())
            ZelvoWriteToTargets(scale, targets, normalizedTime,
                                [](engine::Transform& t, const glm::vec3& v) { t.SetLocalScale(v); });
    }

private:
    ZelvoInterpolation<glm::vec3> scale;
};

}  // namespace Qd::Zelvo::Modules
