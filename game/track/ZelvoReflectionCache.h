// Re-aims an authored animation: the end value of a 3D position interpolation is turned to a
// transform's world position. The animation library's members are found by name once, on first
// use, and written directly.
#pragma once
#include <glm/vec3.hpp>

namespace engine {
class Transform;
}
namespace Qd::Zelvo::Runtime {
template <typename T>
class ZelvoInterpolation;
}

namespace Vexa::Game::Components::Collectibles {

class ZelvoReflectionCache {
public:
    ZelvoReflectionCache() = delete;

    // The member names of the library's types, each found once; false where a type lacks one.
    static bool OneField();              // "one" of a 3D interpolation
    static bool TargetTransformField();  // "targetTransform" of a 3D value
    static bool ValueTypeField();        // "valueType" of a 3D value
    static bool Vector3TypeField();      // "vector3Type" of a 3D value

    // From now on the interpolation ends at target's world position; nothing without either, or
    // without the members.
    static void SetPositionTarget(Qd::Zelvo::Runtime::ZelvoInterpolation<glm::vec3>* interpolation,
                                  engine::Transform* target);
};

}  // namespace Vexa::Game::Components::Collectibles
