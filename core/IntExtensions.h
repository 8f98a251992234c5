// Amount texts and percentages of ints.
#pragma once
#include <string>

namespace Vexa::Core::Utilities {

class IntExtensions {
public:
    // "1K", "1.23M"; negative values print in full without a suffix (-2500 gives "-2500").
    static std::string GetPrettyValue(int _value);
    // 0 when _b is 0; the integer quotient _a / _b times 100 (5 of 2 gives 200).
    static float PercentageOf(int _a, int _b);
};

}  // namespace Vexa::Core::Utilities
