/*
 * Shortens 64-bit amounts to suffixed text and expands a number with a suffix back into a full
 * amount.
 */
#include "core/LongExtensions.h"

#include <cmath>
#include <limits>

#include "core/NumberSuffixes.h"

namespace Vexa::Core::Utilities {

std::string LongExtensions::GetPrettyValue(std::int64_t _value) {
    if (_value == 0) return "0";
    // The magnitude is rounded to single precision first, as every amount is shown.
    const float magnitude = std::fabs(static_cast<float>(_value));
    // Pretty does not reduce negative numbers, so it gets the magnitude with the sign passed
    // separately.
    return NumberSuffixes::Pretty(static_cast<double>(magnitude), _value < 0 ? "-" : "");
}

std::int64_t LongExtensions::GetValue(int _value, std::string_view _suffix) {
    const int n = NumberSuffixes::IndexOf(_suffix);
    std::int64_t result = _value;
    constexpr std::int64_t max = std::numeric_limits<std::int64_t>::max();
    constexpr std::int64_t min = std::numeric_limits<std::int64_t>::min();
    for (int i = 0; i < n; ++i) {
        // Tested before multiplying, since signed overflow is undefined; 10 with "M" goes 10,
        // 10000, 10000000.
        if (result > max / 1000) return max;
        if (result < min / 1000) return min;
        result *= 1000;
    }
    return result;
}

}  // namespace Vexa::Core::Utilities
