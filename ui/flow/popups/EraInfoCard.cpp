/*
 * Fills one card with an era's name and sprite, then sets its two marks by comparing that era with
 * the player's current one. Each enable runs both steps. Nothing here listens for later progress
 * changes, so a visible card keeps its look until it is enabled again or an update method is
 * called. Positions come from the current timeline's era list, which is fetched afresh for each
 * lookup.
 */
#include "ui/flow/popups/EraInfoCard.h"

#include <algorithm>
#include <vector>

#include "data/core/DB_PlayerProgress.h"
#include "data/core/DB_Timeline.h"
#include "data/world/DB_Era.h"
#include "platform/canvas/Image.h"
#include "platform/canvas/Text.h"
#include "platform/engine/GameObject.h"

namespace {

// No progress, an index out of range, a null timeline and an absent list all end in an empty list,
// so callers only have to handle an era that is not found.
std::vector<DB_Era*> CurrentTimelineEras() {
    const DB_PlayerProgress* progress = DB_PlayerProgress::E_Default();
    if (progress == nullptr) return {};
    const int t = progress->CurrentTimelineIndex();
    if (t < 0 || t >= DB_Timeline::CountEntities()) return {};
    const DB_Timeline* timeline = DB_Timeline::GetEntity(t);
    if (timeline == nullptr) return {};
    return timeline->RelatedEraListUsingTimelineRelation().value_or(std::vector<DB_Era*>{});
}

}  // namespace

void EraInfoCard::OnEnable() {
    UpdateEraDisplay();
    UpdateEraStatus();
}

void EraInfoCard::UpdateEraDisplay() {
    if (unlockEra == nullptr) return;
    if (eraNameText) eraNameText->SetText(unlockEra->name() + " Era");
    if (eraImage)
        if (engine::Sprite* sprite = unlockEra->EraSprite()) eraImage->SetSprite(sprite);
}

DB_Era* EraInfoCard::GetCurrentEra() {
    const DB_PlayerProgress* progress = DB_PlayerProgress::E_Default();
    const std::vector<DB_Era*> eras = CurrentTimelineEras();
    if (progress == nullptr) return nullptr;
    const int e = progress->CurrentEraIndex();
    return e >= 0 && e < static_cast<int>(eras.size()) ? eras[e] : nullptr;
}

int EraInfoCard::CompareEras(const DB_Era* a, const DB_Era* b) {
    const std::vector<DB_Era*> eras = CurrentTimelineEras();
    const auto pa = std::find(eras.begin(), eras.end(), a);
    const auto pb = std::find(eras.begin(), eras.end(), b);
    if (eras.empty() || pa == eras.end() || pb == eras.end()) return 0;
    // Iterators compare by list position: with a at 1 and b at 3 this is 0 - 1 = -1.
    return (pa > pb) - (pa < pb);
}

void EraInfoCard::UpdateEraStatus() {
    const DB_Era* current = GetCurrentEra();
    if (unlockEra == nullptr || current == nullptr) return;
    // The current era goes first, so a negative order means the card's era is still ahead. On 0
    // neither mark is touched.
    const int order = CompareEras(current, unlockEra);
    if (order < 0) {
        if (lockMockup) lockMockup->SetActive(true);
        if (completeMockup) completeMockup->SetActive(false);
    } else if (order > 0) {
        if (completeMockup) completeMockup->SetActive(true);
        if (lockMockup) lockMockup->SetActive(false);
    }
}
