/*
 * Moves configuration values through three maps in one shared State: a successful fetch fills
 * fetched, ActivateAsync moves that map into active, and GetValue looks in active before defaults.
 * A fetch alone therefore changes no answer of GetValue. FetchAsync starts RunFetch detached and
 * gives the caller a task tied to it by a CompletionSource, through which both success and failure
 * arrive.
 */
#include "platform/sdk/RemoteConfig.h"

#include <filesystem>
#include <fstream>
#include <optional>
#include <sstream>
#include <stdexcept>

#include <nlohmann/json.hpp>

#include "platform/engine/App.h"
#include "platform/engine/Application.h"
#include "platform/engine/BoundedJson.h"
#include "platform/engine/Debug.h"
#include "platform/sdk/SdkLog.h"
#include "platform/tasks/CompletionSource.h"
#include "platform/tasks/FrameAwaitables.h"
#include "platform/sdk/StandInState.h"

namespace sdk {
namespace {

struct State {
    std::int64_t fetchTimeoutMs = 60000;
    // 43200000 ms is 12 hours, so under the default settings a fetch within 12 hours of a success
    // is answered as cached.
    std::int64_t minimumFetchIntervalMs = 43200000;
    std::map<std::string, std::string> defaults;
    // No value means nothing waits for activation; an empty map is a real result, and activating
    // it clears the active values.
    std::optional<std::map<std::string, std::string>> fetched;  // fetched, not yet active
    std::map<std::string, std::string> active;
    RemoteConfig::LastFetchStatus status = RemoteConfig::LastFetchStatus::Pending;
    engine::DateTime lastFetchTime = engine::DateTime::MinValue;
    // Kept apart from lastFetchTime, which failed fetches move as well; the minimum interval
    // counts from successes only.
    std::optional<engine::DateTime> lastSuccess;
    float latency = 0.f;
    std::string failure;
    int fetchCount = 0;
    SdkLog log{"remote-config.jsonl"};
};

State& S() { return StandInState<State>(); }

// The remote side: the file's values, or none without a file. Throws on a file that is not a
// JSON object.
std::map<std::string, std::string> ReadRemoteSide() {
    std::map<std::string, std::string> values;
    const std::filesystem::path path =
        std::filesystem::path(engine::Application::persistentDataPath()) / std::string(RemoteConfig::FileName);
    std::ifstream in(path);
    if (!in) return values;
    std::stringstream text;
    text << in.rdbuf();
    nlohmann::json root;
    std::string why;
    if (!engine::ParseJsonBounded(text.str(), root, &why))
        throw std::runtime_error(path.string() + " is not a JSON object (" + why + "); fix or remove it");
    if (!root.is_object()) throw std::runtime_error(path.string() + " is not a JSON object; fix or remove it");
    for (const auto& [key, value] : root.items())
        values[key] = value.is_string() ? value.get<std::string>() : value.dump();
    return values;
}

// Both parameters are taken by value because the coroutine can outlive the FetchAsync call that
// started it.
tasks::Task<> RunFetch(tasks::CompletionSource<> done, float latency) {
    State& s = S();
    const float timeoutSeconds = static_cast<float>(s.fetchTimeoutMs) / 1000.f;
    // With a time-out of 60000 ms, a latency of 60 still succeeds after 60 seconds; 61 and -1 both
    // wait 60 seconds and then fail.
    const bool timesOut = latency < 0.f || latency > timeoutSeconds;
    const float wait = timesOut ? timeoutSeconds : latency;
    if (wait > 0.f) co_await tasks::Delay(static_cast<int>(wait * 1000.f), tasks::DelayType::Realtime);
    // The state is looked up again after the wait, so the outcome goes to the State that S()
    // returns at that moment.
    State& now = S();
    now.lastFetchTime = engine::DateTime::UtcNow();
    try {
        // The time-out and the scripted failure are thrown so that they share the catch block with
        // a bad file; the time-out wins if both apply.
        if (timesOut) throw std::runtime_error("fetch timed out after " + std::to_string(now.fetchTimeoutMs) + " ms");
        if (!now.failure.empty()) throw std::runtime_error(now.failure);
        // If the read throws, the assignment does not happen, and values from an earlier fetch can
        // still be activated.
        now.fetched = ReadRemoteSide();
        ++now.fetchCount;
        now.status = RemoteConfig::LastFetchStatus::Success;
        now.lastSuccess = now.lastFetchTime;
        now.log.Write("fetch", {{"outcome", "success"}, {"keys", now.fetched->size()}});
        done.TrySetResult();
    } catch (const std::exception& e) {
        now.status = RemoteConfig::LastFetchStatus::Failure;
        now.log.Write("fetch", {{"outcome", "failure"}, {"error", e.what()}});
        done.TrySetException(std::current_exception());
    }
}

tasks::Task<> NextFrameThen() { co_await tasks::NextFrame(); }

}  // namespace

tasks::Task<> RemoteConfig::SetConfigSettingsAsync(std::int64_t fetchTimeoutMs, std::int64_t minimumFetchIntervalMs) {
    State& s = S();
    // A time-out below 1 becomes 1 ms, and a negative interval becomes 0, which turns off the
    // cached answer in FetchAsync.
    s.fetchTimeoutMs = fetchTimeoutMs > 0 ? fetchTimeoutMs : 1;
    s.minimumFetchIntervalMs = minimumFetchIntervalMs > 0 ? minimumFetchIntervalMs : 0;
    s.log.Write("settings",
                {{"fetchTimeoutMs", s.fetchTimeoutMs}, {"minimumFetchIntervalMs", s.minimumFetchIntervalMs}});
    return NextFrameThen();
}

void RemoteConfig::SetDefaults(std::map<std::string, std::string> defaults) {
    S().log.Write("defaults", {{"keys", defaults.size()}});
    S().defaults = std::move(defaults);
}

tasks::Task<> RemoteConfig::FetchAsync() {
    State& s = S();
    // The comparison is strict: with a 12-hour interval and a success at 08:00, a call at 19:59 is
    // cached and one at 20:00 fetches. The cached path leaves the status and the fetch count as
    // they were.
    if (s.lastSuccess && s.minimumFetchIntervalMs > 0 &&
        (engine::DateTime::UtcNow() - *s.lastSuccess).TotalMilliseconds() <
            static_cast<double>(s.minimumFetchIntervalMs)) {
        s.log.Write("fetch", {{"outcome", "cached"}});
        tasks::CompletionSource<> cached;
        cached.TrySetResult();
        return cached.Task();
    }
    s.status = LastFetchStatus::Pending;
    s.log.Write("fetch-start", {{"latency", s.latency}});
    tasks::CompletionSource<> done;
    // The caller awaits done rather than RunFetch, so the coroutine can be detached and its errors
    // still reach the caller through TrySetException.
    RunFetch(done, s.latency).Forget();
    return done.Task();
}

tasks::Task<bool> RemoteConfig::ActivateAsync() {
    State& s = S();
    bool changed = false;
    if (s.fetched) {
        // The maps must be compared before the move empties the fetched one. The active map is
        // replaced whole, so a key missing from the new values falls back to its default.
        changed = *s.fetched != s.active;
        s.active = std::move(*s.fetched);
        s.fetched.reset();
    }
    s.log.Write("activate", {{"changed", changed}, {"keys", s.active.size()}});
    tasks::CompletionSource<bool> done;
    done.TrySetResult(changed);
    return done.Task();
}

RemoteConfig::ConfigValue RemoteConfig::GetValue(std::string_view key) {
    State& s = S();
    const std::string k(key);
    if (auto it = s.active.find(k); it != s.active.end()) return {it->second, ValueSource::Remote};
    if (auto it = s.defaults.find(k); it != s.defaults.end()) return {it->second, ValueSource::Default};
    // Source Static tells the caller that the key is in neither map.
    return {"", ValueSource::Static};
}

RemoteConfig::LastFetchStatus RemoteConfig::GetLastFetchStatus() { return S().status; }
engine::DateTime RemoteConfig::LastFetchTime() { return S().lastFetchTime; }

std::string_view RemoteConfig::StatusName(LastFetchStatus status) {
    switch (status) {
        case LastFetchStatus::Success: return "Success";
        case LastFetchStatus::Failure: return "Failure";
        case LastFetchStatus::Pending: return "Pending";
    }
    return "Pending";
}

// FetchAsync passes the latency on when it starts, so a change here affects later fetches only.
// The failure message is read after the wait, so it also affects a fetch already waiting.
void RemoteConfig::SetFetchLatency(float seconds) { S().latency = seconds; }
void RemoteConfig::SetFetchFailure(std::string message) { S().failure = std::move(message); }
int RemoteConfig::FetchCount() { return S().fetchCount; }

}  // namespace sdk
