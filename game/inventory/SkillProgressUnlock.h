// Whether the player's progress has reached an era, and the unlock texts that name an era. Every
// feature that opens at an era asks here, so they all open together; nothing is kept between calls.
#pragma once
#include <string>

class DB_Era;
class DB_Timeline;
class DB_ViewSkills;

namespace Vexa::Game::Components::Player::Progress {

class SkillProgressUnlock {
public:
    // The current era and every earlier one are reached; missing relations count as reached.
    static bool IsUnlockedForCurrentProgress(const DB_Era* unlockEra);
    // A null skill is locked; rows other than active or passive skills are reached.
    static bool IsViewSkillUnlockedForCurrentProgress(const DB_ViewSkills* skill);
    // 0-based position among the timeline's eras in row order, or -1.
    static int GetEraIndexInTimeline(const DB_Era* era, const DB_Timeline* timeline);

    static std::string GetUnlockDescriptionForEra(const DB_Era* unlockEra);
    static std::string GetLockedSkillUnlockDescription(const DB_ViewSkills* skill);
};

}  // namespace Vexa::Game::Components::Player::Progress
