/*
 * Switches the level's camera objects by type and animates the sliding camera's field of view and
 * follow offset. ChangeCamera looks the cameras up anew on each call, and leaving the sliding type
 * starts the way back to the original look. The originals are captured once and serve as the base
 * of every later change, so boosts never add up. PlaySlidingCameraEffect eases towards the boosted
 * look, and Update then sets it from the slide's progress. The main brain's blend is handled
 * separately, as a save and restore pair.
 */
#include "game/runner/PlayerCameraController.h"

#include <algorithm>
#include <cmath>

#include "platform/engine/Transform.h"

#include "game/level/LevelCreator.h"
#include "game/runner/PlayerRailSlideController.h"
#include "platform/engine/SceneManager.h"
#include "platform/engine/Camera.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Time.h"
#include "platform/render/camera/VirtualCamera.h"

namespace Vexa::Game::Components::Player {

// The six cameras belong to the level builder; none without one.
PlayerCameraController::LevelCameras PlayerCameraController::FindLevelCameras() {
    using RunnerLevel::LevelCreation::LevelCreator;
    const LevelCreator* creator = engine::SceneManager::FindFirstObjectByType<LevelCreator>();
    if (creator == nullptr) return {};
    auto objectOf = [](engine::VirtualCamera* camera) { return camera != nullptr ? camera->gameObject() : nullptr; };
    // The values are matched by position, so their order must follow the fields of LevelCameras,
    // where levelStart comes before levelEnd.
    return {objectOf(creator->VCamRunner()),   objectOf(creator->VCamCleaning()),
            objectOf(creator->VCamSliding()),  objectOf(creator->VCamLevelStart()),
            objectOf(creator->VCamLevelEnd()), objectOf(creator->VCamLevelEndProgress())};
}

engine::CameraBrain* PlayerCameraController::MainBrain() {
    engine::Camera* camera = engine::Camera::main();
    return camera != nullptr ? camera->GetComponent<engine::CameraBrain>() : nullptr;
}

// Sets each camera that exists on or off, so the one that was live goes off without having to be
// remembered.
void PlayerCameraController::ApplyCameraSelection(const LevelCameras& cameras, eCameraType cameraType) {
    auto set = [](engine::GameObject* go, bool on) {
        if (go != nullptr) go->SetActive(on);
    };
    set(cameras.runner,
        cameraType == eCameraType::Runner || (cameraType == eCameraType::Sliding && cameras.sliding == nullptr));
    set(cameras.cleaning, cameraType == eCameraType::Cleaning);
    set(cameras.sliding, cameraType == eCameraType::Sliding);
    set(cameras.levelEnd, cameraType == eCameraType::LevelEnd);
    set(cameras.levelEndProgress, cameraType == eCameraType::LevelEndProgress);
    set(cameras.levelStart, cameraType == eCameraType::LevelStart);
}

void PlayerCameraController::ChangeCamera(eCameraType cameraType) {
    // Stored before the lookup, so the type is kept even when the level has no cameras yet.
    currentCameraType = cameraType;
    const LevelCameras cameras = FindLevelCameras();
    if (cameras.runner == nullptr && cameras.cleaning == nullptr && cameras.sliding == nullptr &&
        cameras.levelStart == nullptr && cameras.levelEnd == nullptr && cameras.levelEndProgress == nullptr)
        return;
    ApplyCameraSelection(cameras, cameraType);
    if (cameraType != eCameraType::Sliding) StopSlidingCameraEffect();
}

void PlayerCameraController::Awake() {
    if (!railSlideController) railSlideController = GetComponent<PlayerRailSlideController>();
    CacheSlidingCamera();
}

// Called again by the play and stop functions, because the level's cameras may not exist yet at
// Awake.
void PlayerCameraController::CacheSlidingCamera() {
    if (engine::GameObject* sliding = FindLevelCameras().sliding)
        _slidingCam = sliding->GetComponent<engine::VirtualCamera>();
    engine::FollowBody* body = SlidingBody();
    // The originals are read only once, before any effect has touched the camera. Reading them
    // later could take a boosted value as the base.
    if (!_slidingOriginalsCached && _slidingCam && body != nullptr) {
        _originalSlidingFov = _slidingCam->fieldOfView();
        _originalSlidingFollowOffset = body->followOffset();
        _slidingOriginalsCached = true;
    }
}

engine::FollowBody* PlayerCameraController::SlidingBody() const {
    return _slidingCam ? _slidingCam->followBody() : nullptr;
}

// Five pieces with the default values give a follow Z of -1, a follow Y of 0.5 and 1.4 more field
// of view. Counts below 1, such as the -1 of the overload without arguments, give only the
// fallback Z. The Z boost is never positive, whatever the sign of its setting, and the field of
// view never shrinks.
PlayerCameraController::SlidingBoosts PlayerCameraController::BoostsFor(int collectedPieces) const {
    if (collectedPieces < 1) return {slidingFollowZFallbackBoost, 0.f, 0.f};
    const float n = static_cast<float>(collectedPieces);
    return {-std::fabs(slidingFollowZNudgePerStickPiece * n), slidingFollowYNudgePerStickPiece * n,
            std::max(0.f, slidingFovBoostPerStickPiece * n)};
}

// Changes only the stored boosts; Update brings them to the camera while a slide is running.
void PlayerCameraController::ApplySlidingFollowBoostFromStickCount(int collectedPieces) {
    _activeBoosts = BoostsFor(collectedPieces);
}

void PlayerCameraController::ClearSlidingSessionFollowBoost() { _activeBoosts = {}; }

void PlayerCameraController::PlaySlidingCameraEffect(int collectedStickPiecesFromGrowth) {
    CacheSlidingCamera();
    engine::FollowBody* body = SlidingBody();
    if (!_slidingCam || body == nullptr) return;
    _activeBoosts = BoostsFor(collectedStickPiecesFromGrowth);
    // Starts the widening from the original field of view, even if an earlier effect was still
    // under way.
    _slidingCam->SetFieldOfView(_originalSlidingFov);
    StartSlidingEffectAnimation(
        _originalSlidingFov + _activeBoosts.fov,
        _originalSlidingFollowOffset + glm::vec3(0.f, _activeBoosts.followY, _activeBoosts.followZ), enterDuration);
}

void PlayerCameraController::StopSlidingCameraEffect() {
    CacheSlidingCamera();
    if (!_slidingCam || SlidingBody() == nullptr || !_slidingOriginalsCached) return;
    // Cleared before the way back starts, so that Update has no boost left to add.
    _activeBoosts = {};
    StartSlidingEffectAnimation(_originalSlidingFov, _originalSlidingFollowOffset, exitDuration);
}

void PlayerCameraController::StartSlidingEffectAnimation(float targetFov, const glm::vec3& targetOffset,
                                                         float duration) {
    if (!_slidingCam) return;
    // Two routines running at once would write different values to the same camera.
    if (_slidingEffectRoutine) StopCoroutine(*_slidingEffectRoutine);
    _slidingEffectRoutine = StartCoroutine(SlidingEffectRoutine(targetFov, targetOffset, duration));
}

// The offset is taken by value because the coroutine outlives the call that started it, and a
// reference could dangle after the first yield.
engine::Routine PlayerCameraController::SlidingEffectRoutine(float targetFov, glm::vec3 targetOffset, float duration) {
    engine::VirtualCamera* camera = _slidingCam.get();
    engine::FollowBody* body = SlidingBody();
    const float startFov = camera->fieldOfView();
    const glm::vec3 startOffset = body != nullptr ? body->followOffset() : targetOffset;
    // Keeps the division below away from zero when a duration is 0.
    const float safe = std::max(duration, 0.01f);
    float elapsed = 0.f;
    while (elapsed < safe) {
        // Time is added before the first write, so the effect moves in its first step: a 0.1 s
        // frame of a 0.5 s effect gives t = 0.2.
        elapsed += engine::Time::deltaTime();
        const float t = std::clamp(elapsed / safe, 0.f, 1.f);
        camera->SetFieldOfView(startFov + (targetFov - startFov) * t);
        if (body != nullptr) body->SetFollowOffset(startOffset + (targetOffset - startOffset) * t);
        co_yield nullptr;
    }
    camera->SetFieldOfView(targetFov);
    if (body != nullptr) body->SetFollowOffset(targetOffset);
    // Drops the finished routine's handle, so the next start does not try to stop it.
    _slidingEffectRoutine.reset();
}

void PlayerCameraController::Update() {
    if (currentCameraType != eCameraType::Sliding || !_slidingOriginalsCached) return;
    PlayerRailSlideController* slide = railSlideController.get();
    if (slide == nullptr || !slide->IsRailSliding()) return;
    if (_slidingCam)
        _slidingCam->SetFieldOfView(_originalSlidingFov + slide->RailSlideNormalizedTime() * _activeBoosts.fov);
    // During a pause the offset is left as it is, while the field of view is still written.
    if (engine::FollowBody* body = SlidingBody(); body != nullptr && !slide->IsRailSlidePaused())
        body->SetFollowOffset(_originalSlidingFollowOffset +
                              glm::vec3(0.f, _activeBoosts.followY, _activeBoosts.followZ));
}

void PlayerCameraController::ApplyStickGrowthEntryMainBrainDefaultBlend() {
    engine::CameraBrain* brain = MainBrain();
    if (brain == nullptr) return;
    // Saves the blend only on the first call. A second call before the restore would otherwise
    // save the override as the original.
    if (!_stickGrowthMainBrainBlendOverrideActive) {
        _stickGrowthSavedMainBrainDefaultBlend = brain->defaultBlend();
        _stickGrowthMainBrainBlendOverrideActive = true;
    }
    // Starts from the saved blend and replaces only its time, so its other settings stay in force.
    engine::CameraBlendDefinition blend = _stickGrowthSavedMainBrainDefaultBlend;
    blend.time = StickGrowthMainBrainDefaultBlendTime;
    brain->SetDefaultBlend(blend);
}

void PlayerCameraController::RestoreStickGrowthMainBrainDefaultBlendIfOverridden() {
    // Without an active override the saved blend may never have been filled, so it must not be
    // written to the brain.
    if (!_stickGrowthMainBrainBlendOverrideActive) return;
    if (engine::CameraBrain* brain = MainBrain()) brain->SetDefaultBlend(_stickGrowthSavedMainBrainDefaultBlend);
    _stickGrowthMainBrainBlendOverrideActive = false;
}

}  // namespace Vexa::Game::Components::Player
