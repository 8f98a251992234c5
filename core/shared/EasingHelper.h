// Lists of the easing enumerations' values, and unclamped interpolation of common value types.
#pragma once
#include <vector>

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include "core/shared/EaseLibrary.h"
#include "platform/canvas/Rect.h"
#include "platform/physics/Bounds.h"

namespace Qd {

class EasingHelper {
public:
    // Every value of the enumeration in declaration order; filled once and cached.
    static const std::vector<EasingFunction>& LoopThroughEasingFunctions();
    static const std::vector<EasingFunctionPingPong>& LoopThroughEasingFunctionsPingPong();
    static const std::vector<EasingFunctionIdle>& LoopThroughEasingFunctionsIdle();

    // a + (b - a) * t per component; t is not clamped. Colours are glm::vec4 (r, g, b, a).
    static float Lerp(float a, float b, float t);
    static glm::vec2 Lerp(const glm::vec2& a, const glm::vec2& b, float t);
    static glm::vec3 Lerp(const glm::vec3& a, const glm::vec3& b, float t);
    static glm::vec4 Lerp(const glm::vec4& a, const glm::vec4& b, float t);
    static engine::Rect Lerp(const engine::Rect& a, const engine::Rect& b, float t);
    static engine::Bounds Lerp(const engine::Bounds& a, const engine::Bounds& b, float t);
    // Normalised, unclamped, the shorter way round.
    static glm::quat Lerp(const glm::quat& a, const glm::quat& b, float t);
    // Degrees, the shorter way; t is clamped to 0..1.
    static float LerpAngle(float a, float b, float t);
};

}  // namespace Qd
