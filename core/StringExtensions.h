// Text to flag, and lists to one line of text.
#pragma once
#include <string>
#include <string_view>
#include <vector>

namespace Vexa::Core::Utilities {

class StringExtensions {
public:
    // True exactly for "True" (case-sensitive: "true" is false).
    static bool StringToBool(std::string_view _value) { return _value == "True"; }
    // The items in order with "; " between them, for log lines that list them.
    static std::string JoinItems(const std::vector<std::string>& _items) {
        std::string text;
        for (const std::string& item : _items) text += (text.empty() ? "" : "; ") + item;
        return text;
    }
};

}  // namespace Vexa::Core::Utilities
