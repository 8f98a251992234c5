// Amount texts and percentages of ints.
#pragma once
#include <cmath>
#include <limits>
#include <string>

namespace Vexa::Core::Utilities {

class IntExtensions {
public:
    // "1K", "1.23M"; negative values print in full without a suffix (-2500 gives "-2500").
    static std::string GetPrettyValue(int _value);
    // 0 when _b is 0; the integer quotient _a / _b times 100 (5 of 2 gives 200).
    static float PercentageOf(int _a, int _b);
    // _value + 1, staying at the largest int rather than wrapping below 0 (level indices and
    // numbers only grow).
    static int NextSaturated(int _value) { return _value == 2147483647 ? _value : _value + 1; }
    // _value truncated toward zero, held at the int range; NaN gives 0.
    static int TruncatedSaturated(float _value) {
        if (std::isnan(_value)) return 0;
        if (_value >= 2147483648.f) return std::numeric_limits<int>::max();
        if (_value <= -2147483648.f) return std::numeric_limits<int>::min();
        return static_cast<int>(_value);
    }
};

}  // namespace Vexa::Core::Utilities
