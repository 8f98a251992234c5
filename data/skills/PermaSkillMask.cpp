/*
 * Tests and sets single positions of a text mask; setting returns a new string and leaves the
 * argument alone.
 */
#include "data/skills/PermaSkillMask.h"

namespace Vexa::Data {

bool PermaSkillMask::IsUnlocked(std::string_view mask, int position) {
    if (position < 0 || static_cast<size_t>(position) >= mask.size()) return false;
    return mask[static_cast<size_t>(position)] == '1';
}

std::string PermaSkillMask::WithUnlocked(std::string_view mask, int position) {
    std::string result(mask);
    if (position < 0) return result;
    const auto index = static_cast<size_t>(position);
    // Position 4 on "01" pads to "01000" and then gives "01001".
    if (result.size() <= index) result.resize(index + 1, '0');
    result[index] = '1';
    return result;
}

}  // namespace Vexa::Data
