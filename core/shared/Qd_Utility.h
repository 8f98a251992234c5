// The library's static toolbox: a compact number formatter, picking on planes and under the
// pointer, screen anchors, point patterns, noise, child helpers, delayed calls and labels.
#pragma once
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include <glm/glm.hpp>

#include "core/shared/Qd_SharedEnums.h"
#include "platform/engine/GameObject.h"

namespace engine {
class Camera;
class Object;
class Transform;
}  // namespace engine

namespace Qd {

class Qd_Utility {
public:
    // Divides by 1000 per suffix, truncating to one decimal; below 1000 (and negatives) as they are.
    static std::string FormatNumberWithSuffix(std::int64_t t);

    // Where the camera's ray through the screen point meets the plane; the ray's origin when parallel.
    static glm::vec3 GetMouseWorldPositionOnPlane(const glm::vec3& screenPosition, const engine::Camera* camera,
                                                  const glm::vec3& normal, const glm::vec3& planePos);
    static glm::vec3 GetWorldPositionOnPlaneForward(const glm::vec3& screenPosition, const engine::Camera* camera);
    static glm::vec3 GetWorldPositionOnPlaneDown(const glm::vec3& screenPosition, const engine::Camera* camera);

    // The first T on the picked collider's object or its ancestors. The 2D pick tests the circle
    // around the point on the plane z = 0 against colliders crossing that plane.
    template <typename T>
    static bool TryGetObjectUnderMouse2D(const glm::vec3& mousePosition, const engine::Camera* camera, int layerMask,
                                         T*& result, float radius = 0.2f) {
        return Found(PickOnPlane(mousePosition, camera, layerMask, radius), result);
    }
    template <typename T>
    static bool TryGetObjectUnderMouse3D(const glm::vec3& mousePosition, const engine::Camera* camera, int layerMask,
                                         T*& result, float maxDistance = 100.f, float radius = 0.2f) {
        return Found(PickAlongRay(mousePosition, camera, layerMask, maxDistance, radius), result);
    }

    // The mean world position of the direct children; the origin without children.
    static glm::vec3 GetCenterOfChildren(const engine::Transform* transform);
    // Last child first.
    static void DestroyChildren(engine::Transform* transform);

    static glm::vec2 GetScreenAnchor(Qd_Anchor anchor = Qd_Anchor::Center);
    static glm::vec2 GetScreenAnchor(const glm::vec2& anchor);

    static void KillAfter(engine::Object* target, float duration);
    // A timer; dropped when a scene loads first. The target is not consulted.
    static void After(const engine::Object* target, float duration, std::function<void()> callback,
                      bool unscaledTime = false);

    static std::vector<glm::vec3> GetCirclePoints2D(const glm::vec3& center, float radius, int pointsCount);
    static std::vector<glm::vec3> GetCirclePoints3D(const glm::vec3& center, float radius, int pointsCount);
    static std::vector<glm::vec3> GetCirclePoints2DWithAngle(const glm::vec3& center, float radius, int pointsCount,
                                                             float angle);
    // A width x depth grid (x outer, z inner), or only its border ring when hollow. The centre is
    // added before scaling by spread.
    static std::vector<glm::vec3> EvaluatePointsBox(const glm::vec3& center, int width, int depth, float spread,
                                                    float noise, bool hollow);

    static float GetNoise(const glm::vec2& point);
    static glm::vec3 GetNoiseAt(const glm::vec3& pos, float noise);

    static bool IsOverUI();
    static bool IsWithinRange(float value, float target, float range);

    // A space before each capital that follows neither a capital nor a space: "maxHealth" -> "max Health".
    static std::string FormatLabel(std::string_view label);

    // A type counts as derived from itself.
    template <typename TDerived, typename TBase>
    static constexpr bool IsDerivedFromBaseType() {
        return std::is_class_v<TDerived> && std::is_base_of_v<TBase, TDerived>;
    }

private:
    static engine::GameObject* PickOnPlane(const glm::vec3& mousePosition, const engine::Camera* camera, int layerMask,
                                           float radius);
    static engine::GameObject* PickAlongRay(const glm::vec3& mousePosition, const engine::Camera* camera, int layerMask,
                                            float maxDistance, float radius);
    template <typename T>
    static bool Found(engine::GameObject* hit, T*& result) {
        result = hit ? hit->GetComponentInParent<T>() : nullptr;
        return result != nullptr;
    }
};

}  // namespace Qd
