// The run's skill tests by name: a skill counts as active when an acquired active skill's name,
// spaces removed and lower-cased, contains the key treated the same way.
#pragma once
#include <string>
#include <string_view>
#include <vector>

namespace tabledb {
class Row;
}

namespace Vexa::Game::Components::Weapons {

class SkillTests {
public:
    static std::string Normalize(std::string_view _text);
    // Passive skill rows never match; null rows are skipped.
    static bool AnyActiveSkillMatches(const std::vector<tabledb::Row*>& _acquiredSkills, std::string_view _skillName);
    // Over the skill manager's acquired skills; false without a skill manager.
    static bool IsSkillActive(std::string_view _skillName);
    // The skill manager's extra bullets per shot; 0 without one.
    static int ExtraBulletsPerShot();
    // A uniform number in 0..100 (both ends included) at most the chance.
    static bool RollPercent(float _chance);
};

}  // namespace Vexa::Game::Components::Weapons
