// How many rails the stick can pass: a rail is passable when the stick held across it, less a
// fail threshold, is at least as long as the distance between its bars. The stick-growth area
// sizes a zone with these rules, the slide timing reads the result, and the character rail
// runtime never lets the squad fall on the Base tier's rails.
#pragma once
#include <optional>

namespace Vexa::Game::Components::RailSlideZones {

class RailLayout;

// What the rules read of the stick's piece manager.
struct StickMeasure {
    float pieceLength = 1.f;
    int pieceCount = 0;
};

class RailPassableCalculator {
public:
    // max(1, RailCount) of the rarity row "Base" (else row 0); 1 without rows.
    static int GetBaseRarityRailCount();

    // One cycle of the tiers from the generator; the table form without one.
    static int GetMaxGeneratedRailCountForLoop(RailLayout* generatorOrNull);
    static int GetMaxGeneratedRailCountForLoop();
    // One cycle of the tiers plus the first two tiers again; 0 without rows.
    static int GetMaxGeneratedRailCountForLoop_FromDatabase();

    // Rails the stick (its pieces plus additionalPieceCount more) spans before the first too wide.
    static int EstimateDynamicPassableRails(RailLayout* generator, std::optional<StickMeasure> stick,
                                            int additionalPieceCount, float railStickFailThreshold);
    // The estimate, never below the Base tier, capped by the loop budget.
    static int ResolveGuaranteedPassableRails(RailLayout* generator, std::optional<StickMeasure> stick,
                                              int additionalPieceCount, float railStickFailThreshold);
    // The passable rails a slide plans its speed for: all rails until the zone was sized.
    static int ResolveEffectivePassableRailsForSpeed(const RailLayout* generator);
};

}  // namespace Vexa::Game::Components::RailSlideZones
