/*
 * Turns a finished stick growth into a rail slide. Awake subscribes to the growth event, and an
 * accepted event starts DoPickupSequence as a task nobody waits for. The sequence picks a holder,
 * sends it up, waits, then parents the stick to it and hands the zone to
 * PlayerRailSlideController. The stick and its body stay in two shared references until
 * DetachRailSlideStickForFall or RemoveRailSlideStick takes them back; both do nothing when no
 * stick is held.
 */
#include "game/runner/PlayerStickPickupHandler.h"

#include <algorithm>

#include "game/combat/PlayerWeaponSpawner.h"
#include "game/runner/CharacterManager.h"
#include "game/runner/PlayerCameraController.h"
#include "game/runner/PlayerController.h"
#include "game/runner/PlayerRailSlideController.h"
#include "game/runner/RailSlideController.h"
#include "game/track/StickGrowthArea.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Random.h"
#include "platform/engine/Transform.h"
#include "platform/physics/Rigidbody.h"
#include "platform/tasks/FrameAwaitables.h"

namespace Vexa::Game::Components::Player {

using Characters::CharacterManager;

// The stick root is the growth area's stick controller when it has one, else the area itself;
// the holder hangs below the controller's anchor. The lifted stick is marked as the rail gold's
// collector.
tasks::Task<> PlayerStickPickupHandler::DoPickupSequence(engine::Ref<engine::Transform> growthArea,
                                                         int collectedPieces) {
    // A growth that completes after its level ended lifts nobody: the result screen is up.
    if (!PlayerController::IsLevelInPlay()) co_return;
    PlayerController* player = PlayerController::Instance();
    PlayerWeaponSpawner* spawner = player != nullptr ? player->GetPlayerWeaponSpawner() : nullptr;
    if (spawner == nullptr || !growthArea) co_return;
    Sticks::StickGrowthController* controller = growthArea->GetComponentInChildren<Sticks::StickGrowthController>();
    engine::Ref<engine::Transform> stickRoot(controller != nullptr ? controller->transform() : growthArea.get());
    const engine::Transform* anchor =
        controller != nullptr && controller->stickObject ? controller->stickObject.get() : stickRoot.get();
    // World position the holder jumps to: with the default offset, an anchor at y 4 gives a target
    // at y 2.5.
    const glm::vec3 target = anchor->position() + stickPickupOffset;

    // The first weapon point with a character supplies the holder. A squad without one ends the
    // pickup here, before anything has been changed.
    CharacterManager* holder = nullptr;
    for (const auto& point : spawner->WeaponPoints())
        if (point && point->characterManager) {
            holder = point->characterManager.get();
            break;
        }
    if (holder == nullptr) co_return;
    // The flag is written on the other characters too, so an earlier main character loses it and
    // the holder alone has it.
    for (const auto& point : spawner->WeaponPoints())
        if (point && point->characterManager)
            point->characterManager->SetIsMainCharacter(point->characterManager.get() == holder);
    spawner->RefreshSquadVisuals();

    holder->PlayStickJumpHang();
    holder->MoveTowardsPosition(target, false, stickJumpDuration, stickJumpEase);
    if (PlayerCameraController* camera = player->CameraController()) {
        camera->PlaySlidingCameraEffect(collectedPieces);
        camera->ChangeCamera(PlayerCameraController::eCameraType::Sliding);
    }

    // Other code runs during the wait and may destroy this component, the stick or the troop. What
    // is needed afterwards is therefore held in Refs and tested again.
    engine::Ref<PlayerStickPickupHandler> self(this);
    engine::Ref<CharacterManager> holderRef(holder);
    // By default this lasts 0.5 s (500 ms), as long as the jump, so the stick is attached as the
    // holder arrives. Changing stickJumpDuration alone puts the two out of step.
    co_await tasks::Delay(static_cast<int>(attachDelaySeconds * 1000.f), tasks::DelayType::DeltaTime,
                          tasks::ePlayerLoopTiming::Update, _lifetime.Token());
    // A level that finished during the wait starts no slide; its next set-up takes the troops back.
    if (!self || !stickRoot || !holderRef || !PlayerController::IsLevelInPlay()) co_return;

    // Found before the stick moves: without a stick controller the area itself is the stick.
    const engine::Transform* zoneSearch = growthArea ? growthArea.get() : stickRoot.get();
    RailSlideZones::RailSlideController* zone = zoneSearch->GetComponentInParent<RailSlideZones::RailSlideController>();
    stickRoot->SetParent(holderRef->transform(), true);
    engine::Rigidbody* body = stickRoot->GetComponent<engine::Rigidbody>();
    if (body != nullptr) {
        // Physics must not pull the stick away from the holder it now follows as a child.
        body->SetIsKinematic(true);
        body->SetUseGravity(false);
    }
    _attachedRailSlideStickRb = body;
    if (stickRoot->GetComponent<Sticks::StickGoldCollector>() == nullptr)
        stickRoot->gameObject()->AddComponent<Sticks::StickGoldCollector>();

    // The stick is remembered only when a zone was found. Without one HasAttachedStick stays
    // false, no slide starts, and the characters go back to their original parents.
    if (zone != nullptr) {
        _attachedRailSlideStick = stickRoot;
        if (auto* slide = GetComponent<PlayerRailSlideController>()) slide->BeginRailSlide(zone);
    } else if (PlayerController* current = PlayerController::Instance()) {
        current->RestoreAllCharacterManagersOriginalParents();
    }
}

void PlayerStickPickupHandler::DetachRailSlideStickForFall() {
    engine::Transform* stick = _attachedRailSlideStick.get();
    if (stick == nullptr) return;
    engine::Rigidbody* body =
        _attachedRailSlideStickRb ? _attachedRailSlideStickRb.get() : stick->GetComponent<engine::Rigidbody>();
    if (auto* growth = stick->GetComponentInChildren<Sticks::StickGrowthController>(true))
        growth->ToggleTrailFxs(false);
    // Cleared before the launch, so HasAttachedStick is already false and a second call returns at
    // the top. The local pointers carry the rest.
    _attachedRailSlideStick = nullptr;
    _attachedRailSlideStickRb = nullptr;
    // Unparented before the body turns dynamic, so the fall no longer follows the holder's
    // movement.
    stick->SetParent(nullptr, true);
    if (body != nullptr) {
        body->SetIsKinematic(false);
        body->SetUseGravity(true);
        body->SetDrag(stickFallDrag);
        body->SetAngularDrag(stickFallAngularDrag);
        // Starting from zero velocity, the launch depends on the impulses alone: by default 0.8
        // forward, 0.4 up and between -0.35 and 0.35 sideways.
        body->SetVelocity(glm::vec3(0.f));
        const float side = engine::Random::Range(stickFallSideImpulseRange.x, stickFallSideImpulseRange.y);
        body->AddForce(stick->forward() * stickFallForwardImpulse + stick->right() * side +
                           glm::vec3(0.f, 1.f, 0.f) * stickFallUpImpulse,
                       engine::ForceMode::Impulse);
        // One random axis serves both the starting spin and the torque, so the two act in the same
        // direction.
        const glm::vec3 spin = engine::Random::onUnitSphere();
        body->SetAngularVelocity(spin *
                                 engine::Random::Range(stickFallAngularVelocityMin, stickFallAngularVelocityMax));
        body->AddTorque(spin * stickFallTorqueImpulse, engine::ForceMode::Impulse);
    }
    // A delay of zero or less becomes 0.01 s.
    engine::Destroy(stick->gameObject(), std::max(stickDestroyDelayAfterFallSeconds, 0.01f));
}

void PlayerStickPickupHandler::RemoveRailSlideStick() {
    engine::Transform* stick = _attachedRailSlideStick.get();
    if (stick == nullptr) return;
    // Unlike the fall, this destroys the stick while it still hangs on the holder.
    engine::Destroy(stick->gameObject());
    _attachedRailSlideStick = nullptr;
    _attachedRailSlideStickRb = nullptr;
}

// Every completed stick growth starts the pickup of its stick.
void PlayerStickPickupHandler::Awake() {
    engine::Ref<PlayerStickPickupHandler> self(this);
    _growthCompletedHook =
        Sticks::StickGrowthArea::OnAnyGrowthCompleted.SubscribeScoped([self](Sticks::StickGrowthArea* area) {
            // The event is shared by the growth areas, so a disabled handler has to turn it down
            // itself.
            if (!self || area == nullptr || !self->isActiveAndEnabled()) return;
            self->DoPickupSequence(engine::Ref<engine::Transform>(area->transform()), area->CollectedStickPieceCount())
                .Forget();
        });
}

void PlayerStickPickupHandler::OnDestroy() {
    // Unsubscribing first means no new pickup can start; the cancel then ends one still in its
    // wait.
    _growthCompletedHook.Reset();
    if (!_lifetime.IsCancellationRequested()) _lifetime.Cancel();
    _lifetime.Dispose();
}

}  // namespace Vexa::Game::Components::Player
