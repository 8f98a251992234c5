// The running program as the game sees it: where its data lives, whether it is playing, frame
// rate and sleep settings, and the pause / focus / quit notifications.
#pragma once
#include <string>

#include "platform/engine/Event.h"

namespace engine {

struct SleepTimeout {
    static constexpr int NeverSleep = -1;
    static constexpr int SystemSetting = -2;
};

class Application {
public:
    // Data folder: the override (--data-dir) if set, else $XDG_DATA_HOME/vexa when that is an
    // absolute path, else ~/.local/share/vexa. Kept across harness resets.
    static std::string persistentDataPath();
    static void SetPersistentDataPath(std::string path);  // empty goes back to the default

    // Creates the data folder and checks it is writable with a probe file. On failure returns
    // false and, when error is given, a message naming the folder, the cause and the fix.
    static bool EnsureDataFolder(std::string* error = nullptr);

    static bool isPlaying();
    static void SetIsPlaying(bool playing);

    static int targetFrameRate();  // -1: the platform's default
    static void SetTargetFrameRate(int fps);
    static int sleepTimeout();  // seconds, or a SleepTimeout value
    static void SetSleepTimeout(int timeout);

    static std::string platform();
    static std::string version();
    static void SetVersion(std::string version);

    // Quit only asks; the program's loop reads QuitRequested() and ends the run with
    // NotifyQuitting(), which raises quitting and then saves PlayerPrefs. The behaviours'
    // OnApplicationQuit is App::SendApplicationQuit(), called just before.
    static void Quit();
    static bool QuitRequested();
    static void NotifyQuitting();

    // The program (or the harness) reports pause and focus changes here. On a change the active
    // behaviours get OnApplicationPause / OnApplicationFocus, then the event fires.
    static void SetPaused(bool paused);
    static void SetFocused(bool focused);
    static bool isPaused();
    static bool isFocused();

    static Event<bool>& focusChanged();
    static Event<bool>& pauseChanged();
    static Event<>& quitting();
};

}  // namespace engine
