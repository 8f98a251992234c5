// Runs one rail slide on the player root: the squad jumps onto a zone's first rail, slides
// along its rails one after another, and drops back onto the road after the last rail or when
// the held stick no longer spans a rail. Drives every troop's rail runtime, moves the root with
// the main character, keeps the slide's speed profile (RailSlideTiming) and lands the squad.
#pragma once
#include <memory>
#include <optional>
#include <set>
#include <vector>

#include <glm/vec3.hpp>

#include "platform/engine/Behaviour.h"
#include "platform/engine/Cloneable.h"
#include "platform/engine/Ref.h"
#include "platform/tween/Ease.h"
#include "platform/tween/Tween.h"

namespace engine {
class ImpulseSource;
}
namespace Vexa::Game::Components::Characters {
class CharacterManager;
}
namespace Vexa::Game::Components::RailSlideZones {
class RailSlideController;
}

namespace Vexa::Game::Components::Player {

class PlayerController;
class PlayerMovement;

class PlayerRailSlideController final : public engine::Cloneable<PlayerRailSlideController> {
public:
    enum class State {
        None = 0,
        JumpingToFirstRail = 1,
        SlidingOnRail = 2,
        TransitioningToNextRail = 3,
        ExitingToRoad = 4
    };

    void BeginRailSlide(RailSlideZones::RailSlideController* zone);
    // Ends a slide whose level is gone or being replaced: the landing's restore runs at once and
    // the squad waits for the next level's start to run again.
    void EndSlideWithItsLevel();

    bool IsRailSliding() const { return _state != State::None; }
    bool IsRailSlidePaused() const { return _isRailSlidePaused; }
    float RailSlideNormalizedTime() const;
    State CurrentState() const { return _state; }
    // The zone of the slide under way; none outside a slide.
    RailSlideZones::RailSlideController* CurrentZone() const { return _currentZone.get(); }
    int CurrentRailIndex() const { return _currentRailIndex; }
    float CurrentSlideSpeed() const { return _railSlideCurrentSpeed; }
    float TargetDuration() const { return _railSlideTargetDuration; }
    float EstimatedTotalDistance() const { return _railSlideEstimatedTotalDistance; }

    // Timing of a slide over the zone's passable rails.
    static float EstimateRailSlideTotalDistance(RailSlideZones::RailSlideController* zone);
    // Where the squad lands: the zone's own ground, else the road height under z, else below
    // the zone's last rail by the level's (or this component's) offset.
    float ResolveRailLandingRoadY() const;
    static float ResolveLandingRoadY(RailSlideZones::RailSlideController* zone, float z,
                                     std::optional<float> levelBuilderOffset, float fallbackOffset);

    void Awake() override;
    void Update() override;
    bool operator==(const PlayerRailSlideController&) const = default;

    // Scene values.
    engine::Ref<PlayerController> playerController;
    engine::Ref<PlayerMovement> playerMovement;
    engine::Ref<engine::ImpulseSource> railTierChangeImpulseSource;
    float railTransitionCameraImpulseMaxXValue = 0.5f;
    float railTransitionCameraImpulseMaxYValue = 0.5f;
    float railTransitionCameraImpulseMaxZValue = 0.5f;
    float firstRailForwardOffset = 0.f;
    float hangTriggerDelay = 0.5f;
    float exitToRoadDuration = 1.f;
    tween::Ease exitToRoadEase = tween::Ease::InQuad;
    float roadYOffsetBelowLastRail = 0.5f;
    float playerRailYOffset = -1.2f;
    float railStickFailThreshold = 2.f;
    float landingPauseAfterFallFx = 0.6f;
    float extraTroopRestoreScale = 1.2f;
    float extraTroopRestoreScaleDuration = 0.35f;
    tween::Ease extraTroopRestoreScaleEase = tween::Ease::OutQuad;
#ifdef NDEBUG
    bool enableSpaceSlowMotionToggle = false;  // the debug keys stay off in release builds
#else
    bool enableSpaceSlowMotionToggle = true;
#endif
    float slowMotionTimeScale = 0.4f;
    tween::Ease railSlideDecelerationEase = tween::Ease::OutCubic;
    float railSlideEndSpeed = 0.f;
    float railSlideMinMoveSpeed = 1.f;
    float fastAnimationSpeedThreshold = 6.f;

private:
    // The squad's characters in formation order; the squad's weapon spawner provides them.
    std::vector<Characters::CharacterManager*> Characters() const;
    Characters::CharacterManager* GetMainCharacterManager() const;
    glm::vec3 GetReferenceCharacterPosition() const;

    void HandleDebugKeys();
    void RestoreExtraTroopScaleAfterRailLanding(const Characters::CharacterManager* main);
    void SetUpTiming();
    void StopTiming();
    void ApplyRailSpeedScaling();
    void UpdateRailSegmentDurationOnAllCharacters(int railIndex);
    void JumpAllCharactersToFirstRail(const glm::vec3& firstRailPos);
    void ScheduleHangTrigger(float delay);
    void TickRail();
    void TransitionToNextRail();
    void AddRarityProgressForCompletedRail(int railIndex);
    void ExitToRoad();
    void TriggerRailFall();
    void BeginDescent(bool killTweenFirst);
    void MoveAllCharactersToY(float targetY, float duration, tween::Ease ease);
    void OnExitToRoadComplete(bool resumeMove = true);
    void KillSlideTweens();

    engine::Transient<State> _state{State::None};
    engine::Transient<engine::Ref<RailSlideZones::RailSlideController>> _currentZone;
    engine::Transient<int> _currentRailIndex{0};
    engine::Transient<tween::Tween> _currentTween;
    engine::Transient<tween::Tween> _pendingHangTween;
    engine::Transient<tween::Tween> _resumeMoveTween;
    engine::Transient<tween::Tween> _decelerationTween;
    engine::Transient<std::set<int>> _awardedRailProgressIndices;
    engine::Transient<std::set<int>> _awardedRarityRewardRailIndices;
    engine::Transient<bool> _didFailFallOffRails{false};
    engine::Transient<bool> _isFastAnimationActive{false};
    engine::Transient<bool> _isRailSlidePaused{false};

    engine::Transient<float> _railSlideTargetDuration{2.5f};
    engine::Transient<float> _railSlideDecelerationStartDelay{0.f};
    engine::Transient<float> _railSlideEstimatedTotalDistance{0.f};
    engine::Transient<float> _railSlideInitialMoveSpeed{0.f};
    engine::Transient<float> _railSlideCurrentSpeed{0.f};
    engine::Transient<float> _railPerSegmentDuration{0.25f};
    engine::Transient<bool> _railSlideTimingActive{false};
    engine::Transient<float> _railSlideTimingStartTime{0.f};
    engine::Transient<float> _railSlideElapsedTime{0.f};
    engine::Transient<bool> _railSlideDecelerationStarted{false};
};

}  // namespace Vexa::Game::Components::Player
