/*
 * Carries the squad through a rail slide as a small state machine. BeginRailSlide sets up the
 * timing and the jump, Update then refreshes the speed and ticks the rails, and a descent tween
 * ends in OnExitToRoadComplete, which restores the squad for the road. The main character's tick
 * decides when the slide moves to the next rail, leaves the last one or falls, and both ways down
 * meet in BeginDescent. _state gates these steps and _currentZone is the zone they work on; if the
 * zone goes away mid-slide, the landing runs at once. Tween callbacks hold engine::Ref handles and
 * test them before use.
 */
#include "game/runner/PlayerRailSlideController.h"

#include <algorithm>
#include <cmath>

#include <glm/glm.hpp>

#include "core/LogSystem.h"
#include "data/skills/DB_SkillRarity.h"
#include "data/world/DB_RunnerSettings.h"
#include "game/combat/PlayerWeaponSpawner.h"
#include "game/finish/SkillManager.h"
#include "game/level/EnvironmentGenerator.h"
#include "game/level/LevelCreator.h"
#include "game/level/RoadHeightManager.h"
#include "game/runner/CharacterManager.h"
#include "game/runner/FXManager.h"
#include "game/runner/PlayerCameraController.h"
#include "game/runner/PlayerController.h"
#include "game/runner/PlayerMovement.h"
#include "game/runner/PlayerStickPickupHandler.h"
#include "game/runner/Rail.h"
#include "game/runner/RailGenerator.h"
#include "game/runner/RailGroundSegmentManager.h"
#include "game/meta/pets/PetCompanion.h"
#include "game/runner/RailPassableCalculator.h"
#include "game/runner/RailSlideController.h"
#include "game/runner/RailSlideTiming.h"
#include "platform/engine/GameObject.h"
#include "platform/input/Input.h"
#include "platform/engine/Random.h"
#include "platform/engine/SceneManager.h"
#include "platform/engine/Time.h"
#include "platform/engine/Transform.h"
#include "platform/render/camera/ImpulseSource.h"
#include "platform/tween/DOVirtual.h"
#include "platform/tween/Sequence.h"
#include "platform/tween/TransformTweens.h"

