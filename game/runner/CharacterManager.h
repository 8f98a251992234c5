// The component on every troop character (and the gear page's display character): the one
// place that drives the character's animators. Weapon-holding upper-body layers and running
// legs over the base layer, the fire-rate animation speed and the shot from the animation,
// feedback, the giant-hand pose, death, the portal jump, whether it wears gear, and the
// per-character rail-slide runtime (CharacterManagerRail.cpp).
#pragma once
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <glm/vec3.hpp>

#include "game/runner/ChildRefs.h"
#include "platform/engine/Behaviour.h"
#include "platform/engine/Cloneable.h"
#include "platform/engine/Event.h"
#include "platform/engine/Ref.h"
#include "platform/tasks/CancellationToken.h"
#include "platform/tasks/Task.h"
#include "platform/tween/Ease.h"
#include "platform/tween/Tween.h"

namespace engine {
class Animator;
class ParticleSystem;
class Text;
class Transform;
}  // namespace engine

namespace Qd::Zelvo::Runtime {
class ZelvoPlayer;
}

namespace Vexa::Game::Components::Weapons {
class WeaponController;
class WeaponInteraction;
}  // namespace Vexa::Game::Components::Weapons

namespace Vexa::Game::Components::RailSlideZones {
class RailSlideController;
}

namespace Vexa::Game::Components::Characters {

class CharacterClothManager;

// Tasks fade layers and tweens move transforms here, so much of the state outlives the call that
// set it. Animators, labels and effects are engine references that may be unset, and the rail
// methods test them before use.
class CharacterManager final : public engine::Cloneable<CharacterManager> {
public:
    // These indices must match the layer order in the animator controller. The weapon layers are
    // 1, 2 and 4. The bottom layer sits between them at 3, so a loop from the rifle layer to the
    // arrow layer would also touch the legs.
    static constexpr int BASE_LAYER_INDEX = 0;
    static constexpr int RIFLE_LAYER_INDEX = 1;
    static constexpr int THROW_LAYER_INDEX = 2;
    static constexpr int BOTTOM_LAYER_INDEX = 3;
    static constexpr int ARROW_LAYER_INDEX = 4;
    // Seconds that ResetLandingRotation takes to turn an animator back to zero local rotation.
    static constexpr float RAIL_LAND_ANIMATOR_ROTATION_DURATION = 0.2f;
    static constexpr const char* GiantHandFallingStateName = "Falling";

    // Weapon layer of a weapon fire mode (eWeaponFireMode as int): 1, 1, 2, 4, else -1.
    static int GetTargetLayerIndex(int fireMode);

    // Weapon (CharacterManagerWeapon.cpp).
    void SetWeaponController(Weapons::WeaponController* weaponController);
    Weapons::WeaponController* GetWeaponController();
    void FireWeapon();
    void UpdateAnimatorSpeedFromWeapon(Weapons::WeaponController* weaponController);
    void EnableWeaponLayer(Weapons::WeaponController* weaponController);
    void EnableWeaponLayerImmediate(Weapons::WeaponController* weaponController);
    void ReleaseGiantHandFallingAnimation(float crossFadeDuration);

    // Animators and layers.
    void SetAnimatorSpeed(float speed);
    void RebindAnimators();
    void SetShootTrigger();
    // Fades to the layer of a fire mode (-1: the running fade stops, nothing more).
    void EnableWeaponLayerForFireMode(int fireMode);
    void EnableWeaponLayerImmediateForFireMode(int fireMode);
    void DisableWeaponLayers();
    void SetBottomLayerWeight(float weight);
    void ResetAllLayerWeights();
    void SetForceResetAllLayers(bool enabled);
    bool IsForcingLayerReset() const { return _forceResetAllLayers; }

    // Feedback, giant hand, death, portal.
    void PlayAddTroopFeedback();
    void PlayUpgradeFeedback(const std::vector<std::string>* upgradedPropertyNames);
    // The distinct names in first-occurrence order, one a line.
    static std::string JoinDistinctNames(const std::vector<std::string>& names);
    void PlayGiantHandFallingAnimation();
    void ReleaseGiantHandFallingAnimationForLayer(int weaponLayer, float crossFadeDuration);
    void PlayDieAnimation();
    void RotateTowardsPortalAndJump(const glm::vec3& portalPosition);

    // Who holds the stick, who wears gear.
    void SetIsMainCharacter(bool isMain);
    bool IsMainCharacter() const { return isMainCharacter; }
    // The stick piece manager's length among this character's children; 0 without one.
    float GetEstimatedLocalStickLength() const;
    bool ShouldShowGearVisuals() const;
    bool HasAnyAnimator() const;

