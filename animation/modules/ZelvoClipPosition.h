// Position clips: move each target transform between two positions in a space. The tracking
// variant sets its interpolation up again at every evaluation, so it follows a moving end point.
#pragma once
#include <memory>
#include "animation/ZelvoTransformUtil.h"
#include "animation/modules/ZelvoValueClip.h"
#include "platform/engine/Transform.h"

namespace Qd::Zelvo::Modules {

class ZelvoClipPosition : public ZelvoClipWithTarget<engine::Transform> {
public:
    ZelvoInterpolation<glm::vec3>& Position() { return position; }
    void SetPosition(ZelvoInterpolation<glm::vec3> value) { position = std::move(value); }
    ZelvoSpace Space() const { return space; }
    void SetSpace(ZelvoSpace s) { space = s; }

    void Enter() override;
    void OnEvaluate(float time, float clipTime, float normalizedTime, bool isPreviewing) override;
    // A copy of the settings, targets and values; none for a clip with actions.
    std::shared_ptr<Clipweave::Runtime::Qd_ClipBase> Clone() const override;
    bool SameClipValues(const ZelvoClip& other) const override;

protected:
    void SetupPosition();
    bool CopyPositionTo(ZelvoClipPosition& copy) const;

    ZelvoSpace space = ZelvoSpace::World;
    ZelvoInterpolation<glm::vec3> position;
};

class ZelvoClipPositionUpdate : public ZelvoClipPosition {
public:
    void OnEvaluate(float time, float clipTime, float normalizedTime, bool isPreviewing) override;
    std::shared_ptr<Clipweave::Runtime::Qd_ClipBase> Clone() const override;
};

}  // namespace Qd::Zelvo::Modules
