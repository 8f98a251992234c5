// The remote configuration service stand-in. The "remote side" is the file "remote-config.json"
// in the data folder (a JSON object: key -> value; strings are taken as they stand, any other
// value as its compact JSON text); without the file the service has no remote values. A fetch
// reads the file after the scripted latency, activation makes the fetched values the ones that
// GetValue answers with. Every request is logged to "<data folder>/sdk/remote-config.jsonl".
#pragma once
#include <cstdint>
#include <map>
#include <string>
#include <string_view>

#include "platform/engine/DateTime.h"
#include "platform/tasks/Task.h"

namespace sdk {

class RemoteConfig {
public:
    static constexpr std::string_view FileName = "remote-config.json";

    enum class ValueSource { Remote, Default, Static };
    enum class LastFetchStatus { Success, Failure, Pending };

    struct ConfigValue {
        std::string StringValue;
        ValueSource Source = ValueSource::Static;
    };

    // Service settings; the returned task completes at the next frame.
    static tasks::Task<> SetConfigSettingsAsync(std::int64_t fetchTimeoutMs, std::int64_t minimumFetchIntervalMs);
    // In-app defaults, answered with source Default for keys that have no activated value.
    static void SetDefaults(std::map<std::string, std::string> defaults);

    // Fetches the remote values. Within the minimum interval of the last successful fetch the
    // cached values are kept and the task completes at once. A scripted failure, an unreadable
    // file or the service's own time-out faults the task (std::runtime_error).
    static tasks::Task<> FetchAsync();
    // Makes the last fetched values current; true when they differ from the current ones.
    static tasks::Task<bool> ActivateAsync();

    static ConfigValue GetValue(std::string_view key);
    static LastFetchStatus GetLastFetchStatus();
    static engine::DateTime LastFetchTime();  // UTC; MinValue before any fetch
    static std::string_view StatusName(LastFetchStatus status);

    // Scripting for tests: seconds of real time before a fetch completes (negative: never),
    // and a fetch failure message (empty: none).
    static void SetFetchLatency(float seconds);
    static void SetFetchFailure(std::string message);
    static int FetchCount();  // fetches that read the remote side
};

}  // namespace sdk
