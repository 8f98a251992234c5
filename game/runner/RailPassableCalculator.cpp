/*
 * Converts the stick's total length into a number of rails by walking the generator's rails in
 * index order until one is too wide. That estimate is raised to the Base count and then capped by
 * the loop budget. For the slide's speed, the count already stored on the layout is used instead
 * of measuring the stick again.
 */
#include "game/runner/RailPassableCalculator.h"

#include <algorithm>

#include "data/skills/DB_SkillRarity.h"
#include "game/runner/RailLayout.h"

namespace Vexa::Game::Components::RailSlideZones {

int RailPassableCalculator::GetBaseRarityRailCount() {
    const DB_SkillRarity* row = DB_SkillRarity::GetEntity(std::string_view("Base"));
    // Row 0 stands in when no row is named Base; the count is checked first so an empty table is
    // not indexed.
    if (row == nullptr && DB_SkillRarity::CountEntities() > 0) row = DB_SkillRarity::GetEntity(0);
    return row != nullptr ? std::max(1, row->RailCount()) : 1;
}

int RailPassableCalculator::GetMaxGeneratedRailCountForLoop(RailLayout* generatorOrNull) {
    if (generatorOrNull != nullptr) return std::max(1, generatorOrNull->ComputeLoopSpawnRailBudget());
    return GetMaxGeneratedRailCountForLoop_FromDatabase();
}

int RailPassableCalculator::GetMaxGeneratedRailCountForLoop() { return GetMaxGeneratedRailCountForLoop_FromDatabase(); }

int RailPassableCalculator::GetMaxGeneratedRailCountForLoop_FromDatabase() {
    const int rows = DB_SkillRarity::CountEntities();
    if (rows <= 0) return 0;
    int cycle = 0;
    int firstTwo = 0;
    for (int i = 0; i < rows; ++i) {
        const DB_SkillRarity* row = DB_SkillRarity::GetEntity(i);
        const int span = std::max(1, row != nullptr ? row->RailCount() : 1);
        cycle += span;
        if (i < 2) firstTwo += span;
    }
    // Tiers of 3, 4 and 5 rails give 12 + 7 = 19.
    return std::max(1, cycle + firstTwo);
}

int RailPassableCalculator::EstimateDynamicPassableRails(RailLayout* generator, std::optional<StickMeasure> stick,
                                                         int additionalPieceCount, float railStickFailThreshold) {
    if (generator == nullptr) return 0;
    const float pieceLength = stick ? std::max(0.01f, stick->pieceLength) : 1.f;
    const int pieces = stick ? std::max(0, stick->pieceCount) : 0;
    const int totalPieces = std::max(0, pieces + std::max(0, additionalPieceCount));
    // The small addition keeps float rounding from rejecting a stick exactly as long as the gap.
    const float usable =
        std::max(0.f, static_cast<float>(totalPieces) * pieceLength - std::max(0.f, railStickFailThreshold)) + 0.0001f;
    const int budget = std::max(1, GetMaxGeneratedRailCountForLoop(generator));
    // The index of the first rail too wide equals the number passed before it. With usable length
    // 4.5 and half widths 1.5, 1.8, 2.1 and 2.4, the gap of 4.8 stops the walk at 3.
    for (int i = 0; i < budget; ++i)
        if (usable < 2.f * generator->GetHalfWidthForRailIndex(i)) return i;
    return budget;
}

int RailPassableCalculator::ResolveGuaranteedPassableRails(RailLayout* generator, std::optional<StickMeasure> stick,
                                                           int additionalPieceCount, float railStickFailThreshold) {
    const int guaranteed =
        std::max(GetBaseRarityRailCount(),
                 EstimateDynamicPassableRails(generator, stick, additionalPieceCount, railStickFailThreshold));
    const int budget = GetMaxGeneratedRailCountForLoop(generator);
    // The cap comes last, so a budget below the Base count wins. A budget of 0, from no generator
    // and no rows, is skipped so the floor of 1 survives.
    return budget >= 1 ? std::min(guaranteed, budget) : guaranteed;
}

int RailPassableCalculator::ResolveEffectivePassableRailsForSpeed(const RailLayout* generator) {
    if (generator == nullptr) return 0;
    const int passable = generator->GroundSegmentPassableRailCount();
    if (passable < 0) return std::max(0, generator->RailCount());
    return std::min(std::max(passable, GetBaseRarityRailCount()), generator->RailCount());
}

}  // namespace Vexa::Game::Components::RailSlideZones
