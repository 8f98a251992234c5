// Moves the player root every frame of the run: forward along world Z at the move speed and
// sideways by the first finger's horizontal drag times the slide speed, clamped so the squad's
// outermost troops stay on the road. The speeds are written by others (the player controller,
// the stick growth area, the rail slide); this component holds no speed rule.
#pragma once
#include <memory>
#include <span>
#include <utility>

#include "platform/engine/Behaviour.h"
#include "platform/engine/Cloneable.h"
#include "platform/engine/Ref.h"
#include "platform/input/Input.h"

namespace Vexa::Game::Components::Player {

class PlayerController;

class PlayerMovement final : public engine::Cloneable<PlayerMovement> {
public:
    // Speeds.
    void SetSpeed(float moveSpeed, float slideSpeed);
    float MoveSpeed() const { return moveSpeed; }
    float SlideSpeed() const { return slideSpeed; }
    bool CanMove() const { return canMove; }

    // Run switch; the legs layer follows.
    void StartMove();
    void StopMove();
    void UpdateCharacterBottomLayers(bool enable);

    // Steering rules. The sideways step of one frame from the first touch (lastInputX is the
    // tracked screen X, updated here); the root's x kept inside the road for the formation's
    // extent (the lower bound wins when the bounds cross).
    static float SidewaysDelta(engine::TouchPhase phase, float screenX, float& lastInputX, float slideSpeed, float dt);
    static std::pair<float, float> FormationExtent(std::span<const float> armedPointXs);
    static float ClampToRoad(float x, float minX, float maxX, float minPoint, float maxPoint);

    void Awake() override;
    void Update() override;
    bool operator==(const PlayerMovement&) const = default;

    // Scene values.
    bool canMove = false;
    engine::Ref<PlayerController> selectorSpawner;  // whose squad is steered; the same object's when unset
    float minX = -5.f;
    float maxX = 5.f;
    float moveSpeed = 0.f;
    float slideSpeed = 0.f;
    // Run state.
    engine::Transient<float> lastInputX{0.f};
    engine::Transient<float> savedMoveSpeed{0.f};

private:
    void HandleSpeedToggle();
    void HandleVerticalMovement();
    void HandleHorizontalMovement();
};

}  // namespace Vexa::Game::Components::Player
