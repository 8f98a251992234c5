// The crash-report service stand-in: custom keys (text values), log lines and the user id, kept
// in memory for tests and written to "sdk/crash_reporter.jsonl".
#pragma once
#include <map>
#include <string>
#include <vector>

namespace sdk {

class CrashReporter {
public:
    static void SetCustomKey(const std::string& key, const std::string& value);
    static void Log(const std::string& message);
    static void SetUserId(const std::string& id);

    // Inspection for tests; the log lines are the latest (see KeepRecent).
    static const std::map<std::string, std::string>& CustomKeys();
    static const std::vector<std::string>& LogLines();
    static const std::string& UserId();
};

}  // namespace sdk
