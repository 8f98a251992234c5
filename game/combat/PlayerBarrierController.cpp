/*
 * Gives each troop a barrier while the Dragon bonus is active and spends them all together when
 * the squad hits a level-end obstacle, which pushes the squad back. The barrier object belongs to
 * each troop's component, while the flags for "spent" and "being pushed" are shared by the whole
 * squad. Once spent, the barriers stay away until a level load or finish resets the flags. Level
 * start, troop-count changes and the set-bonus event fill in barriers that are lacking.
 */
#include "game/combat/PlayerBarrierController.h"

#include "core/EventManager.h"
#include "data/core/DB_EventBus.h"
#include "game/combat/EventBindings.h"
#include "game/combat/GearSetBonusState.h"
#include "game/combat/PlayerWeaponSpawner.h"
#include "game/runner/PlayerMovement.h"
#include "platform/engine/App.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Instantiate.h"
#include "platform/engine/ProcessState.h"
#include "platform/engine/SceneManager.h"
#include "platform/engine/Transform.h"
#include "platform/tween/TransformTweens.h"

namespace Vexa::Game::Components::Player {

using Core::Managers::EventManager;

namespace {

struct SquadFlags {
    bool squadBarrierConsumed = false;
    bool isSquadKnockbackRunning = false;
};

// Both statics are set up on the first call, so the reset hook is added just once. A reset
// overwrites the fields in place, and references handed out earlier stay valid.
SquadFlags& Flags() {
    static SquadFlags& flags = engine::ProcessState::Make<SquadFlags>();
    static const bool hooked = [] {
        engine::App::AddResetHook([] { flags = SquadFlags{}; });
        return true;
    }();
    (void)hooked;
    return flags;
}

bool DragonActive() { return GearSetBonusState::IsSetBonusActive(eGearSet::Dragon); }

// Without a squad this does nothing; empty points, points without a character and characters
// without this component are passed over.
template <typename F>
void ForEachTroopBarrier(F&& f) {
    PlayerWeaponSpawner* squad = PlayerWeaponSpawner::Current();
    if (!squad) return;
    for (const auto& point : squad->WeaponPoints())
        if (engine::GameObject* character = point ? point->character.get() : nullptr)
            if (auto* barrier = character->GetComponent<PlayerBarrierController>()) f(barrier);
}

}  // namespace

bool PlayerBarrierController::SquadBarrierConsumed() { return Flags().squadBarrierConsumed; }
bool PlayerBarrierController::IsSquadKnockbackRunning() { return Flags().isSquadKnockbackRunning; }

void PlayerBarrierController::TrySpawnBarrierIfNeeded() {
    if (!Flags().squadBarrierConsumed && DragonActive()) TrySpawnBarrier();
}

void PlayerBarrierController::TrySpawnBarrier() {
    // A barrier already standing ends the call, so the refreshes can run as often as events
    // arrive. The Dragon bonus is not tested here; that is left to TrySpawnBarrierIfNeeded.
    if (Flags().squadBarrierConsumed || activeBarrierInstance || !barrierPrefab) return;
    engine::Transform* parent = barrierAnchor ? barrierAnchor.get() : transform();
    engine::GameObject* barrier = engine::Instantiate(barrierPrefab.get(), parent);
    if (!barrier) return;
    // Zero offset and the identity rotation (w comes first) place the barrier exactly on its
    // parent.
    barrier->transform()->SetLocalPosition(glm::vec3(0.f));
    barrier->transform()->SetLocalRotation(glm::quat(1, 0, 0, 0));
    barrier->SetActive(true);
    activeBarrierInstance = barrier;
    barrierSpawned = true;
}

// Does no harm without a barrier. Clearing the reference and the flag lets a later spawn go ahead.
void PlayerBarrierController::RemoveBarrierVisual() {
    if (engine::GameObject* barrier = activeBarrierInstance.get()) engine::Destroy(barrier);
    activeBarrierInstance = nullptr;
    barrierSpawned = false;
}

bool PlayerBarrierController::TryConsumeBarrierVisual() {
    if (!barrierSpawned || !activeBarrierInstance) return false;
    RemoveBarrierVisual();
    return true;
}

// Each troop's component calls this for the whole squad on the same event; the passes after the
// first find the barriers standing.
void PlayerBarrierController::RefreshSquadBarriers() {
    if (Flags().squadBarrierConsumed || !DragonActive()) return;
    ForEachTroopBarrier([](PlayerBarrierController* b) { b->TrySpawnBarrierIfNeeded(); });
}

void PlayerBarrierController::RemoveAllSquadBarriers() {
    ForEachTroopBarrier([](PlayerBarrierController* b) { b->RemoveBarrierVisual(); });
}

// True means the hit was taken by the barriers. False leaves everything as it was: already spent,
// a push still running, no active bonus or no barrier standing.
bool PlayerBarrierController::TryHandleSquadLevelEndObstacleHit() {
    SquadFlags& flags = Flags();
    if (flags.squadBarrierConsumed || flags.isSquadKnockbackRunning) return false;
    if (!GearSetBonusState::HasGearManager() || !DragonActive() || !PlayerWeaponSpawner::Current()) return false;
    PlayerBarrierController* first = nullptr;
    ForEachTroopBarrier([&](PlayerBarrierController* b) {
        // The consume call has to come first in the condition: with the operands swapped, the
        // troops after the first would keep their barriers. With three barriers all three go, and
        // the first troop's component runs the push.
        if (b->TryConsumeBarrierVisual() && !first) first = b;
    });
    if (!first) return false;
    // Set before the push and kept after it, so a troop-count change in the meantime cannot bring
    // the barriers back.
    flags.squadBarrierConsumed = true;
    first->DOSquadKnockback();
    return true;
}

void PlayerBarrierController::DOSquadKnockback() {
    PlayerMovement* movement = engine::SceneManager::FindFirstObjectByType<PlayerMovement>();
    // Leaving before the running flag is raised matters, as only the end of the push or a level
    // reset lowers it.
    if (!movement) return;
    Flags().isSquadKnockbackRunning = true;
    movement->canMove = false;
    movement->UpdateCharacterBottomLayers(false);
    engine::Ref<PlayerMovement> moving(movement);
    const glm::vec3 from = movement->transform()->position();
    // The push goes along negative world z whichever way the squad faces: from z 50 with a
    // distance of 3 it ends at 47.
    tween::DOMove(movement->transform(), from - glm::vec3(0, 0, 1) * knockbackDistance, knockbackDuration)
        .SetEase(knockbackEase)
        .SetLink(movement->gameObject())
        .OnComplete([moving] {
            // A level that ended during the push keeps its squad standing behind the result.
            if (PlayerMovement* m = moving.get(); m != nullptr && PlayerController::IsLevelInPlay()) {
                m->canMove = true;
                m->UpdateCharacterBottomLayers(true);
            }
            // Lowered outside the test above, so the flag also clears when the level has ended or
            // the movement component is gone.
            Flags().isSquadKnockbackRunning = false;
        });
}

void PlayerBarrierController::Awake() {
    // The listeners outlive Awake, so each one captures its own copy of this lambda. Loading a
    // level puts the barrier up again if the bonus is active; finishing one only clears it.
    auto resetLevel = [this](bool respawn) {
        Flags() = SquadFlags{};
        RemoveBarrierVisual();
        if (respawn) TrySpawnBarrierIfNeeded();
    };
    levelLoad = Core::EventListener([resetLevel](const Core::EventPayload*) { resetLevel(true); });
    levelFinish = Core::EventListener([resetLevel](const Core::EventPayload*) { resetLevel(false); });
    levelStart = Core::EventListener([](const Core::EventPayload*) { RefreshSquadBarriers(); });
    troopCount = Core::EventListener([](const Core::EventPayload*) { RefreshSquadBarriers(); });
    // The Dragon set's bonus: on puts the barrier up, off takes it down.
    setBonus = Core::EventListener([this](const Core::EventPayload* payload) {
        eGearSet set{};
        bool active = false;
        if (!GearSetBonusState::TryParse(payload, set, active) || set != eGearSet::Dragon) return;
        if (active) TrySpawnBarrierIfNeeded();
        else RemoveBarrierVisual();
    });
}

void PlayerBarrierController::Listen(bool _start) {
    // Starting twice must not leave double listenings, hence the clear before anything else.
    listenings.clear();
    if (!_start) return;
    const EventBinding keys[] = {{DB_EventBus::E_OnLevelStart(), &levelStart},
                                 {DB_EventBus::E_OnLevelFinish(), &levelFinish},
                                 {DB_EventBus::E_OnLevelLoad(), &levelLoad},
                                 {DB_EventBus::E_OnActiveTroopCountChanged(), &troopCount},
                                 {GearSetBonusState::EventEntity(), &setBonus}};
    listenings = ListenAll(keys);
}

void PlayerBarrierController::OnEnable() {
    Listen(true);
    // Covers a troop enabled after the bonus came on. If the squad's barriers are already spent,
    // it gets none.
    TrySpawnBarrierIfNeeded();
}

void PlayerBarrierController::OnDisable() {
    // Listening stops first, so no event can spawn a new barrier after the removal.
    Listen(false);
    RemoveBarrierVisual();
}

}  // namespace Vexa::Game::Components::Player
