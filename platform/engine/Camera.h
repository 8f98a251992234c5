// A camera as data: where it looks from (its transform), its projection, and the conversions
// between world, screen (pixels, y up) and viewport (0..1) space. Headless nothing is drawn;
// the virtual-camera brain moves the main camera's transform and field of view.
// The screen size comes from Screen, which keeps Camera::SetScreenSize in step.
#pragma once
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <vector>

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include "platform/engine/Behaviour.h"
#include "platform/engine/Cloneable.h"
#include "platform/engine/TreeChanges.h"

namespace engine {

struct Ray {
    glm::vec3 origin{0.f};
    glm::vec3 direction{0.f, 0.f, 1.f};  // unit length
    glm::vec3 GetPoint(float distance) const { return origin + direction * distance; }
};

class Camera;
namespace detail {
// The main camera as last found, and the counts it was found at.
struct MainCameraNote {
    bool valid = false;
    std::uint64_t tree = 0, tags = 0, cameras = 0;
    Camera* main = nullptr;
};
}  // namespace detail

class Camera : public Cloneable<Camera, Behaviour> {
public:
    Camera();
    ~Camera() override;

    // The first enabled camera on an active object tagged "MainCamera", in creation order.
    // Kept until a camera is made or freed, an object's activity, parts or tag change; asked
    // many times a frame, so the kept answer is read here without a call.
    [[gnu::always_inline]] static Camera* main() {
        const MainNote& kept = s_main;
        if (kept.valid && kept.tree == TreeChanges() && kept.tags == TagChanges() && kept.cameras == s_registryChanges)
            return kept.main;
        return FindMain();
    }
    static std::vector<Camera*> allCameras();  // enabled ones on active objects

    float fieldOfView() const { return _fieldOfView; }  // vertical, degrees
    void SetFieldOfView(float degrees);                 // clamped to [1, 179]; NaN refused
    bool orthographic() const { return _orthographic; }
    void SetOrthographic(bool value) {
        if (_orthographic == value) return;
        _orthographic = value;
        NotePlaceChange();
    }
    float orthographicSize() const { return _orthographicSize; }  // half the view height
    void SetOrthographicSize(float size) {
        if (_orthographicSize == size) return;
        _orthographicSize = size;
        NotePlaceChange();
    }
    float nearClipPlane() const { return _near; }
    void SetNearClipPlane(float d) {
        if (_near == d) return;
        _near = d;
        NotePlaceChange();
    }
    float farClipPlane() const { return _far; }
    void SetFarClipPlane(float d) {
        if (_far == d) return;
        _far = d;
        NotePlaceChange();
    }
    glm::vec4 backgroundColor() const { return _backgroundColor; }
    void SetBackgroundColor(const glm::vec4& c) { _backgroundColor = c; }
    float depth() const { return _depth; }
    void SetDepth(float d) {
        if (_depth == d) return;
        _depth = d;
        NotePlaceChange();
    }

    int pixelWidth() const;
    int pixelHeight() const;
    float aspect() const;

    glm::mat4 worldToCameraMatrix() const;  // view space looks down +Z
    glm::mat4 projectionMatrix() const;

    // The camera's mapping of world points as it stands now, for many points at once: the same
    // results as WorldToViewportPoint and WorldToScreenPoint while the camera stays.
    struct Projection {
        glm::mat4 view{1.f};
        bool orthographic = false;
        float orthographicSize = 5.f, tanHalf = 1.f, aspect = 1.f, width = 1.f, height = 1.f;
        // Inline: callers project many points in a row.
        glm::vec3 WorldToViewportPoint(const glm::vec3& world) const {
            const glm::vec3 v = glm::vec3(view * glm::vec4(world, 1.f));
            if (orthographic) {
                const float h = orthographicSize, w = h * aspect;
                return {v.x / w * 0.5f + 0.5f, v.y / h * 0.5f + 0.5f, v.z};
            }
            const float z = v.z;
            // Points behind the camera mirror, as the engine's do; callers check z.
            const float d = std::abs(z) < 1e-6f ? 1e-6f : z;
            return {v.x / (d * tanHalf * aspect) * 0.5f + 0.5f, v.y / (d * tanHalf) * 0.5f + 0.5f, z};
        }
        glm::vec3 WorldToScreenPoint(const glm::vec3& world) const {
            const glm::vec3 v = WorldToViewportPoint(world);
            return {v.x * width, v.y * height, v.z};
        }
    };
    Projection projection() const;

    // Screen points: x, y in pixels; z is the distance in front of the camera along its forward.
    glm::vec3 WorldToScreenPoint(const glm::vec3& world) const;
    glm::vec3 ScreenToWorldPoint(const glm::vec3& screen) const;
    glm::vec3 WorldToViewportPoint(const glm::vec3& world) const;
    glm::vec3 ViewportToWorldPoint(const glm::vec3& viewport) const;
    glm::vec3 ScreenToViewportPoint(const glm::vec3& screen) const;
    glm::vec3 ViewportToScreenPoint(const glm::vec3& viewport) const;
    Ray ScreenPointToRay(const glm::vec3& screen) const;
    Ray ViewportPointToRay(const glm::vec3& viewport) const;

    static void SetScreenSize(int width, int height);

    bool operator==(const Camera&) const = default;

private:
    using MainNote = detail::MainCameraNote;
    static inline MainNote s_main;
    static inline std::uint64_t s_registryChanges = 0;  // made or freed cameras
    static Camera* FindMain();

    float _fieldOfView = 60.f;
    bool _orthographic = false;
    float _orthographicSize = 5.f;
    float _near = 0.3f;
    float _far = 1000.f;
    glm::vec4 _backgroundColor{0.19f, 0.30f, 0.47f, 1.f};
    float _depth = 0.f;
    Transient<std::size_t> _registryIndex{0};
    // The view matrix for the place it was last worked out at, and the tangent of half the field
    // of view for the field it was worked out for.
    struct ViewCache {
        bool valid = false;
        glm::vec3 position{0.f};
        glm::quat rotation{1.f, 0.f, 0.f, 0.f};
        glm::mat4 matrix{1.f};
        ViewCache() = default;
        ViewCache(const ViewCache&) {}
        ViewCache& operator=(const ViewCache&) {
            valid = false;
            return *this;
        }
        bool operator==(const ViewCache&) const { return true; }
    };
    mutable ViewCache _view;
    mutable Transient<float> _tanHalfOf{-1.f};
    mutable Transient<float> _tanHalf{0.f};
    float TanHalfFieldOfView() const;
};

}  // namespace engine
