#include "core/shared/EaseLibrary.h"

#include <cmath>

namespace Qd {

namespace {

constexpr float kBackC1 = 1.70158f;    // S
constexpr float kBackC3 = 2.70158f;    // S + 1
constexpr float kBackC2 = 2.5949094f;  // S * 1.525, the in-out overshoot
constexpr float kBackC2Plus1 = 3.5949094f;
constexpr float kElasticPeriod = EaseLibrary::TwoPi / 3.f;

template <int N>
float Power(float x) {
    float result = 1.f;
    for (int i = 0; i < N; ++i) result *= x;
    return result;
}

// The polynomial families: In = t^N, Out = 1 - (1 - t)^N, InOut = 2^(N-1) t^N, then mirrored.
template <int N>
float PowerIn(float t) {
    return Power<N>(t);
}
template <int N>
float PowerOut(float t) {
    return 1.f - Power<N>(1.f - t);
}
template <int N>
float PowerInOut(float t) {
    if (t < 0.5f) return static_cast<float>(1 << (N - 1)) * Power<N>(t);
    return 1.f - Power<N>(2.f - 2.f * t) / 2.f;
}

}  // namespace

float EaseLibrary::PingPong(float t) {
    const float doubled = 2.f * t;
    return doubled <= 1.f ? doubled : 2.f - doubled;
}

float EaseLibrary::EaseLinear(float t) { return t; }

float EaseLibrary::EaseInSine(float t) { return 1.f - std::cos(t * Pi / 2.f); }
float EaseLibrary::EaseOutSine(float t) { return std::sin(t * Pi / 2.f); }
float EaseLibrary::EaseInOutSine(float t) { return -(std::cos(Pi * t) - 1.f) / 2.f; }

#define QD_POWER_FAMILY(family, n)                                         \
    float EaseLibrary::EaseIn##family(float t) { return PowerIn<n>(t); }   \
    float EaseLibrary::EaseOut##family(float t) { return PowerOut<n>(t); } \
    float EaseLibrary::EaseInOut##family(float t) { return PowerInOut<n>(t); }
QD_POWER_FAMILY(Quad, 2)
QD_POWER_FAMILY(Cubic, 3)
QD_POWER_FAMILY(Quart, 4)
QD_POWER_FAMILY(Quint, 5)
#undef QD_POWER_FAMILY

float EaseLibrary::EaseInExpo(float t) { return t == 0.f ? 0.f : std::pow(2.f, 10.f * t - 10.f); }
float EaseLibrary::EaseOutExpo(float t) { return t == 1.f ? 1.f : 1.f - std::pow(2.f, -10.f * t); }
float EaseLibrary::EaseInOutExpo(float t) {
    if (t == 0.f) return 0.f;
    if (t == 1.f) return 1.f;
    if (t < 0.5f) return std::pow(2.f, 20.f * t - 10.f) / 2.f;
    return (2.f - std::pow(2.f, 10.f - 20.f * t)) / 2.f;
}

float EaseLibrary::EaseInCirc(float t) { return 1.f - std::sqrt(1.f - t * t); }
float EaseLibrary::EaseOutCirc(float t) { return std::sqrt(1.f - (t - 1.f) * (t - 1.f)); }
float EaseLibrary::EaseInOutCirc(float t) {
    if (t < 0.5f) return (1.f - std::sqrt(1.f - 4.f * t * t)) / 2.f;
    const float u = 2.f - 2.f * t;
    return (std::sqrt(1.f - u * u) + 1.f) / 2.f;
}

float EaseLibrary::EaseInBack(float t) { return t * t * (kBackC3 * t - kBackC1); }
float EaseLibrary::EaseOutBack(float t) {
    const float u = t - 1.f;
    return 1.f + u * u * (kBackC1 + kBackC3 * u);
}
float EaseLibrary::EaseInOutBack(float t) {
    const float u = 2.f * t;
    if (u < 1.f) return u * u * (kBackC2Plus1 * u - kBackC2) / 2.f;
    const float v = u - 2.f;
    return (2.f + v * v * (kBackC2 + kBackC2Plus1 * v)) / 2.f;
}

float EaseLibrary::EaseInElastic(float t) {
    if (t == 0.f || t == 1.f) return t;
    return -std::pow(2.f, 10.f * t - 10.f) * std::sin((10.f * t - 10.75f) * kElasticPeriod);
}
float EaseLibrary::EaseOutElastic(float t) {
    if (t == 0.f || t == 1.f) return t;
    return 1.f + std::pow(2.f, -10.f * t) * std::sin((10.f * t - 0.75f) * kElasticPeriod);
}
// Same phase and period as the one-sided forms, so both halves meet at 0.5.
float EaseLibrary::EaseInOutElastic(float t) {
    if (t == 0.f || t == 1.f) return t;
    const float a = 20.f * t;
    const float s = std::sin((a - 10.75f) * kElasticPeriod);
    if (t < 0.5f) return -std::pow(2.f, a - 10.f) * s / 2.f;
    return 1.f + std::pow(2.f, 10.f - a) * s / 2.f;
}

float EaseLibrary::EaseOutBounce(float t) {
    constexpr float k = BounceFactor;
    if (t < Divisor) return k * t * t;
    if (t < 0.72727275f) {
        const float u = t - 0.54545456f;
        return k * u * u + 0.75f;
    }
    if (t < 0.90909094f) {
        const float u = t - 0.8181819f;
        return k * u * u + 0.9375f;
    }
    const float u = t - 0.9545455f;
    return k * u * u + 0.984375f;
}
float EaseLibrary::EaseInBounce(float t) { return 1.f - EaseOutBounce(1.f - t); }
float EaseLibrary::EaseInOutBounce(float t) {
    if (t < 0.5f) return EaseInBounce(2.f * t) / 2.f;
    return 0.5f + EaseOutBounce(2.f * t - 1.f) / 2.f;
}

#define QD_PING_PONG(name) \
    float EaseLibrary::Ease##name##PingPong(float t) { return Ease##name(PingPong(t)); }
QD_EASING_ONE_WAY(QD_PING_PONG)
#undef QD_PING_PONG

const EaseLibrary::Function* EaseLibrary::EasingFunctions() {
#define QD_ENTRY(name) &Ease##name,
#define QD_PING_PONG_ENTRY(name) &Ease##name##PingPong,
    // In the order of EasingFunction's values.
    static const Function table[kEasingFunctionCount] = {QD_EASING_ONE_WAY(QD_ENTRY)
                                                             QD_EASING_ONE_WAY(QD_PING_PONG_ENTRY)};
#undef QD_PING_PONG_ENTRY
#undef QD_ENTRY
    return table;
}

EaseLibrary::Function EaseLibrary::GetEasingFunction(EasingFunction easingFunction) {
    const auto index = static_cast<std::int32_t>(easingFunction);
    if (index < 0 || index >= kEasingFunctionCount) return &EaseLinear;
    return EasingFunctions()[index];
}

float EaseLibrary::Evaluate(float t, EasingFunction easingFunction) { return GetEasingFunction(easingFunction)(t); }

}  // namespace Qd
