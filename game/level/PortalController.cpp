/*
 * Ends the run at the portal by one of two routes, chosen by whether a giant hunt is active.
 * Outside a hunt the interaction detector reports the squad, which leads to the jump and the win;
 * during a hunt only the portal's own trigger counts, and it looks for a giant. The detector's
 * object doubles as the used flag: the first contact switches it off and a level load switches it
 * on again.
 */
#include "game/level/PortalController.h"

#include "animation/ZelvoPlayer.h"
#include "core/EventManager.h"
#include "data/core/DB_EventBus.h"
#include "events/common/LiveOpsHooks.h"
#include "game/combat/InteractionDetector.h"
#include "game/combat/DamageDetector.h"
#include "game/level/LevelManager.h"
#include "game/track/GiantController.h"
#include "game/runner/PlayerController.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/SceneManager.h"
#include "platform/engine/Transform.h"
#include "platform/physics/Collider.h"

namespace Vexa::Game::Components::Portal {

using Core::Managers::EventManager;
using RunnerLevel::LevelManager;

// The hooks capture this, so they are held as scoped subscriptions and dropped in OnDisable.
// Without a detector the portal still listens for level loads.
void PortalController::OnEnable() {
    if (Detectors::PlayerInteractionDetector* detector = playerInteractionDetector.get()) {
        interactionHook = detector->ActionOnInteraction.SubscribeScoped(
            [this](Weapons::WeaponInteraction* w) { OnPlayerInteraction(w); });
        interactionCompleteHook = detector->ActionOnInteractionComplete.SubscribeScoped(
            [this](Weapons::WeaponInteraction* w) { OnPlayerInteractionComplete(w); });
    }
    // Built once and kept, so enabling the portal again reuses the same listener.
    if (!levelLoadListener)
        levelLoadListener = Core::EventListener([this](const Core::EventPayload* p) { HandleOnLevelLoad(p); });
    if (DB_EventBus* key = DB_EventBus::E_OnLevelLoad(); key != nullptr && EventManager::HasInstance())
        levelLoadListening = EventManager::Listen(key, levelLoadListener);
    // Also done here, so the label is right even before a level load event arrives.
    ApplyCanvasVisibility();
}

void PortalController::OnDisable() {
    interactionHook.Reset();
    interactionCompleteHook.Reset();
    levelLoadListening.Reset();
}

void PortalController::OnPlayerInteraction(Weapons::WeaponInteraction* weapon) {
    (void)weapon;
    // A giant hunt lets the squad pass through: only a giant at the portal ends it.
    if (LiveOps::LiveOpsHooks::GiantHuntActive()) return;
    // An inactive detector means the portal was already used or shut off, so late contacts are
    // dropped.
    if (playerInteractionDetector && !playerInteractionDetector->gameObject()->activeSelf()) return;
    // Switched off before the jump and the finish, so a second troop's contact cannot finish the
    // level twice.
    DeactivatePlayerInteractionDetector();
    const glm::vec3 portalPosition = transform()->position();
    if (auto* player = engine::SceneManager::FindFirstObjectByType<Player::PlayerController>())
        player->RotateAllCharactersTowardsPortalAndJump(portalPosition);
    if (fbPortalInteraction) fbPortalInteraction->PlayAnimation();
    if (LevelManager* level = LevelManager::Instance()) level->FinishLevel(LevelManager::eFinishState::Win, true);
}

void PortalController::OnTriggerEnter(engine::Collider* other) {
    if (other == nullptr || !LiveOps::LiveOpsHooks::GiantHuntActive()) return;
    // The collider may belong to a child of the giant, hence the search through its parents.
    auto* giant = other->GetComponentInParent<Giant::GiantController>();
    if (giant == nullptr) return;
    // The giant stops taking hits first, so no late bullet settles the level the other way.
    if (giant->damageDetector) giant->damageDetector->ToggleActivation(false);
    // A giant already defeated loses its detector above but settles nothing here. The hook is
    // tested because it may be unset.
    if (!giant->IsDefeated() && LiveOps::LiveOpsHooks::TryResolveGiantHuntOutcome)
        LiveOps::LiveOpsHooks::TryResolveGiantHuntOutcome(2);
}

void PortalController::HandleOnLevelLoad(const Core::EventPayload* eventData) {
    (void)eventData;
    if (playerInteractionDetector) playerInteractionDetector->gameObject()->SetActive(true);
    ApplyCanvasVisibility();
}

void PortalController::DeactivatePlayerInteractionDetector() {
    if (playerInteractionDetector) playerInteractionDetector->gameObject()->SetActive(false);
}

void PortalController::ApplyCanvasVisibility() {
    if (canvasGO) canvasGO->SetActive(!LiveOps::LiveOpsHooks::InEventMode());
}

}  // namespace Vexa::Game::Components::Portal
