#include "data/skills/SkillDamageRules.h"

#include <algorithm>
#include <cctype>

namespace Vexa::Data {

std::string SkillDamageRules::NormalizeKey(std::string_view key) {
    std::string result;
    result.reserve(key.size());
    for (char c : key) {
        const auto u = static_cast<unsigned char>(c);
        if (std::isspace(u)) continue;
        result.push_back(static_cast<char>(std::tolower(u)));
    }
    return result;
}

int SkillDamageRules::FindRowIndex(std::string_view key, const std::vector<SkillDamageCandidate>& rows) {
    if (key.empty()) return -1;
    for (size_t i = 0; i < rows.size(); ++i)
        if (rows[i].name == key) return static_cast<int>(i);
    const std::string wanted = NormalizeKey(key);
    if (wanted.empty()) return -1;
    for (size_t i = 0; i < rows.size(); ++i) {
        const std::string name = NormalizeKey(rows[i].name);
        if (name.find(wanted) != std::string::npos) return static_cast<int>(i);
        if (!rows[i].skillName.empty() && NormalizeKey(rows[i].skillName).find(wanted) != std::string::npos)
            return static_cast<int>(i);
    }
    return -1;
}

int SkillDamageRules::TickCount(float duration, float tick) {
    if (!(tick > 0.0f) || !(duration > 0.0f)) return 0;
    // Quotients such as 0.3 / 0.1 land a hair above a whole number in float; that must not add a
    // tick, so the quotient is taken in double and a tiny excess is forgiven.
    const double ticks = static_cast<double>(duration) / static_cast<double>(tick);
    constexpr double kForgiven = 1e-4;
    const double rounded = std::ceil(ticks - kForgiven);
    if (rounded >= 1e9) return 1000000000;
    return static_cast<int>(std::max(rounded, 1.0));
}

float SkillDamageRules::TickDamage(float baseDamage, float dotMult) { return std::ceil(baseDamage * dotMult); }

}  // namespace Vexa::Data
