/*
 * Converts a comma-separated text of tier indices to an ordered set and back. Lookups and
 * additions both go through the parser, and adding rewrites the whole text, so stray pieces and
 * repeats disappear: "3,x,1,3" plus 2 becomes "1,2,3".
 */
#include "events/common/ClaimedTierMask.h"

#include <charconv>

#include "platform/engine/Strings.h"

namespace Vexa::Game::LiveOps {

namespace {

bool ReadInt(std::string_view piece, std::int32_t& out) {
    piece = engine::Trim(piece);
    // One sign at most: "+-3" is no number.
    if (!piece.empty() && piece.front() == '+') {
        // std::from_chars takes a minus sign but no plus, so the plus is removed by hand.
        piece.remove_prefix(1);
        if (!piece.empty() && piece.front() == '-') return false;
    }
    if (piece.empty()) return false;
    const auto [end, error] = std::from_chars(piece.data(), piece.data() + piece.size(), out);
    // The end check refuses a piece with a tail: "12a" would otherwise read as 12.
    return error == std::errc() && end == piece.data() + piece.size();
}

}  // namespace

std::set<std::int32_t> ClaimedTierMask::ParseMask(std::string_view mask) {
    std::set<std::int32_t> result;
    if (mask.empty()) return result;
    std::size_t start = 0;
    while (true) {
        const std::size_t comma = mask.find(',', start);
        const std::string_view piece =
            mask.substr(start, comma == std::string_view::npos ? std::string_view::npos : comma - start);
        std::int32_t value = 0;
        if (ReadInt(piece, value)) result.insert(value);
        // Leaving after the read, not before it, keeps the last piece, which has no comma behind
        // it.
        if (comma == std::string_view::npos) break;
        start = comma + 1;
    }
    return result;
}

std::string ClaimedTierMask::FormatMask(const std::set<std::int32_t>& indices) {
    std::string text;
    for (std::int32_t index : indices) {
        if (!text.empty()) text += ',';
        text += std::to_string(index);
    }
    return text;
}

bool ClaimedTierMask::IsIndexInMask(std::string_view mask, std::int32_t index) {
    return ParseMask(mask).contains(index);
}

std::string ClaimedTierMask::AddToMask(std::string_view mask, std::int32_t index) {
    std::set<std::int32_t> indices = ParseMask(mask);
    indices.insert(index);
    return FormatMask(indices);
}

}  // namespace Vexa::Game::LiveOps
