/*
 * Moves the player root forward at a steady speed and sideways with the first touch, within the
 * limits of the road. The speeds and canMove are plain shared fields that PlayerController writes
 * and Update reads each frame. The sideways limits depend on the armed formation points, so they
 * are worked out anew each frame.
 */
#include "game/runner/PlayerMovement.h"

#include <algorithm>

#include "game/combat/PlayerWeaponSpawner.h"
#include "game/runner/CharacterManager.h"
#include "game/runner/PlayerController.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Time.h"
#include "platform/engine/Transform.h"

namespace Vexa::Game::Components::Player {

void PlayerMovement::SetSpeed(float _moveSpeed, float _slideSpeed) {
    moveSpeed = _moveSpeed;
    slideSpeed = _slideSpeed;
}

void PlayerMovement::StartMove() {
    canMove = true;
    UpdateCharacterBottomLayers(true);
}

void PlayerMovement::StopMove() {
    canMove = false;
    UpdateCharacterBottomLayers(false);
}

void PlayerMovement::Awake() {
    // A reference set in the scene wins; otherwise the controller on the same object is used.
    if (!selectorSpawner) selectorSpawner = GetComponent<PlayerController>();
}

void PlayerMovement::UpdateCharacterBottomLayers(bool enable) {
    PlayerController* controller = selectorSpawner.get();
    PlayerWeaponSpawner* spawner = controller != nullptr ? controller->GetPlayerWeaponSpawner() : nullptr;
    if (spawner == nullptr) return;
    for (const auto& point : spawner->WeaponPoints())
        if (point && point->characterManager) point->characterManager->SetBottomLayerWeight(enable ? 1.f : 0.f);
}

float PlayerMovement::SidewaysDelta(engine::TouchPhase phase, float screenX, float& _lastInputX, float _slideSpeed,
                                    float dt) {
    switch (phase) {
        // Stores the start point without moving. Without it, the first move would be measured from
        // where the previous touch ended, and the squad would jump.
        case engine::TouchPhase::Began: _lastInputX = screenX; return 0.f;
        case engine::TouchPhase::Moved: {
            // A move from 300 to 320 with slide speed 0.5 and a frame of 0.02 s gives 20 * 0.5 *
            // 0.02 = 0.2.
            const float delta = (screenX - _lastInputX) * _slideSpeed * dt;
            _lastInputX = screenX;
            return delta;
        }
        default: return 0.f;
    }
}

std::pair<float, float> PlayerMovement::FormationExtent(std::span<const float> armedPointXs) {
    // Starting from 0 keeps the root itself inside the extent: points at 1 and 2 give (0, 2), not
    // (1, 2).
    float lo = 0.f;
    float hi = 0.f;
    for (float x : armedPointXs) {
        lo = std::min(lo, x);
        hi = std::max(hi, x);
    }
    return {lo, hi};
}

float PlayerMovement::ClampToRoad(float x, float _minX, float _maxX, float minPoint, float maxPoint) {
    // Shifts the limits so that the outermost points stay on the road. For a road from -3 to 3 and
    // points from -1 to 2, the root may go from -2 to 1.
    const float lo = _minX - minPoint;
    const float hi = _maxX - maxPoint;
    if (x < lo) return lo;
    if (x > hi) return hi;
    return x;
}

void PlayerMovement::Update() {
    // Comes before the canMove test, so the key also works while the squad is stopped.
    HandleSpeedToggle();
    if (!canMove) return;
    HandleVerticalMovement();
    HandleHorizontalMovement();
}

void PlayerMovement::HandleSpeedToggle() {
    if (!engine::Input::GetKeyDown(engine::KeyCode::S)) return;
    if (moveSpeed > 0.f) {
        // A speed of 8 is saved and becomes 0, and the next press brings 8 back. A speed written
        // by PlayerController in between ends the pause.
        savedMoveSpeed = moveSpeed;
        moveSpeed = 0.f;
    } else {
        moveSpeed = savedMoveSpeed;
    }
}

void PlayerMovement::HandleVerticalMovement() {
    engine::Transform* t = transform();
    t->SetPosition(t->position() + glm::vec3(0.f, 0.f, 1.f) * moveSpeed * engine::Time::deltaTime());
}

void PlayerMovement::HandleHorizontalMovement() {
    float delta = 0.f;
    if (engine::Input::touchCount() > 0) {
        const engine::Touch touch = engine::Input::GetTouch(0);
        delta = SidewaysDelta(touch.phase, touch.position.x, lastInputX, slideSpeed, engine::Time::deltaTime());
    }
    float minPoint = 0.f;
    float maxPoint = 0.f;
    if (PlayerController* controller = selectorSpawner.get())
        if (PlayerWeaponSpawner* spawner = controller->GetPlayerWeaponSpawner())
            for (const auto& point : spawner->WeaponPoints())
                if (point && point->weaponController) {
                    minPoint = std::min(minPoint, point->Position.x);
                    maxPoint = std::max(maxPoint, point->Position.x);
                }
    engine::Transform* t = transform();
    glm::vec3 position = t->position();
    // Runs without a touch as well, so a formation that has grown wider near the edge is pulled
    // back onto the road.
    position.x = ClampToRoad(position.x + delta, minX, maxX, minPoint, maxPoint);
    t->SetPosition(position);
}

}  // namespace Vexa::Game::Components::Player
