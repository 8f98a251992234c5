// Selects which of the level's six virtual cameras is live, shapes the sliding camera during a
// rail slide (wider field of view with the slide's progress, a follow offset pulled back by the
// stick pieces picked up), and holds the main brain's default blend at 2 s for the fall from
// the rails until shooting starts again.
#pragma once
#include <memory>
#include <optional>

#include <glm/vec3.hpp>

#include "platform/engine/Behaviour.h"
#include "platform/engine/Cloneable.h"
#include "platform/engine/Ref.h"
#include "platform/engine/Routine.h"
#include "platform/render/camera/CameraBrain.h"

namespace engine {
class GameObject;
class FollowBody;
class VirtualCamera;
}  // namespace engine

namespace Vexa::Game::Components::Player {

class PlayerRailSlideController;

class PlayerCameraController final : public engine::Cloneable<PlayerCameraController> {
public:
    enum class eCameraType {
        Runner = 0,
        Cleaning = 1,
        Sliding = 2,
        LevelEnd = 3,
        LevelEndProgress = 4,
        LevelStart = 5
    };

    // The six camera objects of a run.
    struct LevelCameras {
        engine::GameObject* runner = nullptr;
        engine::GameObject* cleaning = nullptr;
        engine::GameObject* sliding = nullptr;
        engine::GameObject* levelStart = nullptr;
        engine::GameObject* levelEnd = nullptr;
        engine::GameObject* levelEndProgress = nullptr;
    };

    struct SlidingBoosts {
        float followZ = 0.f;
        float followY = 0.f;
        float fov = 0.f;
    };

    void ChangeCamera(eCameraType cameraType);
    eCameraType CurrentCameraType() const { return currentCameraType; }
    // Which camera objects a type switches on (the runner one stands in for a missing sliding one).
    static void ApplyCameraSelection(const LevelCameras& cameras, eCameraType cameraType);

    // The sliding look.
    void PlaySlidingCameraEffect(int collectedStickPiecesFromGrowth);
    void PlaySlidingCameraEffect() { PlaySlidingCameraEffect(-1); }
    void StopSlidingCameraEffect();
    void ApplySlidingFollowBoostFromStickCount(int collectedPieces);
    void ClearSlidingSessionFollowBoost();
    SlidingBoosts BoostsFor(int collectedPieces) const;
    const SlidingBoosts& ActiveBoosts() const { return _activeBoosts; }

    // The main brain's default blend during the fall to the road.
    void ApplyStickGrowthEntryMainBrainDefaultBlend();
    void RestoreStickGrowthMainBrainDefaultBlendIfOverridden();

    void Awake() override;
    void Update() override;
    bool operator==(const PlayerCameraController&) const = default;

    static constexpr float StickGrowthMainBrainDefaultBlendTime = 2.f;

    // Scene values.
    float slidingFovBoostPerStickPiece = 0.28f;
    float slidingFollowZNudgePerStickPiece = 0.2f;
    float slidingFollowYNudgePerStickPiece = 0.1f;
    float slidingFollowZFallbackBoost = -1.5f;
    float enterDuration = 0.5f;
    float exitDuration = 0.4f;
    engine::Ref<PlayerRailSlideController> railSlideController;
    eCameraType currentCameraType = eCameraType::Runner;

private:
    // The level builder's cameras; none until the builder offers them.
    static LevelCameras FindLevelCameras();
    static engine::CameraBrain* MainBrain();
    void CacheSlidingCamera();
    engine::FollowBody* SlidingBody() const;
    void StartSlidingEffectAnimation(float targetFov, const glm::vec3& targetOffset, float duration);
    engine::Routine SlidingEffectRoutine(float targetFov, glm::vec3 targetOffset, float duration);

    engine::Transient<engine::Ref<engine::VirtualCamera>> _slidingCam;
    engine::Transient<std::optional<engine::Coroutine>> _slidingEffectRoutine;
    engine::Transient<bool> _slidingOriginalsCached{false};
    engine::Transient<float> _originalSlidingFov{0.f};
    engine::Transient<glm::vec3> _originalSlidingFollowOffset{0.f};
    engine::Transient<SlidingBoosts> _activeBoosts;
    engine::Transient<bool> _stickGrowthMainBrainBlendOverrideActive{false};
    engine::Transient<engine::CameraBlendDefinition> _stickGrowthSavedMainBrainDefaultBlend;
};

}  // namespace Vexa::Game::Components::Player
