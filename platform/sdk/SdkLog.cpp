#include "platform/sdk/SdkLog.h"

#include <filesystem>

#include <nlohmann/json.hpp>

#include "platform/engine/Application.h"
#include "platform/engine/DateTime.h"

namespace sdk {

void SdkLog::Write(std::string_view event, nlohmann::json fields) {
    const std::string folder = engine::Application::persistentDataPath();
    if (folder != _folder || !_out.is_open()) {
        if (folder == _folder && _failed) return;
        _out.close();
        _folder = folder;
        std::error_code ec;
        const std::filesystem::path dir = std::filesystem::path(folder) / "sdk";
        std::filesystem::create_directories(dir, ec);
        _out.open(dir / _fileName, std::ios::app);
        _failed = !_out.is_open();
    }
    if (_failed) return;
    nlohmann::json line = {{"utc", engine::DateTime::UtcNow().ToIsoString()}, {"event", event}};
    if (fields.is_object())
        for (auto& [key, value] : fields.items()) line[key] = value;
    _out << line.dump() << '\n';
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
