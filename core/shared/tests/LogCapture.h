// Collects the engine log lines written while it lives, kept off stderr.
#pragma once
#include <algorithm>
#include <string>
#include <vector>

#include "platform/engine/Debug.h"

namespace Qd::testing {

// The subscribed callback holds this object's address, so copying is deleted: a copy would carry
// the same subscription id and unsubscribe it a second time.
class LogCapture {
public:
    LogCapture() {
        engine::Debug::SetEchoToStderr(false);
        _id = engine::Debug::logMessageReceived().Subscribe(
            [this](const std::string& line, const std::string&, engine::LogType type) {
                // Both vectors grow together, one entry per message, so index i describes the same
                // message in each. Problems() relies on that when it filters lines by type.
                lines.push_back(line);
                types.push_back(type);
            });
    }
    // Without this the engine would go on calling into a destroyed object.
    ~LogCapture() { engine::Debug::logMessageReceived().Unsubscribe(_id); }
    LogCapture(const LogCapture&) = delete;
    LogCapture& operator=(const LogCapture&) = delete;

    // The whole line has to match; a fragment is not found.
    bool Contains(const std::string& line) const { return std::find(lines.begin(), lines.end(), line) != lines.end(); }
    int Count(engine::LogType type) const { return static_cast<int>(std::count(types.begin(), types.end(), type)); }
    // Warnings, errors and exceptions, in order.
    std::vector<std::string> Problems() const {
        std::vector<std::string> problems;
        for (std::size_t i = 0; i < lines.size(); ++i)
            if (types[i] != engine::LogType::Log) problems.push_back(lines[i]);
        return problems;
    }

    std::vector<std::string> lines;
    std::vector<engine::LogType> types;

private:
    engine::Subscription _id = 0;
};

}  // namespace Qd::testing
