/*
 * Shows the squad as one enlarged troop while the King bonus holds and puts it back afterwards.
 * Awake builds the event listeners, and enabling and disabling start and stop them; the events
 * lead to ApplyGiantTroopVisual or RestoreVisuals. The two share savedScales, which holds each
 * touched character's scale from before the change, so applying again starts from the original and
 * restoring knows what to undo.
 */
#include "game/combat/KingSetGiantTroopController.h"

#include <algorithm>

#include "core/EventManager.h"
#include "data/core/DB_EventBus.h"
#include "game/combat/EventBindings.h"
#include "game/combat/GearSetBonusState.h"
#include "game/combat/GearStatAggregator.h"
#include "game/combat/PlayerWeaponSpawner.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Transform.h"

namespace Vexa::Game::Components::Player {

using Core::Managers::EventManager;

bool KingSetGiantTroopController::KingActive() { return GearSetBonusState::IsSetBonusActive(eGearSet::King); }

// Takes the entry with the largest troop count not above the active one; the table may be in any
// order, and of equal counts the later entry wins. With the default table 3 troops give 1.25 and 8
// troops give the entry for 6, 1.55. Without a fitting entry the scale stays 1.
float KingSetGiantTroopController::ResolveLeadScaleMultiplier(int _activeTroopCount) const {
    if (_activeTroopCount < 2) return 1.f;
    const GiantTroopScaleEntry* best = nullptr;
    for (const GiantTroopScaleEntry& entry : scaleByTroopCount)
        if (entry.TroopCount >= 1 && entry.TroopCount <= _activeTroopCount &&
            (!best || entry.TroopCount >= best->TroopCount))
            best = &entry;
    // The floor keeps a zero or negative table value from flattening or mirroring the character.
    return best ? std::max(best->ScaleMultiplier, 0.01f) : 1.f;
}

void KingSetGiantTroopController::ApplyGiantTroopVisual() {
    PlayerWeaponSpawner* squad = weaponSpawner.get();
    if (!squad) return;
    const int n = squad->GetActiveTroopCount();
    const float m = ResolveLeadScaleMultiplier(n);
    bool lead = true;
    for (const auto& point : squad->WeaponPoints()) {
        engine::GameObject* character = point ? point->character.get() : nullptr;
        if (!character || !point->weaponController) continue;
        engine::Transform* t = character->transform();
        auto it = savedScales.find(t);
        // Only the first visit records the scale. Reading it again after scaling would compound:
        // 1.35 applied twice would give about 1.82.
        if (it == savedScales.end()) it = savedScales.emplace(t, Saved{t, t->localScale()}).first;
        if (lead) {
            t->SetLocalScale(it->second.scale * m);
            character->SetActive(true);
            lead = false;
        } else {
            t->SetLocalScale(it->second.scale);
            // With fewer than two active troops nobody is merged, so the others are shown as well.
            character->SetActive(n < 2);
        }
    }
}

void KingSetGiantTroopController::RestoreVisuals() {
    // A character may have been destroyed since its scale was saved, so the reference is tested
    // and the map's raw key is never followed.
    for (auto& [key, saved] : savedScales)
        if (engine::Transform* t = saved.transform.get()) {
            t->SetLocalScale(saved.scale);
            t->gameObject()->SetActive(true);
        }
    // Emptying the map makes the next apply record fresh scales.
    savedScales.clear();
}

// Switching off needs no conditions, while switching on checks the game state and the gear manager
// again, so an event that says "active" is not enough by itself.
void KingSetGiantTroopController::ApplyBonusState(bool _active) {
    if (!_active) {
        RestoreVisuals();
        return;
    }
    if (Helpers::GearStatAggregator::IsKingGiantTroopContextActive() && GearSetBonusState::HasGearManager() &&
        KingActive())
        ApplyGiantTroopVisual();
}

void KingSetGiantTroopController::OnActiveTroopCountChanged() {
    if (!Helpers::GearStatAggregator::IsKingGiantTroopContextActive()) return;
    if (!KingActive()) RestoreVisuals();
    else ApplyGiantTroopVisual();
}

void KingSetGiantTroopController::Awake() {
    if (!weaponSpawner) weaponSpawner = GetComponent<PlayerWeaponSpawner>();
    levelLoad = Core::EventListener([this](const Core::EventPayload*) {
        // Restoring first undoes the previous level's look even when the bonus is no longer
        // active.
        RestoreVisuals();
        if (KingActive() && Helpers::GearStatAggregator::IsKingGiantTroopContextActive()) ApplyBonusState(true);
    });
    levelStart = Core::EventListener([this](const Core::EventPayload*) {
        if (KingActive()) ApplyBonusState(true);
    });
    levelFinish = Core::EventListener([this](const Core::EventPayload*) { RestoreVisuals(); });
    troopCount = Core::EventListener([this](const Core::EventPayload*) { OnActiveTroopCountChanged(); });
    setBonus = Core::EventListener([this](const Core::EventPayload* payload) {
        eGearSet set{};
        bool active = false;
        if (GearSetBonusState::TryParse(payload, set, active) && set == eGearSet::King) ApplyBonusState(active);
    });
}

void KingSetGiantTroopController::Listen(bool _start) {
    // Dropping the old listenings first keeps a repeated start from subscribing twice.
    listenings.clear();
    if (!_start) return;
    const EventBinding keys[] = {{GearSetBonusState::EventEntity(), &setBonus},
                                 {DB_EventBus::E_OnLevelFinish(), &levelFinish},
                                 {DB_EventBus::E_OnLevelLoad(), &levelLoad},
                                 {DB_EventBus::E_OnLevelStart(), &levelStart},
                                 {DB_EventBus::E_OnActiveTroopCountChanged(), &troopCount}};
    listenings = ListenAll(keys);
}

void KingSetGiantTroopController::OnEnable() {
    // "OnGearSetBonusChanged" follows every announcement of the gear manager's set-bonus action.
    Listen(true);
    // A bonus that was already on before the listening began is picked up here.
    if (KingActive() && Helpers::GearStatAggregator::IsKingGiantTroopContextActive()) ApplyBonusState(true);
}

void KingSetGiantTroopController::OnDisable() {
    // Listening ends before the restore, so no later event can bring the giant back on a disabled
    // component.
    Listen(false);
    RestoreVisuals();
}

}  // namespace Vexa::Game::Components::Player
