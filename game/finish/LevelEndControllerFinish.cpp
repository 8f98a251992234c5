// The level end's finish sequence (emptied platforms fall, the rest close up, the win is
// reported) and the animated moves of the rebuild after a prestige.
#include <algorithm>
#include <cmath>
#include <fmt/format.h>
#include <limits>

#include "data/core/DB_PlayerProgress.h"
#include "data/core/ProgressCalculators.h"
#include "data/weapons/EraTracks.h"
#include "data/world/DB_Era.h"
#include "data/world/DB_LevelEndColumn.h"
#include "game/finish/LevelEndController.h"
#include "game/finish/LevelEndPlatformController.h"
#include "game/level/LevelManager.h"
#include "game/level/PortalController.h"
#include "game/runner/PlayerCameraController.h"
#include "game/runner/PlayerController.h"
#include "platform/engine/SceneManager.h"
#include "platform/engine/Debug.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Instantiate.h"
#include "platform/engine/Time.h"
#include "platform/engine/Transform.h"
#include "platform/tasks/Tasks.h"
#include "platform/tween/TransformTweens.h"
#include "platform/tween/Tween.h"
#include "game/boot/PlayerDataSo.h"
#include "game/boot/ScreenHooks.h"
// Last: it declares Vexa::Game::UI, which the headers above would then find for "UI".

