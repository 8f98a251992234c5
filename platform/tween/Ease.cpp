/*
 * Turns a time fraction into eased progress with a formula per curve, and converts eases to and
 * from their names. The bounce curves share one helper written for the out direction and mirrored
 * for the others, while the flash curves share one that runs a wave up and down. Back and elastic
 * curves can leave 0..1 on the way, so a caller that needs a bounded value has to clamp the
 * result. The name lookups rely on a table kept in the order of the enum.
 */
#include "platform/tween/Ease.h"

#include <algorithm>
#include <array>
#include <cmath>

namespace tween {
namespace {

constexpr float kPi = 3.14159265358979f;

// Four parabolas that meet at 1. As n equals d squared, the first reaches 1 at t = 1 / d; each
// later one is centred on its low point, with the offset filling the rest: at t = 2 / d the second
// gives 0.25 + 0.75 = 1.
float OutBounce(float t) {
    constexpr float n = 7.5625f;
    constexpr float d = 2.75f;
    if (t < 1.f / d) return n * t * t;
    if (t < 2.f / d) {
        t -= 1.5f / d;
        return n * t * t + 0.75f;
    }
    if (t < 2.5f / d) {
        t -= 2.25f / d;
        return n * t * t + 0.9375f;
    }
    t -= 2.625f / d;
    return n * t * t + 0.984375f;
}

// Shape of one flash segment for the Flash family: linear, in, out or in-out quad.
float FlashSegment(Ease ease, float u) {
    switch (ease) {
        case Ease::InFlash: return u * u;
        case Ease::OutFlash: return 1.f - (1.f - u) * (1.f - u);
        case Ease::InOutFlash: return u < 0.5f ? 2.f * u * u : 1.f - 2.f * (1.f - u) * (1.f - u);
        default: return u;
    }
}

// The value rises to 1 and falls back flashes - 1 times, the last rise ending at 1 when t = 1.
float FlashFamily(Ease ease, float t, float overshoot, float period) {
    // The default overshoot of 1.70158 rounds to 2 flashes, which makes 3 half waves: up, down,
    // up.
    const int flashes = std::max(1, static_cast<int>(std::lround(overshoot)));
    const int halfWaves = 2 * flashes - 1;
    const float p = std::clamp(period, -1.f, 1.f);
    const float s = t * static_cast<float>(halfWaves);
    // At t = 1 the floor gives halfWaves, one past the last wave; the clamp keeps the last one,
    // with u = 1.
    const int wave = std::clamp(static_cast<int>(std::floor(s)), 0, halfWaves - 1);
    const float u = FlashSegment(ease, std::clamp(s - static_cast<float>(wave), 0.f, 1.f));
    // Depth of the fall that ends the k-th rise (k = 1 .. flashes - 1).
    auto depth = [&](int k) {
        const float along = static_cast<float>(k) / static_cast<float>(flashes);
        // A depth of 1 falls all the way to 0. With 4 flashes the three depths are 0.75, 0.5, 0.25
        // for a period of 1, and 0.25, 0.5, 0.75 for -1.
        return std::clamp(p >= 0.f ? 1.f - p * along : 1.f + p * (1.f - along), 0.f, 1.f);
    };
    if (wave % 2 == 0) {  // rising, from the low point the previous fall reached
        const int k = wave / 2;
        const float low = k == 0 ? 0.f : 1.f - depth(k);
        return low + (1.f - low) * u;
    }
    // Uses the same depth as the rise that follows, so the curve has no jump between wave 1 and
    // wave 2.
    const float low = 1.f - depth(wave / 2 + 1);
    return 1.f - (1.f - low) * u;
}

// Indexed by the enum's value, so a new ease needs its name at the same place here.
constexpr std::array<std::string_view, kEaseCount> kNames = {
    "Linear",    "InSine",     "OutSine",     "InOutSine",    "InQuad",    "OutQuad",    "InOutQuad",
    "InCubic",   "OutCubic",   "InOutCubic",  "InQuart",      "OutQuart",  "InOutQuart", "InQuint",
    "OutQuint",  "InOutQuint", "InExpo",      "OutExpo",      "InOutExpo", "InCirc",     "OutCirc",
    "InOutCirc", "InElastic",  "OutElastic",  "InOutElastic", "InBack",    "OutBack",    "InOutBack",
    "InBounce",  "OutBounce",  "InOutBounce", "Flash",        "InFlash",   "OutFlash",   "InOutFlash",
};

}  // namespace

float EaseFunction(Ease ease, float t, float overshoot, float period) {
    // Beyond 0..1 the circular curves would take the square root of a negative number.
    t = std::clamp(t, 0.f, 1.f);
    const float s = overshoot;
    switch (ease) {
        case Ease::Linear: return t;
        case Ease::InSine: return 1.f - std::cos(t * kPi / 2.f);
        case Ease::OutSine: return std::sin(t * kPi / 2.f);
        case Ease::InOutSine: return -(std::cos(kPi * t) - 1.f) / 2.f;
        case Ease::InQuad: return t * t;
        case Ease::OutQuad: return 1.f - (1.f - t) * (1.f - t);
        // The halves mirror each other and meet at 0.5: t = 0.25 gives 0.125 and t = 0.75 gives
        // 0.875.
        case Ease::InOutQuad: return t < 0.5f ? 2.f * t * t : 1.f - std::pow(-2.f * t + 2.f, 2.f) / 2.f;
        case Ease::InCubic: return t * t * t;
        case Ease::OutCubic: return 1.f - std::pow(1.f - t, 3.f);
        case Ease::InOutCubic: return t < 0.5f ? 4.f * t * t * t : 1.f - std::pow(-2.f * t + 2.f, 3.f) / 2.f;
        case Ease::InQuart: return t * t * t * t;
        case Ease::OutQuart: return 1.f - std::pow(1.f - t, 4.f);
        case Ease::InOutQuart: return t < 0.5f ? 8.f * std::pow(t, 4.f) : 1.f - std::pow(-2.f * t + 2.f, 4.f) / 2.f;
        case Ease::InQuint: return std::pow(t, 5.f);
        case Ease::OutQuint: return 1.f - std::pow(1.f - t, 5.f);
        case Ease::InOutQuint: return t < 0.5f ? 16.f * std::pow(t, 5.f) : 1.f - std::pow(-2.f * t + 2.f, 5.f) / 2.f;
        // The power gives about 0.001 at t = 0, so the exact end values are returned apart in the
        // expo cases.
        case Ease::InExpo: return t == 0.f ? 0.f : std::pow(2.f, 10.f * t - 10.f);
        case Ease::OutExpo: return t == 1.f ? 1.f : 1.f - std::pow(2.f, -10.f * t);
        case Ease::InOutExpo:
            if (t == 0.f || t == 1.f) return t;
            return t < 0.5f ? std::pow(2.f, 20.f * t - 10.f) / 2.f : (2.f - std::pow(2.f, -20.f * t + 10.f)) / 2.f;
        case Ease::InCirc: return 1.f - std::sqrt(1.f - t * t);
        case Ease::OutCirc: return std::sqrt(1.f - (t - 1.f) * (t - 1.f));
        case Ease::InOutCirc:
            return t < 0.5f ? (1.f - std::sqrt(1.f - 4.f * t * t)) / 2.f
                            : (std::sqrt(1.f - std::pow(-2.f * t + 2.f, 2.f)) + 1.f) / 2.f;
        case Ease::InElastic: {
            if (t == 0.f || t == 1.f) return t;
            constexpr float c4 = 2.f * kPi / 3.f;
            return -std::pow(2.f, 10.f * t - 10.f) * std::sin((t * 10.f - 10.75f) * c4);
        }
        case Ease::OutElastic: {
            if (t == 0.f || t == 1.f) return t;
            constexpr float c4 = 2.f * kPi / 3.f;
            return std::pow(2.f, -10.f * t) * std::sin((t * 10.f - 0.75f) * c4) + 1.f;
        }
        case Ease::InOutElastic: {
            if (t == 0.f || t == 1.f) return t;
            constexpr float c5 = 2.f * kPi / 4.5f;
            return t < 0.5f ? -(std::pow(2.f, 20.f * t - 10.f) * std::sin((20.f * t - 11.125f) * c5)) / 2.f
                            : (std::pow(2.f, -20.f * t + 10.f) * std::sin((20.f * t - 11.125f) * c5)) / 2.f + 1.f;
        }
        case Ease::InBack: return (s + 1.f) * t * t * t - s * t * t;
        case Ease::OutBack: {
            const float u = t - 1.f;
            return 1.f + (s + 1.f) * u * u * u + s * u * u;
        }
        case Ease::InOutBack: {
            const float c = s * 1.525f;
            return t < 0.5f ? (std::pow(2.f * t, 2.f) * ((c + 1.f) * 2.f * t - c)) / 2.f
                            : (std::pow(2.f * t - 2.f, 2.f) * ((c + 1.f) * (t * 2.f - 2.f) + c) + 2.f) / 2.f;
        }
        // The in curve is the out curve turned round in both time and value.
        case Ease::InBounce: return 1.f - OutBounce(1.f - t);
        case Ease::OutBounce: return OutBounce(t);
        case Ease::InOutBounce:
            return t < 0.5f ? (1.f - OutBounce(1.f - 2.f * t)) / 2.f : (1.f + OutBounce(2.f * t - 1.f)) / 2.f;
        case Ease::Flash:
        case Ease::InFlash:
        case Ease::OutFlash:
        case Ease::InOutFlash: return FlashFamily(ease, t, overshoot, period);
    }
    // Reached only by a value outside the enum, which then eases linearly.
    return t;
}

std::string_view EaseName(Ease ease) {
    const int i = static_cast<int>(ease);
    return i >= 0 && i < kEaseCount ? kNames[static_cast<size_t>(i)] : std::string_view("Linear");
}

std::optional<Ease> TryParseEase(std::string_view name) {
    for (int i = 0; i < kEaseCount; ++i) {
        // The match is exact, including case; an unknown name gives nullopt rather than a default.
        if (kNames[static_cast<size_t>(i)] == name) return static_cast<Ease>(i);
    }
    return std::nullopt;
}

}  // namespace tween
