// A world tutorial step: a camera flythrough over the freshly built level, from its end back to
// the player, with the rail-slide rails partly shown. While any world step runs, a process-wide
// count (the rail lock) keeps the rails in their tutorial state and holds delayed UI steps back.
#pragma once
#include <vector>

#include <glm/glm.hpp>

#include "platform/engine/Ref.h"
#include "platform/tween/Ease.h"
#include "platform/tween/Tween.h"
#include "ui/flow/tutorial/TutorialCondition.h"

namespace engine {
class GameObject;
class Transform;
class VirtualCamera;
class CameraPath;
}  // namespace engine

namespace Qd::Zelvo::Runtime {
class ZelvoPlayer;
}

namespace Vexa::Game::UI::Tutorial {

class TutorialCondition_World : public TutorialCondition {
public:
    static bool IsRailVisibilityLockedByTutorial() { return _railTutorialLockRefCount > 0; }
    static int RailTutorialLockCount() { return _railTutorialLockRefCount; }

    void Show() override;
    void Hide() override;
    void Idle() override;

    void AcquireRailTutorialLock();
    void ReleaseRailTutorialLock();
    bool HoldsRailTutorialLock() const { return _holdsRailTutorialLock; }
    // Every rail generator in the scene; hiding waits while another step holds the lock.
    static void SetAllRailsAndCheckpointsVisible(bool visible);
    void PlayMoveFromLevelEndToPlayer();
    void OnShowAnimationComplete();
    void KillMoveTween();
    bool IsFlying() const { return moveTween.IsActive(); }
    static engine::VirtualCamera* ResolveVirtualCamera(engine::Transform* root);
    static bool IsPathUsable(const engine::CameraPath* path);

    // Hooks bound in the scene.
    void ManualPlayTutorialCameras() { Show(); }
    void SetEnvironmentsScaleZero();
    void ScaleEnvironmentsToOne();
    void RefreshEnvironmentTransformsFromScene();

    // Scene values.
    engine::Ref<Qd::Zelvo::Runtime::ZelvoPlayer> fbHide, fbIdle;
    engine::Ref<engine::GameObject> container;  // the step's camera set-up, on only while flying
    engine::Ref<engine::Transform> virtualCam;
    glm::vec3 virtualCamDefaultEulerAngles{17.398f, 0.f, 0.f};
    float worldTutorialTrackedDollyDuration = 17.f;
    tween::Ease worldTutorialTrackedDollyEase = tween::Ease::InOutFlash;
    std::vector<engine::Ref<engine::Transform>> environmentTransforms;
    float environmentScaleDuration = 0.5f;
    tween::Ease environmentScaleEase = tween::Ease::OutBack;

    void OnDestroy() override;

protected:
    void OnTutorialShowScheduled() override { AcquireRailTutorialLock(); }
    // A run started while the camera still flies (Play pressed at once) ends the flythrough on
    // the player, so the squad is in sight from the run's first frame.
    void Update() override;

private:
    inline static int _railTutorialLockRefCount = 0;
    bool _holdsRailTutorialLock = false;
    tween::Tween moveTween;
};

}  // namespace Vexa::Game::UI::Tutorial
