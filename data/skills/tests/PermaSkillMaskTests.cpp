/*
 * Checks a text mask that holds one character per position, where '1' marks the position as
 * unlocked. Reads are compared with a table of literal masks. Unlocks are compared as whole
 * returned strings, so a change to any other character would show.
 */
#include "data/skills/PermaSkillMask.h"

#include <gtest/gtest.h>

namespace Vexa::Data {
namespace {

// A negative position, or one past the end, reads as locked instead of failing: "1" at -1 and "11"
// at 5 both give false.
TEST(PermaSkillMask, ReadsEachPosition) {
    struct Case {
        const char* mask;
        int position;
        bool unlocked;
    };
    const Case cases[] = {
        {"", 0, false},    {"1", 0, true},     {"0", 0, false},    {"0101", 1, true}, {"0101", 2, false},
        {"0101", 3, true}, {"0101", 4, false}, {"01x1", 2, false}, {"1", -1, false},  {"11", 5, false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(PermaSkillMask::IsUnlocked(c.mask, c.position), c.unlocked)
            << "mask \"" << c.mask << "\" position " << c.position;
}

// Unlocking 3 on an empty mask, then 1, then 0: padding once, then single characters.
TEST(PermaSkillMask, UnlockPadsThenSetsOnlyItsCharacter) {
    std::string mask = PermaSkillMask::WithUnlocked("", 3);
    EXPECT_EQ(mask, "0001");
    mask = PermaSkillMask::WithUnlocked(mask, 1);
    EXPECT_EQ(mask, "0101");
    mask = PermaSkillMask::WithUnlocked(mask, 0);
    EXPECT_EQ(mask, "1101");
}

TEST(PermaSkillMask, UnlockKeepsForeignCharactersAndNeverShrinks) {
    // Position 2 turns from '0' to '1' while the 'x' and 'z' around it stay.
    EXPECT_EQ(PermaSkillMask::WithUnlocked("0x0z1", 2), "0x1z1");
    EXPECT_EQ(PermaSkillMask::WithUnlocked("00000", 0), "10000");
    EXPECT_EQ(PermaSkillMask::WithUnlocked("1", 0), "1");
    // A negative position returns the mask unchanged.
    EXPECT_EQ(PermaSkillMask::WithUnlocked("01", -1), "01");
}

}  // namespace
}  // namespace Vexa::Data
