// A virtual camera: a wanted view (position, rotation, field of view) that the brain on the
// real camera copies or blends to. The live one is the highest priority among those enabled on
// active objects; a tie goes to the one enabled last. Its body places it: none (its own
// transform), a follow body (the follow target plus an offset) or a path body (a position on a
// CameraPath). With a look-at target it turns to face it. Impulse listeners on the same object
// add the current camera shake.
#pragma once
#include <cstdint>
#include <memory>
#include <vector>

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include "platform/engine/Behaviour.h"
#include "platform/engine/Cloneable.h"
#include "platform/engine/Ref.h"
#include "platform/render/camera/CameraPath.h"

namespace engine {

class Transform;

struct CameraState {
    glm::vec3 position{0.f};
    glm::quat rotation{1.f, 0.f, 0.f, 0.f};
    float fieldOfView = 60.f;
};

// Keeps the camera at the follow target plus followOffset; with LockToTargetWithWorldUp the
// offset turns with the target's heading (yaw), in WorldSpace it does not.
class FollowBody {
public:
    enum class BindingMode { LockToTargetWithWorldUp, WorldSpace };
    glm::vec3 followOffset() const { return _offset; }
    void SetFollowOffset(const glm::vec3& offset) { _offset = offset; }
    BindingMode bindingMode() const { return _binding; }
    void SetBindingMode(BindingMode mode) { _binding = mode; }
    bool operator==(const FollowBody&) const = default;

private:
    glm::vec3 _offset{0.f, 0.f, -10.f};
    BindingMode _binding = BindingMode::LockToTargetWithWorldUp;
};

// Keeps the camera on a path at pathPosition (in positionUnits), plus a world offset.
class PathBody {
public:
    CameraPath* path() const { return _path.get(); }
    void SetPath(CameraPath* path) { _path = path; }
    PathPositionUnits positionUnits() const { return _units; }
    void SetPositionUnits(PathPositionUnits units) { _units = units; }
    float pathPosition() const { return _position; }
    void SetPathPosition(float position) { _position = position; }
    glm::vec3 pathOffset() const { return _offset; }
    void SetPathOffset(const glm::vec3& offset) { _offset = offset; }
    bool operator==(const PathBody&) const = default;

private:
    Ref<CameraPath> _path;
    PathPositionUnits _units = PathPositionUnits::PathUnits;
    float _position = 0.f;
    glm::vec3 _offset{0.f};
};

class VirtualCamera : public Cloneable<VirtualCamera, Behaviour> {
public:
    VirtualCamera();
    ~VirtualCamera() override;

    int priority() const { return _priority; }
    void SetPriority(int priority) { _priority = priority; }
    Transform* Follow() const { return _follow.get(); }
    void SetFollow(Transform* target) { _follow = target; }
    Transform* LookAt() const { return _lookAt.get(); }
    void SetLookAt(Transform* target) { _lookAt = target; }
    float fieldOfView() const { return _fieldOfView; }
    void SetFieldOfView(float degrees) { _fieldOfView = degrees; }

    // The body, or null when the camera has another kind (or none). Adding one replaces the old.
    FollowBody* followBody() { return _followBody.get(); }
    PathBody* pathBody() { return _pathBody.get(); }
    FollowBody& AddFollowBody();
    PathBody& AddPathBody();
    void RemoveBody();

    // The view worked out at the last update (the brain updates the cameras it uses).
    const CameraState& state() const { return _state; }
    // Works out the view now and moves this object's transform there (before any shake).
    const CameraState& UpdateCameraState();

    // The camera that would be live now, or null; see the class comment.
    static VirtualCamera* Live();
    static std::vector<VirtualCamera*> Active();

    void OnEnable() override;
    bool operator==(const VirtualCamera&) const = default;

private:
    int _priority = 10;
    Ref<Transform> _follow;
    Ref<Transform> _lookAt;
    float _fieldOfView = 60.f;
    CopiedPtr<FollowBody> _followBody;
    CopiedPtr<PathBody> _pathBody;
    Transient<CameraState> _state;
    std::uint64_t _activation = 0;  // order of the last enabling, for ties
};

}  // namespace engine
