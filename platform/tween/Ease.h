// Easing: maps a tween's elapsed fraction (0..1) to its eased progress (0 at the start, 1 at the end).
#pragma once
#include <optional>
#include <string_view>

namespace tween {

enum class Ease {
    Linear,
    InSine,
    OutSine,
    InOutSine,
    InQuad,
    OutQuad,
    InOutQuad,
    InCubic,
    OutCubic,
    InOutCubic,
    InQuart,
    OutQuart,
    InOutQuart,
    InQuint,
    OutQuint,
    InOutQuint,
    InExpo,
    OutExpo,
    InOutExpo,
    InCirc,
    OutCirc,
    InOutCirc,
    InElastic,
    OutElastic,
    InOutElastic,
    InBack,
    OutBack,
    InOutBack,
    InBounce,
    OutBounce,
    InOutBounce,
    Flash,
    InFlash,
    OutFlash,
    InOutFlash,
};

// Every ease, in declaration order.
inline constexpr int kEaseCount = static_cast<int>(Ease::InOutFlash) + 1;

// The ease a new tween gets when none is set.
inline constexpr Ease kDefaultEase = Ease::OutQuad;
inline constexpr float kDefaultOvershoot = 1.70158f;
inline constexpr float kDefaultPeriod = 0.f;

// Eased progress at t (0..1). overshoot is the Back overshoot, and for the Flash family the
// number of flashes (rounded, at least 1); period only shapes the Flash family, from -1 (the
// flashes deepen towards the end) through 0 (every flash falls back to the start) to 1 (the
// flashes fade out towards the end).
float EaseFunction(Ease ease, float t, float overshoot = kDefaultOvershoot, float period = kDefaultPeriod);

// "OutQuad" and so on, for content and logs.
std::string_view EaseName(Ease ease);
std::optional<Ease> TryParseEase(std::string_view name);

}  // namespace tween
