// A companion's appear, idle and disappear animations: the appear animation then the idle one,
// and the disappear animation then what was asked to follow it.
#pragma once
#include <functional>

#include "platform/engine/Event.h"

namespace Qd::Zelvo::Runtime {
class ZelvoPlayer;
}

namespace Vexa::Game::Components::Companion {

class FeedbackSequence {
public:
    // Plays the spawn animation, then idle when it completes; idle at once without the spawn
    // animation or its events. A spawn still waiting is replaced.
    void PlaySpawnThenIdle(Qd::Zelvo::Runtime::ZelvoPlayer* spawn, std::function<void()> idle);
    // Plays the destroy animation, then onComplete; onComplete at once without the animation or
    // its events.
    void PlayDestroyThen(Qd::Zelvo::Runtime::ZelvoPlayer* destroy, std::function<void()> onComplete);
    // The idle that a spawn would start is dropped.
    void ForgetSpawn() { spawnComplete.Reset(); }
    // Both waits go, with what the destroy was to run.
    void ForgetAll();

private:
    void CompleteDestroy();

    std::function<void()> pendingAfterDestroy;
    engine::ScopedSubscription spawnComplete, destroyComplete;
};

}  // namespace Vexa::Game::Components::Companion
