// The unclamped linear blends a + (b - a) * t shared by the clip modules; t outside 0..1
// extrapolates.
#pragma once
#include <glm/vec2.hpp>
#include <glm/vec3.hpp>
#include <glm/vec4.hpp>

namespace Qd::Zelvo::Runtime {

struct ZelvoLerpCache {
    static float FloatLerp(float a, float b, float t) { return a + (b - a) * t; }
    static glm::vec2 Vector2Lerp(glm::vec2 a, glm::vec2 b, float t) { return a + (b - a) * t; }
    static glm::vec3 Vector3Lerp(glm::vec3 a, glm::vec3 b, float t) { return a + (b - a) * t; }
    static glm::vec4 ColorLerp(glm::vec4 a, glm::vec4 b, float t) { return a + (b - a) * t; }
};

}  // namespace Qd::Zelvo::Runtime
