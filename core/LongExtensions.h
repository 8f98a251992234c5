// Amount texts of 64-bit values and the inverse of their suffixes.
#pragma once
#include <cstdint>
#include <limits>
#include <string>
#include <string_view>

namespace Vexa::Core::Utilities {

class LongExtensions {
public:
    // "0", "1.5K", "-2.5K": negative values are reduced like positive ones, with a sign.
    static std::string GetPrettyValue(std::int64_t _value);
    // _value times 1000 per suffix position ("M" multiplies by 1000000); unchanged for an unknown
    // suffix. Saturates at the 64-bit limits instead of wrapping.
    static std::int64_t GetValue(int _value, std::string_view _suffix);

    // a + b, held at the 64-bit limits instead of wrapping.
    static std::int64_t SaturatingAdd(std::int64_t a, std::int64_t b) {
        std::int64_t sum = 0;
        if (!__builtin_add_overflow(a, b, &sum)) return sum;
        return b > 0 ? std::numeric_limits<std::int64_t>::max() : std::numeric_limits<std::int64_t>::min();
    }
};

}  // namespace Vexa::Core::Utilities
