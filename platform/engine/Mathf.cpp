/*
 * Float helpers for comparing, approaching a target, wrapping ranges and angles, rounding to int
 * and smooth 2D noise. PingPong and DeltaAngle go through Repeat, and LerpAngle and
 * MoveTowardsAngle go through DeltaAngle, so a change to Repeat's edge cases reaches them all. The
 * float-to-int roundings end in SaturatingInt. Only the noise table is kept between calls;
 * SmoothDamp's velocity belongs to the caller, who passes the same variable back each step.
 */
#include "platform/engine/Mathf.h"

#include <array>
#include <cstdint>

namespace engine {

namespace {

// Casting NaN or an out-of-range value to int is undefined, so both are handled first. NaN needs
// its own test, as it fails both range comparisons. The limits are compared as double, which holds
// them exactly where float cannot.
int SaturatingInt(double d) {
    if (std::isnan(d)) return 0;
    if (d >= static_cast<double>(std::numeric_limits<int>::max())) return std::numeric_limits<int>::max();
    if (d <= static_cast<double>(std::numeric_limits<int>::min())) return std::numeric_limits<int>::min();
    return static_cast<int>(d);
}

// A fixed permutation of 0..255 (a seeded Fisher-Yates shuffle), doubled to skip wrapping.
const std::array<std::uint8_t, 512>& Permutation() {
    static const std::array<std::uint8_t, 512> table = [] {
        std::array<std::uint8_t, 256> p{};
        for (int i = 0; i < 256; ++i) p[i] = static_cast<std::uint8_t>(i);
        // The constant seed gives the same noise in every run. It must not be zero: the shifts and
        // xors would then yield zero forever.
        std::uint32_t state = 0x2545F491u;
        for (int i = 255; i > 0; --i) {
            state ^= state << 13;
            state ^= state >> 17;
            state ^= state << 5;
            std::swap(p[i], p[state % static_cast<std::uint32_t>(i + 1)]);
        }
        std::array<std::uint8_t, 512> doubled{};
        for (int i = 0; i < 512; ++i) doubled[i] = p[i & 255];
        return doubled;
    }();
    return table;
}

// Runs from 0 to 1 with zero slope at both ends, so neighbouring noise cells join without a
// crease.
float Fade(float t) { return t * t * t * (t * (t * 6.f - 15.f) + 10.f); }

// Dot product of (x, y) with one of eight unit-ish gradient directions.
float Gradient(std::uint8_t hash, float x, float y) {
    switch (hash & 7) {
        case 0: return x + y;
        case 1: return -x + y;
        case 2: return x - y;
        case 3: return -x - y;
        case 4: return x;
        case 5: return -x;
        case 6: return y;
        default: return -y;
    }
}

}  // namespace

// The tolerance grows with the larger magnitude (about 0.001 at 1000); the Epsilon term takes over
// near zero, where a relative one vanishes.
bool Mathf::Approximately(float a, float b) {
    return std::fabs(b - a) < std::max(1e-6f * std::max(std::fabs(a), std::fabs(b)), Epsilon * 8.f);
}

float Mathf::InverseLerp(float a, float b, float value) {
    if (a == b) return 0.f;
    return Clamp01((value - a) / (b - a));
}

float Mathf::MoveTowards(float current, float target, float maxDelta) {
    if (std::fabs(target - current) <= maxDelta) return target;
    return current + Sign(target - current) * maxDelta;
}

float Mathf::SmoothDamp(float current, float target, float& currentVelocity, float smoothTime, float maxSpeed,
                        float deltaTime) {
    // Written negated so that a NaN step also returns here, with the velocity untouched.
    if (!(deltaTime > 0.f)) return current;
    smoothTime = std::max(0.0001f, smoothTime);
    const float omega = 2.f / smoothTime;
    const float x = omega * deltaTime;
    // A close fit of exp(-x) that stays stable for large steps.
    const float decay = 1.f / (1.f + x + 0.48f * x * x + 0.235f * x * x * x);
    const float goal = target;
    const float maxChange = maxSpeed * smoothTime;
    // Limits the distance the spring acts on, which bounds the speed; the overshoot test below
    // still uses the real target.
    const float change = Clamp(current - target, -maxChange, maxChange);
    const float limitedTarget = current - change;
    const float temp = (currentVelocity + omega * change) * deltaTime;
    currentVelocity = (currentVelocity - omega * temp) * decay;
    float output = limitedTarget + (change + temp) * decay;
    if ((goal - current > 0.f) == (output > goal)) {  // passed the goal: stop on it
        output = goal;
        currentVelocity = 0.f;
    }
    return output;
}

float Mathf::Round(float f) {
    const float rounded = std::round(f);  // halves away from zero
    // Exact halves go to the even neighbour: 2.5 gives 2 * round(1.25) = 2, and 3.5 gives 2 *
    // round(1.75) = 4.
    if (std::fabs(f - std::trunc(f)) == 0.5f) return 2.f * std::round(f * 0.5f);
    return rounded;
}

int Mathf::RoundToInt(float f) { return SaturatingInt(Round(f)); }
int Mathf::FloorToInt(float f) { return SaturatingInt(std::floor(f)); }
int Mathf::CeilToInt(float f) { return SaturatingInt(std::ceil(f)); }

// Floor makes negative input wrap upwards: -30 with length 360 gives 330. The clamp catches
// rounding spill, so length itself is a possible result.
float Mathf::Repeat(float t, float length) { return Clamp(t - std::floor(t / length) * length, 0.f, length); }

float Mathf::PingPong(float t, float length) {
    t = Repeat(t, length * 2.f);
    return length - std::fabs(t - length);
}

// The shorter way round, with exactly 180 kept positive: from 350 to 10, -340 wraps to 20.
float Mathf::DeltaAngle(float current, float target) {
    float delta = Repeat(target - current, 360.f);
    if (delta > 180.f) delta -= 360.f;
    return delta;
}

float Mathf::LerpAngle(float a, float b, float t) { return a + DeltaAngle(a, b) * Clamp01(t); }

// A partial step isn't wrapped: 350 towards 10 by 20 at most 5 gives 355.
float Mathf::MoveTowardsAngle(float current, float target, float maxDelta) {
    const float delta = DeltaAngle(current, target);
    if (-maxDelta < delta && delta < maxDelta) return target;
    return MoveTowards(current, current + delta, maxDelta);
}

float Mathf::PerlinNoise(float x, float y) {
    if (!std::isfinite(x) || !std::isfinite(y)) return 0.5f;
    const auto& p = Permutation();
    const float fx = std::floor(x), fy = std::floor(y);
    // Lattice cell modulo 256, without an integer cast that huge inputs would overflow.
    const int xi = static_cast<int>(fx - 256.f * std::floor(fx / 256.f)) & 255;
    const int yi = static_cast<int>(fy - 256.f * std::floor(fy / 256.f)) & 255;
    const float dx = x - fx, dy = y - fy;
    const float u = Fade(dx), v = Fade(dy);
    // Each sum is at most 255 + 255, and the + 1 below reaches 511, the doubled table's last
    // index.
    const int a = p[xi] + yi, b = p[xi + 1] + yi;
    const float n00 = Gradient(p[a], dx, dy);
    const float n10 = Gradient(p[b], dx - 1.f, dy);
    const float n01 = Gradient(p[a + 1], dx, dy - 1.f);
    const float n11 = Gradient(p[b + 1], dx - 1.f, dy - 1.f);
    const float n = LerpUnclamped(LerpUnclamped(n00, n10, u), LerpUnclamped(n01, n11, u), v);
    // With these gradients the raw value stays within [-1, 1].
    return Clamp01((n + 1.f) * 0.5f);
}

}  // namespace engine
