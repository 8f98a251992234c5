// The claimed tiers of one reward lane, kept as text: ascending tier indices joined by ",".
// The empty text means nothing is claimed.
#pragma once
#include <cstdint>
#include <set>
#include <string>
#include <string_view>

namespace Vexa::Game::LiveOps {

struct ClaimedTierMask {
    // Unreadable pieces (empty, letters, out of the 32-bit range) are skipped; repeats collapse.
    // Numbers are read the same on every device: digits with an optional sign, blanks trimmed.
    static std::set<std::int32_t> ParseMask(std::string_view mask);
    static std::string FormatMask(const std::set<std::int32_t>& indices);
    static bool IsIndexInMask(std::string_view mask, std::int32_t index);
    static std::string AddToMask(std::string_view mask, std::int32_t index);
};

}  // namespace Vexa::Game::LiveOps
