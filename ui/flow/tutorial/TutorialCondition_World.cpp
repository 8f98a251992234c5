/*
 * Flies a camera along its path from the level's end to the player with the rails shown, then
 * completes the step. Show takes the rail lock, turns on the container and the rails, and starts a
 * tween from path position 1 to 0. The tween's end, the start of a run and an unusable path all
 * lead to OnShowAnimationComplete, which gives the lock back and then hides the rails. The lock
 * count is shared by the world steps, and each step's own flag limits it to one share. Separate
 * scene hooks shrink the environment segments and grow them back.
 */
#include "ui/flow/tutorial/TutorialCondition_World.h"

#include <algorithm>

#include "animation/ZelvoPlayer.h"
#include "core/LogSystem.h"
#include "game/boot/GameManager.h"
#include "game/boot/ScreenHooks.h"
#include "game/level/EnvironmentGenerator.h"
#include "game/level/RunnerPathController.h"
#include "game/runner/RailGenerator.h"
#include "platform/engine/App.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/HookSlot.h"
#include "platform/engine/SceneManager.h"
#include "platform/engine/Transform.h"
#include "platform/render/camera/CameraPath.h"
#include "platform/render/camera/VirtualCamera.h"
#include "platform/tween/DOVirtual.h"
#include "platform/tween/TransformTweens.h"

