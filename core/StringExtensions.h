// Text to flag.
#pragma once
#include <string_view>

namespace Vexa::Core::Utilities {

class StringExtensions {
public:
    // True exactly for "True" (case-sensitive: "true" is false).
    static bool StringToBool(std::string_view _value) { return _value == "True"; }
};

}  // namespace Vexa::Core::Utilities
