/*
 * Fills a (timeline, era, level) triple from either the player's progress or a level layout row,
 * and orders two such triples, so a layout can be placed before, at or after the player.
 */
#include "ui/flow/tutorial/TutorialProgressIndices.h"

#include <optional>

#include "core/LogSystem.h"
#include "data/core/DB_PlayerProgress.h"
#include "data/world/LevelLayouts.h"

namespace Vexa::Game::UI::Tutorial {

void TutorialProgressIndices::GetCurrentPlayerIndices(int& _timelineIndex, int& _eraIndexInTimeline,
                                                      int& _levelIndexInEra) {
    // Zeroed ahead of the null check so the early return leaves defined values; they equal the
    // first level's position, and only the log tells the two apart.
    _timelineIndex = _eraIndexInTimeline = _levelIndexInEra = 0;
    const DB_PlayerProgress* progress = DB_PlayerProgress::E_Default();
    if (progress == nullptr) {
        Core::Utilities::LogSystem::LogWarning("TutorialProgressIndices", "DB_PlayerProgress.E_Default is null.");
        return;
    }
    _timelineIndex = progress->CurrentTimelineIndex();
    _eraIndexInTimeline = progress->CurrentEraIndex();
    _levelIndexInEra = progress->CurrentLevelIndex();
}

bool TutorialProgressIndices::TryGetIndicesFromLevelPrefab(const DB_LevelPrefab* _levelPrefab, int& _timelineIndex,
                                                           int& _eraIndexInTimeline, int& _levelIndexInEra) {
    _timelineIndex = _eraIndexInTimeline = _levelIndexInEra = 0;
    const std::optional<World::Data::LayoutPosition> position = World::Data::LayoutPositionOf(_levelPrefab);
    // The zeros set above also name a real position, so callers must go by the result.
    if (!position) return false;
    _timelineIndex = position->timeline;
    _eraIndexInTimeline = position->era;
    _levelIndexInEra = position->level;
    return true;
}

int TutorialProgressIndices::Compare(int _aTimeline, int _aEra, int _aLevel, int _bTimeline, int _bEra, int _bLevel) {
    // The first differing part decides: (0, 2, 0) against (0, 1, 9) returns 1 at the era, levels
    // unread.
    if (_aTimeline != _bTimeline) return _aTimeline < _bTimeline ? -1 : 1;
    if (_aEra != _bEra) return _aEra < _bEra ? -1 : 1;
    if (_aLevel != _bLevel) return _aLevel < _bLevel ? -1 : 1;
    return 0;
}

}  // namespace Vexa::Game::UI::Tutorial