namespace Vexa::Game::Components::LevelEnd {

namespace {

// The tolerance grows with the values, about 0.000017 around Z 17. The tiny second term makes two
// zeros compare equal, which a purely relative test with a strict less-than would reject.
bool Approximately(float a, float b) {
    return std::fabs(a - b) <
           std::max(1e-6f * std::max(std::fabs(a), std::fabs(b)), 8.f * std::numeric_limits<float>::denorm_min());
}

// Truncates, so anything under a millisecond becomes 0.
int Milliseconds(float seconds) { return static_cast<int>(seconds * 1000.f); }

tasks::Task<> Wait(float seconds, tasks::CancellationToken token = {}) {
    // Zero or negative time returns at once, which lets callers pass a remaining time that has
    // already run out.
    if (seconds > 0.f)
        co_await tasks::Delay(Milliseconds(seconds), tasks::DelayType::DeltaTime, tasks::ePlayerLoopTiming::Update,
                              token);
}

// Wraps a tween as a task so that several can be collected and awaited together.
tasks::Task<> Await(tween::Tween t, tasks::CancellationToken token = {}) { co_await tween::AwaitCompletion(t, token); }

LevelEndPlatformController* PlatformOf(engine::GameObject* object) {
    return object ? object->GetComponent<LevelEndPlatformController>() : nullptr;
}

}  // namespace

void LevelEndController::DeactivatePortalPlayerInteractionDetector() {
    // Does nothing when there is no live portal or it has no controller.
    if (engine::GameObject* portal = spawnedPortal.get())
        if (auto* controller = portal->GetComponent<Portal::PortalController>())
            controller->DeactivatePlayerInteractionDetector();
}

// Decides whether this finish may show the next era popup: the player must have got far enough
// along the row, a next era must exist and the popup must not have been shown before.
void LevelEndController::RegisterNextEraPreviewEligibilityFromObstacleFinish(LevelEndPlatformController* platform) {
    // Cleared first, so every early return below leaves the finish not eligible, even if an
    // earlier call had set it.
    eligibleNextEraPreviewThisFinish = false;
    if (!platform || !engine::IsLive(platform)) return;
    DB_PlayerProgress* progress = DB_PlayerProgress::E_Default();
    DB_Era* era = platform->GetEra();
    if (!progress || !era) return;
    const int n = static_cast<int>(era->LevelEndColumn().size());
    // Passes from the middle of the row on. With 5 rows the limit is 6 / 2 = 3, so index 2 is the
    // first to pass; with 4 rows it is 5 / 2 = 2, so index 1 passes; a single row passes at index
    // 0.
    if (n < 1 || platform->GetPlatformIndex() + 1 < (n + 1) / 2) return;
    if (!Player::Progress::EraFromValue(progress->NextEra()) || progress->IsShowedNextEraPopUp()) return;
    eligibleNextEraPreviewThisFinish = true;
}

void LevelEndController::OnPlayerFinishAnimationComplete() {
    // The guard is set before any other work, so a second animation event cannot start a second
    // sequence.
    if (hasStartedFinishSequence) return;
    hasStartedFinishSequence = true;
    // With no platforms there is nothing to fall or close up, so the win is reported without the
    // camera change or the delay.
    if (platformControllers.empty()) {
        FinishLevelDirectly();
        return;
    }
    if (auto* player = engine::SceneManager::FindFirstObjectByType<Player::PlayerController>())
        if (Player::PlayerCameraController* camera = player->CameraController())
            camera->ChangeCamera(Player::PlayerCameraController::eCameraType::LevelEndProgress);
    // Nobody awaits the task; it checks for itself whether the controller is still there.
    TriggerFallDownAnimationsWithDelay().Forget();
}

tasks::Task<> LevelEndController::TriggerFallDownAnimationsWithDelay() {
    // The controller may be destroyed while the task is suspended, so members are touched again
    // only after this reference has been tested.
    engine::Ref<LevelEndController> self(this);
    co_await Wait(1.f);
    if (!self) co_return;
    CheckAndTriggerFallDownAnimations();
    // The count is still 0 only if no platform has begun to fall, now or earlier in the level.
    // Otherwise the win comes through OnFallDownAnimationComplete, and finishing here would cut
    // the sequence short.
    if (expectedFallDownAnimations == 0) FinishLevelDirectly();
}

// Reached both from the finish delay and whenever a column is removed, so a platform can fall
// before the finish animation has ended.
void LevelEndController::CheckAndTriggerFallDownAnimations() {
    if (hasStartedPlatformRepositioning || platformControllers.empty()) return;
    std::vector<LevelEndPlatformController*> falling;
    for (const auto& platform : platformControllers)
        if (LevelEndPlatformController* live = platform.get())
            if (live->AreAllColumnsDestroyed() && !live->HasFallDownAnimationPlayed()) falling.push_back(live);
    if (falling.empty()) return;
    // Counts and start time are set before the first animation starts, so a platform that reports
    // back at once is measured against the whole batch. With 3 falling, the third report starts
    // the closing up.
    expectedFallDownAnimations = static_cast<int>(falling.size());
    completedFallDownAnimations = 0;
    phase1StartTime = engine::Time::time();
    for (LevelEndPlatformController* platform : falling) platform->PlayFallDownAnimation();
}

void LevelEndController::OnFallDownAnimationComplete() {
    // Reports that arrive after the closing up has begun must not start it again.
    if (hasStartedPlatformRepositioning) return;
    if (++completedFallDownAnimations >= expectedFallDownAnimations) DOPlayFinishAnimationSequence().Forget();
}

tasks::Task<> LevelEndController::DOPlayFinishAnimationSequence() {
    if (hasStartedPlatformRepositioning) co_return;
    // Set before the first suspension, so a second call made while this one waits returns at the
    // check above.
    hasStartedPlatformRepositioning = true;
    // The task is started without an awaiter, so a cancellation is ended here; the rest of the
    // sequence is then skipped.
    try {
        co_await DOPlayFinishAnimationSequenceInternal();
    } catch (const tasks::OperationCanceled&) {}
}

tasks::Task<> LevelEndController::DOPlayFinishAnimationSequenceInternal() {
    engine::Ref<LevelEndController> self(this);
    if (expectedFallDownAnimations >= 1) {
        // Phase one lasts at least its full duration. If the falls took 1.5 of 2 seconds, 0.5
        // remain to wait; if they took 2.3, the result is negative and Wait returns at once.
        const float remaining = phase1Duration - (engine::Time::time() - phase1StartTime);
        co_await Wait(remaining);
        if (!self) co_return;
    }
    // The win is reported only after the row has closed up, so the level does not finish under
    // moving platforms.
    co_await DOPhase2_MovePlatformsToNewPositions();
    if (!self) co_return;
    FinishLevelDirectly();
}

// Splits the controllers into fallen and standing ones, then moves the standing platforms and the
// portal together so that the row has no gaps.
tasks::Task<> LevelEndController::DOPhase2_MovePlatformsToNewPositions() {
    int fallen = 0;
    std::vector<engine::GameObject*> active;
    std::map<engine::GameObject*, int> rowOf;
    for (const auto& platform : platformControllers) {
        LevelEndPlatformController* live = platform.get();
        if (!live) continue;
        // A fallen platform may still be a live object, so the played flag, not liveness, keeps it
        // out of the new row.
        if (live->HasFallDownAnimationPlayed()) {
            ++fallen;
            continue;
        }
        // The moves work on objects from spawnedPlatforms, so each controller is matched to the
        // entry that carries it; a controller without a live entry there is left out.
        for (const auto& object : spawnedPlatforms) {
            engine::GameObject* o = object.get();
            if (o && PlatformOf(o) == live) {
                active.push_back(o);
                rowOf[o] = live->GetPlatformIndex();
                break;
            }
        }
    }
    if (fallen > 0)
        engine::Debug::Log(fmt::format("Fallen platforms count: {}, Active platforms: {}", fallen, active.size()));
    // With no platform standing, the portal jumps to slot 0 and no animation is awaited.
    if (active.empty()) {
        MovePortalToNewPosition(0);
        co_return;
    }
    const float d = phase2Duration * 0.5f;
    const int count = static_cast<int>(active.size());
    std::vector<tasks::Task<>> all;
    // The vector and map are taken by value, so each task keeps its own copy while suspended and
    // can sort it freely.
    all.push_back(MovePlatformsToNewPositionsAnimated(active, rowOf, d, platformMoveEase));
    all.push_back(DOPlatformScalePulseAnimation(active));
    all.push_back(MovePortalToNewPositionAnimated(count, d, portalMoveEase));
    // The three animations run side by side, and this returns when the longest has ended.
    co_await tasks::WhenAll(std::move(all));
}

// Packs the standing platforms into slots from 0 in row order. If rows 1, 3 and 4 survive, they
// move to slots 0, 1 and 2, at Z 2, 7 and 12 with the default spacing.
tasks::Task<> LevelEndController::MovePlatformsToNewPositionsAnimated(std::vector<engine::GameObject*> platforms,
                                                                      std::map<engine::GameObject*, int> rowOf,
                                                                      float moveDuration, tween::Ease ease) {
    if (platforms.empty()) co_return;
    // Sorted by original row, so platforms keep their order and do not pass through each other.
    std::stable_sort(platforms.begin(), platforms.end(), [&](engine::GameObject* a, engine::GameObject* b) {
        auto ia = rowOf.find(a), ib = rowOf.find(b);
        if (ia == rowOf.end() || ib == rowOf.end()) return false;
        return ia->second < ib->second;
    });
    std::vector<tasks::Task<>> moves;
    int slot = 0;
    for (std::size_t i = 0; i < platforms.size(); ++i) {
        engine::GameObject* platform = platforms[i];
        // Dead platforms are skipped before they are used and take no slot, so the rest still
        // close up without a gap.
        if (!engine::IsLive(platform) || !rowOf.count(platform)) continue;
        const float targetZ = SlotZ(slot++);
        const glm::vec3 local = platform->transform()->localPosition();
        // A platform already in place has still taken its slot above; it just gets no move and no
        // pulse after it.
        if (Approximately(targetZ, local.z)) continue;
        moves.push_back(AnimatePlatformMoveToPositionWithScaleAfterMove(
            engine::Ref<engine::GameObject>(platform), glm::vec3(local.x, local.y, targetZ), moveDuration,
            platformScaleDelay * static_cast<float>(i), ease));
    }
    if (!moves.empty()) co_await tasks::WhenAll(std::move(moves));
}

tasks::Task<> LevelEndController::AnimatePlatformMoveToPositionWithScaleAfterMove(
    engine::Ref<engine::GameObject> platform, glm::vec3 targetPos, float duration, float delay, tween::Ease ease) {
    // The reference is tested again after every wait, because the platform can be destroyed during
    // the delay or the move.
    if (!platform) co_return;
    co_await Wait(delay);
    if (!platform) co_return;
    co_await Await(
        tween::DOLocalMove(platform->transform(), targetPos, duration).SetEase(ease).SetLink(platform.get()));
    if (!platform) co_return;
    // The pulse is not awaited, so the move counts as done on arrival and the finish does not wait
    // for the pulse.
    DOPlatformScalePulseAfterMove(platform, 0.f).Forget();
}

// Runs in two passes: all platforms grow at the same time, and once the last has grown they shrink
// one after another from the front of the row.
tasks::Task<> LevelEndController::DOPlatformScalePulseAnimation(std::vector<engine::GameObject*> platforms) {
    if (platforms.empty()) co_return;
    std::stable_sort(platforms.begin(), platforms.end(), [](engine::GameObject* a, engine::GameObject* b) {
        LevelEndPlatformController* pa = PlatformOf(a);
        LevelEndPlatformController* pb = PlatformOf(b);
        // A platform without a controller compares as equal to the others, so the stable sort has
        // no row index to go by for it.
        if (!pa || !pb) return false;
        return pa->GetPlatformIndex() < pb->GetPlatformIndex();
    });
    std::vector<tasks::Task<>> grow;
    for (engine::GameObject* platform : platforms) {
        if (!engine::IsLive(platform)) continue;
        // Growth starts from exactly 1, whatever scale an earlier animation left.
        platform->transform()->SetLocalScale(glm::vec3(1.f));
        grow.push_back(Await(tween::DOScale(platform->transform(), platformScaleFactor, platformScaleUpDurationPhase2)
                                 .SetEase(platformScaleUpEase)
                                 .SetLink(platform)));
    }
    if (!grow.empty()) co_await tasks::WhenAll(std::move(grow));
    std::vector<tasks::Task<>> shrink;
    int k = 0;
    // Liveness is tested again because platforms may have gone while the growth was awaited.
    for (engine::GameObject* platform : platforms) {
        if (!engine::IsLive(platform)) continue;
        shrink.push_back(DOPlatformScaleDown(engine::Ref<engine::GameObject>(platform),
                                             platformScaleDelay * static_cast<float>(k++)));
    }
    if (!shrink.empty()) co_await tasks::WhenAll(std::move(shrink));
}

// Ends the first pulse by returning the platform to scale 1 after its share of the stagger.
tasks::Task<> LevelEndController::DOPlatformScaleDown(engine::Ref<engine::GameObject> platform, float delay) {
    if (!platform) co_return;
    co_await Wait(delay);
    if (!platform) co_return;
    co_await Await(tween::DOScale(platform->transform(), 1.f, platformScaleDownDuration)
                       .SetEase(platformScaleDownEase)
                       .SetLink(platform.get()));
}

// Small bounce on arrival: up to the AfterMove factor, then back to 1. The two tweens run in
// sequence, so the platform is tested again between them.
tasks::Task<> LevelEndController::DOPlatformScalePulseAfterMove(engine::Ref<engine::GameObject> platform, float delay) {
    if (!platform) co_return;
    co_await Wait(delay);
    if (!platform) co_return;
    // Resetting to 1 gives the bounce the same start even if the row's own pulse has not finished
    // shrinking this platform.
    platform->transform()->SetLocalScale(glm::vec3(1.f));
    co_await Await(tween::DOScale(platform->transform(), platformScaleFactorAfterMove, platformScaleUpDurationAfterMove)
                       .SetEase(platformScaleUpEaseAfterMove)
                       .SetLink(platform.get()));
    if (!platform) co_return;
    co_await Await(tween::DOScale(platform->transform(), 1.f, platformScaleDownDurationAfterMove)
                       .SetEase(platformScaleDownEaseAfterMove)
                       .SetLink(platform.get()));
}

// Sets the position outright, including X and Y, which become 0; the animated version keeps both.
void LevelEndController::MovePortalToNewPosition(int activePlatformCount) {
    if (engine::Transform* container = portalContainer.get())
        container->SetLocalPosition(glm::vec3(0.f, 0.f, SlotZ(activePlatformCount)));
}

tasks::Task<> LevelEndController::MovePortalToNewPositionAnimated(int activePlatformCount, float moveDuration,
                                                                  tween::Ease ease) {
    engine::Transform* container = portalContainer.get();
    if (!container) co_return;
    // The portal goes directly behind the last standing platform: 3 platforms put it in slot 3, at
    // Z 17 with the default spacing.
    const float targetZ = SlotZ(activePlatformCount);
    const glm::vec3 local = container->localPosition();
    if (Approximately(targetZ, local.z)) co_return;
    // The raw container pointer is last used before this task suspends, so no checked reference is
    // needed.
    co_await Await(tween::DOLocalMove(container, glm::vec3(local.x, local.y, targetZ), moveDuration)
                       .SetEase(ease)
                       .SetLink(container->gameObject()));
}

// Common end of every path through the finish. It reports the win at once, or hands it to the
// popup if this finish is eligible.
void LevelEndController::FinishLevelDirectly() {
    if (hasFinishedLevel) {
        engine::Debug::LogWarning("FinishLevelDirectly called multiple times! Ignoring duplicate call.");
        return;
    }
    if (eligibleNextEraPreviewThisFinish) {
        // Cleared before the attempt, so the popup is tried once per finish; if it cannot open,
        // control falls through to the direct report.
        eligibleNextEraPreviewThisFinish = false;
        if (TryBeginNextEraPreviewPopupThenFinish()) return;
    }
    ReportWin("FinishLevelDirectly called - Finishing level");
}

// Without the popup the win is reported at once and the shown flag stays unset, so a later
// finish can still show it.
bool LevelEndController::TryBeginNextEraPreviewPopupThenFinish() {
    const auto& ready = ScreenHooks::NextEraPopupReady();
    const auto& show = ScreenHooks::ShowNextEraPopup();
    // Both hooks are tested before ready is called, so an unset hook simply means no popup.
    const bool popupReady = ready && show && ready();
    DB_PlayerProgress* progress = DB_PlayerProgress::E_Default();
    if (!popupReady || progress == nullptr || Vexa::Data::EraTracks::CurrentEra() == nullptr) return false;
    // The shown flag is set and saved before the popup opens, so closing the game while it is up
    // does not bring it back later.
    progress->SetIsShowedNextEraPopUp(true);
    progress->SetIsShowedGameSpeedButton(true);
    Vexa::Core::Data::PlayerDataSo::SaveToFile();
    // The win follows the popup's hide.
    const engine::Ref<LevelEndController> self(this);
    // The popup may outlive this controller, so the callback holds a checked reference instead of
    // this.
    show([self] {
        LevelEndController* end = self.get();
        // hasFinishedLevel stays false while the popup is up, so another FinishLevelDirectly call
        // can report the win first; this test then keeps the popup's hide from reporting it twice.
        if (end == nullptr || end->hasFinishedLevel) return;
        end->ReportWin("FinishLevelDirectly called - Finishing level (after NextEra preview popup)");
    });
    return true;
}

void LevelEndController::ReportWin(const char* logLine) {
    // Set before FinishLevel runs, so a call that comes back into the finish from there meets the
    // guard.
    hasFinishedLevel = true;
    engine::Debug::Log(logLine);
    if (auto* level = RunnerLevel::LevelManager::Instance())
        level->FinishLevel(RunnerLevel::LevelManager::eFinishState::Win);
}

// ---- Rebuild after a prestige ----

tasks::Task<> LevelEndController::AnimatePlatformMove(engine::GameObject* platform, glm::vec3 targetPos, float duration,
                                                      float delay, tween::Ease ease, tasks::CancellationToken token) {
    engine::Ref<engine::GameObject> ref(platform);
    if (!ref) co_return;
    // The token is passed to the delay only; the tween that follows is tied to the platform
    // through SetLink instead.
    co_await Wait(delay, token);
    if (!ref) co_return;
    co_await Await(tween::DOLocalMove(ref->transform(), targetPos, duration).SetEase(ease).SetLink(ref.get()));
}

tasks::Task<> LevelEndController::AnimatePlatformMoveWithScale(engine::GameObject* platform, glm::vec3 targetPos,
                                                               float duration, float delay, tween::Ease moveEase,
                                                               float scaleStart, float scaleEnd, tween::Ease scaleEase,
                                                               tasks::CancellationToken token) {
    engine::Ref<engine::GameObject> ref(platform);
    if (!ref) co_return;
    co_await Wait(delay, token);
    if (!ref) co_return;
    engine::Transform* t = ref->transform();
    // The start scale is applied after the delay, so a platform waiting its turn keeps its current
    // size until it moves.
    t->SetLocalScale(glm::vec3(scaleStart));
    std::vector<tasks::Task<>> both;
    both.push_back(Await(tween::DOLocalMove(t, targetPos, duration).SetEase(moveEase).SetLink(ref.get())));
    both.push_back(Await(tween::DOScale(t, scaleEnd, duration).SetEase(scaleEase).SetLink(ref.get())));
    // Move and scale share one duration, so they end together.
    co_await tasks::WhenAll(std::move(both));
}

// Shared body of both MovePlatformsToOriginalPositions variants. The target is the slot of the row
// index, not the next free slot: row 3 goes to Z 17 even if the finish had closed it up to slot 1
// at Z 7.
tasks::Task<> LevelEndController::MoveAllToRowSlots(float moveDuration, float moveDelay, tween::Ease ease,
                                                    std::optional<RiseScale> scale, tasks::CancellationToken token) {
    if (platformControllers.empty()) co_return;
    std::vector<LevelEndPlatformController*> sorted;
    for (const auto& platform : platformControllers)
        if (LevelEndPlatformController* live = platform.get()) sorted.push_back(live);
    // Rebuilt platforms are appended to the list, so it has to be sorted for the stagger to run
    // from the front of the row.
    std::stable_sort(sorted.begin(), sorted.end(), [](LevelEndPlatformController* a, LevelEndPlatformController* b) {
        return a->GetPlatformIndex() < b->GetPlatformIndex();
    });
    std::vector<tasks::Task<>> moves;
    int k = 0;
    for (LevelEndPlatformController* platform : sorted) {
        const float targetZ = SlotZ(platform->GetPlatformIndex());
        engine::GameObject* object = platform->gameObject();
        const glm::vec3 local = object->transform()->localPosition();
        // Platforms already in place are skipped without raising k, so they add no pause between
        // those that do move.
        if (Approximately(targetZ, local.z)) continue;
        const glm::vec3 target(local.x, local.y, targetZ);
        const float delay = moveDelay * static_cast<float>(k++);
        if (scale)
            moves.push_back(AnimatePlatformMoveWithScale(object, target, moveDuration, delay, ease, scale->start,
                                                         scale->end, scale->ease, token));
        else moves.push_back(AnimatePlatformMove(object, target, moveDuration, delay, ease, token));
    }
    if (!moves.empty()) co_await tasks::WhenAll(std::move(moves));
}

tasks::Task<> LevelEndController::MovePlatformsToOriginalPositions(float moveDuration, float moveDelay,
                                                                   tween::Ease ease, tasks::CancellationToken token) {
    co_await MoveAllToRowSlots(moveDuration, moveDelay, ease, std::nullopt, token);
}

tasks::Task<> LevelEndController::MovePlatformsToOriginalPositionsWithScale(float moveDuration, float moveDelay,
                                                                            tween::Ease moveEase, float scaleStart,
                                                                            float scaleEnd, tween::Ease scaleEase,
                                                                            tasks::CancellationToken token) {
    co_await MoveAllToRowSlots(moveDuration, moveDelay, moveEase, RiseScale{scaleStart, scaleEnd, scaleEase}, token);
}

// Raises the platform at scale 1; SpawnPlatformRising does the work for both variants.
tasks::Task<> LevelEndController::SpawnPlatformAtIndexAnimated(int platformIndex, float riseHeight, float riseDuration,
                                                               float delay, tween::Ease ease,
                                                               tasks::CancellationToken token,
                                                               PlatformCreated onPlatformCreated) {
    co_await SpawnPlatformRising(platformIndex, riseHeight, riseDuration, delay, ease, std::nullopt, token,
                                 std::move(onPlatformCreated));
}

tasks::Task<> LevelEndController::SpawnPlatformAtIndexAnimatedWithScale(
    int platformIndex, float riseHeight, float riseDuration, float delay, tween::Ease riseEase, float scaleStart,
    float scaleEnd, tween::Ease scaleEase, tasks::CancellationToken token, PlatformCreated onPlatformCreated) {
    co_await SpawnPlatformRising(platformIndex, riseHeight, riseDuration, delay, riseEase,
                                 RiseScale{scaleStart, scaleEnd, scaleEase}, token, std::move(onPlatformCreated));
}

// Creates one platform below its row slot, registers it, waits, then lifts it into place. With
// riseHeight 3 and index 2 it goes from (0, -3, 12) to (0, 0, 12) with the default spacing.
tasks::Task<> LevelEndController::SpawnPlatformRising(int i, float riseHeight, float riseDuration, float delay,
                                                      tween::Ease ease, std::optional<RiseScale> scale,
                                                      tasks::CancellationToken token,
                                                      PlatformCreated onPlatformCreated) {
    // Rebuilds the name of the public method that was called, so the log lines tell the two
    // variants apart.
    const std::string op = scale ? "SpawnPlatformAtIndexAnimatedWithScale" : "SpawnPlatformAtIndexAnimated";
    const std::string tag = "[LevelEndController] " + op + ": ";
    engine::Debug::Log(fmt::format("{}Starting for index {}", tag, i));
    DB_Era* era = Vexa::Data::EraTracks::CurrentEra();
    // Era, prefab and parent are all checked before instantiating, so a failure returns without
    // leaving an object in the scene.
    if (!era) {
        engine::Debug::LogError(tag + "CurrentEra is null!");
        co_return;
    }
    if (!engine::Prefabs::IsRegistered(PlatformPrefabPath)) {
        engine::Debug::LogError(tag + "Failed to load prefab from path '" + PlatformPrefabPath + "'");
        co_return;
    }
    engine::Transform* parent = platformParent.get();
    if (!parent) {
        engine::Debug::LogError(tag + "platformParent is null!");
        co_return;
    }
    const float targetZ = SlotZ(i);
    engine::Debug::Log(
        fmt::format("{}Instantiating platform at index {}, startY={}, targetZ={}", tag, i, -riseHeight, targetZ));
    engine::GameObject* object = engine::Instantiate(PlatformPrefabPath, parent);
    if (!object) {
        engine::Debug::LogError(tag + "Instantiate returned null!");
        co_return;
    }
    engine::Transform* t = object->transform();
    t->SetLocalPosition(glm::vec3(0.f, -riseHeight, targetZ));
    t->SetLocalRotation(glm::quat(1.f, 0.f, 0.f, 0.f));
    // The start scale is set at creation, so the platform already has it while it waits out the
    // delay.
    t->SetLocalScale(glm::vec3(scale ? scale->start : 1.f));
    // Registered before the first wait, so ClearPlatforms can find and destroy the platform even
    // if the level is rebuilt during the delay.
    spawnedPlatforms.emplace_back(object);
    if (auto* controller = object->GetComponent<LevelEndPlatformController>()) {
        engine::Debug::Log(fmt::format("{}Initializing platform controller for index {}", tag, i));
        // Initialised without a saved record, unlike the platforms made in Init, since this row is
        // being built anew.
        controller->InitForRebuild(i, era, i);
        platformControllers.emplace_back(controller);
        engine::Debug::Log(
            fmt::format("{}Platform {} has {} columns after init", tag, i, controller->GetSpawnedColumns().size()));
        // Runs before the delay, while the platform is still at its starting height; the callback
        // may be empty.
        if (onPlatformCreated) onPlatformCreated(controller);
    } else {
        // The platform still rises without a controller, but it is not in platformControllers, so
        // later moves by row skip it.
        engine::Debug::LogError(tag + "Platform prefab doesn't have LevelEndPlatformController component!");
    }
    engine::Ref<engine::GameObject> ref(object);
    co_await Wait(delay, token);
    // The platform may have been destroyed during the delay; in that case neither the rise nor its
    // completion is logged.
    if (!ref) co_return;
    engine::Debug::Log(
        tag + (scale ? "Starting rise and scale animation for platform " : "Starting rise animation for platform ") +
        std::to_string(i));
    std::vector<tasks::Task<>> rise;
    rise.push_back(Await(tween::DOLocalMove(ref->transform(), glm::vec3(0.f, 0.f, targetZ), riseDuration)
                             .SetEase(ease)
                             .SetLink(ref.get())));
    // The scale tween is added only for the scaled variant and lasts as long as the rise, so both
    // finish together.
    if (scale)
        rise.push_back(
            Await(tween::DOScale(ref->transform(), scale->end, riseDuration).SetEase(scale->ease).SetLink(ref.get())));
    co_await tasks::WhenAll(std::move(rise));
    engine::Debug::Log(
        tag + (scale ? "Rise and scale animation complete for platform " : "Rise animation complete for platform ") +
        std::to_string(i));
}

// Brings the portal back behind the full row after the finish had pulled it forward. The token
// parameter has no name and takes no part, so the move runs without it.
tasks::Task<> LevelEndController::MovePortalToOriginalPositionAnimated(float moveDuration, tween::Ease ease,
                                                                       tasks::CancellationToken) {
    engine::Transform* container = portalContainer.get();
    DB_Era* era = Vexa::Data::EraTracks::CurrentEra();
    if (!container || !era) co_return;
    const float targetZ = SlotZ(static_cast<int>(era->LevelEndColumn().size()));
    const glm::vec3 local = container->localPosition();
    // Already in place within tolerance, so there is neither a log line nor a tween.
    if (Approximately(targetZ, local.z)) co_return;
    engine::Debug::Log(
        fmt::format("[LevelEndController] MovePortalToOriginalPositionAnimated: Moving portal from Z={} to Z={}",
                    local.z, targetZ));
    co_await Await(tween::DOLocalMove(container, glm::vec3(local.x, local.y, targetZ), moveDuration)
                       .SetEase(ease)
                       .SetLink(container->gameObject()));
}

}  // namespace Vexa::Game::Components::LevelEnd
