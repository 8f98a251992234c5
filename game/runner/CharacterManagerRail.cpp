// The character's half of a rail slide: hang, fall and landing animations, the jump onto the
// first rail, and the per-frame rail runtime that moves the character along its current rail.
#include "game/runner/CharacterManager.h"

#include "game/track/StickPieceManager.h"

#include <algorithm>

#include <glm/glm.hpp>

#include "game/runner/Rail.h"
#include "game/runner/RailGenerator.h"
#include "game/runner/RailPassableCalculator.h"
#include "game/runner/RailSlideController.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Time.h"
#include "platform/engine/Transform.h"
#include "platform/render/ParticleSystem.h"
#include "platform/render/animator/Animator.h"
#include "platform/tween/TransformTweens.h"

namespace Vexa::Game::Components::Characters {

namespace {
// Animator parameters are addressed by hash, so these strings must match the parameter names in
// the controllers exactly.
struct RailIds {
    int jumpHang = engine::Animator::StringToHash("JumpHang");
    int hang = engine::Animator::StringToHash("Hang");
    int isJumpHang = engine::Animator::StringToHash("IsJumpHang");
    int isHang = engine::Animator::StringToHash("IsHang");
    int hangShift = engine::Animator::StringToHash("HangShift");
    int fast = engine::Animator::StringToHash("Fast");
    int fall = engine::Animator::StringToHash("Fall");
    int railZoneEnd = engine::Animator::StringToHash("RailZoneEnd");
};
const RailIds& Ids() {
    // Built on the first call, so the strings are hashed once and not again for each animation.
    static const RailIds ids;
    return ids;
}
constexpr float kParticleLift = 0.2f;
}  // namespace

void CharacterManager::ClearRailHangStates(bool resetTriggers) {
    for (engine::Animator* a : Animators()) {
        a->SetBool(Ids().isJumpHang, false);
        a->SetBool(Ids().isHang, false);
        a->SetBool(Ids().hangShift, false);
        // A trigger stays set until a transition consumes it. Left over from an earlier hang, it
        // could pull the character back into that pose after a fall or landing.
        if (resetTriggers) {
            a->ResetTrigger(Ids().jumpHang);
            a->ResetTrigger(Ids().hang);
        }
    }
}

void CharacterManager::PlayStickJumpHang() {
    if (!HasAnyAnimator()) return;
    ResetAllLayerWeights();
    // Must come before the loop below, because it would otherwise wipe the bool and the trigger
    // set there.
    ClearRailHangStates(true);
    for (engine::Animator* a : Animators()) {
        a->SetBool(Ids().isJumpHang, true);
        a->SetBool(Ids().isHang, false);
        a->SetTrigger(Ids().jumpHang);
        // Goes to the hang state directly, over 0.01 seconds and from its beginning, instead of
        // waiting for the controller to take a transition.
        if (forceCrossFadeStickJumpHang && !stickJumpHangStateName.empty())
            a->CrossFadeInFixedTime(stickJumpHangStateName, 0.01f, BASE_LAYER_INDEX, 0.f);
    }
}

// Swaps the jump hang for the steady hang. Unlike PlayStickJumpHang it has no forced cross-fade
// and relies on the controller's transitions.
void CharacterManager::PlayRailHang() {
    if (!HasAnyAnimator()) return;
    ResetAllLayerWeights();
    ClearRailHangStates(true);
    for (engine::Animator* a : Animators()) {
        a->SetBool(Ids().isJumpHang, false);
        a->SetBool(Ids().isHang, true);
        a->SetTrigger(Ids().hang);
    }
}

// Changes just the shift bool, so the current hang state stays in place.
void CharacterManager::SetHangShift(bool enabled) {
    if (!HasAnyAnimator()) return;
    ResetAllLayerWeights();
    for (engine::Animator* a : Animators()) a->SetBool(Ids().hangShift, enabled);
}

// Leaves layer weights and hang states alone. Without animators the loop simply has nothing to do.
void CharacterManager::SetFast(bool enabled) {
    for (engine::Animator* a : Animators()) a->SetBool(Ids().fast, enabled);
}

void CharacterManager::PlayRailFall() {
    if (!HasAnyAnimator()) return;
    ResetAllLayerWeights();
    ClearRailHangStates(true);
    for (engine::Animator* a : Animators()) a->SetTrigger(Ids().fall);
}

void CharacterManager::PlayRailZoneEnd() {
    if (!HasAnyAnimator()) return;
    ResetAllLayerWeights();
    ClearRailHangStates(true);
    for (engine::Animator* a : Animators()) a->SetTrigger(Ids().railZoneEnd);
    // Hanging may have left the animators turned, so the landing also eases them back to zero
    // local rotation.
    ResetLandingRotation();
}

void CharacterManager::ResetLandingRotation() {
    auto reset = [](engine::Animator* a, tween::Tween& slot) {
        if (a == nullptr) return;
        // Kill the previous tween first, or two tweens would write the same rotation. The link
        // ties the new one to the animator's object, so it does not outlive it.
        slot.Kill();
        slot = tween::DOLocalRotate(a->transform(), glm::vec3(0.f), RAIL_LAND_ANIMATOR_ROTATION_DURATION)
                   .SetEase(tween::Ease::OutQuad)
                   .SetLink(a->gameObject());
    };
    reset(animator.get(), _animatorLandingRotationTween);
    reset(gearInventoryAnimator.get(), _gearInventoryAnimatorLandingRotationTween);
}

void CharacterManager::PlayRailSlideParticles() {
    // The isPlaying test makes repeated calls harmless while the effect runs.
    for (engine::ParticleSystem* p : {railSlideParticleA.get(), railSlideParticleB.get()})
        if (p != nullptr && !p->isPlaying()) p->Play();
}

void CharacterManager::StopRailSlideParticles() {
    // Clearing removes the live particles at once, so no sparks hang in the air after the
    // character leaves the rail.
    for (engine::ParticleSystem* p : {railSlideParticleA.get(), railSlideParticleB.get()})
        if (p != nullptr && p->isPlaying()) p->Stop(true, engine::ParticleSystemStopBehavior::StopEmittingAndClear);
}

void CharacterManager::SetRailSlideParticleXYPositions(const glm::vec3& particleAPosition,
                                                       const glm::vec3& particleBPosition) {
    auto place = [](engine::ParticleSystem* p, const glm::vec3& at) {
        if (p == nullptr) return;
        engine::Transform* t = p->transform();
        // Keeping z leaves the effect at its own depth while x and y follow the given point.
        t->SetPosition({at.x, at.y + kParticleLift, t->position().z});
    };
    place(railSlideParticleA.get(), particleAPosition);
    place(railSlideParticleB.get(), particleBPosition);
}

void CharacterManager::PlayFallParticleAtPosition(const glm::vec3&) {
    engine::ParticleSystem* p = fallParticle.get();
    if (p == nullptr) return;
    p->Stop(true, engine::ParticleSystemStopBehavior::StopEmittingAndClear);
    p->Play();
}

void CharacterManager::MoveTowardsPosition(const glm::vec3& targetPosition, bool isLastMove, float durationOverride,
                                           std::optional<tween::Ease> easeOverride, std::optional<glm::vec3>,
                                           std::optional<glm::vec3>) {
    engine::Transform* root = visualRoot.get();
    if (root == nullptr) return;
    // For example, an override of 0.4 gives 0.4 seconds, while 0 or -1 gives
    // moveToFirstRailDuration.
    const float duration = durationOverride > 0.f ? durationOverride : moveToFirstRailDuration;
    const tween::Ease ease = easeOverride.value_or(moveToFirstRailEase);
    // The tween is linked to the visual root's object, not to this component, so the callback
    // holds a reference it can test instead of a raw pointer.
    engine::Ref<CharacterManager> self(this);
    tween::DOMove(root, targetPosition, duration)
        .SetEase(ease)
        .SetLink(root->gameObject())
        .OnComplete([self, isLastMove] {
            if (CharacterManager* character = self.get(); character != nullptr && isLastMove)
                character->_railForwardProgressActive = true;
        });
}

void CharacterManager::JumpTowardsPosition(const glm::vec3& targetPosition, bool) {
    engine::Transform* root = visualRoot.get();
    if (!HasAnyAnimator() || root == nullptr) return;
    tween::DOJump(root, targetPosition, stickJumpPower, numJumps, stickJumpDuration)
        .SetEase(stickJumpEase)
        .SetLink(root->gameObject());
}

void CharacterManager::KillActiveMoveTweens() {
    tween::DOKill(transform());
    // When the visual root is this same transform, the first kill has already covered it.
    if (engine::Transform* root = visualRoot.get(); root != nullptr && root != transform()) tween::DOKill(root);
}

// Resets the move so that the next tick with forward progress captures fresh points. Duration and
// target start equal, so no easing from an earlier slide carries over. The floor of 0.01 keeps the
// later division away from zero.
void CharacterManager::BeginRailRuntime(RailSlideZones::RailSlideController* zone, int startRailIndex,
                                        float railYOffset, float railMoveDuration) {
    _railYOffset = railYOffset;
    _railIndex = startRailIndex;
    _railZone = zone;
    _railMoveInitialized = false;
    _railMoveElapsed = 0.f;
    _railRuntimeActive = zone != nullptr;
    _railMoveDuration = _railMoveDurationTarget = std::max(0.01f, railMoveDuration);
}

void CharacterManager::SetRailIndex(int railIndex) {
    _railIndex = railIndex;
    // Without these two resets the new rail would inherit the old elapsed time and could count as
    // finished at once.
    _railMoveInitialized = false;
    _railMoveElapsed = 0.f;
}

// Sets the target alone; TickRailRuntime brings the duration in use towards it.
void CharacterManager::SetRailMoveDuration(float duration) { _railMoveDurationTarget = std::max(0.01f, duration); }

void CharacterManager::EndRailRuntime() {
    _railZone = nullptr;
    _railMoveDurationTarget = _railMoveDuration;
    _railMoveInitialized = false;
    _railForwardProgressActive = false;
    _railIndex = -1;
    _railRuntimeActive = false;
    _railMoveElapsed = 0.f;
}

// The stick's length comes from the stick piece manager among this character's children;
// without one the character holds no stick.
float CharacterManager::GetEstimatedLocalStickLength() const {
    const auto* stick = GetComponentInChildren<Sticks::StickPieceManager>(true);
    return stick != nullptr ? stick->StickLength() : 0.f;
}

// Advances x and z by time, then fits y to the rail, then decides between still sliding, falling
// and reaching the end. The order matters because the height and both checks use the position just
// written.
bool CharacterManager::TickRailRuntime(float endBuffer, float failWidthThreshold, bool& reachedRailEnd,
                                       bool& hasNextRail, bool& shouldFall) {
    reachedRailEnd = hasNextRail = shouldFall = false;
    RailSlideZones::RailSlideController* zone = _railZone.get();
    if (!_railRuntimeActive || zone == nullptr) return false;
    RailSlideZones::RailGenerator* generator = zone->GetRailGenerator();
    if (generator == nullptr || _railIndex < 0 || _railIndex >= generator->RailCount()) return false;
    engine::Transform* rail = generator->GetRailTransform(_railIndex);
    const RailSlideZones::Rail* component = rail != nullptr ? rail->GetComponent<RailSlideZones::Rail>() : nullptr;
    if (component == nullptr) return false;

    const glm::vec3 railStart = rail->position();
    const glm::vec3 dir = rail->forward();
    const float len = component->RailLength();
    // The rail's position is its start, and it runs along its forward axis for its length.
    const glm::vec3 railEnd = railStart + dir * len;
    const float dt = engine::Time::deltaTime();
    engine::Transform* t = transform();

    if (_railForwardProgressActive) {
        if (!_railMoveInitialized) {
            _railMoveStartPos = t->position();
            // Measured from the character, not from the start of the rail. Standing at z 12 on a
            // rail of length 20 that points along +z, it heads for z 32.
            _railMoveTargetPos = _railMoveStartPos + dir * len;
            _railMoveInitialized = true;
            _railMoveElapsed = 0.f;
        }
        _railMoveElapsed += dt;
        // Closes part of the gap each frame. With dt 0.02 the factor is 0.16, so a duration of 1.0
        // with target 0.5 becomes 0.92. The clamp stops a long frame from overshooting the target.
        _railMoveDuration += (_railMoveDurationTarget - _railMoveDuration) * std::clamp(dt * 8.f, 0.f, 1.f);
        const float progress = std::clamp(_railMoveElapsed / std::max(0.01f, _railMoveDuration.get()), 0.f, 1.f);
        const glm::vec3 current = t->position();
        t->SetPosition({_railMoveStartPos.x + (_railMoveTargetPos.x - _railMoveStartPos.x) * progress, current.y,
                        _railMoveStartPos.z + (_railMoveTargetPos.z - _railMoveStartPos.z) * progress});
    }

    // Runs even before forward progress starts. At dt 0.02 it closes 0.4 of the height gap, and
    // from 0.05 seconds upwards it lands exactly on the rail height.
    FollowRailSlopeY(railStart, railEnd, _railYOffset, dt * 20.f);

    // The rail ends by time or by distance, whichever comes first. With length 20 and an end
    // buffer of 0.5, the character is on the rail while its distance along it is below 19.5. A
    // negative buffer counts as zero.
    const bool atEnd = _railForwardProgressActive && _railMoveElapsed >= _railMoveDuration;
    const bool onRail = !atEnd && glm::dot(t->position() - railStart, dir) < len - std::max(0.f, endBuffer);

    // Only the main character can fall, and only from the rail whose index equals the base count
    // onwards. With a stick of 3.0 and a threshold of 0.5, 2.5 is usable: a width of 2.6 means a
    // fall, exactly 2.5 still holds.
    if (isMainCharacter && _railIndex >= RailSlideZones::RailPassableCalculator::GetBaseRarityRailCount()) {
        const float usableStick = std::max(0.f, GetEstimatedLocalStickLength() - std::max(0.f, failWidthThreshold));
        if (onRail && component->CurrentWidth() > usableStick) {
            shouldFall = true;
            return true;
        }
    }
    if (onRail) return true;
    reachedRailEnd = true;
    // With 5 rails, index 3 has a next rail and index 4 has none. The index is not advanced here;
    // that takes a call to SetRailIndex.
    hasNextRail = _railIndex + 1 < generator->RailCount();
    return true;
}

void CharacterManager::FollowRailSlopeY(const glm::vec3& railStart, const glm::vec3& railEnd, float yOffset,
                                        float followLerp) {
    engine::Transform* t = transform();
    glm::vec3 position = t->position();
    const glm::vec3 q = ProjectPointOnSegment(position, railStart, railEnd);
    // Moves y part of the way and leaves x and z alone. From y 5 with a rail height of 3, an
    // offset of 1 and a factor of 0.4, the goal is 4 and the new y is 4.6.
    position.y += (q.y + yOffset - position.y) * std::clamp(followLerp, 0.f, 1.f);
    t->SetPosition(position);
}

glm::vec3 CharacterManager::ProjectPointOnSegment(const glm::vec3& point, const glm::vec3& a, const glm::vec3& b) {
    const glm::vec3 ab = b - a;
    const float lengthSquared = glm::dot(ab, ab);
    // Ends that nearly coincide would lead to a division by almost zero, so the start point stands
    // for the whole segment.
    if (lengthSquared <= 0.000001f) return a;
    // The clamp keeps the result between the ends. On a segment from z 0 to z 10, a point at z 12
    // gives 1.2, which becomes 1 and so returns b.
    return a + ab * std::clamp(glm::dot(point - a, ab) / lengthSquared, 0.f, 1.f);
}

}  // namespace Vexa::Game::Components::Characters
