/*
 * Appends JSON lines to a file under the data folder, opening it at the first write and again when
 * the data folder changes. Write and WriteCall build the line; WriteLine handles opening, rotation
 * and the failed state.
 */
#include "platform/sdk/SdkLog.h"

#include <filesystem>

#include <nlohmann/json.hpp>

#include "platform/engine/Application.h"
#include "platform/engine/DateTime.h"
#include "platform/engine/DebugFileRotation.h"

namespace sdk {

namespace {
// One limit shared by all logs, read again at each size check.
engine::LogFileLimit& Limit() {
    static engine::LogFileLimit limit{256 * 1024, 3};
    return limit;
}
}  // namespace

void SdkLog::SetFileLimit(engine::LogFileLimit limit) { Limit() = limit; }

void SdkLog::Write(std::string_view event, nlohmann::json fields) {
    nlohmann::json line = {{"utc", engine::DateTime::UtcNow().ToIsoString()}, {"event", event}};
    // A field named "utc" or "event" replaces the standard one; fields that are not an object are
    // ignored.
    if (fields.is_object())
        for (auto& [key, value] : fields.items()) line[key] = value;
    // The replace handler swaps invalid UTF-8 for a substitute character, where dump would throw
    // by default.
    WriteLine(line.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace));
}

void SdkLog::WriteLine(std::string_view line) {
    const std::string folder = engine::Application::persistentDataPath();
    const std::uintmax_t incoming = line.size() + 1;
    const std::filesystem::path path = std::filesystem::path(folder) / "sdk" / _fileName;
    if (_out.IsOpen() && folder == _folder && !_failed) {
        const long long size = _out.Size();
        // At the default 262144 bytes, a file of 262100 takes 44 more but rotates for 45. Closing
        // it here makes the block below reopen it.
        if (size >= 0 && static_cast<std::uintmax_t>(size) + incoming > Limit().maxBytes) {
            _out.Close();
            engine::RotateLogFileIfFull(path.string(), incoming, Limit());
        }
    }
    if (folder != _folder || !_out.IsOpen()) {
        // A failed open is not retried until the folder changes or Close resets the state.
        if (folder == _folder && _failed) return;
        _out.Close();
        _folder = folder;
        std::error_code ec;
        const std::filesystem::path dir = std::filesystem::path(folder) / "sdk";
        std::filesystem::create_directories(dir, ec);
        engine::RotateLogFileIfFull(path.string(), incoming, Limit());
        _failed = !_out.Open(path);
    }
    if (_failed) return;
    // A line the disk cannot take is lost alone; the next one is tried.
    _out.AppendLine(line);
}

void SdkLog::WriteCall(std::vector<nlohmann::json>& calls, nlohmann::json call) {
    // The name is copied out before call is moved.
    const std::string name = call["call"];
    Write(name, call);
    KeepRecent(calls, std::move(call));
}

void SdkLog::Close() {
    _out.Close();
    _folder.clear();
    _failed = false;
}

}  // namespace sdk
