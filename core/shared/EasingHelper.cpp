#include "core/shared/EasingHelper.h"

#include <algorithm>
#include <cmath>

namespace Qd {

namespace {

template <typename TEnum>
const std::vector<TEnum>& AllValues(std::vector<TEnum>& cache, int count) {
    if (cache.empty())
        for (int i = 0; i < count; ++i) cache.push_back(static_cast<TEnum>(i));
    return cache;
}

}  // namespace

const std::vector<EasingFunction>& EasingHelper::LoopThroughEasingFunctions() {
    static std::vector<EasingFunction> cache;
    return AllValues(cache, kEasingFunctionCount);
}

const std::vector<EasingFunctionPingPong>& EasingHelper::LoopThroughEasingFunctionsPingPong() {
    static std::vector<EasingFunctionPingPong> cache;
    return AllValues(cache, kEasingFunctionOneWayCount);
}

const std::vector<EasingFunctionIdle>& EasingHelper::LoopThroughEasingFunctionsIdle() {
    static std::vector<EasingFunctionIdle> cache;
    return AllValues(cache, kEasingFunctionOneWayCount);
}

float EasingHelper::Lerp(float a, float b, float t) { return a + (b - a) * t; }
glm::vec2 EasingHelper::Lerp(const glm::vec2& a, const glm::vec2& b, float t) { return a + (b - a) * t; }
glm::vec3 EasingHelper::Lerp(const glm::vec3& a, const glm::vec3& b, float t) { return a + (b - a) * t; }
glm::vec4 EasingHelper::Lerp(const glm::vec4& a, const glm::vec4& b, float t) { return a + (b - a) * t; }

engine::Rect EasingHelper::Lerp(const engine::Rect& a, const engine::Rect& b, float t) {
    return {Lerp(a.x, b.x, t), Lerp(a.y, b.y, t), Lerp(a.width, b.width, t), Lerp(a.height, b.height, t)};
}

engine::Bounds EasingHelper::Lerp(const engine::Bounds& a, const engine::Bounds& b, float t) {
    return engine::Bounds(Lerp(a.center, b.center, t), Lerp(a.size(), b.size(), t));
}

glm::quat EasingHelper::Lerp(const glm::quat& a, const glm::quat& b, float t) {
    const glm::quat target = glm::dot(a, b) < 0.f ? -b : b;
    const glm::quat mixed = a * (1.f - t) + target * t;
    const float length = glm::length(mixed);
    return length > 0.f ? mixed / length : glm::quat(1.f, 0.f, 0.f, 0.f);
}

float EasingHelper::LerpAngle(float a, float b, float t) {
    float d = std::fmod(b - a, 360.f);
    if (d < 0.f) d += 360.f;
    d = std::clamp(d, 0.f, 360.f);
    if (d > 180.f) d -= 360.f;
    return a + d * std::clamp(t, 0.f, 1.f);
}

}  // namespace Qd
