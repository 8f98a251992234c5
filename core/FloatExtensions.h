// Amount texts and percentages of floats.
#pragma once
#include <string>

namespace Vexa::Core::Utilities {

class FloatExtensions {
public:
    // "1.5K", "2.3aa"; negative values print in full without a suffix.
    static std::string GetPrettyValue(float _value);
    // 0 when _b is 0; the integer quotient _a / _b times 100 (1 of 3 gives 0).
    static float PercentageOf(int _a, int _b);
    // 0 when _b is 0; otherwise _a / _b * 100.
    static float PercentageOf(float _a, float _b);
    static float ToPercent(float _a) { return _a * 100.f; }
};

}  // namespace Vexa::Core::Utilities
