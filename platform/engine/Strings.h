// Small text helpers shared from the tables up to the screens.
#pragma once
#include <string_view>

namespace engine {

// The text without the spaces, tabs and line breaks at either end.
inline std::string_view Trim(std::string_view text) {
    constexpr std::string_view space = " \t\r\n\f\v";
    const auto first = text.find_first_not_of(space);
    if (first == std::string_view::npos) return {};
    const auto last = text.find_last_not_of(space);
    return text.substr(first, last - first + 1);
}

}  // namespace engine
