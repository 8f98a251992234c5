/*
 * Answers a key from the resolver's map, or on first use scans the SkillDamageConfig rows through
 * SkillDamageRules and stores the outcome. Keys are stored as spelled, so two spellings of one
 * skill take two entries.
 */
#include "data/skills/SkillDamageConfigResolver.h"

#include <vector>

#include "data/skills/DB_SkillDamageConfig.h"
#include "data/skills/DB_SkillsActive.h"
#include "data/skills/SkillDamageRules.h"

namespace Vexa::Data {

DB_SkillDamageConfig* SkillDamageConfigResolver::Resolve(std::string_view key) {
    if (key.empty()) return nullptr;
    if (auto it = _byKey.find(std::string(key)); it != _byKey.end()) return it->second;
    const std::vector<DB_SkillDamageConfig*> rows = DB_SkillDamageConfig::FindEntities();
    std::vector<SkillDamageCandidate> candidates;
    candidates.reserve(rows.size());
    // One candidate per row, in the same order, so the index found also fits rows.
    for (DB_SkillDamageConfig* row : rows) {
        const DB_SkillsActive* skill = row->Skill();
        candidates.push_back({row->name(), skill != nullptr ? std::string_view(skill->name()) : std::string_view()});
    }
    const int index = SkillDamageRules::FindRowIndex(key, candidates);
    DB_SkillDamageConfig* found = index >= 0 ? rows[static_cast<size_t>(index)] : nullptr;
    // None is stored as null, so an unknown key is scanned for only once.
    _byKey.emplace(std::string(key), found);
    return found;
}

}  // namespace Vexa::Data
