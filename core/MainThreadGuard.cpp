/*
 * Numbers threads as they first ask and stores the number of the one that runs the start-up hook,
 * against which later callers are compared.
 */
#include "core/MainThreadGuard.h"

#include <atomic>

#include "platform/engine/App.h"

namespace Vexa::Core::Managers {
namespace {

std::atomic<int> s_mainThreadId{-1};
std::atomic<int> s_nextThreadId{0};

}  // namespace

// Stays outside the unnamed namespace: the header befriends this very name, and a type in there
// would be a different one without access to Capture.
struct MainThreadCaptureRegistration {
    MainThreadCaptureRegistration() {
        engine::App::AddStartupHook([] { MainThreadGuard::Capture(); });
        // A harness reset is a fresh program start: the next boot captures again.
        engine::App::AddResetHook([] { s_mainThreadId = -1; });
    }
};

namespace {
const MainThreadCaptureRegistration s_registration;
}

int MainThreadGuard::MainThreadId() { return s_mainThreadId.load(std::memory_order_relaxed); }

void MainThreadGuard::SetMainThreadId(int id) { s_mainThreadId.store(id, std::memory_order_relaxed); }

int MainThreadGuard::CurrentThreadId() {
    // Initialized once per thread; adding 1 starts the ids at 1, clear of the -1 that means not
    // captured.
    thread_local const int id = s_nextThreadId.fetch_add(1, std::memory_order_relaxed) + 1;
    return id;
}

bool MainThreadGuard::IsMainThread() {
    const int main = MainThreadId();
    return main == -1 || main == CurrentThreadId();
}

void MainThreadGuard::Capture() { SetMainThreadId(CurrentThreadId()); }

}  // namespace Vexa::Core::Managers
