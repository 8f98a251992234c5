// One headless run of the game on a data folder: boots the start-up chain from "SceneBoot",
// steps frames, and reports what a player would see (steps reached, timing line, balances).
#pragma once
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "platform/engine/DateTime.h"
#include "platform/engine/Event.h"

namespace vexa::app {

class GameSession {
public:
    struct Options {
        std::string dataDir;  // empty: the default data folder
        int seed = 0;
        bool realtime = false;
        std::string cloudDir;  // empty: the cloud folder beside the data folder
        std::string storeDir;  // empty: the store account folder inside the data folder
        // The simulated wall clock starts here; without it the real wall clock runs, as on a phone.
        std::optional<engine::DateTime> clockStart;
        // The simulated clock starts no earlier than the save's last logout, so that energy and
        // timers move between sessions as they would on a phone.
        bool continueSaveClock = false;
        // Runs as the QA test device, so the debug users' options are there too.
        bool debugUser = false;
    };

    // The latest moment the save in the folder records the player was there (its last logout,
    // session start and regeneration clocks), in UTC; nullopt without a readable save.
    static std::optional<engine::DateTime> SaveLastSeen(const std::string& folder);

    // Prepares the engine and the content; false (with the reason) when the data folder is unusable.
    bool Open(const Options& options, std::string* error);
    // Loads the boot scene; the chain then runs over the frames that follow.
    void Boot();
    void Step(long frames);
    // Frames until the chain reports Initialized; false when maxFrames ran first.
    bool StepUntilInitialized(long maxFrames);
    bool Initialized() const;

    // Writes the save file now; false when the save could not be written.
    static bool Save();
    // Writes the save file once the game allows saving again (a sequence such as the prestige
    // rebuild holds saves while it runs), stepping at most maxFrames frames to wait for it.
    static bool SaveOnceAllowed(const std::function<void(long frames)>& step, long maxFrames);
    static constexpr long kMostFramesToSave = 60 * 60;
    // "<Currency> <amount>" per balance row, in table order.
    static std::vector<std::string> Balances();
    std::string GameStateName() const;
    // The player's current level index (within the era), -1 without the progress row.
    static int CurrentLevelIndex();
    std::string TimingLine() const;
    // Remote groups applied by the last application of the remote values, in order, and the
    // configuration version it stored.
    static std::vector<std::string> RemoteAppliedKeys();
    static std::string RemoteConfigVersion();
    // The cloud version the local state last matched (0: never synced).
    static int CloudSyncedVersion();
    const std::vector<std::string>& StepsReached() const { return _steps; }
    long frames() const { return _frames; }

    // Raised after every frame stepped, with the session's frame count.
    engine::Event<long> FrameStepped;

    // A clean quit: the behaviours' quit hook, the quit notice, then every object released.
    void Close();
    ~GameSession();

private:
    std::vector<std::string> _steps;
    long _frames = 0;
    bool _open = false;
    bool _realtime = false;
    engine::ScopedSubscription _subscription;
};

}  // namespace vexa::app
