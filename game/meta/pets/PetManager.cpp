/*
 * Stores the entitlement in the DB_PetSettings rows themselves, as an active flag and an end time,
 * and derives the active pet from both at each query. ActivatePet and the expiry check change the
 * rows, save the player data and then raise the notification, in that order, so listeners that
 * query again find the new state. The expiry check also runs once during initialization.
 */
#include "game/meta/pets/PetManager.h"

#include <string>

#include "core/LogSystem.h"
#include "data/skills/DB_PetSettings.h"
#include "game/boot/PlayerDataSo.h"
#include "platform/engine/App.h"
#include "platform/engine/DateTime.h"
#include "platform/engine/ProcessState.h"

namespace Vexa::Game::Managers {

using Core::Utilities::LogSystem;

namespace {
// MinValue stands for "no end set". A row flagged active without an end is neither reported as
// active nor touched by the expiry check.
bool HasEnd(const DB_PetSettings* row) { return row->PetActiveEndTime() != engine::DateTime::MinValue; }
}  // namespace

engine::Event<>& PetManager::OnPetEntitlementChanged() {
    static engine::Event<>& changed = engine::ProcessState::Make<engine::Event<>>();
    // Listeners go with the engine's objects: none outlives a reset.
    static const bool hooked = [] {
        engine::App::AddResetHook([] { changed.Clear(); });
        return true;
    }();
    (void)hooked;
    return changed;
}

DB_PetSettings* PetManager::GetActivePet() {
    const engine::DateTime now = engine::DateTime::Now();
    // The comparison is strict, so a pet is over at the exact moment of its end time.
    return DB_PetSettings::FindEntity(
        [&](DB_PetSettings* row) { return row->IsPetActive() && HasEnd(row) && now < row->PetActiveEndTime(); });
}

void PetManager::ActivatePet(DB_PetSettings* _petSettings) {
    if (!_petSettings) {
        LogSystem::LogWarning(LOG_KEY, "ActivatePet called with null DB_PetSettings.");
        return;
    }
    // Written as a negated comparison so that NaN is refused along with zero and negative values.
    if (!(_petSettings->CooldownHour() > 0.f)) {
        LogSystem::LogWarning(LOG_KEY, "CooldownHour is invalid for pet row '" + _petSettings->name() + "'.");
        return;
    }
    // Clearing the other rows first keeps at most one pet active.
    DB_PetSettings::ForEachEntity([&](DB_PetSettings* row) {
        if (row != _petSettings) row->SetIsPetActive(false);
    });
    const engine::DateTime now = engine::DateTime::Now();
    // Must be read before the flag is set below. Only a pet that is still running is extended:
    // with 48 hours left and a CooldownHour of 120 it ends 168 hours from now, while an ended one
    // gets 120.
    const bool extends = _petSettings->IsPetActive() && HasEnd(_petSettings) && now < _petSettings->PetActiveEndTime();
    const engine::DateTime end =
        (extends ? _petSettings->PetActiveEndTime() : now).AddHours(_petSettings->CooldownHour());
    _petSettings->SetIsPetActive(true);
    _petSettings->SetPetActiveEndTime(end);
    LogSystem::Log(LOG_KEY, std::string(extends ? "Pet extended: " : "Pet activated: ") + _petSettings->name() +
                                (extends ? ", new end: " : ", end: ") + end.ToString());
    Core::Data::PlayerDataSo::SaveToFile();
    OnPetEntitlementChanged().Invoke();
}

void PetManager::CheckAndDeactivateIfExpired() {
    // One reading of the clock serves all rows, so they are judged at the same moment.
    const engine::DateTime now = engine::DateTime::Now();
    bool changed = false;
    DB_PetSettings::ForEachEntity([&](DB_PetSettings* row) {
        if (!row->IsPetActive() || !HasEnd(row) || now < row->PetActiveEndTime()) return;
        row->SetIsPetActive(false);
        LogSystem::Log(LOG_KEY, "Pet expired: " + row->name());
        changed = true;
    });
    // Without an expired row there is neither a save nor a notification, so the check can be
    // called often.
    if (!changed) return;
    Core::Data::PlayerDataSo::SaveToFile();
    OnPetEntitlementChanged().Invoke();
}

engine::Routine PetManager::DOInitialization() {
    // Runs before the first yield, so ended pets are cleared as soon as the routine starts.
    CheckAndDeactivateIfExpired();
    co_yield nullptr;
}

}  // namespace Vexa::Game::Managers
