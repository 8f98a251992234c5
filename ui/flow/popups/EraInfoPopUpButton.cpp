/*
 * Writes the current era's name, the timeline number and the era's sprite onto the button.
 * Enabling it in play mode subscribes to the level-load event and then fills the labels at once;
 * each later event runs the same fill. The fill first makes sure that progress and timeline can be
 * read, then resolves the era through range checks that log a warning and give null on failure.
 * Disabling drops the subscription.
 */
#include "ui/flow/popups/EraInfoPopUpButton.h"

#include <exception>
#include <vector>

#include "core/EventManager.h"
#include "core/IntExtensions.h"
#include "data/core/DB_EventBus.h"
#include "data/core/DB_PlayerProgress.h"
#include "data/core/DB_Timeline.h"
#include "data/core/ProgressCalculators.h"
#include "data/world/DB_Era.h"
#include "platform/canvas/Image.h"
#include "platform/canvas/Text.h"
#include "platform/engine/Application.h"
#include "platform/engine/Debug.h"

namespace Vexa::Game::UI::Popups::EraInfo {

using engine::Debug;

// A lookup that throws a std::exception counts as not ready, just like a null progress or
// timeline, so Init can stop with a warning.
bool EraInfoPopUpButton::IsDatabaseReady() {
    try {
        const DB_PlayerProgress* progress = DB_PlayerProgress::E_Default();
        return progress != nullptr && DB_Timeline::GetEntity(progress->CurrentTimelineIndex()) != nullptr;
    } catch (const std::exception&) {
        return false;
    }
}

DB_Era* EraInfoPopUpButton::GetCurrentEra() {
    const DB_PlayerProgress* progress = DB_PlayerProgress::E_Default();
    if (progress == nullptr) return nullptr;
    const int t = progress->CurrentTimelineIndex();
    const int e = progress->CurrentEraIndex();
    if (t < 0 || t >= DB_Timeline::CountEntities()) {
        Debug::LogWarning("EraInfoPopUpButton: Invalid timeline index: " + std::to_string(t));
        return nullptr;
    }
    const DB_Timeline* timeline = DB_Timeline::GetEntity(t);
    if (timeline == nullptr) {
        Debug::LogWarning("EraInfoPopUpButton: Timeline is null at index: " + std::to_string(t));
        return nullptr;
    }
    // An absent list becomes an empty one, so both cases end at the check below.
    const std::vector<DB_Era*> eras = timeline->RelatedEraListUsingTimelineRelation().value_or(std::vector<DB_Era*>{});
    if (eras.empty()) {
        Debug::LogWarning("EraInfoPopUpButton: Era list is empty for timeline: " + timeline->name());
        return nullptr;
    }
    // With 5 eras the valid indexes are 0 to 4; an index of 5 is logged together with the count
    // and gives null.
    if (e < 0 || e >= static_cast<int>(eras.size())) {
        Debug::LogWarning("EraInfoPopUpButton: Invalid era index: " + std::to_string(e) +
                          ", Era list count: " + std::to_string(eras.size()));
        return nullptr;
    }
    return eras[e];
}

// Both early returns leave the labels and the icon as they were.
void EraInfoPopUpButton::Init() {
    if (!IsDatabaseReady()) {
        Debug::LogWarning("EraInfoPopUpButton: Database not ready. Cannot initialize.");
        return;
    }
    DB_Era* era = GetCurrentEra();
    if (era == nullptr) {
        Debug::LogWarning("EraInfoPopUpButton: Current era is null. Cannot initialize.");
        return;
    }
    if (currentEraText) currentEraText->SetText(era->name() + currentEraTextSuffix);
    // The number comes from ActualTimelineIndex, while the era is picked through
    // CurrentTimelineIndex; keep the two apart when changing either.
    if (currentTimelineText)
        if (const DB_PlayerProgress* progress = DB_PlayerProgress::E_Default())
            currentTimelineText->SetText(
                "Timeline " +
                std::to_string(Vexa::Core::Utilities::IntExtensions::NextSaturated(progress->ActualTimelineIndex())));
    if (currentEraIcon) {
        if (engine::Sprite* sprite = era->EraSprite()) currentEraIcon->SetSprite(sprite);
        else Debug::LogWarning("EraInfoPopUpButton: Era sprite is null for era: " + era->name());
    }
}

void EraInfoPopUpButton::HandleOnLevelLoad(const Vexa::Core::EventPayload*) { Init(); }

void EraInfoPopUpButton::OnEnable() {
    if (!engine::Application::isPlaying()) return;
    // Listening needs both the event key and a live manager. Without them the Init below still
    // fills the labels once per enable.
    if (DB_EventBus* key = DB_EventBus::E_OnLevelLoad();
        key != nullptr && Vexa::Core::Managers::EventManager::HasInstance())
        _levelLoadListening = Vexa::Core::Managers::EventManager::Listen(
            key, [this](const Vexa::Core::EventPayload* p) { HandleOnLevelLoad(p); });
    Init();
}

// The handler captures this, so it must not outlive the enabled state.
void EraInfoPopUpButton::OnDisable() { _levelLoadListening.Reset(); }

}  // namespace Vexa::Game::UI::Popups::EraInfo
