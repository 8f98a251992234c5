#include "game/level/PortalController.h"

#include "animation/ZelvoPlayer.h"
#include "core/EventManager.h"
#include "data/core/DB_EventBus.h"
#include "game/level/LevelManager.h"
#include "platform/engine/GameObject.h"

namespace Vexa::Game::Components::Portal {

using Core::Managers::EventManager;
using RunnerLevel::LevelManager;

void PortalController::OnEnable() {
    if (!levelLoadListener) levelLoadListener = Core::EventListener([this](const Core::EventPayload* p) { HandleOnLevelLoad(p); });
    if (DB_EventBus* key = DB_EventBus::E_OnLevelLoad(); key != nullptr && EventManager::HasInstance())
        EventManager::StartListening(key, levelLoadListener);
    ApplyCanvasVisibility();
}

void PortalController::OnDisable() {
    if (DB_EventBus* key = DB_EventBus::E_OnLevelLoad(); key != nullptr && EventManager::HasInstance())
        EventManager::StopListening(key, levelLoadListener);
}

void PortalController::OnPlayerInteraction(engine::GameObject* weapon) {
    (void)weapon;
    // A giant hunt lets the squad pass through, once game events exist; the troops turn and
    // jump in through the player controller once it exists.
    if (playerInteractionDetector && !playerInteractionDetector->activeSelf()) return;
    DeactivatePlayerInteractionDetector();
    if (fbPortalInteraction) fbPortalInteraction->PlayAnimation();
    if (LevelManager* level = LevelManager::Instance()) level->FinishLevel(LevelManager::eFinishState::Win, true);
}

void PortalController::HandleOnLevelLoad(const Core::EventPayload* eventData) {
    (void)eventData;
    if (playerInteractionDetector) playerInteractionDetector->SetActive(true);
    ApplyCanvasVisibility();
}

void PortalController::DeactivatePlayerInteractionDetector() {
    if (playerInteractionDetector) playerInteractionDetector->SetActive(false);
}

void PortalController::ApplyCanvasVisibility() {
    // Hidden in event mode, once game events exist.
    if (canvasGO) canvasGO->SetActive(true);
}

std::unique_ptr<engine::Component> PortalController::Clone() const { return std::make_unique<PortalController>(); }

}  // namespace Vexa::Game::Components::Portal
