/*
 * Links each animation's completion event to the step that follows it, with one subscription for
 * the spawn and one for the destroy. A handler ends its own subscription before it runs that step,
 * so the step can start a new sequence on the same object.
 */
#include "game/meta/companion/CompanionFeedbacks.h"

#include <utility>

#include "animation/ZelvoPlayer.h"
#include "animation/ZelvoPlayerEvents.h"

namespace Vexa::Game::Components::Companion {

void FeedbackSequence::PlaySpawnThenIdle(Qd::Zelvo::Runtime::ZelvoPlayer* spawn, std::function<void()> idle) {
    if (spawn && spawn->GetZelvoPlayerEvents()) {
        ForgetSpawn();
        spawnComplete = spawn->GetZelvoPlayerEvents()->AddOnCompletePlayingScoped([this, idle = std::move(idle)] {
            std::function<void()> then = idle;  // the handler goes with its subscription
            ForgetSpawn();
            if (then) then();
        });
        spawn->PlayAnimation();
        return;
    }
    if (idle) idle();
}

void FeedbackSequence::PlayDestroyThen(Qd::Zelvo::Runtime::ZelvoPlayer* destroy, std::function<void()> onComplete) {
    pendingAfterDestroy = std::move(onComplete);
    if (destroy && destroy->GetZelvoPlayerEvents()) {
        // Subscribed before PlayAnimation, so a completion raised during that call is still heard.
        destroyComplete = destroy->GetZelvoPlayerEvents()->AddOnCompletePlayingScoped([this] { CompleteDestroy(); });
        destroy->PlayAnimation();
        return;
    }
    CompleteDestroy();
}

void FeedbackSequence::ForgetAll() {
    spawnComplete.Reset();
    destroyComplete.Reset();
    pendingAfterDestroy = nullptr;
}

void FeedbackSequence::CompleteDestroy() {
    destroyComplete.Reset();
    // Taken out and cleared before the call: a follow-up that itself calls PlayDestroyThen would
    // otherwise have its new callback wiped.
    std::function<void()> then = std::move(pendingAfterDestroy);
    pendingAfterDestroy = nullptr;
    if (then) then();
}

}  // namespace Vexa::Game::Components::Companion
