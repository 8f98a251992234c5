// Float to whole number, truncated towards zero and held at the type's limits: a value past the
// range (a huge reward, a tiny cell's count, a long wait) gives the limit instead of an undefined
// conversion. NaN gives `ifNaN`.
#pragma once
#include <cmath>
#include <concepts>
#include <limits>

namespace Vexa::Core::Utilities {

template <std::signed_integral Int>
Int TruncateSaturated(double value, Int ifNaN = 0) {
    if (std::isnan(value)) return ifNaN;
    // 2^digits, exact as a double: the first value past the largest Int.
    constexpr double past = -static_cast<double>(std::numeric_limits<Int>::min());
    if (value >= past) return std::numeric_limits<Int>::max();
    if (value <= -past) return std::numeric_limits<Int>::min();
    return static_cast<Int>(value);
}

}  // namespace Vexa::Core::Utilities
