// Bridges between frame routines and awaitable tasks, in both directions.
#pragma once
#include <functional>

#include "platform/engine/Routine.h"
#include "platform/tasks/Task.h"

namespace engine {
class Behaviour;
}

namespace Qd {

class Qd_CoroutineExtensions {
public:
    // Runs routine on runner; the task completes with true when the routine ends, and is
    // cancelled if the routine is stopped or dies with its runner before its end.
    static tasks::Task<bool> MakeAsync(engine::Routine routine, engine::Behaviour* runner);
    static tasks::Task<bool> MakeAsync(engine::Routine routine, engine::Behaviour* runner, engine::Coroutine& started);
    static tasks::Task<bool> RunCoroutineAsTask(engine::Behaviour* runner, engine::Routine routine);

    // A routine that starts the task and waits frame by frame for it; a failure is logged.
    static engine::Routine RunAsync(std::function<tasks::Task<>()> factory);

    // Completes once the scaled game time has moved on by seconds (at once for 0 or less).
    static tasks::Task<> WaitForSecondsAsync(float seconds);

    static void FireAndForget(engine::Behaviour* runner, std::function<tasks::Task<>()> factory);
};

}  // namespace Qd
