// The rarity bar's cycle rules: which card a fill reaches, the highest card recorded per cycle
// (two cycles alternate, 0 and 1), and when a cycle ends. The bar owns one and turns the
// callbacks into its card animations.
#pragma once
#include <functional>
#include <map>
#include <vector>

namespace Vexa::Game::UI::Components {

class RarityCycleRecord {
public:
    explicit RarityCycleRecord(std::vector<float> fillThresholds = {0.15f, 0.35f, 0.55f, 0.75f, 0.95f});

    // Visual hooks; any may be empty.
    std::function<void(int cardIndex)> onCardMoveUp;  // card rises, arrow claimed
    std::function<void(int cardIndex)> onCardMoveDown;
    std::function<void(int cycleIndex, int cardIndex)> onAnimationCardShown;
    std::function<void()> onCycleEnd;  // the bar empties; the manager moves its offset

    // Applies the rules to a fill (clamped by the caller).
    void Apply(float fill);
    // New zone: cycle 0, nothing recorded, no card active.
    void Reset();

    std::map<int, int> GetEarnedCardsByCycle() const { return earnedCardsByCycle; }
    void ClearEarnedCardsTracking() { earnedCardsByCycle.clear(); }
    int GetReachedRarityIndex() const { return currentActiveCardIndex; }
    int CurrentCycleIndex() const { return currentCycleIndex; }
    const std::vector<float>& FillThresholds() const { return fillThresholds; }

private:
    void Record(int cardIndex, const char* what);

    std::vector<float> fillThresholds;
    int currentActiveCardIndex = -1;
    int currentCycleIndex = 0;
    std::map<int, int> earnedCardsByCycle;
};

}  // namespace Vexa::Game::UI::Components
