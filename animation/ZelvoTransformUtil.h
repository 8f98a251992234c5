// Transform access by coordinate space: World reads and writes world values, Self local ones.
#pragma once
#include <cstdint>
#include <glm/gtc/quaternion.hpp>
#include <glm/vec3.hpp>

namespace engine {
class Transform;
}

namespace Qd::Zelvo::Runtime {

// The functions below compare with World alone, so a number outside the enumerators acts as Self.
enum class ZelvoSpace : std::int32_t { World = 0, Self = 1 };

// Shared by the position, rotation and shake clips. The pointer is used unchecked, so test it for
// null before calling, as the shake clip does.
struct ZelvoTransformUtil {
    static glm::vec3 GetPosition(const engine::Transform* transform, ZelvoSpace space);
    static void SetPosition(engine::Transform* transform, const glm::vec3& position, ZelvoSpace space);
    static glm::quat GetRotation(const engine::Transform* transform, ZelvoSpace space);
    static void SetRotation(engine::Transform* transform, const glm::quat& rotation, ZelvoSpace space);
    // Degrees.
    static glm::vec3 GetRotationEuler(const engine::Transform* transform, ZelvoSpace space);
    // Takes the same unit and space as GetRotationEuler, so a value read there can be written back
    // here.
    static void SetRotationEuler(engine::Transform* transform, const glm::vec3& degrees, ZelvoSpace space);
};

}  // namespace Qd::Zelvo::Runtime
