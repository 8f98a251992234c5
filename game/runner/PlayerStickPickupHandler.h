// On the player root: when a stick growth completes, one troop (the holder) jumps up to hang
// below the grown stick, takes it, and the rail slide starts; later the stick is dropped for a
// fall off the rails, or removed when the slide ends on the road.
#pragma once
#include <memory>

#include <glm/vec2.hpp>
#include <glm/vec3.hpp>

#include "platform/engine/Behaviour.h"
#include "platform/engine/Cloneable.h"
#include "platform/engine/Event.h"
#include "platform/engine/Ref.h"
#include "platform/tasks/CancellationToken.h"
#include "platform/tasks/Task.h"
#include "platform/tween/Ease.h"

namespace engine {
class Rigidbody;
class Transform;
}  // namespace engine

namespace Vexa::Game::Components::Player {

class PlayerStickPickupHandler final : public engine::Cloneable<PlayerStickPickupHandler> {
public:
    // The sequence for a completed growth area (the track's stick growth area raises it);
    // collectedPieces sizes the sliding camera's pull-back.
    tasks::Task<> DoPickupSequence(engine::Ref<engine::Transform> growthArea, int collectedPieces);
    void DetachRailSlideStickForFall();
    void RemoveRailSlideStick();
    bool HasAttachedStick() const { return static_cast<bool>(_attachedRailSlideStick); }

    void Awake() override;
    void OnDestroy() override;
    bool operator==(const PlayerStickPickupHandler&) const = default;

    // Scene values.
    glm::vec3 stickPickupOffset{0.f, -1.5f, 0.f};
    float attachDelaySeconds = 0.5f;
    float stickJumpDuration = 0.5f;
    tween::Ease stickJumpEase = tween::Ease::Linear;
    float stickFallForwardImpulse = 0.8f;
    glm::vec2 stickFallSideImpulseRange{-0.35f, 0.35f};
    float stickFallUpImpulse = 0.4f;
    float stickFallTorqueImpulse = 2.5f;
    float stickFallAngularVelocityMin = 4.f;
    float stickFallAngularVelocityMax = 8.f;
    float stickFallDrag = 0.2f;
    float stickFallAngularDrag = 0.05f;
    float stickDestroyDelayAfterFallSeconds = 5.5f;

private:
    engine::Transient<tasks::CancellationTokenSource> _lifetime;
    engine::ScopedSubscription _growthCompletedHook;
    engine::Transient<engine::Ref<engine::Transform>> _attachedRailSlideStick;
    engine::Transient<engine::Ref<engine::Rigidbody>> _attachedRailSlideStickRb;
};

}  // namespace Vexa::Game::Components::Player
