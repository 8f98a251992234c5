// The rules of SkillDamageConfig rows: finding a row by skill key, the hit and area multipliers
// by target kind, and the damage-over-time ticks.
#pragma once
#include <cmath>
#include <string>
#include <string_view>
#include <vector>

namespace Vexa::Data {

// The target kinds a hit multiplier knows; a damage receiver declares at most one.
enum class eSkillDamageTarget { Other, LevelEndColumn, Gate, Collectible };

// One row as the key lookup sees it: its name and its Skill's name (empty without a skill).
struct SkillDamageCandidate {
    std::string_view name;
    std::string_view skillName;
};

struct SkillDamageRules {
    // Blanks removed, ASCII letters in lower case.
    static std::string NormalizeKey(std::string_view key);

    // The row for a key, as an index into `rows` (table order), or -1. Exact name first; then the
    // first row whose normalised name equals or contains the normalised key, or whose skill's
    // normalised name contains it. An empty key, or one of blanks only, finds nothing.
    static int FindRowIndex(std::string_view key, const std::vector<SkillDamageCandidate>& rows);

    // Ticks of a damage-over-time effect: duration / tick rounded up. A tick of 0 or less (or a
    // duration of 0 or less) has no defined count and gives no damage over time.
    static int TickCount(float duration, float tick);
    // Damage of one tick: the shot's base damage times DoTMult, rounded up.
    static float TickDamage(float baseDamage, float dotMult);

    // Multiplier of a skill's direct hit: collectible CollectMult, gate GateMult (even at 0),
    // level-end column EndMult when above 0 else CollectMult, anything else 1.
    template <class Row>
    static float HitMultiplier(const Row& row, eSkillDamageTarget target) {
        switch (target) {
            case eSkillDamageTarget::LevelEndColumn: return row.EndMult() > 0.0f ? row.EndMult() : row.CollectMult();
            case eSkillDamageTarget::Gate: return row.GateMult();
            case eSkillDamageTarget::Collectible: return row.CollectMult();
            case eSkillDamageTarget::Other: break;
        }
        return 1.0f;
    }

    // Multiplier of the area damage on one target: AOEMult when above 0, else the target's hit
    // multiplier.
    template <class Row>
    static float AreaMultiplier(const Row& row, eSkillDamageTarget target) {
        return row.AOEMult() > 0.0f ? row.AOEMult() : HitMultiplier(row, target);
    }

    template <class Row>
    static int TickCount(const Row& row) {
        return TickCount(row.DoTDuration(), row.DoTTick());
    }
};

}  // namespace Vexa::Data
