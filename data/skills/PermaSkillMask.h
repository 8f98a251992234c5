// The saved PermaSkillMask of a player's hero: one character per position of the hero's
// permanent-skill list, '1' for unlocked. Anything else, or a position past the end, is locked.
#pragma once
#include <string>
#include <string_view>

namespace Vexa::Data {

struct PermaSkillMask {
    static bool IsUnlocked(std::string_view mask, int position);
    // The mask with `position` unlocked: padded on the right with '0' up to the position, other
    // characters kept as they are; it never shrinks. A negative position changes nothing.
    static std::string WithUnlocked(std::string_view mask, int position);
};

}  // namespace Vexa::Data
