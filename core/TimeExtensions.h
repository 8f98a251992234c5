// Duration texts and second-to-millisecond conversions.
#pragma once
#include <string>

#include "platform/engine/TimeSpan.h"

namespace Vexa::Core::Utilities {

class TimeExtensions {
public:
    // "1h 2m 5s", "1h 5s", "10m 0s", "45s": seconds always, minutes and hours only when not zero.
    // Hours are counted in whole, days included (30 hours gives "30h 0s").
    static std::string GetPrettyTime(const engine::TimeSpan& _timeSpan);

    // Rounded to the nearest millisecond (half away from zero).
    static int ConvertToMilliseconds(double _seconds);
    // Truncated toward zero.
    static int ToMilliSeconds(double _seconds);
    static int ToMilliSeconds(float _seconds);
    static int ToMilliSeconds(int _seconds);
    // Every conversion saturates at the int limits, and NaN gives 0.
};

}  // namespace Vexa::Core::Utilities
