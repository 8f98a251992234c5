// Collects the engine's log lines of a test, by type.
#pragma once
#include <string>
#include <vector>

#include "platform/engine/Debug.h"

// Gathers log messages through a subscription to the engine's log event that lasts as long as the
// object does, so a test sees only the lines logged while its capture is in scope.
class LogCapture {
public:
    LogCapture() {
        engine::Debug::SetEchoToStderr(false);
        // The callback keeps this, so the object must stay at its address until the destructor
        // unsubscribes.
        id = engine::Debug::logMessageReceived().Subscribe(
            [this](const std::string& line, const std::string&, engine::LogType type) {
                lines.push_back({type, line});
            });
    }
    ~LogCapture() { engine::Debug::logMessageReceived().Unsubscribe(id); }

    int Count(engine::LogType type) const {
        int n = 0;
        for (const auto& l : lines) n += l.type == type;
        return n;
    }
    bool Contains(const std::string& part) const {
        for (const auto& l : lines)
            if (l.text.find(part) != std::string::npos) return true;
        return false;
    }

    struct Line {
        engine::LogType type;
        std::string text;
    };
    std::vector<Line> lines;

private:
    engine::Subscription id = 0;
};
