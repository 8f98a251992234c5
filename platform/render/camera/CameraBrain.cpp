/*
 * Keeps a process-wide list of brains and steps each active one after LateUpdate through a hook
 * that the first constructor adds. A step asks VirtualCamera::Live() for the camera to show,
 * decides whether its change starts a blend, has that camera work out its view, and hands the
 * plain or mixed view to Apply. Apply also stores the view in _output, which is where the next
 * blend starts from, so a view written to the transform by another route would not be blended
 * from.
 */
#include "platform/render/camera/CameraBrain.h"

#include <algorithm>

#include "platform/engine/App.h"
#include "platform/engine/Camera.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/ProcessState.h"
#include "platform/engine/Time.h"
#include "platform/engine/Transform.h"

namespace engine {
namespace {
std::vector<CameraBrain*>& Registry() {
    static std::vector<CameraBrain*>& brains = engine::ProcessState::Make<std::vector<CameraBrain*>>();
    return brains;
}
}  // namespace

float CameraBlendDefinition::Weight(float t) const {
    t = std::clamp(t, 0.f, 1.f);
    switch (style) {
        case Style::Cut: return 1.f;
        case Style::Linear: return t;
        // Smoothstep, flat at both ends: t = 0.25 gives 0.0625 * 2.5 = 0.156, where EaseIn gives
        // 0.0625 and EaseOut 0.4375.
        case Style::EaseInOut: return t * t * (3.f - 2.f * t);
        case Style::EaseIn: return t * t;
        case Style::EaseOut: return 1.f - (1.f - t) * (1.f - t);
        case Style::HardIn: return t * t * t;
        case Style::HardOut: return 1.f - (1.f - t) * (1.f - t) * (1.f - t);
        case Style::Custom: return customCurve.length() == 0 ? t : customCurve.Evaluate(t);
    }
    return t;
}

bool CameraBlendDefinition::operator==(const CameraBlendDefinition& other) const {
    // Equal lengths are settled first, so the loop can index both curves with one counter.
    if (style != other.style || time != other.time || customCurve.length() != other.customCurve.length()) return false;
    for (int i = 0; i < customCurve.length(); ++i) {
        const Keyframe& a = customCurve.keys()[static_cast<std::size_t>(i)];
        const Keyframe& b = other.customCurve.keys()[static_cast<std::size_t>(i)];
        if (a.time != b.time || a.value != b.value || a.inTangent != b.inTangent || a.outTangent != b.outTangent)
            return false;
    }
    return true;
}

CameraBrain::CameraBrain() {
    // After LateUpdate, so the targets the cameras follow have moved for this frame.
    static const bool hooked = [] {
        App::AddHook(ePhase::LateUpdate, [] { UpdateAll(); });
        return true;
    }();
    (void)hooked;
    Registry().push_back(this);
}

CameraBrain::~CameraBrain() {
    auto& r = Registry();
    r.erase(std::remove(r.begin(), r.end(), this), r.end());
}

void CameraBrain::UpdateAll() {
    // The snapshot takes the room of the last frame's (a call made meanwhile makes its own).
    static auto* room = new std::vector<Ref<CameraBrain>>();
    std::vector<Ref<CameraBrain>> snapshot;
    snapshot.swap(*room);
    // Iterating over a copy keeps the loop valid when an update creates or destroys a brain and so
    // changes the registry.
    snapshot.assign(Registry().begin(), Registry().end());
    for (const auto& ref : snapshot)
        if (CameraBrain* b = ref.get(); b && b->isActiveAndEnabled())
            b->ManualUpdate(b->_ignoreTimeScale ? Time::unscaledDeltaTime() : Time::deltaTime());
    snapshot.clear();
    room->swap(snapshot);
}

void CameraBrain::ManualUpdate(float dt) {
    if (_blending) _elapsed += dt;

    VirtualCamera* live = VirtualCamera::Live();
    if (!live) {
        // _started stays true here, so a camera that turns up later blends in from the last output
        // instead of cutting.
        _live.reset();
        _blending = false;
        return;  // nothing to show: the camera stays where it is
    }
    if (live != _live.get()) {
        const bool first = !_started;
        if (first || _defaultBlend.style == CameraBlendDefinition::Style::Cut || _defaultBlend.time <= 0.f) {
            _blending = false;
        } else {
            _from = _output;  // what the camera showed, even in the middle of a blend
            // _blending still tells of the old blend here, so it must be read before the next line
            // sets it. Switching halfway through a blend gives null, and _from stays frozen at the
            // mixed view.
            _fromCamera = _blending ? nullptr : _live.get();
            _blending = true;
            _elapsed = 0.f;
            _duration = _defaultBlend.time;
        }
        _live = live;
    }
    _started = true;

    const CameraState to = live->UpdateCameraState();
    // A blend only starts with a duration above 0, so the division below is defined. The duration
    // is the one stored at the start, while the style is read from _defaultBlend on each step.
    if (_blending && _elapsed >= _duration) _blending = false;
    if (!_blending) {
        Apply(to);
        return;
    }
    if (VirtualCamera* from = _fromCamera.get(); from && from->isActiveAndEnabled()) _from = from->UpdateCameraState();
    const float w = _defaultBlend.Weight(_elapsed / _duration);
    CameraState mixed;
    mixed.position = glm::mix(_from.position, to.position, w);
    mixed.rotation = glm::slerp(_from.rotation, to.rotation, w);
    mixed.fieldOfView = _from.fieldOfView + (to.fieldOfView - _from.fieldOfView) * w;
    Apply(mixed);
}

void CameraBrain::Apply(const CameraState& state) {
    _output = state;
    transform()->SetPosition(state.position);
    transform()->SetRotation(state.rotation);
    if (Camera* camera = GetComponent<Camera>()) camera->SetFieldOfView(state.fieldOfView);
}

}  // namespace engine
