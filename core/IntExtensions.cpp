#include "core/IntExtensions.h"

#include <cstdint>

#include "core/NumberSuffixes.h"

namespace Vexa::Core::Utilities {

std::string IntExtensions::GetPrettyValue(int _value) {
    // A negative value is never reduced: it prints in full.
    return NumberSuffixes::Pretty(static_cast<double>(_value));
}

float IntExtensions::PercentageOf(int _a, int _b) {
    if (_b == 0) return 0.f;
    // In 64 bits, so the smallest int divided by -1 does not overflow.
    const std::int64_t quotient = static_cast<std::int64_t>(_a) / _b;
    return static_cast<float>(quotient) * 100.f;
}

}  // namespace Vexa::Core::Utilities
