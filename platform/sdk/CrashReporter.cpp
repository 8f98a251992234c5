/*
 * Records custom keys, log messages and the user id twice: first in memory, where the getters read
 * them back, then as an entry in "crash_reporter.jsonl".
 */
#include "platform/sdk/CrashReporter.h"

#include <nlohmann/json.hpp>

#include "platform/engine/App.h"
#include "platform/engine/ProcessState.h"
#include "platform/sdk/SdkLog.h"
#include "platform/sdk/StandInState.h"

namespace sdk {
namespace {

struct State {
    std::map<std::string, std::string> keys;
    std::vector<std::string> lines;
    std::string userId;
};

State& S() { return StandInState<State>(); }

SdkLog& Out() {
    static SdkLog& log = engine::ProcessState::Make<SdkLog>("crash_reporter.jsonl");
    return log;
}

}  // namespace

void CrashReporter::SetCustomKey(const std::string& key, const std::string& value) {
    // Setting a key again replaces its value here, yet both calls are written to the log.
    S().keys[key] = value;
    Out().Write("set_custom_key", {{"key", key}, {"value", value}});
}

void CrashReporter::Log(const std::string& message) {
    // Only the latest messages stay in memory, so LogLines can lack older ones that were written
    // out.
    KeepRecent(S().lines, message);
    Out().Write("log", {{"message", message}});
}

void CrashReporter::SetUserId(const std::string& id) {
    S().userId = id;
    Out().Write("set_user_id", {{"id", id}});
}

const std::map<std::string, std::string>& CrashReporter::CustomKeys() { return S().keys; }
const std::vector<std::string>& CrashReporter::LogLines() { return S().lines; }
const std::string& CrashReporter::UserId() { return S().userId; }

}  // namespace sdk
