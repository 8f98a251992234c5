// The pattern every value clip module follows: at entry, set each interpolation up from the
// targets' current values; at each evaluation, write the interpolated value to every present
// target (a missing target is skipped and shifts no other).
#pragma once
#include <vector>
#include "animation/ZelvoClipWithTarget.h"
#include "animation/ZelvoInterpolation.h"
#include "animation/ZelvoLerpCache.h"

namespace Qd::Zelvo::Modules {

using namespace Qd::Zelvo::Runtime;

// Combiners for relative ("by") end values: sums, and products for colours.
struct ZelvoCombine {
    template <typename V>
    static V Sum(V a, V b) {
        return a + b;
    }
    static glm::vec4 Product(glm::vec4 a, glm::vec4 b) { return a * b; }
};

template <typename V>
struct ZelvoLerpFor;
template <>
struct ZelvoLerpFor<float> {
    static float Lerp(float a, float b, float t) { return ZelvoLerpCache::FloatLerp(a, b, t); }
};
template <>
struct ZelvoLerpFor<glm::vec2> {
    static glm::vec2 Lerp(glm::vec2 a, glm::vec2 b, float t) { return ZelvoLerpCache::Vector2Lerp(a, b, t); }
};
template <>
struct ZelvoLerpFor<glm::vec3> {
    static glm::vec3 Lerp(glm::vec3 a, glm::vec3 b, float t) { return ZelvoLerpCache::Vector3Lerp(a, b, t); }
};
template <>
struct ZelvoLerpFor<glm::vec4> {
    static glm::vec4 Lerp(glm::vec4 a, glm::vec4 b, float t) { return ZelvoLerpCache::ColorLerp(a, b, t); }
};

// read(T&) gives the property; a missing target reads as the zero value.
template <typename T, typename V, typename Read, typename Combine>
void ZelvoSetupFromTargets(ZelvoInterpolation<V>& interpolation, const ZelvoTargets<T>& targets, Read read,
                           Combine combine, Qd_PlayDirection direction) {
    const auto& list = targets.GetTargets();
    interpolation.Setup(
        list.size(),
        [&](std::size_t i) {
            T* t = list[i].get();
            return t ? read(*t) : V{};
        },
        combine, direction);
}

// write(T&, V) sets the property; lerp defaults to the unclamped linear one of the value kind.
template <typename T, typename V, typename Write, typename Lerp = decltype(&ZelvoLerpFor<V>::Lerp)>
void ZelvoWriteToTargets(const ZelvoInterpolation<V>& interpolation, const ZelvoTargets<T>& targets,
                         float normalizedTime, Write write, Lerp lerp = &ZelvoLerpFor<V>::Lerp) {
    const auto& list = targets.GetTargets();
    for (std::size_t i = 0; i < list.size(); ++i) {
        T* t = list[i].get();
        if (!t) continue;
        write(*t, interpolation.Interpolate(normalizedTime, i, lerp));
    }
}

}  // namespace Qd::Zelvo::Modules
