// A request log of one service stand-in: one JSON object per line in "<data folder>/sdk/<file>".
// The file is reopened when the data folder changes; a folder that cannot be written is not
// retried until it changes. Each file rotates at its bound (256 KiB, 3 older files kept). A line
// is written whole or not at all (a full disk loses that line only).
#pragma once
#include <cstddef>
#include <string>
#include <utility>
#include <vector>

#include <nlohmann/json_fwd.hpp>

#include "platform/engine/DebugFileRotation.h"
#include "platform/engine/DurableFile.h"

namespace sdk {

class SdkLog {
public:
    explicit SdkLog(std::string fileName) : _fileName(std::move(fileName)) {}

    // Adds "utc" (the simulated wall clock) and the event name, then writes the line.
    void Write(std::string_view event, nlohmann::json fields);
    // Writes one line as it stands (a newline is added).
    void WriteLine(std::string_view text);
    // Writes a scripted call under its "call" name, then keeps it in `calls` (see KeepRecent).
    void WriteCall(std::vector<nlohmann::json>& calls, nlohmann::json call);
    void Close();

    // The bound of every stand-in's file.
    static void SetFileLimit(engine::LogFileLimit limit);

private:
    std::string _fileName;
    std::string _folder;
    engine::LineFile _out;
    bool _failed = false;
};

// What a stand-in keeps in memory of its calls, for a look at them: the latest ones, at least
// kKeptCalls of them and at most twice that; its log file has them all. A session's memory does
// not grow with its calls.
inline constexpr std::size_t kKeptCalls = 128;
template <class T>
void KeepRecent(std::vector<T>& kept, T item) {
    if (kept.size() >= 2 * kKeptCalls)
        kept.erase(kept.begin(), kept.end() - static_cast<std::ptrdiff_t>(kKeptCalls - 1));
    kept.push_back(std::move(item));
}

}  // namespace sdk
