// Amount texts and percentages of floats.
#pragma once
#include <string>

namespace Vexa::Core::Utilities {

class FloatExtensions {
public:
    // Percentages: _a * 100, and _a / _b * 100 (0 when _b is 0).
    static float ToPercent(float _a) { return _a * 100.f; }
    static float PercentageOf(float _a, float _b);
    // As IntExtensions::PercentageOf: the integer quotient times 100 (1 of 3 gives 0).
    static float PercentageOf(int _a, int _b);

    // "1.5K", "2.3aa"; negative values print in full without a suffix.
    static std::string GetPrettyValue(float _value);
};

}  // namespace Vexa::Core::Utilities
