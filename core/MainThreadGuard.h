// Remembers which thread is the engine's main thread, so that lookups that search the loaded
// scenes can refuse to do so from any other thread.
#pragma once

namespace Vexa::Core::Managers {

class MainThreadGuard {
public:
    // -1 until captured by the start-up hook; while it is -1 every thread counts as the main one.
    static int MainThreadId();
    static void SetMainThreadId(int id);

    // A small number per thread, given out in the order threads first ask.
    static int CurrentThreadId();
    // True on the main thread, and on every thread before the capture.
    static bool IsMainThread();

private:
    // Registered as a start-up hook that runs before the first scene loads, on the main thread.
    static void Capture();
    friend struct MainThreadCaptureRegistration;
};

}  // namespace Vexa::Core::Managers
