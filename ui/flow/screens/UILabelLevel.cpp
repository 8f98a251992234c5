/*
 * Writes a level, difficulty or tier into one shared text, so the last call decides what is shown.
 */
#include "ui/flow/screens/UILabelLevel.h"

#include <string>

#include "platform/canvas/Text.h"
#include "platform/engine/Debug.h"

namespace Vexa::Game::UI::Labels {

void UILabelLevel::SetLevel(int level) {
    // Only this setter logs a missing text; the two event setters return silently.
    if (!levelText) {
        engine::Debug::LogError("UILabelLevel: levelText is not set.");
        return;
    }
    levelText->SetText("Level " + std::to_string(level));
}

void UILabelLevel::SetEventDifficulty(int difficulty, int totalTiers) {
    if (!levelText) return;
    // The value is not checked against the total: 6 of 5 reads "Difficulty 6/5".
    levelText->SetText(totalTiers < 1 ? "Difficulty " + std::to_string(difficulty)
                                      : "Difficulty " + std::to_string(difficulty) + "/" + std::to_string(totalTiers));
}

// The tier is printed as passed, so the caller must already count from 1.
void UILabelLevel::SetEventTier(int currentTierOneBased, int totalTiers) {
    if (!levelText) return;
    levelText->SetText(totalTiers < 1
                           ? "Tier " + std::to_string(currentTierOneBased)
                           : "Tier " + std::to_string(currentTierOneBased) + "/" + std::to_string(totalTiers));
}

}  // namespace Vexa::Game::UI::Labels
