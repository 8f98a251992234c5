/*
 * Keeps a list of the existing cameras and converts points between world, viewport and screen
 * space. The way out goes through the view matrix and a Projection snapshot; the way back undoes
 * the same arithmetic with the transform's position and rotation, so a change to one needs the
 * matching change to the other. Screen points pass through viewport space, scaled by one screen
 * size that all cameras share. FindMain fills the note that main() answers from until one of its
 * counts changes.
 */
#include "platform/engine/Camera.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include <glm/gtc/matrix_transform.hpp>

#include "platform/engine/App.h"
#include "platform/engine/Debug.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Transform.h"

namespace engine {
namespace {

// Never freed: cameras may outlive static destruction at process exit.
std::vector<Camera*>& Registry() {
    static auto* registry = new std::vector<Camera*>();
    return *registry;
}

struct ScreenSize {
    int width = 1080;
    int height = 1920;
};

ScreenSize& Size() {
    static ScreenSize size;
    // A static initializer runs once, so a single reset hook is added however often the size is
    // asked for.
    static const bool registered = [] {
        App::AddResetHook([] { size = ScreenSize{}; });
        return true;
    }();
    (void)registered;
    return size;
}

}  // namespace

Camera::Camera() {
    // The index lets the destructor take this camera out without a search.
    _registryIndex = Registry().size();
    Registry().push_back(this);
    ++s_registryChanges;
}

Camera::~Camera() {
    ++s_registryChanges;
    auto& registry = Registry();
    // The last camera moves into the freed place and takes over its index: when A leaves A, B, C,
    // the list becomes C, B. If this camera is itself the last, the two writes change nothing and
    // pop_back removes it.
    Camera* last = registry.back();
    registry[_registryIndex] = last;
    last->_registryIndex = _registryIndex;
    registry.pop_back();
}

std::vector<Camera*> Camera::allCameras() {
    std::vector<Camera*> found;
    for (Camera* c : Registry())
        if (IsLive(c) && c->isActiveAndEnabled()) found.push_back(c);
    // Registry order changes on removal; creation order is the instance id order.
    std::sort(found.begin(), found.end(), [](Camera* a, Camera* b) { return a->GetInstanceID() < b->GetInstanceID(); });
    return found;
}

Camera* Camera::FindMain() {
    // Marked valid with a null camera before the search, so that finding no main camera is also
    // kept as an answer and not searched for again on each call.
    s_main = MainNote{true, TreeChanges(), TagChanges(), s_registryChanges, nullptr};
    for (Camera* c : allCameras())
        if (c->CompareTag("MainCamera")) {
            s_main.main = c;
            break;
        }
    return s_main.main;
}

void Camera::SetScreenSize(int width, int height) {
    // Keeps both sides above zero, since aspect() and ScreenToViewportPoint divide by them.
    if (width <= 0 || height <= 0) return;
    Size() = ScreenSize{width, height};
    NotePlaceChange();
}

void Camera::SetFieldOfView(float degrees) {
    // NaN compares false with both bounds, so the clamp below cannot be relied on to catch it.
    if (std::isnan(degrees)) {
        Debug::LogError("Camera: the field of view is not a number; the old one is kept.", this);
        return;
    }
    // At 0 degrees the tangent of the half angle is zero, and towards 180 it grows without bound;
    // the projection divides by it.
    const float clamped = std::clamp(degrees, 1.f, 179.f);
    if (_fieldOfView == clamped) return;
    _fieldOfView = clamped;
    NotePlaceChange();
}

int Camera::pixelWidth() const { return Size().width; }
int Camera::pixelHeight() const { return Size().height; }
float Camera::aspect() const { return float(pixelWidth()) / float(pixelHeight()); }

glm::mat4 Camera::worldToCameraMatrix() const {
    Transform* t = transform();
    const glm::vec3 position = t->position();
    const glm::quat rotation = t->rotation();
    // Worked out again only for another place (compared bit for bit).
    ViewCache& kept = _view;
    // Comparing bits can only cause extra work: 0 and -0 count as different places and the matrix
    // is built again.
    if (kept.valid && std::memcmp(&kept.position, &position, sizeof position) == 0 &&
        std::memcmp(&kept.rotation, &rotation, sizeof rotation) == 0)
        return kept.matrix;
    // Camera space: +X right, +Y up, +Z forward (no handedness flip: forward is +Z here).
    kept.matrix = glm::mat4_cast(glm::inverse(rotation)) * glm::translate(glm::mat4(1.f), -position);
    kept.position = position;
    kept.rotation = rotation;
    kept.valid = true;
    return kept.matrix;
}

float Camera::TanHalfFieldOfView() const {
    // _tanHalfOf starts at -1, which no clamped field of view equals, so the first call works the
    // tangent out.
    if (_tanHalfOf != _fieldOfView) {
        _tanHalfOf = _fieldOfView;
        _tanHalf = std::tan(glm::radians(_fieldOfView) * 0.5f);
    }
    return _tanHalf;
}

glm::mat4 Camera::projectionMatrix() const {
    // Maps camera space (z forward) to clip space with w = z.
    glm::mat4 m(0.f);
    if (_orthographic) {
        const float h = _orthographicSize, w = h * aspect();
        m[0][0] = 1.f / w;
        m[1][1] = 1.f / h;
        // Maps near to -1 and far to 1; glm takes the column first, so m[3][2] is the depth
        // offset. With near 1 and far 11 the scale is 0.2 and the offset -1.2: z 1 gives -1 and z
        // 11 gives 1.
        m[2][2] = 2.f / (_far - _near);
        m[3][2] = -(_far + _near) / (_far - _near);
        m[3][3] = 1.f;
    } else {
        const float f = 1.f / std::tan(glm::radians(_fieldOfView) * 0.5f);
        m[0][0] = f / aspect();
        m[1][1] = f;
        // Depth reaches -1 at near and 1 at far only after the divide by w. With near 1 and far 3
        // the terms are 2 and -3: z 1 gives -1 / 1, and z 3 gives 3 / 3.
        m[2][2] = (_far + _near) / (_far - _near);
        m[3][2] = -2.f * _far * _near / (_far - _near);
        m[2][3] = 1.f;
    }
    return m;
}

Camera::Projection Camera::projection() const {
    Projection p;
    p.view = worldToCameraMatrix();
    p.orthographic = _orthographic;
    p.orthographicSize = _orthographicSize;
    // An orthographic projection does not read tanHalf, so it keeps its default there.
    if (!_orthographic) p.tanHalf = TanHalfFieldOfView();
    p.aspect = aspect();
    p.width = float(pixelWidth());
    p.height = float(pixelHeight());
    return p;
}

glm::vec3 Camera::WorldToViewportPoint(const glm::vec3& world) const {
    return projection().WorldToViewportPoint(world);
}

glm::vec3 Camera::ViewportToWorldPoint(const glm::vec3& viewport) const {
    const float z = viewport.z;
    glm::vec3 view;
    if (_orthographic) {
        const float h = _orthographicSize, w = h * aspect();
        view = {(viewport.x - 0.5f) * 2.f * w, (viewport.y - 0.5f) * 2.f * h, z};
    } else {
        const float tanHalf = TanHalfFieldOfView();
        // The view widens with distance: at z 10, a 90 degree field (tangent 1) and aspect 0.5,
        // viewport (1, 1) becomes (5, 10, 10).
        view = {(viewport.x - 0.5f) * 2.f * z * tanHalf * aspect(), (viewport.y - 0.5f) * 2.f * z * tanHalf, z};
    }
    // Rotates first and then moves, the reverse of worldToCameraMatrix; neither takes in the
    // transform's scale.
    return transform()->position() + transform()->rotation() * view;
}

glm::vec3 Camera::ScreenToViewportPoint(const glm::vec3& s) const {
    return {s.x / float(pixelWidth()), s.y / float(pixelHeight()), s.z};
}

glm::vec3 Camera::ViewportToScreenPoint(const glm::vec3& v) const {
    return {v.x * float(pixelWidth()), v.y * float(pixelHeight()), v.z};
}

glm::vec3 Camera::WorldToScreenPoint(const glm::vec3& world) const {
    return ViewportToScreenPoint(WorldToViewportPoint(world));
}

glm::vec3 Camera::ScreenToWorldPoint(const glm::vec3& screen) const {
    return ViewportToWorldPoint(ScreenToViewportPoint(screen));
}

Ray Camera::ViewportPointToRay(const glm::vec3& viewport) const {
    Ray ray;
    if (_orthographic) {
        ray.origin = ViewportToWorldPoint(glm::vec3(viewport.x, viewport.y, _near));
        // Orthographic rays are parallel: the viewport point moves the origin and leaves the
        // direction alone.
        ray.direction = transform()->forward();
    } else {
        ray.origin = ViewportToWorldPoint(glm::vec3(viewport.x, viewport.y, _near));
        // The ray starts on the near plane and points away from the camera's position, which needs
        // a near distance above 0 to give a direction.
        ray.direction = glm::normalize(ray.origin - transform()->position());
    }
    return ray;
}

Ray Camera::ScreenPointToRay(const glm::vec3& screen) const {
    return ViewportPointToRay(ScreenToViewportPoint(screen));
}

}  // namespace engine
