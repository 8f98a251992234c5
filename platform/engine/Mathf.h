// Float helpers with the engine's usual meanings: clamping, interpolation, angles in degrees,
// a critically damped SmoothDamp, half-to-even rounding and 2D Perlin noise.
#pragma once
#include <algorithm>
#include <cmath>
#include <limits>

namespace engine {

class Mathf {
public:
    static constexpr float PI = 3.14159265358979f;
    static constexpr float Deg2Rad = PI / 180.f;
    static constexpr float Rad2Deg = 180.f / PI;
    static constexpr float Epsilon = std::numeric_limits<float>::denorm_min();
    static constexpr float Infinity = std::numeric_limits<float>::infinity();
    static constexpr float NegativeInfinity = -std::numeric_limits<float>::infinity();

    // Equal within a relative 1e-6 (or a few Epsilons near zero).
    static bool Approximately(float a, float b);

    template <typename T>
    static T Clamp(T value, T min, T max) {
        return value < min ? min : value > max ? max : value;
    }
    static float Clamp01(float value) { return Clamp(value, 0.f, 1.f); }

    static float Lerp(float a, float b, float t) { return a + (b - a) * Clamp01(t); }
    static float LerpUnclamped(float a, float b, float t) { return a + (b - a) * t; }
    static float InverseLerp(float a, float b, float value);  // 0 when a == b
    static float MoveTowards(float current, float target, float maxDelta);

    // Moves toward target like a critically damped spring reaching it in about smoothTime
    // seconds, never faster than maxSpeed (Mathf::Infinity for no limit) and never overshooting.
    // currentVelocity carries between calls. A deltaTime of zero or less changes nothing.
    static float SmoothDamp(float current, float target, float& currentVelocity, float smoothTime, float maxSpeed,
                            float deltaTime);

    // Halves go to the even neighbour: Round(2.5) == 2, Round(3.5) == 4, Round(-2.5) == -2.
    static float Round(float f);
    // The ...ToInt forms saturate at the int range; NaN gives 0.
    static int RoundToInt(float f);
    static int FloorToInt(float f);
    static int CeilToInt(float f);
    static float Floor(float f) { return std::floor(f); }
    static float Ceil(float f) { return std::ceil(f); }

    static float Sign(float f) { return f >= 0.f ? 1.f : -1.f; }  // 1 for zero
    static float Abs(float f) { return std::fabs(f); }
    static int Abs(int i) { return i < 0 ? -i : i; }
    template <typename T>
    static T Min(T a, T b) {
        return a < b ? a : b;
    }
    template <typename T>
    static T Max(T a, T b) {
        return a > b ? a : b;
    }
    static float Sqrt(float f) { return std::sqrt(f); }
    static float Pow(float f, float p) { return std::pow(f, p); }

    // Wraps t into [0, length); PingPong goes 0 -> length -> 0.
    static float Repeat(float t, float length);
    static float PingPong(float t, float length);

    // Angles in degrees. DeltaAngle is the shortest signed difference, in (-180, 180].
    static float DeltaAngle(float current, float target);
    static float LerpAngle(float a, float b, float t);
    static float MoveTowardsAngle(float current, float target, float maxDelta);

    // Smooth noise in [0, 1], the same for the same point on every run.
    static float PerlinNoise(float x, float y);
};

}  // namespace engine