namespace Vexa::Game::UI::Tutorial {

using Components::RailSlideZones::RailGenerator;
using Components::RunnerPath::RunnerPathController;

namespace {
// The rail generator keeps the rails while a step holds them.
VEXA_LINKED_HOOK const bool kRailLockHook = (
    ::Vexa::Game::ScreenHooks::RailVisibilityLockedByTutorial() =
        [] { return TutorialCondition_World::IsRailVisibilityLockedByTutorial(); },
    true);
// Accepts null so that callers can pass on a failed camera lookup unchecked.
engine::PathBody* PathBodyOf(engine::VirtualCamera* camera) { return camera != nullptr ? camera->pathBody() : nullptr; }
}  // namespace

// Rail lock.

void TutorialCondition_World::AcquireRailTutorialLock() {
    // A reset of the whole game (a restart in place) drops every step without its teardown.
    static const bool hooked = [] {
        // The static local registers this hook once, at the first acquire by any step.
        engine::App::AddResetHook([] { _railTutorialLockRefCount = 0; });
        return true;
    }();
    (void)hooked;
    // OnTutorialShowScheduled and Show both acquire. Without this check a delayed step would count
    // twice, and its single release would leave the count at 1 and the rails locked.
    if (_holdsRailTutorialLock) return;
    _holdsRailTutorialLock = true;
    ++_railTutorialLockRefCount;
}

void TutorialCondition_World::ReleaseRailTutorialLock() {
    // Completion, Hide and OnDestroy all release, so a step that holds nothing must not take away
    // another step's share.
    if (!_holdsRailTutorialLock) return;
    _holdsRailTutorialLock = false;
    // The floor matters when the reset hook has zeroed the count while a step still has its flag
    // set: 0 - 1 becomes 0, not -1.
    _railTutorialLockRefCount = std::max(_railTutorialLockRefCount - 1, 0);
}

void TutorialCondition_World::SetAllRailsAndCheckpointsVisible(bool visible) {
    // Callers give up their own share before asking to hide. With two steps holding, the first to
    // finish leaves the count at 1 and is refused here; the second brings it to 0 and hides the
    // rails. Showing is not refused.
    if (!visible && _railTutorialLockRefCount >= 1) return;
    // The generators in the scenes' order, from their own list: no walk over every object.
    std::vector<std::pair<std::pair<std::size_t, std::uint64_t>, RailGenerator*>> generators;
    RailGenerator::ForEach([&](RailGenerator* generator) {
        std::pair<std::size_t, std::uint64_t> key;
        // Generators that are not live, or that get no order key, are left out of the pass.
        if (engine::IsLive(generator) && engine::SceneManager::QueryOrder(generator->gameObject(), key))
            generators.emplace_back(key, generator);
    });
    std::sort(generators.begin(), generators.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
    for (const auto& [key, generator] : generators) generator->SetRailsAndCheckpointsForTutorial(visible);
}

// Flythrough.

void TutorialCondition_World::Show() {
    // Taken before the rails are shown, so that a hide request from another step is refused from
    // here on.
    AcquireRailTutorialLock();
    if (container) container->SetActive(true);
    SetAllRailsAndCheckpointsVisible(true);
    ReportShown();
    if (virtualCam) {
        virtualCam->SetEulerAngles(virtualCamDefaultEulerAngles);
        if (engine::PathBody* body = PathBodyOf(ResolveVirtualCamera(virtualCam.get()))) {
            // In normalized units 1 is the far end of the path and 0 its start, whatever the
            // number of waypoints.
            body->SetPositionUnits(engine::PathPositionUnits::Normalized);
            body->SetPathPosition(1.f);
        }
    }
    PlayMoveFromLevelEndToPlayer();
}

void TutorialCondition_World::PlayMoveFromLevelEndToPlayer() {
    engine::VirtualCamera* camera = virtualCam ? ResolveVirtualCamera(virtualCam.get()) : nullptr;
    engine::PathBody* body = PathBodyOf(camera);
    // With no camera, body or path there is nothing to fly, so the step completes at once instead
    // of keeping the rail lock and holding delayed UI steps back.
    if (body == nullptr || body->path() == nullptr) return OnShowAnimationComplete();
    body->SetPositionUnits(engine::PathPositionUnits::Normalized);
    body->SetPathPosition(1.f);
    // A flight already under way is stopped first, or two tweens would write the same path
    // position.
    KillMoveTween();
    if (!IsPathUsable(body->path())) return OnShowAnimationComplete();
    // Held as a Ref because the camera may go away during the flight; the tween's update then
    // finds no body and does nothing.
    engine::Ref<engine::VirtualCamera> cameraRef(camera);
    moveTween =
        tween::DOVirtual::Float(1.f, 0.f, std::max(worldTutorialTrackedDollyDuration, 0.01f), [cameraRef](float value) {
            if (engine::PathBody* b = PathBodyOf(cameraRef.get())) b->SetPathPosition(value);
        });
    // The completion callback captures this, so the tween is linked to the step's own object.
    moveTween.SetEase(worldTutorialTrackedDollyEase).SetLink(gameObject()).OnComplete([this] {
        OnShowAnimationComplete();
    });
}

void TutorialCondition_World::Update() {
    using Vexa::Game::Managers::GameManager;
    const GameManager* game = GameManager::TryGetInstance();
    // Completion clears the tween, so IsFlying turns false and this early end happens once per
    // flight.
    if (!IsFlying() || game == nullptr || game->GameState != GameManager::eGameState::Game) return;
    // Puts the camera where the tween would have ended, at position 0, before the step completes.
    if (engine::PathBody* body = PathBodyOf(virtualCam ? ResolveVirtualCamera(virtualCam.get()) : nullptr))
        body->SetPathPosition(0.f);
    OnShowAnimationComplete();
}

void TutorialCondition_World::OnShowAnimationComplete() {
    // Must come before the rails are hidden: while this step's own share is counted,
    // SetAllRailsAndCheckpointsVisible(false) returns early and the rails would stay.
    ReleaseRailTutorialLock();
    // Needed when Update ends the flight early, as the tween is then still running and would go on
    // to call this method again.
    KillMoveTween();
    if (container) container->SetActive(false);
    SetAllRailsAndCheckpointsVisible(false);
    MarkTutorialAsCompleted();
    if (saveOnAnimationComplete) SaveDatabase();
}

// Ends a flight without marking the row completed. It also runs for steps that are not flying; the
// release then does nothing, but the rails are still hidden unless another step holds the lock.
void TutorialCondition_World::Hide() {
    ReleaseRailTutorialLock();
    KillMoveTween();
    SetAllRailsAndCheckpointsVisible(false);
    if (fbHide) fbHide->PlayAnimation();
}

void TutorialCondition_World::Idle() {
    if (fbIdle) fbIdle->PlayAnimation();
}

void TutorialCondition_World::OnDestroy() {
    // Same order as on completion: release, then hide. A share left behind by a destroyed step
    // would hold the rails and the delayed UI steps.
    ReleaseRailTutorialLock();
    KillMoveTween();
    SetAllRailsAndCheckpointsVisible(false);
    TeardownCondition();
}

void TutorialCondition_World::KillMoveTween() {
    if (moveTween.IsActive()) moveTween.Kill(false);
    // The emptied handle makes IsFlying false and a second call harmless.
    moveTween = {};
}

engine::VirtualCamera* TutorialCondition_World::ResolveVirtualCamera(engine::Transform* root) {
    if (root == nullptr) return nullptr;
    // The scene value may be the camera itself or a parent of it; a camera on the root wins over
    // one below it.
    if (auto* own = root->GetComponent<engine::VirtualCamera>()) return own;
    return root->GetComponentInChildren<engine::VirtualCamera>(true);
}

bool TutorialCondition_World::IsPathUsable(const engine::CameraPath* path) {
    if (path == nullptr) return false;
    // A smooth path needs two waypoints to have any length, so a single one is rejected; other
    // paths need a range that is not empty.
    if (path->smooth()) return path->waypoints().size() > 1;
    return path->MaxPos() > path->MinPos();
}

// Environment.

void TutorialCondition_World::RefreshEnvironmentTransformsFromScene() {
    RunnerPathController* path = RunnerPathController::Instance();
    auto* generator = path != nullptr ? path->GetEnvironmentGenerator() : nullptr;
    engine::Transform* parent = generator != nullptr ? generator->Container() : nullptr;
    // Without a generator, container or children the list keeps its earlier entries, from the
    // scene or the last refresh.
    if (parent == nullptr || parent->childCount() == 0) return;
    environmentTransforms.clear();
    for (int i = 0; i < parent->childCount(); ++i) environmentTransforms.emplace_back(parent->GetChild(i));
}

void TutorialCondition_World::SetEnvironmentsScaleZero() {
    RefreshEnvironmentTransformsFromScene();
    for (const engine::Ref<engine::Transform>& segment : environmentTransforms) {
        if (!segment) continue;
        // A scale tween still running would overwrite the value set on the next line.
        tween::DOKill(segment.get());
        // Height stays at 0.2 while width and depth go to 0, so ScaleEnvironmentsToOne grows a
        // segment's height from 0.2 and the rest from nothing.
        segment->SetLocalScale({0.f, 0.2f, 0.f});
    }
}

void TutorialCondition_World::ScaleEnvironmentsToOne() {
    RefreshEnvironmentTransformsFromScene();
    for (const engine::Ref<engine::Transform>& segment : environmentTransforms) {
        if (!segment) continue;
        // Ends an earlier scaling, so that repeated calls do not leave two tweens on one segment.
        tween::DOKill(segment.get());
        tween::DOScale(segment.get(), glm::vec3(1.f), std::max(environmentScaleDuration, 0.01f))
            .SetEase(environmentScaleEase);
    }
}

}  // namespace Vexa::Game::UI::Tutorial
