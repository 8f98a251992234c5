/*
 * Keeps the process-wide application state and works out where saved data goes. Settings, flags
 * and events sit in one AppState that a reset hook replaces with defaults, while the folder
 * override lies beside it and stays. The pause and focus setters act only on a change and tell the
 * behaviours before raising the event. Quitting takes two steps: a request flag, then a separate
 * call that notifies and saves.
 */
#include "platform/engine/Application.h"

#include <pwd.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <system_error>

#include <fmt/format.h>

#include "platform/engine/App.h"
#include "platform/engine/PlayerPrefs.h"
#include "platform/engine/ProcessState.h"

namespace engine {

namespace {

struct AppState {
    bool playing = true;
    int targetFrameRate = -1;
    int sleepTimeout = SleepTimeout::SystemSetting;
    std::string version = "1.0.0";
    bool quitRequested = false;
    bool paused = false;
    bool focused = true;
    Event<bool> focusChanged;
    Event<bool> pauseChanged;
    Event<> quitting;
};

struct Globals {
    std::string dataPathOverride;  // survives resets: tests keep their own folder
    AppState state;
};

// The first call creates the state and registers the reset hook, and the static flag keeps later
// calls from adding it again.
Globals& G() {
    static Globals& globals = engine::ProcessState::Make<Globals>();
    static const bool installed = [] {
        App::AddResetHook([] { G().state = AppState{}; });
        return true;
    }();
    (void)installed;
    return globals;
}

// An unset or empty HOME falls back to the user's password entry, then to the current directory.
std::string HomeFolder() {
    if (const char* home = std::getenv("HOME"); home && *home) return home;
    if (const passwd* pw = getpwuid(getuid()); pw && pw->pw_dir) return pw->pw_dir;
    return ".";
}

}  // namespace

std::string Application::persistentDataPath() {
    if (!G().dataPathOverride.empty()) return G().dataPathOverride;
    // A relative value is ignored: "/srv/data" gives "/srv/data/vexa", while "data" falls through
    // to the home folder.
    if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg && xdg[0] == '/') return std::string(xdg) + "/vexa";
    return HomeFolder() + "/.local/share/vexa";
}

// Trailing slashes are cut, so "/tmp/x//" is stored as "/tmp/x"; the size check keeps a lone "/"
// whole.
void Application::SetPersistentDataPath(std::string path) {
    while (path.size() > 1 && path.back() == '/') path.pop_back();
    G().dataPathOverride = std::move(path);
}

bool Application::EnsureDataFolder(std::string* error) {
    namespace fs = std::filesystem;
    const fs::path folder = persistentDataPath();
    auto fail = [&](const std::string& message) {
        if (error) *error = message;
        return false;
    };
    std::error_code ec;
    fs::create_directories(folder, ec);
    if (ec) {
        return fail(fmt::format("cannot create the data folder {}: {}; choose another with --data-dir", folder.string(),
                                ec.message()));
    }
    if (!fs::is_directory(folder, ec)) {
        return fail(fmt::format("the data folder {} is not a folder; choose another with --data-dir", folder.string()));
    }
    // The process id in the name keeps two running programs from using the same probe file.
    const fs::path probe = folder / fmt::format(".write-probe-{}", getpid());
    {
        std::ofstream out(probe, std::ios::binary | std::ios::trunc);
        out << "probe";
        // Output is buffered, so the flush makes a write error show before the stream is tested. A
        // failed open is caught by the same test.
        out.flush();
        if (!out) {
            out.close();
            // The result of this clean-up is not checked, because the failed write is what gets
            // reported.
            fs::remove(probe, ec);
            return fail(
                fmt::format("cannot write in the data folder {}; check its permissions or choose another "
                            "with --data-dir",
                            folder.string()));
        }
    }
    // The block above has closed the stream by now. A probe that is already gone does not count as
    // an error here.
    fs::remove(probe, ec);
    if (ec) {
        return fail(fmt::format("cannot remove files in the data folder {}: {}; check its permissions", folder.string(),
                                ec.message()));
    }
    // Success empties the message, so a caller reusing the string does not see an earlier failure.
    if (error) error->clear();
    return true;
}

bool Application::isPlaying() { return G().state.playing; }
void Application::SetIsPlaying(bool playing) { G().state.playing = playing; }

int Application::targetFrameRate() { return G().state.targetFrameRate; }
void Application::SetTargetFrameRate(int fps) { G().state.targetFrameRate = fps; }
int Application::sleepTimeout() { return G().state.sleepTimeout; }
void Application::SetSleepTimeout(int timeout) { G().state.sleepTimeout = timeout; }

std::string Application::platform() { return "Linux"; }
std::string Application::version() { return G().state.version; }
void Application::SetVersion(std::string version) { G().state.version = std::move(version); }

void Application::Quit() { G().state.quitRequested = true; }
bool Application::QuitRequested() { return G().state.quitRequested; }

void Application::NotifyQuitting() {
    G().state.quitting.Invoke();
    PlayerPrefs::Save();  // last, so values set while quitting are kept
}

void Application::SetPaused(bool paused) {
    // Repeating the current value notifies nobody. The flag is stored before the callbacks run, so
    // they read the new value from isPaused, and setting the same value again from inside one
    // returns here.
    if (G().state.paused == paused) return;
    G().state.paused = paused;
    App::SendApplicationPause(paused);
    G().state.pauseChanged.Invoke(paused);
}

void Application::SetFocused(bool focused) {
    // Focus starts as true, so a first SetFocused(true) does nothing and a first SetFocused(false)
    // notifies.
    if (G().state.focused == focused) return;
    G().state.focused = focused;
    App::SendApplicationFocus(focused);
    G().state.focusChanged.Invoke(focused);
}

bool Application::isPaused() { return G().state.paused; }
bool Application::isFocused() { return G().state.focused; }

Event<bool>& Application::focusChanged() { return G().state.focusChanged; }
Event<bool>& Application::pauseChanged() { return G().state.pauseChanged; }
Event<>& Application::quitting() { return G().state.quitting; }

}  // namespace engine
