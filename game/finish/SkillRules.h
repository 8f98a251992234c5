// The skill manager's rules that need no scene: experience to bar fill, passive value
// conversion, the game-speed blend, skill types from row names and the name parameters.
#pragma once
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "data/skills/eSkillValueEffectType.h"

namespace Vexa::Game::Managers {

class SkillRules {
public:
    // Bar fill at which each rarity step (Base .. Legendary) is reached.
    static constexpr float DefaultFillThresholds[5] = {0.15f, 0.35f, 0.55f, 0.75f, 0.95f};
    static constexpr const char* RarityOrder[5] = {"Base", "Common", "Rare", "Epic", "Legendary"};

    // Experience.
    // Fill for experience gathered since the cycle began; `thresholds` starts with 0 and then
    // holds each rarity's total, `fill` the bar's points. Never above 0.95.
    static float ConvertXPToVisualFill(float relativeXp, std::span<const float> thresholds,
                                       std::span<const float> fill);
    // Experience of one rail step s (clamped to the fill steps): T[s+1] - T[s]; 0 when none.
    static float RailSlideStepAmount(int segmentIndex, std::span<const float> thresholds, int fillStepCount);

    // Passive skills.
    static bool IsSupportedPassiveStat(std::string_view stat);
    // The amount a passive row's value adds to its stat's run bonus.
    static float ConvertPassiveValue(std::string_view stat, float value, eSkillValueEffectType effectType);
    // The event-bus row name raised for a stat change, or empty when the stat has none.
    static std::string_view StatEventName(std::string_view stat);
    // Runner boost step X1 0, X1_5 1, X2 2: how much of a passive game-speed bonus acts.
    static float BoostStepBlend(int boostStep);
    // 1 + (1 + value / 100 - 1) x blend; 1 for a value of 0 or less.
    static float GameSpeedBlendMultiplier(float gameSpeedValue, int boostStep);

    // Active skill types.
    static std::string GetSkillTypeFromName(std::string_view name);
    static bool IsUniqueSkillType(std::string_view type);
    // Whether, with these types held, a row of `type` is kept out of the pool.
    static bool IsExcludedByMutualExclusion(std::string_view type, const std::vector<std::string>& heldTypes);
    // "Timeline 2 Era 3" -> "2", "3"; "Add Troop 4" -> "4" (rarity default without digits).
    static void ParseSkillParameters(std::string_view name, std::string_view rarityName, std::string& param1,
                                     std::string& param2);
    static int ResolveAddTroopCount(int value, std::string_view param1, std::string_view rarityName);
    // Weapons crafted by an AddWeapon row; false (with `warning` set) when no count applies.
    static bool TryGetAddWeaponCraftCount(std::string_view name, int value, const std::string* rarityName, int& count,
                                          std::string* warning = nullptr);
    // Lower-cased with all spaces removed.
    static std::string Normalize(std::string_view name);

    // Skill card value line: "+5", "x1.5", "+15%".
    static std::string FormatValue(float value, eSkillValueEffectType effectType);
};

}  // namespace Vexa::Game::Managers