    // Rail slide (CharacterManagerRail.cpp).
    void PlayStickJumpHang();
    void PlayRailHang();
    void SetHangShift(bool enabled);
    void SetFast(bool enabled);
    void PlayRailFall();
    void PlayRailZoneEnd();
    void PlayRailSlideParticles();
    void StopRailSlideParticles();
    // Takes x and y from the two positions and adds a small lift to y. Each effect keeps its own
    // world z.
    void SetRailSlideParticleXYPositions(const glm::vec3& particleAPosition, const glm::vec3& particleBPosition);
    void PlayFallParticleAtPosition(const glm::vec3& worldPosition);
    // Tweens visualRoot, not this component's own transform. A durationOverride of zero or less
    // selects moveToFirstRailDuration, and a missing ease selects moveToFirstRailEase. With
    // isLastMove set, completing the tween switches on the forward progress that TickRailRuntime
    // needs to carry the character along the rail.
    void MoveTowardsPosition(const glm::vec3& targetPosition, bool isLastMove, float durationOverride,
                             std::optional<tween::Ease> easeOverride = std::nullopt,
                             std::optional<glm::vec3> particleAPosition = std::nullopt,
                             std::optional<glm::vec3> particleBPosition = std::nullopt);
    void JumpTowardsPosition(const glm::vec3& targetPosition, bool playJumpAnimation);
    void KillActiveMoveTweens();
    // Binds the character to a zone and a starting rail. A null zone leaves the runtime inactive,
    // so the ticks that follow return false.
    void BeginRailRuntime(RailSlideZones::RailSlideController* zone, int startRailIndex, float railYOffset,
                          float railMoveDuration);
    // Selects another rail and restarts the move from wherever the character stands at the next
    // tick with forward progress.
    void SetRailIndex(int railIndex);
    void SetRailMoveDuration(float duration);
    // Returns false when there is no active runtime, zone, generator or valid rail to work from.
    // The three outputs are cleared first on each call, so they can be read whatever the result. A
    // fall is reported without the end of the rail, never together with it.
    bool TickRailRuntime(float endBuffer, float failWidthThreshold, bool& reachedRailEnd, bool& hasNextRail,
                         bool& shouldFall);
    void EndRailRuntime();
    void FollowRailSlopeY(const glm::vec3& railStart, const glm::vec3& railEnd, float yOffset, float followLerp);
    static glm::vec3 ProjectPointOnSegment(const glm::vec3& point, const glm::vec3& a, const glm::vec3& b);
    int RailIndex() const { return _railIndex; }
    bool IsRailRuntimeActive() const { return _railRuntimeActive; }
    // Separate from IsRailRuntimeActive: the runtime may be active, with height already following
    // the rail, while the character still waits for its last approach move to finish.
    bool IsRailForwardProgressActive() const { return _railForwardProgressActive; }
    float RailMoveDuration() const { return _railMoveDuration; }

    // Lifecycle.
    void Awake() override;
    void Start() override;
    void OnDisable() override;
    void LateUpdate() override;
    void OnDestroy() override;
    bool operator==(const CharacterManager&) const = default;

    // Scene values.
    bool isMainCharacter = false;
    // Either animator may be unset. Rail animations go to both through Animators(), and each has
    // its own landing tween.
    engine::Ref<engine::Animator> animator;
    engine::Ref<engine::Animator> gearInventoryAnimator;
    engine::Ref<engine::Transform> rightHandTransform;
    engine::Ref<engine::Transform> leftHandTransform;
    engine::Ref<engine::Transform> bulletSpawnPoint;
    engine::Ref<Weapons::WeaponInteraction> weaponInteraction;  // the troop's trigger; may be unset
    engine::Transient<engine::Ref<Weapons::WeaponController>> cachedWeaponController;
    engine::Transient<engine::Ref<Weapons::WeaponController>> previousWeaponController;
    engine::Ref<CharacterClothManager> characterClothManager;
    float layerTransitionDuration = 0.1f;
    engine::Ref<engine::Text> upgradeText;
    engine::Ref<Qd::Zelvo::Runtime::ZelvoPlayer> fbOnLevelUp;
    engine::Ref<Qd::Zelvo::Runtime::ZelvoPlayer> fbAddTroop;
    engine::Ref<Qd::Zelvo::Runtime::ZelvoPlayer> fbOnUpgrade;
    // Stopped, cleared and started again for each fall, so a replay begins from an empty effect.
    engine::Ref<engine::ParticleSystem> fallParticle;
    engine::Ref<engine::ParticleSystem> railSlideParticleA;
    engine::Ref<engine::ParticleSystem> railSlideParticleB;
    float dieLayerTransitionDuration = 0.3f;
    float portalRotationDuration = 0.3f;
    float portalJumpDelay = 0.2f;
    glm::vec3 portalJumpOffset{0.f};
    float jumpPower = 2.f;
    // Also the number of hops in JumpTowardsPosition, which takes its power, duration and ease
    // from the stickJump values. Changing it for the portal affects the jump to the rail too.
    int numJumps = 1;
    float jumpDuration = 1.f;
    float doJumpDelay = 0.1f;
    tween::Ease doJumpEase = tween::Ease::OutQuad;
    // The transform that the approach move and the stick jump act on, while TickRailRuntime moves
    // the component's own transform. When unset, both of those calls return without a tween, so
    // forward progress is not started by them.
    engine::Ref<engine::Transform> visualRoot;
    // An empty name turns off the forced cross-fade, just as clearing the flag below does; the
    // trigger and the bool are still set.
    std::string stickJumpHangStateName = "Jump Hanging";
    bool forceCrossFadeStickJumpHang = true;
    float stickJumpDuration = 0.5f;
    tween::Ease stickJumpEase = tween::Ease::Linear;
    float stickJumpPower = 0.1f;
    float moveToFirstRailDuration = 1.f;
    tween::Ease moveToFirstRailEase = tween::Ease::Linear;

private:
    // The existing animators, main first.
    std::vector<engine::Animator*> Animators() const;
    static void RenewSource(tasks::CancellationTokenSource& source);
    // Moves the given layers from their current weights to goals over duration seconds.
    tasks::Task<> DOFadeLayers(std::vector<int> layers, std::vector<float> goals, float duration,
                               tasks::CancellationToken token);
    tasks::Task<> DORotateTowardsPortalAndJump(glm::vec3 portalPosition, tasks::CancellationToken token);
    // Lowers the hang bools on all animators. With resetTriggers it also drops hang triggers that
    // are still waiting to be consumed.
    void ClearRailHangStates(bool resetTriggers);
    void ResetLandingRotation();

