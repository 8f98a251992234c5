/*
 * Shows the player's current era and the one before it, each as a picture with a name.
 * UpdateEraDisplay reads the progress indices and the timeline's era list, and
 * GetPreviousEraForDisplay picks the earlier era from them. Without progress or a current era the
 * display stays as it was.
 */
#include "ui/framework/EraAnimHelper.h"

#include "data/core/DB_PlayerProgress.h"
#include "data/core/DB_Timeline.h"
#include "data/core/ProgressCalculators.h"
#include "data/world/DB_Era.h"
#include "platform/canvas/Image.h"
#include "platform/canvas/Text.h"

namespace Vexa::Game::Helpers {

namespace {

// An image without a picture is not drawn: no empty box where no era was left behind.
void SetPicture(engine::Image* image, const engine::Sprite* sprite) {
    if (image == nullptr) return;
    image->SetSprite(sprite);
    image->SetEnabled(sprite != nullptr);
}

}  // namespace

void EraAnimHelper::UpdateEraDisplay() {
    const DB_PlayerProgress* progress = DB_PlayerProgress::E_Default();
    if (progress == nullptr) return;
    const DB_Era* current = Vexa::Core::Data::ProgressEra();
    if (current == nullptr) return;
    const int t = progress->CurrentTimelineIndex();
    const int e = progress->CurrentEraIndex();
    const std::vector<DB_Era*> eras = Vexa::Core::Data::ErasOfTimeline(Vexa::Core::Data::TimelineAt(t));
    SetPicture(Era2Image.get(), current->EraSprite());
    if (Era2Text) Era2Text->SetText(current->name());
    if (const DB_Era* previous = GetPreviousEraForDisplay(t, e, eras)) {
        SetPicture(Era1Image.get(), previous->EraSprite());
        if (Era1Text) Era1Text->SetText(previous->name());
    } else {
        // Emptying both picture and name keeps an era from an earlier update from lingering.
        SetPicture(Era1Image.get(), nullptr);
        if (Era1Text) Era1Text->SetText(std::string());
    }
}

// Steps back across timelines: era index 2 gives list entry 1, while index 0 in timeline 3 gives
// the last era of timeline 2. Index 0 in timeline 0 has nothing before it and gives null.
DB_Era* EraAnimHelper::GetPreviousEraForDisplay(int _timelineIndex, int _eraIndex,
                                                const std::vector<DB_Era*>& _currentTimelineEraList) {
    if (_eraIndex > 0) {
        const std::size_t previous = static_cast<std::size_t>(_eraIndex - 1);
        // An index beyond the list yields null instead of reading past its end.
        return previous < _currentTimelineEraList.size() ? _currentTimelineEraList[previous] : nullptr;
    }
    const int t = _timelineIndex - 1;
    if (t < 0 || t >= DB_Timeline::CountEntities()) return nullptr;
    const DB_Timeline* timeline = DB_Timeline::GetEntity(t);
    if (timeline == nullptr) return nullptr;
    const std::vector<DB_Era*> eras = Vexa::Core::Data::ErasOfTimeline(timeline);
    return eras.empty() ? nullptr : eras.back();
}

}  // namespace Vexa::Game::Helpers
