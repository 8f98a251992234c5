/*
 * Turns skill names, rarities and values into the answers the skill manager needs: a skill's type,
 * whether it may still be drawn, how many troops or crafts it gives, and how far experience fills
 * the bar. No run state is kept; results depend only on the arguments and on constant tables. Type
 * lookup normalises the name and takes the first matching rule, and the resulting type is what the
 * unique and exclusion checks work on. The numeric helpers clamp odd input or fall back to a
 * neutral value.
 */
#include "game/finish/SkillRules.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <regex>

namespace Vexa::Game::Managers {

namespace {

bool Contains(std::string_view text, std::string_view part) { return text.find(part) != std::string_view::npos; }

// The whole text must be a number: "3" succeeds, while "3x" and an empty text fail. After a
// failure `out` may still have been written, so callers must go by the return value.
bool ParseInt(std::string_view text, int& out) {
    if (text.empty()) return false;
    auto [ptr, ec] = std::from_chars(text.data(), text.data() + text.size(), out);
    return ec == std::errc{} && ptr == text.data() + text.size();
}

// One match among the parts is enough. They are searched in a normalised name, so they must be
// written in lower case without spaces.
struct TypeRule {
    std::initializer_list<std::string_view> any;
    const char* type;
};

const std::initializer_list<TypeRule>& TypeRules() {
    // Order matters, because the first matching rule wins. The bare "unlock" is broad and stays
    // last, so a name that also contains a more specific part gets that type instead.
    static const std::initializer_list<TypeRule> rules = {
        {{"burnshot"}, "BurnShot"},
        {{"freezeshot"}, "FreezeShot"},
        {{"toxicshot"}, "ToxicShot"},
        {{"tripleshot"}, "TripleShot"},
        {{"doubleshot"}, "DoubleShot"},
        {{"bounceshot"}, "BounceShot"},
        {{"multishot"}, "MultiShot"},
        {{"piercingshot"}, "PiercingShot"},
        {{"explosiveshot"}, "ExplosiveShot"},
        {{"electricshot"}, "ElectricShot"},
        {{"meteorshower"}, "MeteorShower"},
        {{"addweapon"}, "AddWeapon"},
        {{"addtroop", "addsoldiers"}, "AddTroop"},
        {{"cashdonation", "cashhonour", "collecttaxes"}, "GrantCash"},
        {{"gemgifts", "getgems", "getdiamonds"}, "GrantDiamond"},
        {{"clonetroops", "doublesoldiers"}, "CloneTroops"},
        {{"fireratepertroop"}, "FireRatePerTroop"},
        {{"damagepertroop"}, "DamagePerTroop"},
        {{"addbullet", "addorb", "doubleorb"}, "AddBullet"},
        {{"craft8", "craftburst"}, "CraftBurst"},
        {{"craftertroops"}, "CrafterTroops"},
        {{"unlocktimeline", "unlock"}, "UnlockTimeline"},
    };
    return rules;
}

constexpr std::string_view UniqueTypes[] = {"BurnShot",     "FreezeShot", "ToxicShot",    "DoubleShot",
                                            "TripleShot",   "BounceShot", "PiercingShot", "ExplosiveShot",
                                            "ElectricShot", "MultiShot",  "MeteorShower"};

// Both types of each pair are also in UniqueTypes. Once one is held, the claimed filter stops its
// repeats and this table stops its partner.
constexpr std::string_view ExclusionGroups[][2] = {{"BounceShot", "PiercingShot"}, {"DoubleShot", "TripleShot"}};

// Gives the shortest text that reads back as the same float, so 2.0 becomes "2" and 1.5 stays
// "1.5".
std::string ShortestNumber(float value) {
    char buffer[64];
    auto [end, ec] = std::to_chars(buffer, buffer + sizeof buffer, value);
    return ec == std::errc{} ? std::string(buffer, end) : std::string("0");
}

}  // namespace

// Maps experience to bar fill, interpolating between the thresholds `t` and the fill marks `f`.
// With t = {0, 10, 30} and f = {0.15, 0.35}, 20 experience is halfway from 10 to 30, so the fill
// is halfway from 0.15 to 0.35, which is 0.25.
float SkillRules::ConvertXPToVisualFill(float relativeXp, std::span<const float> t, std::span<const float> f) {
    const int n = static_cast<int>(t.size());
    if (n == 0 || f.empty()) return 0.f;
    const float e = std::max(relativeXp, 0.f);
    int i = 0;
    // Searches from the top for the highest threshold reached, so `t` must be ascending.
    // Experience below the first threshold leaves i at 0, and the clamped ratio then gives an
    // empty bar.
    for (int k = n - 1; k >= 0; --k) {
        if (e >= t[k]) {
            i = k;
            break;
        }
    }
    // At or past the last threshold there is no next one to interpolate towards. A single
    // threshold always ends here.
    if (i >= n - 1) return 0.95f;
    const float gap = t[i + 1] - t[i];
    float ratio = gap > 0.f ? std::clamp((e - t[i]) / gap, 0.f, 1.f) : 0.f;
    const int fc = static_cast<int>(f.size());
    // Fill marks lag one behind the thresholds, as the first stretch starts from an empty bar. The
    // index is capped in case there are fewer marks than thresholds.
    const float low = i == 0 ? 0.f : f[std::min(i - 1, fc - 1)];
    const float high = f[std::min(i, fc - 1)];
    return std::clamp(low + ratio * (high - low), 0.f, 0.95f);
}

// Experience needed to cross one fill step. With t = {0, 10, 30} and two steps, segment 5 is
// clamped to 1 and gives 30 - 10 = 20. A missing next threshold or a falling pair gives 0.
float SkillRules::RailSlideStepAmount(int segmentIndex, std::span<const float> t, int fillStepCount) {
    const int s = std::clamp(segmentIndex, 0, std::max(fillStepCount - 1, 0));
    if (s + 1 >= static_cast<int>(t.size())) return 0.f;
    const float amount = t[s + 1] - t[s];
    return amount > 0.f ? amount : 0.f;
}

bool SkillRules::IsSupportedPassiveStat(std::string_view stat) {
    for (std::string_view s : {"FireRate", "Damage", "Income", "CriticalChance", "CriticalDamage", "MultiShotChance",
                               "PierceShotChance", "GameSpeed"})
        if (s == stat) return true;
    return false;
}

// Brings values to percentage points: for CriticalDamage, Plus 0.5 and Multiply 1.5 both become
// 50, and for GameSpeed, Multiply 1.25 becomes 25. Other combinations pass through unchanged.
float SkillRules::ConvertPassiveValue(std::string_view stat, float v, eSkillValueEffectType type) {
    if (stat == "CriticalDamage") {
        if (type == eSkillValueEffectType::Plus) return v * 100.f;
        if (type == eSkillValueEffectType::Multiply) return (v - 1.f) * 100.f;
        return v;
    }
    if (stat == "GameSpeed" && type == eSkillValueEffectType::Multiply) return (v - 1.f) * 100.f;
    return v;
}

// An empty result means the stat has no event. That includes supported passives such as GameSpeed
// and MultiShotChance, so callers must handle it.
std::string_view SkillRules::StatEventName(std::string_view stat) {
    if (stat == "FireRate") return "OnPlayerFireRateUpdate";
    if (stat == "Damage") return "OnPlayerDamageUpdate";
    if (stat == "Income") return "OnPlayerIncomeUpdate";
    if (stat == "CriticalChance") return "OnPlayerCriticalChanceUpdate";
    if (stat == "CriticalDamage") return "OnPlayerCriticalMultiplierUpdate";
    if (stat == "ShootingRange") return "OnPlayerRangeUpdate";
    return {};
}

float SkillRules::BoostStepBlend(int boostStep) {
    if (boostStep == 2) return 1.f;
    if (boostStep == 1) return 0.5f;
    return 0.f;
}

float SkillRules::GameSpeedBlendMultiplier(float value, int boostStep) {
    // Written as a negated test so that NaN also ends up at the neutral multiplier of 1.
    if (!(value > 0.f)) return 1.f;
    // The value is a percentage: 40 gives 1.4 at boost step 2, 1.2 at step 1 and 1 at other steps.
    const float c = 1.f + value / 100.f;
    return 1.f + (c - 1.f) * BoostStepBlend(boostStep);
}

std::string SkillRules::Normalize(std::string_view name) {
    std::string out;
    out.reserve(name.size());
    for (char c : name) {
        if (c == ' ') continue;
        // The cast is needed because std::tolower is undefined for negative char values.
        out += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    }
    return out;
}

std::string SkillRules::GetSkillTypeFromName(std::string_view name) {
    if (name.empty()) return {};
    const std::string n = Normalize(name);
    for (const TypeRule& rule : TypeRules()) {
        for (std::string_view part : rule.any)
            if (Contains(n, part)) return rule.type;
        // The meteor shower also matches its two words apart.
        if (std::string_view(rule.type) == "MeteorShower" && Contains(n, "meteor") && Contains(n, "shower"))
            return rule.type;
    }
    return {};
}

// Ignores letter case, unlike the exclusion check below, which needs the exact spelling from the
// type rules.
bool SkillRules::IsUniqueSkillType(std::string_view type) {
    if (type.empty()) return false;
    for (std::string_view u : UniqueTypes) {
        if (u.size() != type.size()) continue;
        bool same = true;
        for (std::size_t i = 0; i < u.size() && same; ++i)
            same = std::tolower(static_cast<unsigned char>(u[i])) == std::tolower(static_cast<unsigned char>(type[i]));
        if (same) return true;
    }
    return false;
}

bool SkillRules::IsExcludedByMutualExclusion(std::string_view type, const std::vector<std::string>& held) {
    auto isHeld = [&](std::string_view t) { return std::find(held.begin(), held.end(), t) != held.end(); };
    for (const auto& group : ExclusionGroups) {
        bool groupHeld = isHeld(group[0]) || isHeld(group[1]);
        if (!groupHeld) continue;
        // Only the member not yet held is excluded. If both are somehow held, this check excludes
        // neither.
        for (std::string_view member : group)
            if (member == type && !isHeld(member)) return true;
    }
    return false;
}

// Reads the raw name, so spacing and capitals count here. "Unlock Timeline 2 Era 3" gives "2" and
// "3"; a name of neither kind leaves both parameters empty.
void SkillRules::ParseSkillParameters(std::string_view name, std::string_view rarityName, std::string& param1,
                                      std::string& param2) {
    param1.clear();
    param2.clear();
    // The match results point into this copy, so it has to outlive them.
    const std::string text(name);
    std::smatch match;
    if (Contains(name, "Unlock Timeline") || Contains(name, "Timeline")) {
        static const std::regex timeline(R"(Timeline\s*(\d+))");
        static const std::regex era(R"(Era\s*(\d+))");
        if (std::regex_search(text, match, timeline)) param1 = match[1].str();
        if (std::regex_search(text, match, era)) param2 = match[1].str();
    }
    if (Contains(name, "Add Troop") || Contains(name, "AddTroop")) {
        static const std::regex digits(R"((\d+))");
        if (std::regex_search(text, match, digits)) param1 = match[1].str();
        else param1 = rarityName == "Legendary" ? "3" : rarityName == "Epic" ? "2" : "1";
    }
}

// The table value wins, then the parsed parameter, then the rarity. A value of 0 with parameter
// "0" falls through to the rarity, so the result is at least 1.
int SkillRules::ResolveAddTroopCount(int value, std::string_view param1, std::string_view rarityName) {
    if (value > 0) return value;
    int parsed = 0;
    if (ParseInt(param1, parsed) && parsed > 0) return parsed;
    if (rarityName == "Legendary") return 3;
    if (rarityName == "Epic") return 2;
    return 1;
}

// False means no count, and `count` is then 0. The warning is written only when the name is an
// add-weapon skill whose amount cannot be worked out, so other skills fail silently. Both pointers
// may be null.
bool SkillRules::TryGetAddWeaponCraftCount(std::string_view name, int value, const std::string* rarityName, int& count,
                                           std::string* warning) {
    count = 0;
    if (!Contains(Normalize(name), "addweapon")) return false;
    if (value > 0) {
        count = value;
        return true;
    }
    if (!rarityName) {
        if (warning) *warning = "[SkillManager] Add Weapon: Value is 0 and Rarity is null; set Value in SkillsActive.";
        return false;
    }
    if (*rarityName == "Common") count = 5;
    else if (*rarityName == "Rare") count = 10;
    else if (*rarityName == "Epic") count = 15;
    else {
        if (warning)
            *warning = "[SkillManager] Add Weapon: set Value in DB or use Common/Rare/Epic rarity. Unsupported: " +
                       *rarityName;
        return false;
    }
    return true;
}

std::string SkillRules::FormatValue(float value, eSkillValueEffectType effectType) {
    const std::string number = ShortestNumber(value);
    switch (effectType) {
        case eSkillValueEffectType::Plus: return "+" + number;
        case eSkillValueEffectType::Multiply: return "x" + number;
        case eSkillValueEffectType::Percent: return "+" + number + "%";
    }
    return number;
}

}  // namespace Vexa::Game::Managers
