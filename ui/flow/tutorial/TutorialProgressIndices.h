// Positions in the game as (timeline, era in its timeline, level in its era), all 0-based, and
// their order: the player's own, and the one a level layout row stands for.
#pragma once

class DB_LevelPrefab;

namespace Vexa::Game::UI::Tutorial {

class TutorialProgressIndices {
public:
    // All 0, with a warning, without a player-progress row.
    static void GetCurrentPlayerIndices(int& _timelineIndex, int& _eraIndexInTimeline, int& _levelIndexInEra);
    // False (outputs left at 0) when the row, its era or timeline is missing or a list lacks it.
    static bool TryGetIndicesFromLevelPrefab(const DB_LevelPrefab* _levelPrefab, int& _timelineIndex,
                                             int& _eraIndexInTimeline, int& _levelIndexInEra);
    // Timeline first, then era, then level: negative, 0 or positive as a is before, at or after b.
    static int Compare(int _aTimeline, int _aEra, int _aLevel, int _bTimeline, int _bEra, int _bLevel);
};

}  // namespace Vexa::Game::UI::Tutorial
