// The thousands suffixes of the amount texts: index i stands for a factor of 1000^i.
#pragma once
#include <array>
#include <string>
#include <string_view>

namespace Vexa::Core::Utilities {

class NumberSuffixes {
public:
    static constexpr int Count = 28;
    static const std::array<std::string_view, Count>& Table();
    // The position of the suffix in the table, or -1.
    static int IndexOf(std::string_view suffix);
    // v divided by 1000 while it is at least 1000 (up to the last suffix), printed as
    // "{0}{1:0.##}{2}" with the sign, v and the suffix; a negative v is printed unreduced.
    static std::string Pretty(double v, std::string_view sign = {});
};

}  // namespace Vexa::Core::Utilities
