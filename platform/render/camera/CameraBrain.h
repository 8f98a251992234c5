// Put on the real camera (the main one): after LateUpdate each frame it takes the live virtual
// camera's view and moves its own transform and Camera field of view there. When the live
// camera changes it blends from the view it had to the new camera's over the default blend
// (style, time, custom curve); the first camera it sees is taken at once. An outgoing camera
// that stays active keeps moving during the blend; an inactive one, or the middle of an
// interrupted blend, is blended from where it was.
#pragma once
#include <memory>
#include <string>
#include <vector>

#include <glm/glm.hpp>

#include "platform/engine/AnimationCurve.h"
#include "platform/engine/Behaviour.h"
#include "platform/engine/Cloneable.h"
#include "platform/engine/Ref.h"
#include "platform/render/camera/VirtualCamera.h"

namespace engine {

struct CameraBlendDefinition {
    enum class Style { Cut, EaseInOut, EaseIn, EaseOut, HardIn, HardOut, Linear, Custom };
    Style style = Style::EaseInOut;
    float time = 2.f;  // seconds
    // Custom style: the new camera's weight over normalized time 0..1 (linear when empty).
    AnimationCurve customCurve;

    // Weight of the new camera at t (0..1) of the blend: 0 at the start, 1 at the end.
    float Weight(float t) const;
    bool operator==(const CameraBlendDefinition& other) const;
};

class CameraBrain : public Cloneable<CameraBrain, Behaviour> {
public:
    CameraBrain();
    ~CameraBrain() override;

    const CameraBlendDefinition& defaultBlend() const { return _defaultBlend; }
    void SetDefaultBlend(const CameraBlendDefinition& blend) { _defaultBlend = blend; }
    bool ignoreTimeScale() const { return _ignoreTimeScale; }
    void SetIgnoreTimeScale(bool ignore) { _ignoreTimeScale = ignore; }

    VirtualCamera* ActiveVirtualCamera() const { return _live.get(); }
    bool IsBlending() const { return _blending; }
    float blendElapsed() const { return _elapsed; }
    float blendDuration() const { return _duration; }
    // The view written to the camera at the last update.
    const CameraState& output() const { return _output; }

    // One step of dt seconds; the frame loop calls it after LateUpdate.
    void ManualUpdate(float dt);

    bool operator==(const CameraBrain&) const = default;

private:
    static void UpdateAll();
    void Apply(const CameraState& state);

    CameraBlendDefinition _defaultBlend;
    bool _ignoreTimeScale = false;
    Transient<Ref<VirtualCamera>> _live;
    Transient<bool> _started{false};  // a camera was shown once: later changes blend
    Transient<bool> _blending{false};
    Transient<CameraState> _from;               // the view when the blend began
    Transient<Ref<VirtualCamera>> _fromCamera;  // kept up to date while it stays active
    Transient<float> _elapsed{0.f};
    Transient<float> _duration{0.f};
    Transient<CameraState> _output;
};

}  // namespace engine