    void HandleOnClothChanged();
    void UnsubscribeCloth();

    engine::Transient<bool> _forceResetAllLayers{false};
    engine::ScopedSubscription _clothSubscription;
    // Path slots left empty: Instantiate already points a copy at its own animators, hand
    // points, label, feedback and effects.
    struct CopiedRefs {
        RailSlideZones::ChildRef<engine::Animator> animator, gearInventoryAnimator;
        RailSlideZones::ChildRef<engine::Transform> rightHand, leftHand, bulletSpawnPoint, visualRoot;
        RailSlideZones::ChildRef<engine::Text> upgradeText;
        RailSlideZones::ChildRef<Qd::Zelvo::Runtime::ZelvoPlayer> fbOnLevelUp, fbAddTroop, fbOnUpgrade;
        RailSlideZones::ChildRef<engine::ParticleSystem> fallParticle, railSlideParticleA, railSlideParticleB;
    };
    engine::Transient<std::unique_ptr<CopiedRefs>> _copiedRefs;
    // One source for each kind of animation, so that cancelling a layer fade need not cancel a
    // death or a portal jump.
    engine::Transient<tasks::CancellationTokenSource> ctsLayerTransition;
    engine::Transient<tasks::CancellationTokenSource> ctsDieAnimation;
    engine::Transient<tasks::CancellationTokenSource> ctsPortalAnimation;

    // Read again on each tick; if it has become null, the tick returns false and moves nothing.
    engine::Transient<engine::Ref<RailSlideZones::RailSlideController>> _railZone;
    // -1 means no rail. TickRailRuntime rejects negative values and values at or past the rail
    // count.
    engine::Transient<int> _railIndex{-1};
    // Added to the rail's height under the character to give the height that FollowRailSlopeY aims
    // for.
    engine::Transient<float> _railYOffset{0.f};
    engine::Transient<bool> _railRuntimeActive{false};
    // Kept so that a new landing rotation can kill the one still running on the same animator.
    engine::Transient<tween::Tween> _animatorLandingRotationTween;
    engine::Transient<tween::Tween> _gearInventoryAnimatorLandingRotationTween;
    // Set when the last approach move completes and cleared by EndRailRuntime. BeginRailRuntime
    // leaves it alone.
    engine::Transient<bool> _railForwardProgressActive{false};
    // The duration in use, in seconds for one rail. It eases towards the target below, so a change
    // of speed is gradual.
    engine::Transient<float> _railMoveDuration{1.f};
    engine::Transient<float> _railMoveDurationTarget{1.f};
    engine::Transient<float> _railMoveElapsed{0.f};
    // False until the first tick with forward progress on the current rail, which captures the
    // start and target points below.
    engine::Transient<bool> _railMoveInitialized{false};
    // Only x and z of these two points steer the move; y comes from the slope of the rail.
    engine::Transient<glm::vec3> _railMoveStartPos{0.f};
    engine::Transient<glm::vec3> _railMoveTargetPos{0.f};
};

}  // namespace Vexa::Game::Components::Characters
