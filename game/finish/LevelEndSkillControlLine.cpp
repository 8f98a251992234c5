/*
 * Turns a troop's touch on the line into a meteor shower cut of the level-end obstacles. The first
 * touch that finds a held skill claims a static flag shared by all lines, plays the platforms'
 * feedback at once and starts a delayed task that asks the level end controller for the health
 * reduction. Level start clears the flag, and disabling the line cancels a cut that is still
 * waiting.
 */
#include "game/finish/LevelEndSkillControlLine.h"

#include "core/EventManager.h"
#include "data/core/DB_EventBus.h"
#include "data/skills/DB_SkillsActive.h"
#include "game/combat/InteractionDetector.h"
#include "game/finish/LevelEndController.h"
#include "game/finish/SkillManager.h"
#include "platform/engine/App.h"
#include "platform/tasks/Tasks.h"

namespace Vexa::Game::Components::LevelEnd {

namespace {
void HookReset() {
    // The static initialiser runs once per process, so calling this from several entry points
    // still registers a single hook.
    static const bool hooked = [] {
        engine::App::AddResetHook(&LevelEndSkillControlLine::ResetStatics);
        return true;
    }();
    (void)hooked;
}
}  // namespace

void LevelEndSkillControlLine::OnEnable() {
    HookReset();
    if (Core::Managers::EventManager::HasInstance() && DB_EventBus::E_OnLevelStart()) {
        levelStartListening = Core::Managers::EventManager::Listen(
            DB_EventBus::E_OnLevelStart(), [this](const Core::EventPayload*) { HandleOnLevelStart(); });
    }
    if (Detectors::PlayerInteractionDetector* detector = playerInteractionDetector.get())
        interactionSubscription = detector->ActionOnInteraction.SubscribeScoped(
            [this](Weapons::WeaponInteraction* troop) { HandleOnPlayerInteraction(troop); });
}

void LevelEndSkillControlLine::OnDisable() {
    CancelPendingCut();
    levelStartListening.Reset();
    interactionSubscription.Reset();
}

void LevelEndSkillControlLine::CancelPendingCut() {
    // An empty source means no cut was started since the last cancel.
    if (!meteorShowerApplyDelayCts) return;
    meteorShowerApplyDelayCts->Cancel();
    meteorShowerApplyDelayCts.reset();
}

void LevelEndSkillControlLine::HandleOnLevelStart() { hasAppliedSkillThisLevel = false; }

void LevelEndSkillControlLine::HandleOnPlayerInteraction(Weapons::WeaponInteraction*) {
    HookReset();
    Managers::SkillManager* skills = Managers::SkillManager::Instance();
    if (hasAppliedSkillThisLevel || !skills) return;
    LevelEndController* levelEnd = LevelEndController::Instance();
    if (!levelEnd) return;
    DB_SkillsActive* skill = nullptr;
    // Without a usable skill the flag stays unset, so a later touch can try again.
    if (!skills->TryGetAcquiredMeteorShowerSkill(skill) || !skill || skill->Value() < 1) return;
    // Set before the wait starts, so troops that cross during the delay return early and cannot
    // start a second cut.
    hasAppliedSkillThisLevel = true;
    levelEnd->PlayMeteorShowerLevelEndFeedbackImmediate();
    CancelPendingCut();
    meteorShowerApplyDelayCts = std::make_unique<tasks::CancellationTokenSource>();
    DOApplyMeteorShowerHealthReductionAfterDelayAsync(skill->Value(), meteorShowerApplyDelayCts->Token()).Forget();
}

tasks::Task<> LevelEndSkillControlLine::DOApplyMeteorShowerHealthReductionAfterDelayAsync(
    int basePercent, tasks::CancellationToken token) {
    try {
        Managers::SkillManager* skills = Managers::SkillManager::Instance();
        // The delay is in seconds and is converted to milliseconds, so 0.5 waits 500. Zero, or no
        // skill manager, skips the wait.
        const float delay = skills ? skills->MeteorShowerLevelEndHealthReductionDelaySeconds : 0.f;
        if (delay > 0.f)
            co_await tasks::Delay(static_cast<int>(delay * 1000.f), tasks::DelayType::DeltaTime,
                                  tasks::ePlayerLoopTiming::Update, token);
    } catch (const tasks::OperationCanceled&) {
        // A cancelled cut leaves the skill free for another line in this level.
        hasAppliedSkillThisLevel = false;
        co_return;
    }
    // Looked up again because the level end may have gone away during the wait.
    if (LevelEndController* levelEnd = LevelEndController::Instance())
        levelEnd->ApplyObstacleHealthReductionFromSkill(basePercent, LevelEndController::MeteorShowerSkillStepPercent);
}

}  // namespace Vexa::Game::Components::LevelEnd
