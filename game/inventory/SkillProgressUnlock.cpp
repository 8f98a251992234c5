/*
 * Compares an era's place with the player's stored progress and builds the texts that name that
 * place. The timeline row decides first, and the era's position counts only when the era lies in
 * the player's current timeline. The skill methods first take the unlock era from an active or
 * passive skill row and then use the same era lookups. Indices are 0-based in the comparisons and
 * gain 1 in the texts.
 */
#include "game/inventory/SkillProgressUnlock.h"

#include <fmt/format.h>

#include "data/core/DB_PlayerProgress.h"
#include "data/core/DB_Timeline.h"
#include "data/core/ProgressCalculators.h"
#include "data/skills/DB_SkillsActive.h"
#include "data/skills/DB_SkillsPassive.h"
#include "data/world/DB_Era.h"

namespace Vexa::Game::Components::Player::Progress {

namespace {

// The stored progress indices; a missing progress row reads as the very start of the game.
struct ProgressIndices {
    int timeline = 0;
    int era = 0;
};

ProgressIndices CurrentIndices() {
    ProgressIndices indices;
    if (DB_PlayerProgress::MetaDefault() == nullptr) return indices;
    if (const DB_PlayerProgress* progress = DB_PlayerProgress::E_Default()) {
        indices.timeline = progress->CurrentTimelineIndex();
        indices.era = progress->CurrentEraIndex();
    }
    return indices;
}

// isSkillRow tells an active or passive skill with no unlock era apart from a row of another type,
// since both return null.
const DB_Era* UnlockEraOf(const DB_ViewSkills* skill, bool& isSkillRow) {
    isSkillRow = true;
    if (const auto* passive = dynamic_cast<const DB_SkillsPassive*>(skill)) return passive->UnlockEra();
    if (const auto* active = dynamic_cast<const DB_SkillsActive*>(skill)) return active->UnlockEra();
    isSkillRow = false;
    return nullptr;
}

}  // namespace

bool SkillProgressUnlock::IsUnlockedForCurrentProgress(const DB_Era* unlockEra) {
    if (unlockEra == nullptr) return true;
    const DB_Timeline* timeline = unlockEra->Timeline();
    if (timeline == nullptr) return true;
    const ProgressIndices progress = CurrentIndices();
    // With stored progress at timeline 2, era 1: an era in row 1 is reached whatever its position,
    // one in row 3 is not, and in row 2 position 1 passes while position 2 fails.
    if (timeline->RowIndex() < progress.timeline) return true;
    if (timeline->RowIndex() > progress.timeline) return false;
    const int position = GetEraIndexInTimeline(unlockEra, timeline);
    return position == -1 || position <= progress.era;
}

bool SkillProgressUnlock::IsViewSkillUnlockedForCurrentProgress(const DB_ViewSkills* skill) {
    if (skill == nullptr) return false;
    bool isSkillRow = false;
    const DB_Era* era = UnlockEraOf(skill, isSkillRow);
    return !isSkillRow || IsUnlockedForCurrentProgress(era);
}

int SkillProgressUnlock::GetEraIndexInTimeline(const DB_Era* era, const DB_Timeline* timeline) {
    if (era == nullptr || timeline == nullptr) return -1;
    const std::vector<DB_Era*> eras = Core::Data::ErasOfTimeline(timeline);
    // Rows are matched with Equals rather than by pointer, and the first match gives the position.
    for (size_t i = 0; i < eras.size(); ++i)
        if (eras[i]->Equals(era)) return static_cast<int>(i);
    return -1;
}

std::string SkillProgressUnlock::GetUnlockDescriptionForEra(const DB_Era* unlockEra) {
    if (unlockEra == nullptr) return "";
    const DB_Timeline* timeline = unlockEra->Timeline();
    // These defaults stand when the place can't be found: without a timeline the text says
    // Timeline 1, Era 1. Row 2 at position 0 gives Timeline 3, Era 1.
    int timelineNumber = 1;
    int eraNumber = 1;
    if (timeline != nullptr) {
        timelineNumber = timeline->RowIndex() + 1;
        const int position = GetEraIndexInTimeline(unlockEra, timeline);
        if (position >= 0) eraNumber = position + 1;
    }
    return fmt::format("Unlocks at:\nTimeline {0}, Era {1}", timelineNumber, eraNumber);
}

std::string SkillProgressUnlock::GetLockedSkillUnlockDescription(const DB_ViewSkills* skill) {
    if (skill == nullptr) return "";
    bool isSkillRow = false;
    const DB_Era* era = UnlockEraOf(skill, isSkillRow);
    if (!isSkillRow || era == nullptr) return "";
    const DB_Timeline* timeline = era->Timeline();
    // Unlike GetUnlockDescriptionForEra, an unknown place here leaves the bare word without a
    // number.
    const std::string timelineText =
        timeline != nullptr ? fmt::format("Timeline {0}", timeline->RowIndex() + 1) : "Timeline";
    const int position = timeline != nullptr ? GetEraIndexInTimeline(era, timeline) : -1;
    const std::string eraText = position >= 0 ? fmt::format("Era {0}", position + 1) : "Era";
    return "Unlock\n" + timelineText + "\n" + eraText;
}

}  // namespace Vexa::Game::Components::Player::Progress
