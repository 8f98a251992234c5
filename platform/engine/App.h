// The frame loop. One Step(dt) runs the phases of a frame in the order written in FrameOrder.md;
// modules that are not part of the object model (tasks, tweens, physics, the clock) join the
// frame through hooks instead of being called by name.
#pragma once
#include <cstdint>
#include <functional>

namespace engine {

// Where a hook runs within a frame; see FrameOrder.md.
enum class ePhase {
    FrameBegin,    // start of the frame, after Time has advanced: the simulated clock
    FixedBegin,    // start of each fixed step: tasks waiting on the fixed update
    FixedPhysics,  // after FixedUpdate: the physics step, then trigger callbacks
    Update,        // before Update: tasks waiting on the update
    Routines,      // after Update: frame routines waiting for the next frame or for seconds
    Tweens,        // after the routines: tween updates
    LateUpdate,    // after LateUpdate: tasks waiting on the late update
    EndOfFrame,    // after LateUpdate's tasks: routines waiting for the end of frame, then
                   // anything else that must see the whole frame; this frame's destroys follow
};

using HookId = std::uint64_t;

class App {
public:
    // Runs one frame of dt seconds of unscaled time: fixed steps due, Start, Update, routines,
    // tweens, LateUpdate, end of frame, destroys.
    static void Step(float unscaledDt);

    // Hooks run in the order they were added within their phase.
    static HookId AddHook(ePhase phase, std::function<void()> hook);
    static void RemoveHook(HookId id);

    // Runs once, before the first scene loads (or at the next Step when added later).
    static void AddStartupHook(std::function<void()> hook);
    // Runs the start-up hooks not yet run in this boot; Step and the scene loads call it.
    static void RunPendingStartupHooks();

    // Deliver OnApplicationPause / OnApplicationFocus / OnApplicationQuit to every behaviour
    // that is enabled on an active object.
    static void SendApplicationPause(bool paused);
    static void SendApplicationFocus(bool focused);
    static void SendApplicationQuit();

    // Phase hooks and reset hooks are permanent: a module registers each once (a function-local
    // static is the usual way) and keeps it for the life of the process.
    // ResetAll is the test harness's call between tests: it runs every reset hook, in the order
    // added, then resets the loop's own state (time, frame count, pending start-up hooks): every
    // scene and object is released without hooks, and the start-up hooks run again at the next boot.
    static void AddResetHook(std::function<void()> reset);
    static void ResetAll();
};

}  // namespace engine