namespace Vexa::Game::Components::Player {

using Characters::CharacterManager;
using RailSlideZones::Rail;
using RailSlideZones::RailGenerator;
using RailSlideZones::RailPassableCalculator;
using RailSlideZones::RailSlideController;

namespace {
// Shared by the per-frame tick and the extra tick after a rail change, so both judge the end of a
// rail with the same margin.
constexpr float kRailEndBuffer = 0.2f;

// Looked up on each call rather than cached. Without a "Default" row it yields 0, which leaves the
// finger drag with no sideways effect.
float SlideSpeedOnCleaning() {
    const DB_RunnerSettings* settings = DB_RunnerSettings::GetEntity(std::string_view("Default"));
    return settings != nullptr ? settings->SlideSpeedOnCleaning() : 0.f;
}

RunnerLevel::LevelCreation::LevelCreator* FindLevelCreator() {
    return engine::SceneManager::FindFirstObjectByType<RunnerLevel::LevelCreation::LevelCreator>();
}
}  // namespace

// Rebuilt from the weapon points on each call, so troops that join or drop out during a slide are
// picked up by the next caller. The list holds no null entries and is empty without a player or a
// spawner. The pointers are raw: use them at once and don't store them across frames.
std::vector<CharacterManager*> PlayerRailSlideController::Characters() const {
    std::vector<CharacterManager*> characters;
    PlayerController* player = playerController.get();
    PlayerWeaponSpawner* spawner = player != nullptr ? player->GetPlayerWeaponSpawner() : nullptr;
    if (spawner == nullptr) return characters;
    for (const auto& point : spawner->WeaponPoints())
        if (point && point->characterManager) characters.push_back(point->characterManager.get());
    return characters;
}

// Prefers the character flagged as main and falls back to the first in formation order, so a squad
// without a flagged one can still drive the slide. Null only when the squad is empty.
CharacterManager* PlayerRailSlideController::GetMainCharacterManager() const {
    const auto characters = Characters();
    for (CharacterManager* c : characters)
        if (c != nullptr && c->IsMainCharacter()) return c;
    for (CharacterManager* c : characters)
        if (c != nullptr) return c;
    return nullptr;
}

// Falls back from the first troop to the player root and then to this object, so a position comes
// back even with an empty squad.
glm::vec3 PlayerRailSlideController::GetReferenceCharacterPosition() const {
    for (CharacterManager* c : Characters())
        if (c != nullptr) return c->transform()->position();
    if (PlayerController* player = playerController.get()) return player->transform()->position();
    return transform()->position();
}

// References set in the scene win; the lookup on the same object fills just the unset ones.
void PlayerRailSlideController::Awake() {
    if (!playerController) playerController = GetComponent<PlayerController>();
    if (!playerMovement) playerMovement = GetComponent<PlayerMovement>();
}

// StopTiming leaves both inputs as they are, so the value holds still during the descent and after
// it, until the next SetUpTiming resets the clock.
float PlayerRailSlideController::RailSlideNormalizedTime() const {
    return RailSlideTiming::NormalizedTime(_railSlideElapsedTime, _railSlideTargetDuration);
}

// Needs a zone whose generator has at least one rail, and no slide under way; otherwise it returns
// before changing anything. The order matters: the zone is stored before SetUpTiming and the jump
// read it, and the segment duration is computed before the rail runtimes are started with it.
void PlayerRailSlideController::BeginRailSlide(RailSlideController* zone) {
    if (zone == nullptr) return;
    RailGenerator* generator = zone->GetRailGenerator();
    if (generator == nullptr || generator->RailCount() == 0) return;
    if (_state != State::None) {
        Core::Utilities::LogSystem::LogWarning(this, "PlayerRailSlideController: Already in rail slide.");
        return;
    }

    if (auto* environment = engine::SceneManager::FindFirstObjectByType<RunnerPath::EnvironmentGenerator>())
        environment->CloseEnvironment();
    generator->SetRailsAndCheckpointsActive(true);
    generator->PlayStaggeredRailRevealOnSlideStart();

    // Progress left over from an earlier slide is cleared here as well as on landing, so rail
    // indices of the new zone can be rewarded again.
    _currentZone = zone;
    _currentRailIndex = 0;
    _awardedRailProgressIndices.clear();
    _awardedRarityRewardRailIndices.clear();
    _isRailSlidePaused = false;
    _isFastAnimationActive = true;
    _didFailFallOffRails = false;
    // The landing pause of a previous slide may still be counting down; left alive, it would call
    // StartMove in the middle of this one.
    _resumeMoveTween.Kill();

    if (PlayerController* player = playerController.get()) player->EnterRailSlideZone(false);

    // _state is still None here, so the speed update inside SetUpTiming cannot pause the rail
    // reveal that has just begun.
    SetUpTiming();
    PlayerWeaponSpawner* spawner = playerController ? playerController->GetPlayerWeaponSpawner() : nullptr;
    // While suspended, the spawner's sync doesn't compete with the jump and the rail runtimes for
    // the troops' positions. OnExitToRoadComplete must switch it back on.
    if (spawner != nullptr) spawner->SetCharacterSyncSuspended(true);

    const glm::vec3 firstRail = zone->GetFirstRailWorldPosition(firstRailForwardOffset);
    for (CharacterManager* c : Characters()) c->SetFast(true);
    JumpAllCharactersToFirstRail(firstRail);
    ScheduleHangTrigger(hangTriggerDelay);

    _state = State::SlidingOnRail;
    const float duration = RailSlideTiming::RailMoveDuration(
        0, RailPassableCalculator::ResolveEffectivePassableRailsForSpeed(generator), _railPerSegmentDuration);
    for (CharacterManager* c : Characters()) c->BeginRailRuntime(zone, 0, playerRailYOffset, duration);
    // Credits the first rarity at the start; the later ones come from
    // AddRarityProgressForCompletedRail when the tier changes.
    if (auto* skills = Managers::SkillManager::Instance()) skills->AddRailSlideSegmentProgress(0);
}

// Each step feeds the next: distance and reachable tier give the duration and deceleration delay,
// these give the opening speed, and the duration split over the passable rails gives the time per
// segment. The final call hands the speed to the movement right away instead of on the next
// Update.
void PlayerRailSlideController::SetUpTiming() {
    RailSlideController* zone = _currentZone.get();
    _railSlideElapsedTime = 0.f;
    _railSlideTimingActive = true;
    _railSlideTimingStartTime = engine::Time::time();
    _decelerationTween.Kill();
    _railSlideDecelerationStarted = false;

    _railSlideEstimatedTotalDistance = EstimateRailSlideTotalDistance(zone);
    RailGenerator* generator = zone != nullptr ? zone->GetRailGenerator() : nullptr;
    // The same passable count picks the tier timing and divides the duration, so the segment times
    // and the total stay consistent.
    const int passable = RailPassableCalculator::ResolveEffectivePassableRailsForSpeed(generator);
    const RailSlideTimingResult timing =
        generator != nullptr ? RailSlideTiming::ResolveFromReachableTier(RailSlideTiming::ReadTierTimings(), passable)
                             : RailSlideTimingResult{};
    _railSlideTargetDuration = timing.slideDuration;
    _railSlideDecelerationStartDelay = timing.decelerationStartDelay;
    _railSlideInitialMoveSpeed = _railSlideCurrentSpeed = RailSlideTiming::ResolveInitialSpeed(
        _railSlideEstimatedTotalDistance, _railSlideTargetDuration, _railSlideDecelerationStartDelay,
        railSlideDecelerationEase, railSlideMinMoveSpeed);
    _railPerSegmentDuration = RailSlideTiming::PerSegmentDuration(_railSlideTargetDuration, passable);
    UpdateRailSegmentDurationOnAllCharacters(0);
    ApplyRailSpeedScaling();
}

// Leaves the elapsed time and the target duration untouched, since RailSlideNormalizedTime still
// reads them during the drop.
void PlayerRailSlideController::StopTiming() {
    _decelerationTween.Kill();
    _railSlideDecelerationStarted = false;
    _railSlideTimingStartTime = 0.f;
    _railSlideTimingActive = false;
}

// Adds the lengths of the passable rails and the straight gaps between them. Two rails of length
// 10 with a gap of 2 give 10 + 2 + 10 = 22; nothing is added after the last passable rail. A rail
// without a Rail component is skipped together with the gap behind it. The result is 0 when no
// rails are built, which makes ApplyRailSpeedScaling use the minimum speed.
float PlayerRailSlideController::EstimateRailSlideTotalDistance(RailSlideController* zone) {
    RailGenerator* generator = zone != nullptr ? zone->GetRailGenerator() : nullptr;
    if (generator == nullptr || generator->BuiltRailCount() == 0) return 0.f;
    const int passable = RailPassableCalculator::ResolveEffectivePassableRailsForSpeed(generator);
    float total = 0.f;
    for (int k = 0; k < passable; ++k) {
        const engine::Transform* rail = generator->GetRailTransform(k);
        const Rail* component = rail != nullptr ? rail->GetComponent<Rail>() : nullptr;
        if (component == nullptr) continue;
        const glm::vec3 end = rail->position() + rail->forward() * component->RailLength();
        total += glm::length(end - rail->position());
        if (k + 1 < passable)
            if (const engine::Transform* next = generator->GetRailTransform(k + 1))
                total += glm::length(next->position() - end);
    }
    return std::max(0.f, total);
}

// Holds the opening speed until the deceleration delay has passed, then lets one tween bring it
// down over the time left. With a target of 2.5 s and a clamped delay of 1 s, the speed stays
// constant for the first second and then eases to railSlideEndSpeed over about 1.5 s. The result
// goes to the movement, the wind effect and the troops' fast animation.
void PlayerRailSlideController::ApplyRailSpeedScaling() {
    PlayerMovement* movement = playerMovement.get();
    if (movement == nullptr) return;
    const bool wasFast = _isFastAnimationActive;
    // Used as it stands only when the distance or the duration is too small to work with. The
    // tween is not held to this minimum: with the default end speed of 0 the slide slows below 1.
    float speed = railSlideMinMoveSpeed;
    if (_railSlideEstimatedTotalDistance > 0.01f && _railSlideTargetDuration > 0.01f) {
        float elapsed = _railSlideElapsedTime;
        if (_railSlideTimingActive) {
            // Measured from the start time rather than summed per frame, so several calls within
            // one frame don't advance the clock twice.
            elapsed = std::max(0.f, engine::Time::time() - _railSlideTimingStartTime);
            _railSlideElapsedTime = elapsed;
        }
        const float delay = RailSlideTiming::ClampDelay(_railSlideDecelerationStartDelay, _railSlideTargetDuration);
        if (elapsed < delay) {
            _railSlideCurrentSpeed = _railSlideInitialMoveSpeed;
        } else if (!_railSlideDecelerationStarted) {
            // Set before the tween is made so that it is created once per slide. From then on the
            // tween writes _railSlideCurrentSpeed and this method just reads it.
            _railSlideDecelerationStarted = true;
            engine::Ref<PlayerRailSlideController> self(this);
            // The getter and setter go through the Ref, so a tween that ticks after this component
            // is gone reads 0 and writes nothing. The duration has a floor of 0.01 s in case the
            // target time has already been reached.
            _decelerationTween = tween::To([self] { return self ? self->_railSlideCurrentSpeed : 0.f; },
                                           [self](float v) {
                                               if (self) self.get()->_railSlideCurrentSpeed = v;
                                           },
                                           railSlideEndSpeed, std::max(0.01f, _railSlideTargetDuration - elapsed));
            _railSlideCurrentSpeed = std::max(0.f, _railSlideCurrentSpeed.get());
            _decelerationTween.SetEase(railSlideDecelerationEase).SetLink(gameObject());
        }
        speed = _railSlideCurrentSpeed;
    }
    speed = std::max(0.f, speed);
    movement->SetSpeed(speed, SlideSpeedOnCleaning());
    if (auto* fx = Managers::FXManager::Instance()) fx->UpdateWindBySpeed(speed);

    // Strictly above the threshold: with the default of 6, a speed of exactly 6 already counts as
    // slow.
    const bool fast = speed > fastAnimationSpeedThreshold;
    _isFastAnimationActive = fast;
    for (CharacterManager* c : Characters()) c->SetFast(fast);
    // Acts on the change from fast to slow, not on every slow frame, and only while sliding.
    if (wasFast && !fast && _state == State::SlidingOnRail)
        if (RailSlideController* zone = _currentZone.get())
            if (RailGenerator* generator = zone->GetRailGenerator()) generator->PauseStaggeredRailRevealDueToSlowdown();
}

// With no zone, no player or no passable rail the troops keep the duration they had. Call it after
// _railPerSegmentDuration has been set for this slide.
void PlayerRailSlideController::UpdateRailSegmentDurationOnAllCharacters(int railIndex) {
    RailSlideController* zone = _currentZone.get();
    if (zone == nullptr || !playerController) return;
    const int passable = RailPassableCalculator::ResolveEffectivePassableRailsForSpeed(zone->GetRailGenerator());
    if (passable < 1) return;
    const float duration = RailSlideTiming::RailMoveDuration(railIndex, passable, _railPerSegmentDuration);
    for (CharacterManager* c : Characters()) c->SetRailMoveDuration(duration);
}

// Sends the squad to the first rail in formation: each troop keeps its x and its distance in z
// from the root. With the root at z 50, a troop at 48 and the rail at z 60, the target is 60 + (48
// - 50) = 58. The height is the rail's y plus playerRailYOffset, so with the default -1.2 a rail
// at y 3 gives 1.8.
void PlayerRailSlideController::JumpAllCharactersToFirstRail(const glm::vec3& firstRailPos) {
    const auto characters = Characters();
    if (characters.empty()) return;
    // Stay empty when the first rail can't give its contact points; the jump is still made without
    // them.
    std::optional<glm::vec3> left, right;
    if (RailGenerator* generator = _currentZone ? _currentZone->GetRailGenerator() : nullptr)
        if (engine::Transform* rail0 = generator->GetRailTransform(0))
            if (const Rail* rail = rail0->GetComponent<Rail>()) {
                glm::vec3 l, r;
                if (rail->TryGetWorldContactPositions(l, r)) {
                    left = l;
                    right = r;
                }
            }
    const float rootZ = playerController ? playerController->transform()->position().z : transform()->position().z;
    for (CharacterManager* c : characters) {
        const glm::vec3 p = c->transform()->position();
        // Released again in OnExitToRoadComplete, so an ending that bypasses that method would
        // leave the troops with the flag set.
        c->SetForceResetAllLayers(true);
        c->PlayStickJumpHang();
        c->MoveTowardsPosition({p.x, firstRailPos.y + playerRailYOffset, firstRailPos.z + (p.z - rootZ)}, true, -1.f,
                               std::nullopt, left, right);
    }
}

// A new call replaces the pending one, and a negative delay counts as 0. The squad is read when
// the delay ends, so troops that joined in the meantime hang too.
void PlayerRailSlideController::ScheduleHangTrigger(float delay) {
    _pendingHangTween.Kill();
    engine::Ref<PlayerRailSlideController> self(this);
    _pendingHangTween = tween::DOVirtual::DelayedCall(std::max(0.f, delay), [self] {
                            if (!self) return;
                            for (CharacterManager* c : self->Characters()) c->PlayRailHang();
                        }).SetLink(gameObject());
}

void PlayerRailSlideController::HandleDebugKeys() {
#ifdef NDEBUG
    // Slow motion and the rail pause are debug keys: a release build never reads them.
    return;
#endif
    if (enableSpaceSlowMotionToggle && engine::Input::GetKeyDown(engine::KeyCode::Space)) {
        // Toggles between normal and slow: a scale within 0.001 of 1 switches to
        // slowMotionTimeScale, any other returns to 1.
        const float scale = std::fabs(engine::Time::timeScale() - 1.f) < 0.001f ? slowMotionTimeScale : 1.f;
        engine::Time::SetTimeScale(scale);
        // The fixed step shrinks with the time scale, from 0.02 to 0.008 at a scale of 0.4, so
        // physics steps stay as frequent in real time. The floor of 0.0001 keeps the step above
        // zero if the slow scale is set to 0.
        engine::Time::SetFixedDeltaTime(0.02f * std::max(scale, 0.0001f));
    }
    if (_state == State::SlidingOnRail && _currentZone) {
        if (engine::Input::GetKeyDown(engine::KeyCode::Y)) {
            _isRailSlidePaused = !_isRailSlidePaused;
            if (_isRailSlidePaused) {
                // The hang trigger and the deceleration run on their own tweens, which the early
                // return in Update doesn't stop, so they are paused here and resumed below.
                _pendingHangTween.Pause();
                _decelerationTween.Pause();
            } else {
                _pendingHangTween.Play();
                _decelerationTween.Play();
            }
        }
    } else {
        _isRailSlidePaused = false;
    }
}

void PlayerRailSlideController::Update() {
    HandleDebugKeys();
    // An active state with an empty zone reference means the zone was destroyed under the slide.
    // This has to come before the check below, which would otherwise return each frame and leave
    // the squad stuck in the slide.
    if (_state != State::None && !_currentZone) {
        EndSlideWithItsLevel();  // the zone went with its level
        return;
    }
    if (_state != State::SlidingOnRail || !_currentZone || _isRailSlidePaused) return;
    // Speed comes first because the tick may start the descent, which stops the clock and the
    // movement; updating the speed afterwards would write to both again.
    ApplyRailSpeedScaling();
    TickRail();
}

// Ticks every troop but acts on the main character's result alone, so another troop reaching the
// end or failing doesn't change the slide.
void PlayerRailSlideController::TickRail() {
    RailGenerator* generator = _currentZone->GetRailGenerator();
    if (generator == nullptr || _currentRailIndex < 0 || _currentRailIndex >= generator->RailCount()) return;

    CharacterManager* main = GetMainCharacterManager();
    bool mainEnd = false, mainNext = false, mainFall = false;
    for (CharacterManager* c : Characters()) {
        bool end = false, next = false, fall = false;
        c->TickRailRuntime(kRailEndBuffer, railStickFailThreshold, end, next, fall);
        if (c == main) {
            mainEnd = end;
            mainNext = next;
            mainFall = fall;
        }
    }
    if (main == nullptr) return;
    engine::Transform* root = playerController ? playerController->transform() : transform();
    const glm::vec3 r = root->position();
    const glm::vec3 m = main->transform()->position();
    // The root takes the main character's height but never moves backward: with the root at z 42
    // and the main character at 41.5 it stays at 42. Its x is left to the steering.
    root->SetPosition({r.x, m.y, std::max(r.z, m.z)});

    // The end of the rail is checked before the fall, so when both are reported in one tick the
    // squad moves on or exits normally. After a rail change, TransitionToNextRail checks for a
    // fall on the new rail itself.
    if (mainEnd) {
        if (mainNext) TransitionToNextRail();
        else {
            for (CharacterManager* c : Characters()) c->StopRailSlideParticles();
            ExitToRoad();
        }
    } else if (mainFall) {
        TriggerRailFall();
    }
}

// Does nothing unless the squad is sliding and a next rail exists. The finished rail is rewarded
// first, while the current index still points at it.
void PlayerRailSlideController::TransitionToNextRail() {
    RailSlideController* zone = _currentZone.get();
    RailGenerator* generator = zone != nullptr ? zone->GetRailGenerator() : nullptr;
    if (_state != State::SlidingOnRail || generator == nullptr || _currentRailIndex + 1 >= generator->RailCount())
        return;
    const int current = _currentRailIndex;
    const int next = current + 1;
    AddRarityProgressForCompletedRail(current);

    const engine::Transform* a = generator->GetRailTransform(current);
    const engine::Transform* b = generator->GetRailTransform(next);
    const Rail* railA = a != nullptr ? a->GetComponent<Rail>() : nullptr;
    const Rail* railB = b != nullptr ? b->GetComponent<Rail>() : nullptr;
    // The camera shakes only where two neighbouring rails differ in tier. Each axis is drawn
    // evenly from minus to plus its limit, so the direction varies from one change to the next.
    if (railA != nullptr && railB != nullptr && railA->Tier() != railB->Tier() && railTierChangeImpulseSource)
        railTierChangeImpulseSource->GenerateImpulse(glm::vec3(
            engine::Random::Range(-railTransitionCameraImpulseMaxXValue, railTransitionCameraImpulseMaxXValue),
            engine::Random::Range(-railTransitionCameraImpulseMaxYValue, railTransitionCameraImpulseMaxYValue),
            engine::Random::Range(-railTransitionCameraImpulseMaxZValue, railTransitionCameraImpulseMaxZValue)));

    // Lasts just for the few calls below; Update doesn't see this state between frames.
    _state = State::TransitioningToNextRail;
    UpdateRailSegmentDurationOnAllCharacters(next);
    _currentRailIndex = next;
    for (CharacterManager* c : Characters()) c->SetRailIndex(next);
    // Must be back to sliding before the fall check at the end, because TriggerRailFall moves the
    // state to ExitingToRoad and a later write here would undo it.
    _state = State::SlidingOnRail;

    glm::vec3 left, right;
    // Without contact points the particles are still played, with no new positions given to them.
    const bool contacts = railB != nullptr && railB->TryGetWorldContactPositions(left, right);
    for (CharacterManager* c : Characters()) {
        c->SetHangShift(false);
        if (contacts) c->SetRailSlideParticleXYPositions(left, right);
        c->PlayRailSlideParticles();
        c->PlayRailHang();
    }
    // Ticks the main character once more on the new rail, so a stick too short for it drops the
    // squad in this frame rather than the next. The end results of this extra tick are ignored.
    if (CharacterManager* main = GetMainCharacterManager()) {
        bool end = false, more = false, fall = false;
        main->TickRailRuntime(kRailEndBuffer, railStickFailThreshold, end, more, fall);
        if (fall) {
            for (CharacterManager* c : Characters()) c->StopRailSlideParticles();
            TriggerRailFall();
        }
    }
}

// Pays out when the finished rail is the last of its tier. With tiers 0, 0, 1, rail 0 gives
// nothing and rail 1 gives progress for index 1. The insert marks the index as handled before the
// other checks, so a rail is considered once per slide, and the final rail has no successor and
// gives nothing here.
void PlayerRailSlideController::AddRarityProgressForCompletedRail(int railIndex) {
    if (railIndex < 0 || !_awardedRailProgressIndices.insert(railIndex).second) return;
    RailGenerator* generator = _currentZone ? _currentZone->GetRailGenerator() : nullptr;
    if (generator == nullptr || railIndex + 1 >= generator->RailCount()) return;
    const engine::Transform* a = generator->GetRailTransform(railIndex);
    const engine::Transform* b = generator->GetRailTransform(railIndex + 1);
    const Rail* railA = a != nullptr ? a->GetComponent<Rail>() : nullptr;
    const Rail* railB = b != nullptr ? b->GetComponent<Rail>() : nullptr;
    if (railA == nullptr || railB == nullptr || railA->Tier() == railB->Tier()) return;
    const int tier = railA->Tier();
    if (tier < 0 || _awardedRarityRewardRailIndices.contains(railIndex)) return;
    auto* skills = Managers::SkillManager::Instance();
    if (skills == nullptr) return;
    // Wraps around the number of rarities: with 4 of them, tier 3 leads to (3 + 1) % 4 = 0. The
    // lower limit of 1 prevents a division by zero when the table is empty.
    skills->AddRailSlideSegmentProgress((tier + 1) % std::max(1, DB_SkillRarity::CountEntities()));
    _awardedRarityRewardRailIndices.insert(railIndex);
}

void PlayerRailSlideController::ExitToRoad() {
    if (!_currentZone) return;
    BeginDescent(false);
}

void PlayerRailSlideController::TriggerRailFall() {
    if (!_currentZone || !playerController) return;
    // Read on landing, where it decides that the rails are hidden and that the stick, already
    // detached below, isn't removed a second time.
    _didFailFallOffRails = true;
    if (auto* handler = playerController->GetComponent<PlayerStickPickupHandler>())
        handler->DetachRailSlideStickForFall();
    for (CharacterManager* c : Characters()) c->StopRailSlideParticles();
    BeginDescent(true);
}

// Common path for a normal exit and a fall. The state changes first, which stops further rail
// ticks in Update and is what OnExitToRoadComplete requires. Forward movement stays stopped until
// the landing restarts it, and the landing height is fixed before the drop tween begins.
void PlayerRailSlideController::BeginDescent(bool killTweenFirst) {
    _isRailSlidePaused = false;
    _state = State::ExitingToRoad;
    if (PlayerMovement* movement = playerMovement.get()) movement->StopMove();
    _pendingHangTween.Kill();
    _decelerationTween.Kill();
    // The clock stops where it got to: the sliding camera holds its widening through the drop.
    StopTiming();
    for (CharacterManager* c : Characters()) c->EndRailRuntime();
    if (killTweenFirst) {
        _currentTween.Kill();
        _currentTween = {};
    }
    const float landingY = ResolveRailLandingRoadY();
    if (PlayerController* player = playerController.get())
        if (PlayerCameraController* camera = player->CameraController())
            camera->ApplyStickGrowthEntryMainBrainDefaultBlend();
    for (CharacterManager* c : Characters()) c->PlayRailFall();
    if (auto* skills = Managers::SkillManager::Instance()) skills->TriggerRailCardAnimationOnFall();
    _currentTween.Kill();
    MoveAllCharactersToY(landingY, exitToRoadDuration, exitToRoadEase);
}

// Tries the most specific source first. The ground manager counts only if it sits under this same
// zone, so another zone's ground can't set the height. As a last resort the height is taken from
// the last rail: an end at y 4 with an offset of 0.5 gives 3.5. A level offset of 0 is a real
// value and doesn't trigger the fallback; a null zone gives 0.
float PlayerRailSlideController::ResolveLandingRoadY(RailSlideController* zone, float z,
                                                     std::optional<float> levelBuilderOffset, float fallbackOffset) {
    if (zone == nullptr) return 0.f;
    if (RailGenerator* generator = zone->GetRailGenerator())
        if (auto* ground = generator->GetRailGroundSegmentManager();
            ground != nullptr && ground->GetComponentInParent<RailSlideController>() == zone) {
            float groundY = 0.f;
            if (ground->TryGetBuiltGroundY(groundY)) return groundY;
        }
    if (!RunnerLevel::RoadHeightManager::Segments().empty())
        if (const std::optional<float> roadY = RunnerLevel::RoadHeightManager::TryGetRoadY(z)) return *roadY;
    return zone->LastRailEndY() - levelBuilderOffset.value_or(fallbackOffset);
}

// Uses the main character's z because the road height can differ along the run and the landing is
// lined up with that character.
float PlayerRailSlideController::ResolveRailLandingRoadY() const {
    CharacterManager* main = GetMainCharacterManager();
    const float z = main != nullptr ? main->transform()->position().z : GetReferenceCharacterPosition().z;
    std::optional<float> builderOffset;
    if (auto* creator = FindLevelCreator()) builderOffset = creator->PathYOffsetBelowLastRail();
    return ResolveLandingRoadY(_currentZone.get(), z, builderOffset, roadYOffsetBelowLastRail);
}

void PlayerRailSlideController::MoveAllCharactersToY(float targetY, float duration, tween::Ease ease) {
    engine::Ref<PlayerRailSlideController> self(this);
    auto complete = [self] {
        if (!self) return;
        // Cleared before the landing runs, because KillSlideTweens would otherwise kill the
        // sequence whose completion is being handled.
        self.get()->_currentTween = {};
        self.get()->OnExitToRoadComplete();
    };
    tween::Sequence sequence = tween::Sequence::Create();
    sequence.SetEase(ease).SetLink(gameObject());
    bool joined = false;
    if (PlayerController* player = playerController.get()) {
        // An older tween on the root would pull against the drop; the troops' own move tweens are
        // killed for the same reason below.
        tween::DOKill(player->transform());
        sequence.Join(tween::DOMoveY(player->transform(), targetY, duration));
        joined = true;
    }
    for (CharacterManager* c : Characters()) {
        c->KillActiveMoveTweens();
        sequence.Join(tween::DOMoveY(c->transform(), targetY, duration));
        joined = true;
    }
    // With nothing to move, the empty sequence is dropped and the landing runs within this call,
    // so the slide can't hang in ExitingToRoad.
    if (!joined) {
        sequence.Kill();
        complete();
        return;
    }
    sequence.OnComplete(complete);
    _currentTween = sequence;
}

// _resumeMoveTween is left out because it belongs to the time after the landing; its callers kill
// it separately.
void PlayerRailSlideController::KillSlideTweens() {
    _currentTween.Kill();
    _pendingHangTween.Kill();
    _decelerationTween.Kill();
}

void PlayerRailSlideController::EndSlideWithItsLevel() {
    // Killed even when no slide is active: after a landing the state is already None while the
    // pause may still be waiting to start the run.
    _resumeMoveTween.Kill();
    if (_state == State::None) return;
    // OnExitToRoadComplete refuses any other state, so the exit state is set by hand to skip the
    // drop.
    _state = State::ExitingToRoad;
    OnExitToRoadComplete(false);
}

// Puts the squad back on the road and runs once per slide, since the guard fails as soon as the
// state is None. A false resumeMove does the same restore but leaves the squad standing.
void PlayerRailSlideController::OnExitToRoadComplete(bool resumeMove) {
    if (_state != State::ExitingToRoad) return;
    // Taken before _currentZone is cleared below. It stays null after a completed slide, so rails
    // are hidden only after a fall.
    RailSlideController* zoneToHide = _didFailFallOffRails ? _currentZone.get() : nullptr;
    CharacterManager* main = GetMainCharacterManager();
    KillSlideTweens();
    _isRailSlidePaused = false;
    StopTiming();
    _state = State::None;
    _currentZone = nullptr;
    _currentRailIndex = 0;
    _awardedRailProgressIndices.clear();
    _awardedRarityRewardRailIndices.clear();

    for (CharacterManager* c : Characters()) {
        c->EndRailRuntime();
        c->SetFast(false);
    }
    PlayerController* player = playerController.get();
    if (player != nullptr) player->RestoreAllCharacterManagersOriginalParents();
    if (auto* fx = Managers::FXManager::Instance()) fx->UpdateWindBySpeed(0.f);

    if (player != nullptr) {
        // The root is moved to the main character first, so the landing position read next, used
        // for the particles, is the synced one.
        if (main != nullptr) player->SyncToCharacter(main->transform()->position());
        const glm::vec3 landing = player->transform()->position();
        for (CharacterManager* c : Characters()) c->PlayFallParticleAtPosition(landing);
    }
    for (CharacterManager* c : Characters()) c->PlayRailZoneEnd();
    if (!_didFailFallOffRails && player != nullptr)
        if (auto* handler = player->GetComponent<PlayerStickPickupHandler>()) handler->RemoveRailSlideStick();

    // Sync resumes only after the root has its final position; the troops are then placed on
    // weapon points that belong to the landing spot.
    if (PlayerWeaponSpawner* spawner = player != nullptr ? player->GetPlayerWeaponSpawner() : nullptr) {
        spawner->SetCharacterSyncSuspended(false);
        spawner->SyncCharacterPositionsToWeaponPoints();
    }
    // The legs layer follows the run switch as it is now; when the squad is standing, the weight
    // is 0 until the movement starts again.
    const bool canMove = playerMovement && playerMovement->CanMove();
    for (CharacterManager* c : Characters()) {
        c->SetHangShift(false);
        c->SetForceResetAllLayers(false);
        c->SetBottomLayerWeight(canMove ? 1.f : 0.f);
    }
    RestoreExtraTroopScaleAfterRailLanding(main);

    if (player != nullptr) player->ExitRailSlideZone();
    if (zoneToHide != nullptr)
        if (RailGenerator* generator = zoneToHide->GetRailGenerator()) generator->SetRailsAndCheckpointsActive(false);

    // A slide whose level has finished meanwhile lands its squad and leaves it standing.
    PlayerMovement* movement = playerMovement.get();
    _resumeMoveTween.Kill();
    // The run resumes only while the level is in play, and not when the slide was cut short by its
    // level.
    if (movement == nullptr || !resumeMove || !PlayerController::IsLevelInPlay()) return;
    if (landingPauseAfterFallFx <= 0.f) {
        movement->StartMove();
        return;
    }
    // Holds the movement rather than this component. The level check is repeated when the pause
    // ends, because the level can finish during those 0.6 s (the default).
    engine::Ref<PlayerMovement> move(movement);
    _resumeMoveTween = tween::DOVirtual::DelayedCall(landingPauseAfterFallFx, [move] {
                           if (move && PlayerController::IsLevelInPlay()) move.get()->StartMove();
                       }).SetLink(gameObject());
}

// The troops besides the main one, and the pet's container, grow back to their restore scale.
void PlayerRailSlideController::RestoreExtraTroopScaleAfterRailLanding(const CharacterManager* main) {
    for (CharacterManager* c : Characters()) {
        if (c == main || c->IsMainCharacter()) continue;
        // Clears older tweens on the transform first, so that two of them don't fight over the
        // scale.
        tween::DOKill(c->transform());
        tween::DOScale(c->transform(), glm::vec3(extraTroopRestoreScale), extraTroopRestoreScaleDuration)
            .SetEase(extraTroopRestoreScaleEase)
            .SetLink(c->gameObject());
    }
    if (Pet::PetController* pet = Pet::PetController::TryFindInstance())
        pet->TweenPetContainerScaleAfterRailLanding(extraTroopRestoreScale, extraTroopRestoreScaleDuration,
                                                    extraTroopRestoreScaleEase);
}

}  // namespace Vexa::Game::Components::Player
