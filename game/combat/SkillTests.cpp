/*
 * Looks up acquired skills by part of their name and makes percent rolls. Both searches pass key
 * and skill name through Normalize and stop at the first hit; one takes its list from the caller,
 * the other from the skill manager.
 */
#include "game/combat/SkillTests.h"

#include <cctype>

#include "data/skills/DB_SkillsActive.h"
#include "data/skills/DB_ViewSkills.h"
#include "game/finish/SkillManager.h"
#include "platform/engine/Random.h"

namespace Vexa::Game::Components::Weapons {

std::string SkillTests::Normalize(std::string_view _text) {
    std::string out;
    out.reserve(_text.size());
    // "Fire Rate" becomes "firerate"; tabs and hyphens stay. The cast to unsigned char is needed
    // because std::tolower is undefined for negative values other than EOF.
    for (char c : _text)
        if (c != ' ') out.push_back(static_cast<char>(std::tolower(static_cast<unsigned char>(c))));
    return out;
}

bool SkillTests::AnyActiveSkillMatches(const std::vector<tabledb::Row*>& _acquiredSkills, std::string_view _skillName) {
    const std::string key = Normalize(_skillName);
    for (tabledb::Row* row : _acquiredSkills) {
        auto* active = dynamic_cast<DB_SkillsActive*>(row);
        // A substring test, so the key "fire" also matches "Fire Rate", and an empty key matches
        // any active skill.
        if (active && Normalize(active->name()).find(key) != std::string::npos) return true;
    }
    return false;
}

bool SkillTests::IsSkillActive(std::string_view _skillName) {
    Managers::SkillManager* skills = Managers::SkillManager::Instance();
    if (!skills) return false;
    const std::string key = Normalize(_skillName);
    for (DB_ViewSkills* view : skills->AcquiredSkills()) {
        auto* active = dynamic_cast<DB_SkillsActive*>(view);
        if (active && Normalize(active->name()).find(key) != std::string::npos) return true;
    }
    return false;
}

int SkillTests::ExtraBulletsPerShot() { return Managers::SkillManager::ExtraBulletsPerShot(); }

// With draws from 0 to 100, a chance of 100 or more always passes and a negative one never does.
bool SkillTests::RollPercent(float _chance) { return engine::Random::Range(0.f, 100.f) <= _chance; }

}  // namespace Vexa::Game::Components::Weapons
