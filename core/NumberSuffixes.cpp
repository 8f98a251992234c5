#include "core/NumberSuffixes.h"

#include <algorithm>

#include "core/NetFormat.h"

namespace Vexa::Core::Utilities {

const std::array<std::string_view, NumberSuffixes::Count>& NumberSuffixes::Table() {
    static constexpr std::array<std::string_view, Count> table = {
        "",   "K",  "M",  "B",  "T",  "aa", "ab", "ac", "ad", "ae", "af", "ag", "ah", "ai",
        "aj", "ak", "al", "am", "an", "ao", "ap", "aq", "ar", "as", "at", "au", "av", "aw"};
    return table;
}

int NumberSuffixes::IndexOf(std::string_view suffix) {
    const auto& table = Table();
    const auto found = std::find(table.begin(), table.end(), suffix);
    return found == table.end() ? -1 : static_cast<int>(found - table.begin());
}

std::string NumberSuffixes::Pretty(double v, std::string_view sign) {
    int i = 0;
    if (v >= 1000) {
        do {
            ++i;
            v /= 1000;
        } while (v >= 1000 && i < Count - 1);
    }
    return NetFormat::Format("{0}{1:0.##}{2}", {sign, v, Table()[i]});
}

}  // namespace Vexa::Core::Utilities
