// The layout rules of one zone's rails: which rarity tier each rail belongs to, how far apart
// its two bars are, its colour, name and coins. The tiers come from the skill rarity rows (names,
// colours, and their number when no per-tier entries are set) and from the per-tier entries set
// on the generator (spans, half widths, coins). RailGenerator builds the rails from these rules.
#pragma once
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include <glm/vec3.hpp>
#include <glm/vec4.hpp>

#include "platform/engine/Cloneable.h"

namespace Vexa::Game::Components::RailSlideZones {

class RailLayout {
public:
    enum class Skills { Base = 0, Common = 1, Rare = 2, Epic = 3, Legendary = 4 };

    struct RarityHalfWidthData {
        Skills skillName = Skills::Base;
        float halfWidth = 1.5f;
        int railCount = 1;
        int goldCountPerBar = 0;
        glm::vec3 coinSpawnOffset{0.f};

        bool operator==(const RarityHalfWidthData&) const = default;
    };

    virtual ~RailLayout() = default;
    bool operator==(const RailLayout&) const = default;

    // Read-only values.
    int RailCount() const { return railCount; }
    int MinimumRailCount() const { return minimumRailCount; }
    int GroundSegmentPassableRailCount() const { return _passableRailCountForGroundSegment; }
    float ZSpacing() const { return zSpacing; }
    float StartHalfWidth() const { return startHalfWidth; }
    float HalfWidthStep() const { return halfWidthStep; }
    int GroundSegmentRailsAfterPassable() const { return groundSegmentRailsAfterPassable; }
    bool UsesAngleDrivenRailLayout() const { return useAngleDrivenRailLayout; }

    // Tiers.
    void EnsureSkillRarityColorsLoaded();
    void SyncSkillRarityRailCountsFromRarityList();
    void RebuildTierLayoutRailSpans();
    int ActiveSpanCount() const;
    int GetTierRailsInLayoutSpan(int tier) const;
    int SumTierRailsPerCycleFromLayoutSpans() const;
    // Rails of one cycle of the tiers; max(1, minimumRailCount) when the cycle is empty.
    int ComputeLoopSpawnRailBudget();
    int GetTierForRailIndex(int railIndex);
    bool IsTierEndRail(int railIndex, int totalRailCount);
    // (index of the rail within its tier block, rails in that block).
    std::pair<int, int> GetTierProgressWithinCycle(int railIndex);

    // Bars.
    float GetHalfWidthAfterNAdvances(int advances) const;
    float GetHalfWidthForRailIndex(int railIndex);

    // Looks.
    glm::vec4 GetColorForTier(int tier);
    std::string GetTierNameForTier(int tier);
    int GetGoldCountPerBarForTierIndex(int tierIndex);
    glm::vec3 GetCoinSpawnOffsetForTierIndex(int tierIndex);

    // The rails the stick can pass; negative until the zone is sized from the Water balance.
    engine::Transient<int> _passableRailCountForGroundSegment{-1};

    // Editor values.
    int railCount = 5;
    int minimumRailCount = 10;
    int groundSegmentRailsAfterPassable = 2;
    float zSpacing = 1.f;
    float skillCheckPointWorldYOffset = 1.f;
    float yStep = -0.5f;
    float firstRailYOffset = 0.f;
    bool chainPlacementFromPreviousRailEnd = true;
    glm::vec3 railLocalEuler{0.f};
    float startHalfWidth = 1.5f;
    float halfWidthStep = 0.3f;
    std::vector<RarityHalfWidthData> rarityHalfWidths;
    int defaultGoldCountPerBar = 2;
    glm::vec3 defaultCoinSpawnOffset{0.f};
    float lastTierEndHalfWidthFactor = 0.88f;
    bool linearHalfWidthAlongFullSpawn = true;
    bool linearFunnelAppliesFactorToMaxEndpoint = false;
    bool useAngleDrivenRailLayout = false;
    float vFormFullOpeningAngleDegrees = 30.f;
    int angleDrivenMinRailsPerTierSegment = 1;
    bool useSkillRarityTableColors = true;
    glm::vec4 defaultRailColor{1.f, 1.f, 1.f, 1.f};
    std::vector<glm::vec4> railTierColors{{0.3f, 0.7f, 1.f, 1.f}, {0.55f, 0.35f, 1.f, 1.f}, {1.f, 0.6f, 0.15f, 1.f}};

protected:
    // Length of the rail template's Rail, when the template has one (the angle-driven spans).
    virtual std::optional<float> TemplateRailLength() const { return std::nullopt; }

    // Caches of the tables and spans.
    engine::Transient<std::vector<glm::vec4>> _skillRarityColors;
    engine::Transient<std::vector<std::string>> _skillRarityNames;
    engine::Transient<std::vector<int>> _skillRarityRailCounts;
    engine::Transient<std::vector<int>> _skillRarityGoldCountsPerBar;
    engine::Transient<std::vector<glm::vec3>> _skillRarityCoinSpawnOffsets;
    engine::Transient<bool> _rarityColorsLoaded{false};
    engine::Transient<std::vector<int>> _layoutTierRailCounts;

private:
    float EndFactor() const;
};

// "Base", "Common", ... as the rarity rows are named.
const char* SkillName(RailLayout::Skills skill);

}  // namespace Vexa::Game::Components::RailSlideZones
