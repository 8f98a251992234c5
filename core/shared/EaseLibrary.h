// The library's easing functions: linear, in / out / in-out of ten families, and a ping-pong form
// of each that goes there and back within one run of t. Single precision; t is not clamped.
#pragma once
#include <cstdint>

namespace Qd {

// The one-way forms in value order; every list below is built from it.
// clang-format off
#define QD_EASING_ONE_WAY(X)                                                                         \
    X(Linear)                                                                                        \
    X(InSine) X(OutSine) X(InOutSine) X(InCubic) X(OutCubic) X(InOutCubic)                           \
    X(InQuint) X(OutQuint) X(InOutQuint) X(InCirc) X(OutCirc) X(InOutCirc)                           \
    X(InElastic) X(OutElastic) X(InOutElastic) X(InQuart) X(OutQuart) X(InOutQuart)                  \
    X(InExpo) X(OutExpo) X(InOutExpo) X(InQuad) X(OutQuad) X(InOutQuad)                              \
    X(InBack) X(OutBack) X(InOutBack) X(InBounce) X(OutBounce) X(InOutBounce)
// clang-format on
#define QD_EASING_NAME(name) name,
#define QD_EASING_PING_PONG_NAME(name) name##PingPong,

// 0 Linear .. 30 InOutBounce, then 31 LinearPingPong .. 61 InOutBouncePingPong: value n + 31 is
// the ping-pong form of value n.
enum class EasingFunction : std::int32_t {
    QD_EASING_ONE_WAY(QD_EASING_NAME) QD_EASING_ONE_WAY(QD_EASING_PING_PONG_NAME)
};

// The narrower choices editors offer, each 0 to 30: the one-way forms, and the ping-pong forms.
enum class EasingFunctionIdle : std::int32_t { QD_EASING_ONE_WAY(QD_EASING_NAME) };
enum class EasingFunctionPingPong : std::int32_t { QD_EASING_ONE_WAY(QD_EASING_PING_PONG_NAME) };

#undef QD_EASING_PING_PONG_NAME
#undef QD_EASING_NAME

inline constexpr int kEasingFunctionCount = 62;
inline constexpr int kEasingFunctionOneWayCount = 31;

class EaseLibrary {
public:
    using Function = float (*)(float);

    static constexpr float Pi = 3.1415927f;
    static constexpr float TwoPi = 6.2831855f;
    static constexpr float S = 1.70158f;
    static constexpr float BounceFactor = 7.5625f;
    static constexpr float Divisor = 0.36363637f;

    static float Evaluate(float t, EasingFunction easingFunction);
    // A value outside the table gives the linear function.
    static Function GetEasingFunction(EasingFunction easingFunction);
    // The table of all 62 entries, indexed by value.
    static const Function* EasingFunctions();

    // 2t over the first half, 2 - 2t over the second.
    static float PingPong(float t);

    // EaseLinear, EaseInSine, ... EaseInOutBounce, and EaseLinearPingPong ... EaseInOutBouncePingPong.
#define QD_EASING_DECLARE(name)       \
    static float Ease##name(float t); \
    static float Ease##name##PingPong(float t);
    QD_EASING_ONE_WAY(QD_EASING_DECLARE)
#undef QD_EASING_DECLARE
};

}  // namespace Qd
