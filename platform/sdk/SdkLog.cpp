#include "platform/sdk/SdkLog.h"

#include <filesystem>

#include <nlohmann/json.hpp>

#include "platform/engine/Application.h"
#include "platform/engine/DateTime.h"
#include "platform/engine/DebugFileRotation.h"

namespace sdk {

namespace {
engine::LogFileLimit& Limit() {
    static engine::LogFileLimit limit{256 * 1024, 3};
    return limit;
}
}  // namespace

void SdkLog::SetFileLimit(engine::LogFileLimit limit) { Limit() = limit; }

void SdkLog::Write(std::string_view event, nlohmann::json fields) {
    nlohmann::json line = {{"utc", engine::DateTime::UtcNow().ToIsoString()}, {"event", event}};
    if (fields.is_object())
        for (auto& [key, value] : fields.items()) line[key] = value;
    WriteLine(line.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace));
}

void SdkLog::WriteLine(std::string_view line) {
    const std::string folder = engine::Application::persistentDataPath();
    const std::string text = std::string(line) + "\n";
    const std::filesystem::path path = std::filesystem::path(folder) / "sdk" / _fileName;
    if (_out.is_open() && folder == _folder && !_failed) {
        const auto size = _out.tellp();
        if (size >= 0 && static_cast<std::uintmax_t>(size) + text.size() > Limit().maxBytes) {
            _out.close();
            engine::RotateLogFileIfFull(path.string(), text.size(), Limit());
        }
    }
    if (folder != _folder || !_out.is_open()) {
        if (folder == _folder && _failed) return;
        _out.close();
        _folder = folder;
        std::error_code ec;
        const std::filesystem::path dir = std::filesystem::path(folder) / "sdk";
        std::filesystem::create_directories(dir, ec);
        engine::RotateLogFileIfFull(path.string(), text.size(), Limit());
        _out.open(path, std::ios::app);
        _failed = !_out.is_open();
    }
    if (_failed) return;
    _out << text;
    _out.flush();
    if (!_out) _failed = true;
}

void SdkLog::WriteCall(std::vector<nlohmann::json>& calls, nlohmann::json call) {
    const std::string name = call["call"];
    Write(name, call);
    calls.push_back(std::move(call));
}

void SdkLog::Close() {
    _out.close();
    _folder.clear();
    _failed = false;
}

}  // namespace sdk
