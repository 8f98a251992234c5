/*
 * Turns a bar fill into card callbacks and remembers the highest card recorded for each of two
 * alternating cycles. Apply picks the highest threshold reached, and reaching the last one records
 * the card and moves on to the other cycle.
 */
#include "game/finish/RarityCycleRecord.h"

#include <fmt/format.h>

#include "platform/engine/Debug.h"

namespace Vexa::Game::UI::Components {

RarityCycleRecord::RarityCycleRecord(std::vector<float> thresholds) : fillThresholds(std::move(thresholds)) {}

void RarityCycleRecord::Reset() {
    currentActiveCardIndex = -1;
    currentCycleIndex = 0;
    earnedCardsByCycle.clear();
}

void RarityCycleRecord::Record(int cardIndex, const char* what) {
    auto it = earnedCardsByCycle.find(currentCycleIndex);
    // A lower or equal card never replaces the recorded one, so a falling fill loses nothing.
    if (it != earnedCardsByCycle.end() && it->second >= cardIndex) return;
    earnedCardsByCycle[currentCycleIndex] = cardIndex;
    engine::Debug::Log(
        fmt::format("[UIRarityBar] {} - cycleIndex: {}, thresholdIndex: {}", what, currentCycleIndex, cardIndex));
}

void RarityCycleRecord::Apply(float fill) {
    const int m = static_cast<int>(fillThresholds.size());
    int k = -1;
    // Searching from the top finds the highest threshold reached: with the default thresholds a
    // fill of 0.6 stops at index 2 (0.55).
    for (int i = m - 1; i >= 0; --i) {
        if (fill >= fillThresholds[i]) {
            k = i;
            break;
        }
    }
    if (k < 0) {
        if (currentActiveCardIndex >= 0) {
            if (onCardMoveDown) onCardMoveDown(currentActiveCardIndex);
            currentActiveCardIndex = -1;
        }
        return;
    }
    // Repeated fills within one step fire no callbacks.
    if (k == currentActiveCardIndex) return;
    if (k == m - 1) {
        if (onAnimationCardShown) onAnimationCardShown(currentCycleIndex, k);
        if (onCardMoveUp) onCardMoveUp(k);
        // Recorded before the cycle index moves, so the card counts for the cycle that is ending.
        Record(k, "Earned card recorded (last threshold)");
        // End of cycle: the next one starts empty.
        currentCycleIndex = (currentCycleIndex + 1) % 2;
        currentActiveCardIndex = -1;
        if (onCycleEnd) onCycleEnd();
        return;
    }
    if (currentActiveCardIndex >= 0 && onCardMoveDown) onCardMoveDown(currentActiveCardIndex);
    if (onCardMoveUp) onCardMoveUp(k);
    if (onAnimationCardShown) onAnimationCardShown(currentCycleIndex, k);
    Record(k, "Earned card updated");
    currentActiveCardIndex = k;
}

}  // namespace Vexa::Game::UI::Components
