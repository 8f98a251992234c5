/*
 * Decides how many rails each tier gets, which tier a rail belongs to, and how wide, in what
 * colour and with how much gold it is laid out. EnsureSkillRarityColorsLoaded fills parallel
 * per-tier lists from the scene's rarityHalfWidths or, when that is empty, from the rarity table.
 * RebuildTierLayoutRailSpans then turns them into rails per tier, and the index queries read those
 * spans as a cycle that repeats along the rails. ComputeLoopSpawnRailBudget runs both steps in
 * that order; the queries do not rebuild spans themselves, so it belongs before them when the
 * settings have changed.
 */
#include "game/runner/RailLayout.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include <fmt/format.h>

#include "data/skills/DB_SkillRarity.h"

namespace Vexa::Game::Components::RailSlideZones {

const char* SkillName(RailLayout::Skills skill) {
    switch (skill) {
        case RailLayout::Skills::Base: return "Base";
        case RailLayout::Skills::Common: return "Common";
        case RailLayout::Skills::Rare: return "Rare";
        case RailLayout::Skills::Epic: return "Epic";
        case RailLayout::Skills::Legendary: return "Legendary";
    }
    return "";
}

// Kept within 0.1 to 1, so the closing taper can neither widen the rails nor shrink them to
// nothing: a setting of 0 acts as 0.1 and a setting of 2 acts as 1.
float RailLayout::EndFactor() const { return std::clamp(lastTierEndHalfWidthFactor, 0.1f, 1.f); }

void RailLayout::EnsureSkillRarityColorsLoaded() {
    const bool hasEntries = !rarityHalfWidths.empty();
    const size_t n =
        hasEntries ? rarityHalfWidths.size() : static_cast<size_t>(std::max(0, DB_SkillRarity::CountEntities()));
    // The cache is judged by list sizes alone. An edited entry in a list of the same length does
    // not reload here; its counts and coin offset are picked up by the sync in
    // RebuildTierLayoutRailSpans, but its name and colour are not.
    if (_rarityColorsLoaded && _skillRarityRailCounts.size() == n && _skillRarityGoldCountsPerBar.size() == n &&
        _skillRarityCoinSpawnOffsets.size() == n)
        return;

    _skillRarityColors.clear();
    _skillRarityNames.clear();
    _skillRarityRailCounts.clear();
    _skillRarityGoldCountsPerBar.clear();
    _skillRarityCoinSpawnOffsets.clear();
    _rarityColorsLoaded = true;

    if (hasEntries) {
        for (const RarityHalfWidthData& entry : rarityHalfWidths) {
            const char* name = SkillName(entry.skillName);
            const DB_SkillRarity* row = DB_SkillRarity::GetEntity(std::string_view(name));
            _skillRarityRailCounts.push_back(std::max(1, entry.railCount));
            _skillRarityGoldCountsPerBar.push_back(std::max(0, entry.goldCountPerBar));
            _skillRarityCoinSpawnOffsets.push_back(entry.coinSpawnOffset);
            _skillRarityNames.emplace_back(name);
            // A missing table row still adds a colour, which keeps all five lists aligned by tier
            // index.
            _skillRarityColors.push_back(row != nullptr ? row->Color() : defaultRailColor);
        }
        return;
    }
    for (size_t i = 0; i < n; ++i) {
        const DB_SkillRarity* row = DB_SkillRarity::GetEntity(static_cast<int>(i));
        // A missing row is left out of all five lists alike, so the later tiers move down together
        // and stay aligned.
        if (row == nullptr) continue;
        _skillRarityColors.push_back(row->Color());
        _skillRarityNames.push_back(row->name());
        _skillRarityRailCounts.push_back(1);
        _skillRarityGoldCountsPerBar.push_back(std::max(0, defaultGoldCountPerBar));
        _skillRarityCoinSpawnOffsets.push_back(defaultCoinSpawnOffset);
    }
}

// Copies the editable values over the cached ones without changing any list's length. Tiers past
// the end of rarityHalfWidths fall back to one rail and the default gold count and coin offset.
void RailLayout::SyncSkillRarityRailCountsFromRarityList() {
    for (size_t i = 0; i < _skillRarityRailCounts.size(); ++i) {
        if (i < rarityHalfWidths.size()) {
            const RarityHalfWidthData& entry = rarityHalfWidths[i];
            _skillRarityRailCounts[i] = std::max(1, entry.railCount);
            if (i < _skillRarityGoldCountsPerBar.size())
                _skillRarityGoldCountsPerBar[i] = std::max(0, entry.goldCountPerBar);
            if (i < _skillRarityCoinSpawnOffsets.size()) _skillRarityCoinSpawnOffsets[i] = entry.coinSpawnOffset;
        } else {
            _skillRarityRailCounts[i] = 1;
            if (i < _skillRarityGoldCountsPerBar.size())
                _skillRarityGoldCountsPerBar[i] = std::max(0, defaultGoldCountPerBar);
            if (i < _skillRarityCoinSpawnOffsets.size()) _skillRarityCoinSpawnOffsets[i] = defaultCoinSpawnOffset;
        }
    }
}

// Walks tier by tier, adding the step unless the list gives a width for that tier. With listed
// widths 3 and 4 and a step of 0.5, advances 0 to 3 give 3, 4, 4.5 and 5: the step continues from
// the last listed width.
float RailLayout::GetHalfWidthAfterNAdvances(int advances) const {
    float width = rarityHalfWidths.empty() ? startHalfWidth : rarityHalfWidths.front().halfWidth;
    for (int k = 1; k <= advances; ++k) {
        width += halfWidthStep;
        if (static_cast<size_t>(k) < rarityHalfWidths.size())
            width = rarityHalfWidths[static_cast<size_t>(k)].halfWidth;
    }
    return width;
}

// Without the angle option each tier takes its configured count. With it, a tier gets as many
// rails as its width change needs to stay within the opening angle. At 90 degrees the slope is
// about 1; a rail length of 1.5 plus a chained spacing of 0.5 advances 2, so a width change of 5
// needs 2.5, rounded up to 3 rails.
void RailLayout::RebuildTierLayoutRailSpans() {
    SyncSkillRarityRailCountsFromRarityList();
    _layoutTierRailCounts.clear();
    const int tiers = static_cast<int>(_skillRarityRailCounts.size());
    if (!useAngleDrivenRailLayout) {
        for (int i = 0; i < tiers; ++i)
            _layoutTierRailCounts.push_back(std::max(1, _skillRarityRailCounts[static_cast<size_t>(i)]));
        return;
    }
    if (tiers == 0) return;

    float advance = 0.f;
    // The measured length is preferred, with spacing added only when rails are chained end to
    // start. Without a length, the spacing alone is the advance, or 1 when it is not positive.
    if (const std::optional<float> length = TemplateRailLength()) {
        advance = std::max(0.01f, *length);
        if (chainPlacementFromPreviousRailEnd) advance += std::max(0.f, zSpacing);
    } else {
        advance = zSpacing > 0.f ? zSpacing : 1.f;
    }
    advance = std::max(0.01f, advance);
    constexpr float kDegToRad = 3.14159265358979323846f / 180.f;
    const float slope =
        std::max(0.0001f, std::tan(std::clamp(vFormFullOpeningAngleDegrees, 1.f, 179.f) / 2.f * kDegToRad));

    std::vector<float> widths;
    for (int k = 0; k < tiers; ++k) widths.push_back(std::max(0.05f, GetHalfWidthAfterNAdvances(k)));
    // One closing width beyond the last tier, so the loop below can compare every tier with its
    // successor; the last tier is measured against its own taper.
    widths.push_back(std::max(0.05f, widths.back() * EndFactor()));
    for (int i = 0; i < tiers; ++i) {
        const float needed = std::ceil(std::fabs(widths[static_cast<size_t>(i)] - widths[static_cast<size_t>(i) + 1]) /
                                       (slope * advance));
        _layoutTierRailCounts.push_back(std::max({1, angleDrivenMinRailsPerTierSegment, static_cast<int>(needed)}));
    }
}

// Uses the rebuilt spans when there are any and the configured counts otherwise, so queries also
// work before the first rebuild.
int RailLayout::ActiveSpanCount() const {
    return _layoutTierRailCounts.empty() ? static_cast<int>(_skillRarityRailCounts.size())
                                         : static_cast<int>(_layoutTierRailCounts.size());
}

// Never below one, so each active tier takes up at least one rail and the cycle length is positive
// whenever a tier exists.
int RailLayout::GetTierRailsInLayoutSpan(int tier) const {
    if (tier >= 0 && static_cast<size_t>(tier) < _layoutTierRailCounts.size())
        return std::max(1, _layoutTierRailCounts[static_cast<size_t>(tier)]);
    if (tier >= 0 && static_cast<size_t>(tier) < _skillRarityRailCounts.size())
        return std::max(1, _skillRarityRailCounts[static_cast<size_t>(tier)]);
    return 1;
}

int RailLayout::SumTierRailsPerCycleFromLayoutSpans() const {
    int sum = 0;
    for (int i = 0; i < ActiveSpanCount(); ++i) sum += GetTierRailsInLayoutSpan(i);
    return sum;
}

int RailLayout::ComputeLoopSpawnRailBudget() {
    EnsureSkillRarityColorsLoaded();
    RebuildTierLayoutRailSpans();
    const int cycle = SumTierRailsPerCycleFromLayoutSpans();
    return cycle > 0 ? cycle : std::max(1, minimumRailCount);
}

// Finds the first tier whose running total exceeds the index within the cycle. With spans of 2 and
// 3, rail 8 becomes 3 in a cycle of 5; the total 2 is not enough but 5 is, so the tier is 1.
// Negative indices and an empty layout give tier 0.
int RailLayout::GetTierForRailIndex(int railIndex) {
    EnsureSkillRarityColorsLoaded();
    const int spans = ActiveSpanCount();
    const int cycle = SumTierRailsPerCycleFromLayoutSpans();
    if (railIndex < 0 || spans == 0 || cycle <= 0) return 0;
    const int r = railIndex % cycle;
    int running = 0;
    for (int tier = 0; tier < spans; ++tier) {
        running += GetTierRailsInLayoutSpan(tier);
        if (running > r) return tier;
    }
    return 0;
}

// The last rail counts as an end even when its tier is cut short. Other rails are compared with
// the next one by tier, so with a single tier repeating, only the last rail qualifies.
bool RailLayout::IsTierEndRail(int railIndex, int totalRailCount) {
    if (railIndex < 0 || railIndex >= totalRailCount) return false;
    if (railIndex == totalRailCount - 1) return true;
    return GetTierForRailIndex(railIndex) != GetTierForRailIndex(railIndex + 1);
}

// Returns the rail's position inside its tier block and the block's full size: with spans of 2 and
// 3, rail 8 gives 1 of 3. Without a layout it returns position 0 and the whole rail count, at
// least 1.
std::pair<int, int> RailLayout::GetTierProgressWithinCycle(int railIndex) {
    std::pair<int, int> result{0, std::max(1, railCount)};
    const int cycle = SumTierRailsPerCycleFromLayoutSpans();
    if (cycle <= 0) return result;
    // C++ keeps the sign in a remainder, so adding the cycle brings negative indices into range:
    // -1 in a cycle of 5 becomes 4.
    const int r = ((railIndex % cycle) + cycle) % cycle;
    int blockStart = 0;
    for (int tier = 0; tier < ActiveSpanCount(); ++tier) {
        const int span = GetTierRailsInLayoutSpan(tier);
        if (r < blockStart + span) return {r - blockStart, span};
        blockStart += span;
    }
    return result;
}

// Chooses between three shapes: a single taper when there are no tiers, one straight line from the
// narrowest to the widest tier width, or a blend inside each tier. Each result is at least 0.05.
float RailLayout::GetHalfWidthForRailIndex(int railIndex) {
    EnsureSkillRarityColorsLoaded();
    int i = std::max(0, railIndex);
    const int spans = ActiveSpanCount();
    if (spans == 0) {
        const float start =
            std::max(0.01f, rarityHalfWidths.empty() ? startHalfWidth : rarityHalfWidths.front().halfWidth);
        const float end = std::max(0.05f, start * EndFactor());
        // A lone rail takes the end width, and the guard avoids dividing by zero. With a start of
        // 4, a factor of 0.5 and five rails, rail 2 is halfway and gets 3.
        const float f = railCount >= 2
                            ? static_cast<float>(std::clamp(i, 0, railCount - 1)) / static_cast<float>(railCount - 1)
                            : 1.f;
        return std::max(0.05f, start + (end - start) * f);
    }
    i = std::min(i, std::max(0, railCount - 1));

    if (linearHalfWidthAlongFullSpawn) {
        float lowest = 0.f;
        float highest = 0.f;
        for (int k = 0; k < spans; ++k) {
            const float w = std::max(0.05f, GetHalfWidthAfterNAdvances(k));
            lowest = k == 0 ? w : std::min(lowest, w);
            highest = k == 0 ? w : std::max(highest, w);
        }
        const float lo = std::max(0.05f, lowest);
        // The upper end is held slightly above the lower one, also after the factor, so this shape
        // still widens with the index when all tiers are equally wide.
        float hi = std::max(highest, lo + 0.0001f);
        if (linearFunnelAppliesFactorToMaxEndpoint) hi = std::max({0.05f, lo + 0.0001f, hi * EndFactor()});
        const float f =
            std::clamp(railCount < 2 ? 1.f : static_cast<float>(i) / static_cast<float>(railCount - 1), 0.f, 1.f);
        return std::max(0.05f, lo + (hi - lo) * f);
    }

    const auto [indexInTier, railsInTier] = GetTierProgressWithinCycle(i);
    const int blockStart = i - indexInTier;
    const int tier = std::clamp(GetTierForRailIndex(blockStart), 0, spans - 1);
    const float h0 = GetHalfWidthAfterNAdvances(tier);
    // The final block may be cut off by the rail count, so the blend runs over the rails that
    // exist. With spans of 3 and 3 but five rails, rail 4 is the second of two and reaches the
    // full end width.
    const int existing = std::min(railsInTier, std::max(1, railCount - blockStart));
    const int last = existing - 1;
    // The final block and the last tier of a cycle taper by the end factor; other tiers blend
    // towards the next tier's width. Widths 2 and 3 over a three-rail tier give 2, 2.5 and 3.
    float h1 = (blockStart + last >= railCount - 1 || tier == spans - 1) ? h0 * EndFactor()
                                                                         : GetHalfWidthAfterNAdvances(tier + 1);
    h1 = std::max(0.05f, h1);
    const float f =
        std::clamp(existing >= 2 ? static_cast<float>(indexInTier) / static_cast<float>(last) : 1.f, 0.f, 1.f);
    return std::max(0.05f, h0 + (h1 - h0) * f);
}

glm::vec4 RailLayout::GetColorForTier(int tier) {
    EnsureSkillRarityColorsLoaded();
    const std::vector<glm::vec4>& palette =
        useSkillRarityTableColors && !_skillRarityColors.empty() ? _skillRarityColors : railTierColors;
    if (palette.empty()) return defaultRailColor;
    // Tiers beyond the palette wrap round, so tier 7 of five colours takes entry 2; the absolute
    // value keeps a negative tier from producing a bad index.
    return palette[static_cast<size_t>(std::abs(tier)) % palette.size()];
}

std::string RailLayout::GetTierNameForTier(int tier) {
    EnsureSkillRarityColorsLoaded();
    if (useSkillRarityTableColors && !_skillRarityNames.empty())
        return _skillRarityNames[static_cast<size_t>(std::abs(tier)) % _skillRarityNames.size()];
    return fmt::format("Tier {0}", tier + 1);
}

// Unlike colours and names, gold counts do not wrap: a tier outside the list gets the default, and
// negative values become 0.
int RailLayout::GetGoldCountPerBarForTierIndex(int tierIndex) {
    EnsureSkillRarityColorsLoaded();
    if (tierIndex >= 0 && static_cast<size_t>(tierIndex) < _skillRarityGoldCountsPerBar.size())
        return std::max(0, _skillRarityGoldCountsPerBar[static_cast<size_t>(tierIndex)]);
    return std::max(0, defaultGoldCountPerBar);
}

glm::vec3 RailLayout::GetCoinSpawnOffsetForTierIndex(int tierIndex) {
    EnsureSkillRarityColorsLoaded();
    if (tierIndex >= 0 && static_cast<size_t>(tierIndex) < _skillRarityCoinSpawnOffsets.size())
        return _skillRarityCoinSpawnOffsets[static_cast<size_t>(tierIndex)];
    return defaultCoinSpawnOffset;
}

}  // namespace Vexa::Game::Components::RailSlideZones
