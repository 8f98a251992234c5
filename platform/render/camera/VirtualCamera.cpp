/*
 * Registers every virtual camera in a process-wide list, picks the live one from it, and works out
 * a camera's view on request. UpdateCameraState places the object by its body, turns it to the
 * look-at target, then records the result in _state with any shake added. Live() only chooses; it
 * does not refresh the view of the camera it returns.
 */
#include "platform/render/camera/VirtualCamera.h"

#include <algorithm>

#include "platform/engine/GameObject.h"
#include "platform/engine/ProcessState.h"
#include "platform/engine/Transform.h"
#include "platform/render/camera/ImpulseListener.h"

namespace engine {
namespace {
std::vector<VirtualCamera*>& Registry() {
    static std::vector<VirtualCamera*>& cameras = engine::ProcessState::Make<std::vector<VirtualCamera*>>();
    return cameras;
}
std::uint64_t s_activations = 0;
}  // namespace

VirtualCamera::VirtualCamera() { Registry().push_back(this); }

VirtualCamera::~VirtualCamera() {
    auto& r = Registry();
    r.erase(std::remove(r.begin(), r.end(), this), r.end());
}

// The counter only grows, so the larger value marks the camera enabled later.
void VirtualCamera::OnEnable() { _activation = ++s_activations; }

FollowBody& VirtualCamera::AddFollowBody() {
    // Dropping the other kind keeps at most one body, which UpdateCameraState relies on when it
    // chooses.
    _pathBody.reset();
    _followBody = std::make_unique<FollowBody>();
    return *_followBody;
}

PathBody& VirtualCamera::AddPathBody() {
    _followBody.reset();
    _pathBody = std::make_unique<PathBody>();
    return *_pathBody;
}

void VirtualCamera::RemoveBody() {
    _followBody.reset();
    _pathBody.reset();
}

std::vector<VirtualCamera*> VirtualCamera::Active() {
    std::vector<VirtualCamera*> out;
    for (VirtualCamera* c : Registry())
        if (IsLive(c) && c->isActiveAndEnabled()) out.push_back(c);
    return out;
}

VirtualCamera* VirtualCamera::Live() {
    VirtualCamera* best = nullptr;
    for (VirtualCamera* c : Registry()) {  // as Active() lists them, without the list
        if (!IsLive(c) || !c->isActiveAndEnabled()) continue;
        // Priorities 10, 10 and 5 with activations 1, 4 and 9 pick the second camera, since
        // activation only counts between equal priorities.
        if (!best || c->_priority > best->_priority ||
            (c->_priority == best->_priority && c->_activation > best->_activation))
            best = c;
    }
    return best;
}

const CameraState& VirtualCamera::UpdateCameraState() {
    Transform* self = transform();
    glm::vec3 position = self->position();
    if (_followBody && _follow) {
        glm::vec3 offset = _followBody->followOffset();
        if (_followBody->bindingMode() == FollowBody::BindingMode::LockToTargetWithWorldUp) {
            const glm::vec3 f = _follow->forward();
            // Only the heading is taken, so a target's pitch does not tilt the offset. A target
            // facing +x gives 90 degrees, which turns (0, 0, -10) into (-10, 0, 0), still behind
            // it.
            const float yaw = std::atan2(f.x, f.z);
            offset = glm::angleAxis(yaw, glm::vec3(0.f, 1.f, 0.f)) * offset;
        }
        position = _follow->position() + offset;
    } else if (_pathBody && _pathBody->path()) {
        position = _pathBody->path()->EvaluatePositionAtUnit(_pathBody->pathPosition(), _pathBody->positionUnits()) +
                   _pathBody->pathOffset();
    }
    // The position must be set before LookAt, which aims from it, and the rotation is read only
    // after the turn.
    self->SetPosition(position);
    if (_lookAt) self->LookAt(_lookAt.get());

    _state.position = position;
    _state.rotation = self->rotation();
    _state.fieldOfView = _fieldOfView;
    // Shake goes into _state and not into the transform; otherwise a camera without a body would
    // start its next update from the shaken position and drift.
    for (ImpulseListener* listener : GetComponents<ImpulseListener>())
        if (listener->isActiveAndEnabled()) _state.position += listener->Displacement();
    return _state;
}

}  // namespace engine
