#include "core/FloatExtensions.h"

#include "core/IntExtensions.h"
#include "core/NumberSuffixes.h"

namespace Vexa::Core::Utilities {

std::string FloatExtensions::GetPrettyValue(float _value) {
    // A negative value is never reduced: it prints in full.
    return NumberSuffixes::Pretty(static_cast<double>(_value));
}

float FloatExtensions::PercentageOf(int _a, int _b) { return IntExtensions::PercentageOf(_a, _b); }

float FloatExtensions::PercentageOf(float _a, float _b) { return _b == 0.f ? 0.f : _a / _b * 100.f; }

}  // namespace Vexa::Core::Utilities
