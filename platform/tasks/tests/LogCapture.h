// Collects engine log lines for the duration of a test (and keeps them off stderr).
#pragma once
#include <string>
#include <vector>

#include "platform/engine/Debug.h"

namespace tasks::testing {

class LogCapture {
public:
    struct Line {
        std::string text;
        engine::LogType type;
    };

    LogCapture() {
        engine::Debug::SetEchoToStderr(false);
        _id = engine::Debug::logMessageReceived().Subscribe(
            [this](const std::string& text, const std::string&, engine::LogType type) { lines.push_back({text, type}); });
    }
    ~LogCapture() {
        engine::Debug::logMessageReceived().Unsubscribe(_id);
        engine::Debug::SetEchoToStderr(true);
    }
    LogCapture(const LogCapture&) = delete;
    LogCapture& operator=(const LogCapture&) = delete;

    int Count(engine::LogType type) const {
        int n = 0;
        for (const Line& l : lines) n += l.type == type;
        return n;
    }
    bool Contains(const std::string& part) const {
        for (const Line& l : lines)
            if (l.text.find(part) != std::string::npos) return true;
        return false;
    }

    std::vector<Line> lines;

private:
    engine::Subscription _id = 0;
};

}  // namespace tasks::testing
